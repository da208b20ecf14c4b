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
