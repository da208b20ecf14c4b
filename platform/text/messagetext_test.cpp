#include "platform/text/messagetext.h"

#include <gtest/gtest.h>

using platform::startOf;

TEST(MessageText, StartOfALongValueOnly)
{
    EXPECT_EQ(startOf(u"Coffee"), "Coffee");
    EXPECT_EQ(startOf(QString(40, u'n')), QString(40, u'n'));
    EXPECT_EQ(startOf(QString(62914653, u'n')), QString(40, u'n') + "...");
    EXPECT_EQ(startOf(u"abcdef", 3), "abc...");
    // A character of two 16-bit halves is kept whole or left out.
    EXPECT_EQ(startOf(QString::fromUtf8("ab\xF0\x9F\x8D\x9E" "cd"), 3), "ab...");
    EXPECT_EQ(startOf(QString::fromUtf8("ab\xF0\x9F\x8D\x9E" "cd"), 4), QString::fromUtf8("ab\xF0\x9F\x8D\x9E..."));
}

// A refused value that holds a TAB, a line break or a NUL shows it, never as blank space and
// never cut at the NUL.
TEST(MessageText, ControlCharactersShownAsCWritesThem)
{
    struct Case {
        QString value;
        const char* shown;
    } cases[] = {
        {QStringLiteral("Ann\tBob"), "Ann\\tBob"},
        {QStringLiteral("Ann\rBob\n"), "Ann\\rBob\\n"},
        {QString::fromUtf16(u"B\0b", 3), "B\\0b"},
        {QStringLiteral("Esc\x1b[0m\x7f"), "Esc\\x1B[0m\\x7F"},
        {QStringLiteral("C:\\Shop"), "C:\\Shop"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startOf(c.value), QString::fromLatin1(c.shown));
    // The bound counts the value's characters, not the shown ones.
    EXPECT_EQ(startOf(QStringLiteral("\t\t\tabc"), 3), "\\t\\t\\t...");
}
