// The electronic journal and grand total reports read from records worked by hand: journal
// lines from the first block on, numbered across blocks; three 10-byte grand totals a poll.
#include "registers/sam4s7000/reports/journal.h"

#include "registers/sam4s7000/testing/sam4sreportbed.h"

#include <QFile>

namespace sam4sjournalreporttest {

using sam4sreportbed::frame;

// A journal line: `text` padded with zeros to 32 bytes, then the flag's 4 bytes.
QByteArray ejReportLine(const QByteArray& text, const char* flag)
{
    // The text must be 32 bytes at most, and the flag 8 hex digits, or the line is not 36 bytes
    // long.
    return text + QByteArray(32 - text.size(), '\0') + QByteArray::fromHex(flag);
}

class Sam4sJournalReportTest : public Sam4sReportBed {};

}  // namespace sam4sjournalreporttest

using namespace sam4sjournalreporttest;

TEST_F(Sam4sJournalReportTest, FortyLinesComeAsABlockOfThirtySixAndOneOfFour)
{
    // The third line fills all 32 bytes, so no zero byte ends its text and reading must stop at
    // the width, before the flag.
    QByteArray first = ejReportLine("RECEIPT 0001", "0001203C") + ejReportLine("CAKE\xFD" "SLICE", "0000005D") +
                       ejReportLine("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", "0000000C");
    for (int line = 4; line <= 36; ++line)
        first += ejReportLine("L" + QByteArray::number(line), "0000000C");
    QByteArray second;
    for (int line = 37; line <= 40; ++line)
        second += ejReportLine("L" + QByteArray::number(line), "0000001C");
    // 36 lines of 36 bytes are 1296, and the frame adds 13.
    ASSERT_EQ(frame(first).size(), 1309);

    tEcrRptSam4s7000EJ report;
    const QString why = poll(report, {frame(first), frame(second)});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const Rows all = rows(report.GetTableName(), {"EJId", "Description", "EJFlag"});
    ASSERT_EQ(all.size(), 40);
    // The flag keeps its whole value, with no division by 100, and a D sign makes the next line's
    // flag negative.
    EXPECT_EQ(all[0], (QVariantList{1, "RECEIPT 0001", 1203}));
    EXPECT_EQ(all[1], (QVariantList{2, "CAKE~SLICE", -5})) << "FD is the tilde";
    EXPECT_EQ(all[2], (QVariantList{3, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 0})) << "a line of 32 characters";
    EXPECT_EQ(all[35], (QVariantList{36, "L36", 0}));
    EXPECT_EQ(all[36], (QVariantList{37, "L37", 1})) << "the second block numbers on";
    EXPECT_EQ(all[39], (QVariantList{40, "L40", 1}));
}

TEST_F(Sam4sJournalReportTest, ABlockOfMoreThanThirtySixLinesOrAPartLineFailsThePoll)
{
    // 37 lines are one more than a block holds, and 35 bytes are one short of a single line. Both
    // are refused on size, before a row is stored.
    for (const QByteArray& bad : {ejReportLine("X", "0000000C").repeated(37), ejReportLine("X", "0000000C").left(35)}) {
        tEcrRptSam4s7000EJ report;
        EXPECT_TRUE(poll(report, {frame(bad)}).contains("Block Size Mismatch"));
        EXPECT_TRUE(rows(report.GetTableName(), {"EJId"}).isEmpty());
    }
    tEcrRptSam4s7000EJ report;
    EXPECT_EQ(report.GetFileNumber(), 84);
    EXPECT_EQ(report.GetReportOptions(), 3874u) << "X2/Z2 only";
}

TEST_F(Sam4sJournalReportTest, TheGrandTotalsAreOneRowAPollAndASecondBlockGoesToTheErrFile)
{
    tEcrRptSam4s7000GrandTotal report;
    const QByteArray totals = QByteArray::fromHex("0000000000000012345C"    // gross 123.45
                                                  "0000000000000010000C"    // net 100.00
                                                  "0000000000000000500D");  // negative -5.00
    // Both data blocks carry the same poll's totals. The first becomes the poll's row; the second
    // meets the same key and is refused, yet the poll returns no error.
    const QString why = poll(report, {frame({}), frame(totals), frame(totals)});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_EQ(rows(report.GetTableName(), {"Gross", "Net", "Negative"}), (Rows{{123.45, 100.0, -5.0}}));
    EXPECT_TRUE(report.PostError);
    QFile err(logPath("\\tEcrRptSam4s7000GrandTotal.err"));
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    // The refused row is written as the poll's number and then the three totals in table order.
    // The numbers are printed without trailing zeros, so 100.00 appears as "100".
    EXPECT_EQ(QString::fromLatin1(err.readAll()), QStringLiteral("%1, 123.45, 100, -5\n").arg(report.PollId));

    tEcrRptSam4s7000GrandTotal shortOne;
    // One byte short of the 30-byte record is a size error that fails the poll, unlike a refused
    // row, which only goes to the file.
    EXPECT_TRUE(poll(shortOne, {frame({}), frame(totals.left(29))}).contains("Block Size Mismatch"));
    EXPECT_EQ(shortOne.GetFileNumber(), 240);
}

// A grand total past what an amount column holds (19 digits) is no other number: the poll's
// row goes to the ".err" file with the totals as read and the poll stands.
TEST_F(Sam4sJournalReportTest, AGrandTotalPastTheAmountColumnGoesToTheErrFile)
{
    tEcrRptSam4s7000GrandTotal report;
    // All 19 digits are used, the most that 10 bytes of BCD hold beside the sign. The other two
    // totals are ordinary, so the gross alone causes the refusal.
    const QByteArray totals = QByteArray::fromHex("1234567890123456789C"    // 12,345,678,901,234,567.89
                                                  "0000000000000010000C"
                                                  "0000000000000000000C");
    const QString why = poll(report, {frame({}), frame(totals)});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_TRUE(report.PostError);
    // The whole row is left out, not just the gross: net and negative are not stored either.
    EXPECT_TRUE(rows(report.GetTableName(), {"Gross"}).isEmpty());
    QFile err(logPath("\\tEcrRptSam4s7000GrandTotal.err"));
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    // The expected text is made from a double through QVariant because a double cannot hold the
    // cents of a number this large; writing the 19 digits out would not match. Only the poll's
    // number and the gross are compared.
    EXPECT_TRUE(QString::fromLatin1(err.readAll()).startsWith(QStringLiteral("%1, %2").arg(report.PollId).arg(
        QVariant(12345678901234567.89).toString())));
}
