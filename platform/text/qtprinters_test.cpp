// Qt's values in a failed expectation read as their text (platform/testing/qtprinters.h). This
// file does not include that header: every test source gets it from the build, as this shows.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(QtPrinters, ValuesReadAsTheirText)
{
    const struct {
        std::string printed;
        std::string expected;
    } cases[] = {
        {testing::PrintToString(QString("Café")), "\"Café\""},
        {testing::PrintToString(QString()), "\"\""},
        {testing::PrintToString(QString("say \"hi\"\\\t\x01")), R"("say \"hi\"\\\t\x01")"},
        {testing::PrintToString(QString("one\r\ntwo\n")), R"("one\r\ntwo\n")"},
        {testing::PrintToString(QChar(0xE9)), "\"é\""},
        // Bytes that are no text show as escapes; a hex digit after one starts a new string.
        {testing::PrintToString(QByteArray("\x02" "AB\xFF" "z\xC3\xA9", 7)), R"("\x02""AB\xFFzé")"},
        {testing::PrintToString(QByteArray("a\0z", 3)), R"("a\x00z")"},
        {testing::PrintToString(QStringList{"Café", "b"}), R"({ "Café", "b" })"},
        {testing::PrintToString(QVariant(QString("GROCERY"))), R"(QVariant(QString, "GROCERY"))"},
        {testing::PrintToString(QVariant(5)), "QVariant(int, 5)"},
        {testing::PrintToString(QVariant()), "QVariant(Invalid)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.printed, c.expected);
}

TEST(QtPrinters, AFailedComparisonShowsTheTexts)
{
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QString("Café"), QString("Cafe")), "\"Café\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QStringList{"Café"}, QStringList{"Cafe"}), R"({ "Cafe" })");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QByteArray("AB"), QByteArray("AC")), "\"AC\"");
    // Texts of several lines: a diff of their lines.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QString("one\r\ntwo"), QString("one\r\nTwo")), "-two\n+Two\n");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QVariant("A"), QVariant(1)), "QVariant(int, 1)");
}

} // namespace
