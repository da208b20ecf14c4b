// The IIF files written for QuickBooks, checked against files worked out by hand: a cash
// sale, general-journal entries and time activities from the tables a Sam4s ER-7000 poll
// fills, the texts of numbers and durations, and the transfers that mark polls.
#include "quickbooks/autotransferfile.h"
#include "quickbooks/iifblocks.h"
#include "quickbooks/qbitemsetup.h"
#include "quickbooks/qbcatalog.h"
#include "quickbooks/qbmaptables.h"
#include "quickbooks/qbtables.h"
#include "quickbooks/qbtransfers.h"
#include "quickbooks/qbwriters.h"
#include "quickbooks/testing/qbexportbed.h"
#include "platform/drive/fileidentity.h"
#include "platform/testing/scopedtimezone.h"

#include <tuple>

using namespace qb;

namespace {

TEST(IifText, NumbersDatesAndDurations)
{
    EXPECT_EQ(iif::date(QDate(2004, 3, 7)), "03/07/04");
    EXPECT_EQ(iif::date(QDate(2010, 12, 31)), "12/31/10");
    struct Number {
        double value;
        const char* general;
        const char* currency;
        const char* twoDecimals;
    } numbers[] = {
        {-2, "-2", "-2", "-2.00"},
        {-12.5, "-12.5", "-12.5", "-12.50"},
        {1234.5, "1234.5", "1234.5", "1,234.50"},
        {-1234.5, "-1234.5", "-1234.5", "-1,234.50"},
        {-0.83, "-0.83", "-0.83", "-0.83"},
        {1234567.891, "1234567.891", "1234567.891", "1,234,567.89"},
        {0.1 + 0.2, "0.3", "0.3", "0.30"},
        {12.34567, "12.34567", "12.3457", "12.35"},
        {-0.0, "0", "0", "0.00"},
        {0.00000001, "0.00000001", "0", "0.00"},
        {123456789.1234, "123456789.1234", "123456789.1234", "123,456,789.12"},
        {-987654321.05, "-987654321.05", "-987654321.05", "-987,654,321.05"},
        {1000000000.5, "1000000000.5", "1000000000.5", "1,000,000,000.50"},
        {2.97, "2.97", "2.97", "2.97"},
        {0.0825 * 12.5, "1.03125", "1.0313", "1.03"},
        {0, "0", "0", "0.00"},
    };
    for (const Number& n : numbers) {
        EXPECT_EQ(iif::generalNumber(n.value), n.general) << n.value;
        EXPECT_EQ(iif::currencyText(n.value), n.currency) << n.value;
        EXPECT_EQ(iif::twoDecimalText(n.value), n.twoDecimals) << n.value;
    }
    // Cents rounded with halves to the even cent.
    EXPECT_DOUBLE_EQ(iif::roundCents(0.125), 0.12);
    EXPECT_DOUBLE_EQ(iif::roundCents(0.375), 0.38);
    EXPECT_DOUBLE_EQ(iif::roundCents(1.03125), 1.03);
    struct Duration {
        double value;
        const char* hoursMinutes;
        const char* decimalHours;
    } durations[] = {
        {7.3, "07:30", "07:18"}, {12, "12:00", "12:00"}, {0.5, "00:50", "00:30"}, {2.15, "02:15", "02:09"},
        {7.5, "07:50", "07:30"}, {0, "00:00", "00:00"},   {7.333, "07:33", "07:20"}, {0.05, "00:05", "00:03"},
    };
    for (const Duration& d : durations) {
        EXPECT_EQ(iif::hoursMinutesDuration(d.value), d.hoursMinutes) << d.value;
        EXPECT_EQ(iif::decimalHoursDuration(d.value), d.decimalHours) << d.value;
    }
}

TEST(IifText, ValuesCannotForgeColumnsOrRecords)
{
    int cleaned = 0;
    int unmapped = 0;
    const QByteArray bytes = iif::encode({{"SPL", "Bagel\tBAR", "line\r\nTRNS"}, {QString::fromUtf8("Caf\u00e9 \u20ac5 \u4e2d")}},
                                         &cleaned, &unmapped);
    EXPECT_EQ(bytes, QByteArray("SPL\tBagel BAR\tline  TRNS\r\nCaf\xe9 \x80"
                                "5 ?\r\n"));
    EXPECT_EQ(cleaned, 2);
    EXPECT_EQ(unmapped, 1);
}

iif::CashSaleRow saleRow(const char* item, bool taxable, double quantity, double amount, double waste = 0,
                         double promo = 0)
{
    return {QString::fromLatin1(item), QString::fromLatin1(item), QStringLiteral("Sales"), taxable, quantity, amount,
            waste, promo};
}

QString joined(const iif::Block& block)
{
    return QString::fromLatin1(iif::encode(block.lines));
}

TEST(IifBlocks, CashSaleEdges)
{
    iif::CashSale sale;
    sale.date = QDate(2004, 3, 7);
    sale.pollId = "12";
    sale.depAcct = "Undeposited Funds";

    // Waste alone: a "0" line with the waste as quantity; nothing in the total.
    sale.rows = {saleRow("Bagel", true, 0, 0, 3)};
    EXPECT_EQ(joined(iif::cashSale(sale)),
              "!TRNS\tTRNSTYPE\tDATE\tACCNT\tAMOUNT\r\n"
              "!SPL\tSPLID\tACCNT\tAMOUNT\tMEMO\tQNTY\tINVITEM\tTAXABLE\tEXTRA\tNAME\tPRICE\r\n"
              "!ENDTRNS\r\n"
              "TRNS\tCASH SALE\t03/07/04\tUndeposited Funds\t0.00\r\n"
              "SPL\t1\tSales\t0\tBagel Waste\t-3\tBagel\tN\t\t\t\r\n"
              "ENDTRNS\r\n");

    // A refund alone is refused; rows netting to 0 are written.
    sale.rows = {saleRow("Bagel", false, -1, -5)};
    const iif::Block refund = iif::cashSale(sale);
    EXPECT_EQ(refund.outcome, iif::Block::Refused);
    EXPECT_EQ(refund.message, "The poll with Poll Id 12 had a negative total dollar amount.  QuickBooks can not "
                              "import a poll that has an overall negative total.");
    sale.rows = {saleRow("Bagel", false, -1, -5), saleRow("Coffee", false, 1, 5, 0, 2)};
    EXPECT_EQ(joined(iif::cashSale(sale)).section("\r\n", 3, 6),
              "TRNS\tCASH SALE\t03/07/04\tUndeposited Funds\t0.00\r\n"
              "SPL\t1\tSales\t5\tBagel Sales\t1\tBagel\tN\t\t\t\r\n"
              "SPL\t2\tSales\t-5\tCoffee Sales\t-1\tCoffee\tN\t\t\t\r\n"
              "SPL\t3\tSales\t0\tCoffee Promo\t-2\tCoffee\tN\t\t\t");

    // A tax item missing from the list: rate 0, and the tax line still written, empty.
    sale.taxAcct = "County Tax";
    sale.rows = {saleRow("Coffee", true, 1, 1234.5)};
    EXPECT_EQ(joined(iif::cashSale(sale)).section("\r\n", 3, 5),
              "TRNS\tCASH SALE\t03/07/04\tUndeposited Funds\t1,234.50\r\n"
              "SPL\t1\tSales\t-1234.5\tCoffee Sales\t-1\tCoffee\tY\t\t\t\r\n"
              "SPL\t2\t\t0.00\tSales Tax\t\t\tN\tAUTOSTAX\t\t0");

    // A rate that is no number refuses the poll instead of writing a wrong tax.
    sale.taxItemFound = true;
    sale.taxItemName = "County Tax";
    sale.taxPrice = "abc%";
    EXPECT_EQ(iif::cashSale(sale).outcome, iif::Block::Refused);

    // Nothing with a figure: nothing written.
    sale.taxItemFound = false;
    sale.rows = {saleRow("Coffee", true, 0, 0)};
    EXPECT_EQ(iif::cashSale(sale).outcome, iif::Block::Empty);
}

class IifExportTest : public QbExportBed {};

TEST_F(IifExportTest, CashSaleFromAPluPoll)
{
    const qint64 poll = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 7), QTime(21, 15)), "Z", 1);
    fillPluPoll(poll);
    makePluMap("Daily");
    EXPECT_EQ(blockText(PluMap, "daily", poll), kGoldenCashSale);
}

TEST_F(IifExportTest, JournalEntriesFromFinancialAndGroupPolls)
{
    const qint64 financial = addPoll("tEcrRptSam4s7000Financial", QDateTime(QDate(2004, 3, 7), QTime(21, 15)), "Z", 1);
    fillFinancialPoll(financial);
    makeFinancialMap("Totals");
    EXPECT_EQ(blockText(FinancialMap, "Totals", financial), kGoldenFinancial);

    const qint64 group = addPoll("tEcrRptSam4s7000Group", QDateTime(QDate(2004, 3, 7), QTime(21, 15)), "Z", 1);
    fillGroupPoll(group);
    makeGroupMap("Groups");
    EXPECT_EQ(blockText(GroupMap, "Groups", group), kGoldenGroup);
}

TEST_F(IifExportTest, TimeActivitiesFromATimeKeepingPoll)
{
    const qint64 poll = addPoll("tEcrRptSam4s7000TimeKeeping", QDateTime(QDate(2004, 3, 7), QTime(21, 15)), "Z", 1);
    fillTimePoll(poll);
    makeTimeMap("Hours");
    EXPECT_EQ(blockText(TimeKeepingMap, "Hours", poll), kGoldenTime);
}

TEST_F(IifExportTest, RefusedPolls)
{
    const qint64 poll = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 7), QTime(21, 15)), "Z", 1);
    fillPluPoll(poll);
    makePluMap("Daily");
    // A map that is gone does not fall back on another one.
    const iif::Block missing = buildPollBlock(mapChoice(PluMap, "Weekly"), {poll, QDateTime(QDate(2004, 3, 7), {})});
    EXPECT_EQ(missing.outcome, iif::Block::Refused);
    EXPECT_TRUE(missing.message.contains("Weekly")) << qPrintable(missing.message);
    // A mapped PLU whose item is gone from the item list does not take another item's account.
    removeItem("Bagel");
    const iif::Block noItem = buildPollBlock(mapChoice(PluMap, "Daily"), {poll, QDateTime(QDate(2004, 3, 7), {})});
    EXPECT_EQ(noItem.outcome, iif::Block::Refused);
    EXPECT_TRUE(noItem.message.contains("PLU 2") && noItem.message.contains("Bagel")) << qPrintable(noItem.message);
}

// Map names match ignoring the case of every letter, not only of ASCII's.
TEST_F(IifExportTest, MapNamesMatchIgnoringTheCaseOfEveryLetter)
{
    const qint64 poll = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 7), QTime(21, 15)), "Z", 1);
    fillPluPoll(poll);
    makePluMap(QString::fromUtf8("\u00c9dition \u00c5"));
    EXPECT_EQ(blockText(PluMap, QString::fromUtf8("\u00e9dition \u00e5"), poll), kGoldenCashSale);
    EXPECT_TRUE(sameMapName(QString::fromUtf8("\u0141\u00f3d\u017a"), QString::fromUtf8("\u0142\u00d3D\u0179")));
    EXPECT_FALSE(sameMapName("Daily", "Daily "));
}

// A refusal and the reason after it are two sentences, never one run together.
TEST(TransferMessage, ACauseIsASentenceOfItsOwn)
{
    TransferOutcome failed;
    failed.error = "/home/shop/a.iif cannot be written: Operation not permitted";
    EXPECT_EQ(failed.message("Manual Transfer", "Transfer", "/home/shop/a.iif"),
              "/home/shop/a.iif cannot be written: Operation not permitted. No poll was marked as transferred.");
    failed.error = "The old file /home/shop/a.iif cannot be deleted: Permission denied.";
    EXPECT_EQ(failed.message("Manual Transfer", "Transfer", "/home/shop/a.iif"),
              "The old file /home/shop/a.iif cannot be deleted: Permission denied. No poll was marked as transferred.");
}

TEST(ItemSetup, ItemNames)
{
    EXPECT_EQ(itemNameOf(4011, false), "4011");
    EXPECT_EQ(itemNameOf(4011, true), "000000000004011");
    EXPECT_EQ(itemNameOf(12.5, true), "0000000000012.5");
    EXPECT_EQ(itemNameOf(123456789012345, true), "123456789012345");
    EXPECT_EQ(itemNameOf(1234567890123456, true), "1234567890123456");
}

TEST(AutoTransferFile, WrittenAndRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("AutoTransfer.txt");
    EXPECT_FALSE(readAutoTransferFile(path).found);
    const QString output = dir.filePath("Auto transfer.iif");
    ASSERT_TRUE(writeAutoTransferSettings({output, false, 1}, path));
    EXPECT_EQ(ReadWholeFile(path), (output + "\r\nZ\r\n1\r\n").toUtf8());
    const QByteArray a = dir.filePath("a.iif").toUtf8();
    struct Case {
        QByteArray file;
        const char* output;
        bool x;
        int area;
    } cases[] = {
        {a + "\r\nX\r\n3\r\n", a, true, 3},
        {a + "\nZ\n2\n", a, false, 2},   // LF lines are read too
        {"\r\nZ\r\n5\r\n", "", false, 5},     // no file chosen yet: the transfer asks for one
        {a + "\r\nX\r\n3\r\n\r\n", a, true, 3},
    };
    for (const Case& c : cases) {
        WriteWholeFile(path, c.file);
        const AutoTransferFile read = readAutoTransferFile(path);
        ASSERT_TRUE(read.found);
        EXPECT_FALSE(read.fault) << qPrintable(read.fault->text());
        EXPECT_EQ(read.settings.outputFile, c.output);
        EXPECT_EQ(read.settings.xReports, c.x);
        EXPECT_EQ(read.settings.area, c.area);
    }
}

// A file the setup tab did not write is refused by the line that cannot be taken, quoting at
// most the start of it; the lines before it are taken, the others keep their defaults.
TEST(AutoTransferFile, ALineThatCannotBeTakenIsNamed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("AutoTransfer.txt");
    const QByteArray a = dir.filePath("a.iif").toUtf8();
    struct Case {
        QByteArray file;
        int line;
        const char* reason;
    } cases[] = {
        {a + "\r\nx\r\n3\r\n", 2, "\"x\" is neither X nor Z"},   // a small "x" is no X
        {a + "\r\nZ\r\n0\r\n", 3, "\"0\" is no area from 1 to 5"},
        {a + "\r\nZ\r\nArea 1\r\n", 3, "is no area"},
        {a + "\r\nZ\r\n6\r\n", 3, "is no area"},
        {"Auto transfer.iif\r\nZ\r\n1\r\n", 1, "the output file \"Auto transfer.iif\" is not a full path"},
        {dir.path().toUtf8() + "\r\nZ\r\n1\r\n", 1, "is a folder"},
        {dir.filePath("gone/a.iif").toUtf8() + "\r\nZ\r\n1\r\n", 1, "does not exist"},
        {a + "\r\nZ\r\n", 2, "the file ends here; line 3 (the polled area) is missing"},
        {a, 1, "the file ends here; line 2 (X or Z) is missing"},
        {"", 1, "the file is empty"},
        {a + "\r\nZ\r\n1\r\nrm -rf\r\n", 4, "the file holds three lines"},
        {a + "\r\n\xff\xfe\r\n1\r\n", 2, "the line is not text"},
        {QByteArray(kLongestAutoTransferLine + 1, '/') + "\r\nZ\r\n1\r\n", 1, "longer than 4096 characters"},
    };
    for (const Case& c : cases) {
        WriteWholeFile(path, c.file);
        const AutoTransferFile read = readAutoTransferFile(path);
        ASSERT_TRUE(read.found);
        ASSERT_TRUE(read.fault) << c.file.left(80).constData();
        EXPECT_EQ(read.fault->line, c.line) << c.file.left(80).constData();
        EXPECT_TRUE(read.fault->text().startsWith(QStringLiteral("AutoTransfer.txt, line %1: ").arg(c.line)));
        EXPECT_TRUE(read.fault->text().contains(QLatin1String(c.reason))) << qPrintable(read.fault->text());
        EXPECT_LT(read.fault->text().size(), 200);
    }
    // The tab shows what the lines give: the refused second line keeps Z.
    WriteWholeFile(path, a + "\r\nx\r\n3\r\n");
    EXPECT_EQ(readAutoTransferFile(path).settings.outputFile, QString::fromUtf8(a));
    EXPECT_FALSE(readAutoTransferFile(path).settings.xReports);
    EXPECT_EQ(readAutoTransferFile(path).settings.area, 3);
    // A long name is quoted by its start.
    WriteWholeFile(path, dir.filePath("gone/" + QString(3000, u'p')).toUtf8() + "\r\nZ\r\n1\r\n");
    const QString text = readAutoTransferFile(path).fault->text();
    EXPECT_TRUE(text.contains("...\" does not exist")) << qPrintable(text);
    EXPECT_LT(text.size(), 200);
}

// The same polls transferred by hand and automatically give the same file; the written polls,
// the refund QuickBooks cannot import and the poll with nothing mapped are marked, and polls
// of another kind or area are left alone.
TEST_F(IifExportTest, ManualAndAutomaticTransfersWriteTheSameFile)
{
    const QDateTime day(QDate(2004, 3, 7), QTime(21, 15));
    const qint64 first = addPoll("tEcrRptSam4s7000PLU", day, "Z", 1);
    fillPluPoll(first);
    const qint64 refund = addPoll("tEcrRptSam4s7000PLU", day.addDays(1), "Z", 1);
    addPluRow(refund, 1, -2, -25);
    const qint64 xPoll = addPoll("tEcrRptSam4s7000PLU", day.addDays(1), "X", 1);
    fillPluPoll(xPoll);
    const qint64 unmapped = addPoll("tEcrRptSam4s7000PLU", day.addDays(2), "Z", 1);
    addPluRow(unmapped, 99, 1, 1);
    const qint64 second = addPoll("tEcrRptSam4s7000PLU", day.addDays(3), "Z", 1);
    fillPluPoll(second);
    makePluMap("Daily");
    includeMap("Daily", PluMap);

    ASSERT_NO_THROW(updateManualTransfer());
    QList<TransferPoll> chosen;
    for (const TransferPoll& row : readManualTransfer())
        if (row.pollId == first || row.pollId == second || row.pollId == refund || row.pollId == unmapped)
            chosen << row;
    const QString byHand = home.filePath("by hand.iif");
    const TransferOutcome manual = transferPolls(mapChoice(PluMap, "Daily"), chosen, byHand);
    EXPECT_TRUE(manual.error.isEmpty()) << qPrintable(manual.error);
    EXPECT_EQ(manual.written, 2);
    EXPECT_TRUE(manual.refused.isEmpty());
    ASSERT_EQ(manual.retired.size(), 2);
    EXPECT_EQ(manual.retired[0].pollId, refund);
    EXPECT_TRUE(manual.retired[0].reason.contains("had a negative total")) << qPrintable(manual.retired[0].reason);
    EXPECT_EQ(manual.retired[1].pollId, unmapped);
    EXPECT_EQ(manual.empty, QList<qint64>{unmapped});
    QByteArray twice = kGoldenCashSale;
    twice.replace("03/07/04", "03/10/04");
    EXPECT_EQ(ReadWholeFile(byHand), kGoldenCashSale + twice);
    EXPECT_EQ(transferred(), (QSet<qint64>{first, second, refund, unmapped}));

    // Back to untransferred, and the same polls automatically.
    resetTransferred();
    const QString automatic = home.filePath("auto.iif");
    const TransferOutcome run = runAutoTransfer({automatic, false, 1});
    EXPECT_TRUE(run.error.isEmpty()) << qPrintable(run.error);
    EXPECT_EQ(ReadWholeFile(automatic), ReadWholeFile(byHand));
    EXPECT_EQ(transferred(), (QSet<qint64>{first, second, refund, unmapped}));
    EXPECT_EQ(run.retired.size(), 2);
    EXPECT_EQ(run.message("Auto Transfer", "Auto Transfer", automatic),
              "The Auto Transfer file has been created( " + automatic + ").\nMarked as transferred with nothing written:\n" +
                  run.retired[0].reason + "\nPoll Id " + QString::number(unmapped) + ": nothing in it is mapped.");

    // Nothing left: the next run writes nothing and names no poll; the old file (which may
    // not be imported yet) stays, and the message says that nothing was waiting.
    const QByteArray written = ReadWholeFile(automatic);
    const TransferOutcome again = runAutoTransfer({automatic, false, 1});
    EXPECT_FALSE(again.fileWritten);
    EXPECT_FALSE(again.ranOverPolls);
    EXPECT_TRUE(again.retired.isEmpty());
    EXPECT_TRUE(again.oldFileKept);
    EXPECT_EQ(ReadWholeFile(automatic), written);
    EXPECT_EQ(again.message("Auto Transfer", "Auto Transfer", automatic),
              "There were no Z polls of area 1 waiting to Auto Transfer.\nThe file " + automatic + " was kept as it was.");
}

// Poll ids start again after the report files are deleted: a new poll does not inherit the
// old one's mark.
TEST_F(IifExportTest, ANewPollUnderAnOldIdIsNotTransferred)
{
    const qint64 old = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 7), QTime(21, 15)), "Z", 1);
    fillPluPoll(old);
    makePluMap("Daily");
    includeMap("Daily", PluMap);
    runAutoTransfer({home.filePath("a.iif"), false, 1});
    ASSERT_EQ(transferred(), QSet<qint64>{old});

    deleteAllPolls();
    const qint64 fresh = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 4, 1), QTime(21, 15)), "Z", 1);
    ASSERT_EQ(fresh, old);
    fillPluPoll(fresh);
    const TransferOutcome run = runAutoTransfer({home.filePath("b.iif"), false, 1});
    EXPECT_EQ(run.written, 1);
    EXPECT_TRUE(ReadWholeFile(home.filePath("b.iif")).contains("04/01/04"));
}

// A poll transferred by hand through one map is taken by the automatic transfer for the other
// included map. When nothing in it is mapped there, that map is recorded without a word (the
// poll was marked already) and the next run finds nothing waiting, also after a third map is
// included: the automatic transfer is done with the polls it went over. A poll sent by hand
// only is taken through the third map, which writes nothing of the line the first map wrote.
TEST_F(IifExportTest, AMarkedPollWithNothingMappedInTheMapsLeftIsRecordedQuietly)
{
    const qint64 poll = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 7), QTime(21, 15)), "Z", 1);
    fillPluPoll(poll);
    makePluMap("Main");
    makeMap(PluMap, "Drinks", PluMapItemColumns::kLayout, {{"DepAcct", "Undeposited Funds"}},
            {{{"PLUCode", 3}, {"Description", "Green Tea"}, {"QBItem", "Green Tea"}}}, 2);
    includeMap("Main", PluMap);
    includeMap("Drinks", PluMap);
    ASSERT_NO_THROW(updateManualTransfer());
    const TransferOutcome manual = transferPolls(mapChoice(PluMap, "Main"), readManualTransfer(), home.filePath("hand.iif"));
    ASSERT_EQ(manual.written, 1);

    const QString automatic = home.filePath("auto.iif");
    const TransferOutcome run = runAutoTransfer({automatic, false, 1});
    EXPECT_TRUE(run.ranOverPolls);
    EXPECT_FALSE(run.fileWritten);
    EXPECT_TRUE(run.retired.isEmpty());
    EXPECT_EQ(run.message("Auto Transfer", "Auto Transfer", automatic), "There were no files to Auto Transfer");
    const TransferRecord record = TransferRecord::read();
    TransferPoll marked = readManualTransfer().value(0);
    ASSERT_EQ(record.passages(marked).size(), 3);   // "Main", "Drinks" and the automatic transfer's going over it
    EXPECT_EQ(record.passages(marked)[0].mapType, TransferredMapsColumns::kEveryIncludedMap);
    EXPECT_FALSE(record.pending(marked, PluMap, "drinks"));
    EXPECT_FALSE(record.pending(marked, PluMap, "MAIN"));
    EXPECT_FALSE(record.pending(marked, PluMap, "Late"));

    makeMap(PluMap, "Late", PluMapItemColumns::kLayout, {{"DepAcct", "Undeposited Funds"}},
            {{{"PLUCode", 1}, {"Description", "Coffee"}, {"QBItem", "Coffee"}}}, 3);
    includeMap("Late", PluMap);
    const TransferOutcome again = runAutoTransfer({automatic, false, 1});
    EXPECT_FALSE(again.ranOverPolls);
    EXPECT_EQ(again.nothingWaiting, "Z polls of area 1");

    // A poll sent by hand only, which the automatic transfer never went over, is taken
    // through the map included after it; its coffee, which "Main" wrote, is not written again.
    const qint64 later = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 8), QTime(21, 15)), "Z", 1);
    addPluRow(later, 1, 10, 12.5);
    ASSERT_NO_THROW(updateManualTransfer());
    QList<TransferPoll> byHand;
    for (const TransferPoll& row : readManualTransfer())
        if (row.pollId == later)
            byHand << row;
    ASSERT_EQ(transferPolls(mapChoice(PluMap, "Main"), byHand, home.filePath("hand2.iif")).written, 1);
    EXPECT_EQ(ReadWholeFile(home.filePath("hand2.iif")).count("Coffee Sales"), 1);
    const TransferOutcome last = runAutoTransfer({automatic, false, 1});
    EXPECT_TRUE(last.ranOverPolls);
    EXPECT_EQ(last.written, 0);
    EXPECT_FALSE(last.fileWritten);
    EXPECT_FALSE(QFile::exists(automatic));
    EXPECT_EQ(last.message("Auto Transfer", "Auto Transfer", automatic), "There were no files to Auto Transfer");
    const TransferPoll sent = byHand.value(0);
    EXPECT_FALSE(TransferRecord::read().pending(sent, PluMap, "Late"));
    EXPECT_EQ(TransferRecord::read({sent}).linesWritten(sent), QSet<QString>{"PLU 1"});
}

// A poll's identity in the transfer list is its date as stored, so it is transferred once
// whatever zone the program runs under: polled at 2:30 on 14 March 2027 in London, it is read
// as 3:30 in New York, whose clocks skip from 2:00 to 3:00 that night. A row the list got
// before from the date as read (3:30, written under New York) still names the poll there.
// The record of the maps it went through names it by the same date in every zone.
TEST_F(IifExportTest, APollIsTransferredOnceWhateverZoneTheProgramRunsUnder)
{
    using platform::testing::ScopedTimeZone;
    const char* london = "GMT0BST,M3.5.0/1,M10.5.0";
    const char* newYork = "EST5EDT,M3.2.0,M11.1.0";
    const QString stored = "2027-03-14T02:30:00.000";
    qint64 poll = 0;
    {
        ScopedTimeZone zone(london);
        poll = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2027, 3, 14), QTime(2, 30)), "Z", 1);
    }
    fillPluPoll(poll);
    makePluMap("Daily");
    includeMap("Daily", PluMap);
    const auto listed = [] {
        const QList<TransferPoll> rows = readManualTransfer();
        return rows.size() == 1 ? rows.first().pollDateText : QString("%1 rows").arg(rows.size());
    };
    {
        ScopedTimeZone zone(newYork);
        EXPECT_EQ(runAutoTransfer({home.filePath("a.iif"), false, 1}).written, 1);
        EXPECT_EQ(listed(), stored);
    }
    int run = 0;
    for (const char* z : {london, newYork, london}) {
        SCOPED_TRACE(z);
        ScopedTimeZone zone(z);
        EXPECT_EQ(runAutoTransfer({home.filePath(QString("b%1.iif").arg(++run)), false, 1}).written, 0);
        EXPECT_EQ(listed(), stored);
        EXPECT_EQ(transferred(), QSet<qint64>{poll});
        const TransferPoll row = readManualTransfer().value(0);
        EXPECT_EQ(alreadyTransferredNotice(row, TransferRecord::read().passages(row)),
                  QString("This report (PollId : %1) has already been transferred through map \"Daily\" into %2.")
                      .arg(poll)
                      .arg(home.filePath("a.iif")));
    }

    // The row as an earlier version wrote it under New York: the date as read there.
    {
        platform::Table rows(qb::moduleFolder(), qb::kManualTransfer);
        rows.open();
        ASSERT_TRUE(rows.first());
        rows.edit();
        rows.setValue("PollDate", "2027-03-14T03:30:00.000");
        rows.post();
    }
    ScopedTimeZone zone(newYork);
    EXPECT_EQ(runAutoTransfer({home.filePath("c.iif"), false, 1}).written, 0);
    EXPECT_EQ(listed(), "2027-03-14T03:30:00.000") << "the row stays";
    EXPECT_EQ(transferred(), QSet<qint64>{poll});
}

// The tables an earlier version left: "TransferredMaps" without its "Owed" column, and no
// "TransferredLines". A poll recorded there (through "Main" by hand, then gone over by the
// automatic transfer) and one marked by the older mark alone are not written again; asked to
// write them again by hand, the user hears what was recorded of them, and the question before
// the recorded file is replaced names the poll until it is.
TEST_F(IifExportTest, PollsRecordedByEarlierTablesAreNotWrittenAgain)
{
    const QDateTime day(QDate(2004, 3, 7), QTime(21, 15));
    const qint64 recorded = addPoll("tEcrRptSam4s7000PLU", day, "Z", 1);
    fillPluPoll(recorded);
    const qint64 markedOnly = addPoll("tEcrRptSam4s7000PLU", day.addDays(1), "Z", 1);
    fillPluPoll(markedOnly);
    makePluMap("Main");
    includeMap("Main", PluMap);
    ASSERT_NO_THROW(updateManualTransfer());
    {
        platform::Table rows(moduleFolder(), kManualTransfer);
        rows.open();
        for (bool more = rows.first(); more; more = rows.next()) {
            rows.edit();
            rows.setValue("Transferred", true);
            rows.post();
        }
    }
    namespace TM = TransferredMapsColumns;
    static constexpr FieldSpec kEarlierFields[] = {TM::PollId, TM::PollDate, TM::MachineId, TM::ReportClass,
                                                   TM::MapType, TM::MapName, TM::OutFile};
    static constexpr RecordLayout kEarlier{kEarlierFields, TM::kIndexes};
    ASSERT_TRUE(CreateOrRestructureTable(moduleFolder(), kEarlier.fieldDefs(), kEarlier.indexDefs(), kTransferredMaps));
    TransferPoll poll;
    for (const TransferPoll& row : readManualTransfer())
        if (row.pollId == recorded)
            poll = row;
    // The file that earlier version wrote, still there as it wrote it.
    const QString oldMain = home.filePath("main.iif");
    WriteWholeFile(oldMain, "!TRNS\r\n");
    for (const auto& [type, map, file] : {std::tuple{int(PluMap), QString("Main"), oldMain},
                                          std::tuple{TM::kEveryIncludedMap, QString(), QString()}})
        append(moduleFolder(), kTransferredMaps,
               {{"PollId", recorded}, {"PollDate", poll.pollDateText}, {"MachineId", machineId},
                {"ReportClass", "tEcrRptSam4s7000PLU"}, {"MapType", type}, {"MapName", map}, {"OutFile", file}});

    const TransferOutcome run = runAutoTransfer({home.filePath("a.iif"), false, 1});
    EXPECT_TRUE(run.error.isEmpty()) << qPrintable(run.error);
    EXPECT_FALSE(run.ranOverPolls);
    EXPECT_FALSE(QFile::exists(home.filePath("a.iif")));

    const TransferRecord record = TransferRecord::read();
    for (const TransferPoll& row : readManualTransfer()) {
        EXPECT_TRUE(record.wentThrough(row, PluMap, "MAIN")) << row.pollId;
        EXPECT_EQ(writeAgainQuestion(row, record.passages(row), "Main"),
                  QString("This report (PollId : %1) has already been transferred%2.\nWrite poll %1 through \"Main\" again?")
                      .arg(row.pollId)
                      .arg(row.pollId == recorded ? " through map \"Main\" into " + oldMain
                                                  : "; an earlier version marked it so without recording its maps"));
    }
    EXPECT_EQ(markedOnly, recorded + 1);

    // Its map's file is the only one holding what "Main" wrote of it, lines unrecorded; once
    // written over, it holds it no more.
    const QString ask = "The file specified already exists. Click Yes to overwrite the file.";
    EXPECT_EQ(overwriteQuestion(ask, oldMain),
              ask + QString("\nNo other file holds what was written of poll %1: once the file is overwritten, those "
                            "sales are in the books only if QuickBooks imported it already, as no transfer writes "
                            "them again by itself.")
                        .arg(recorded));
    ASSERT_NO_THROW(fileReplaced(oldMain));
    EXPECT_EQ(overwriteQuestion(ask, oldMain), ask);
    const TransferRecord after = TransferRecord::read();
    EXPECT_EQ(writeAgainQuestion(poll, after.passages(poll), "Main"),
              QString("This report (PollId : %1) has already been transferred through map \"Main\" into a file "
                      "overwritten since.\nWrite poll %1 through \"Main\" again?")
                  .arg(recorded));
    EXPECT_TRUE(after.wentThrough(poll, PluMap, "Main")) << "its sales may be in the books";
}

// The record as the version before this one kept it: each file written named by the disk's
// identity of the file (device and inode), and a stopped transfer's note likewise. The tables
// take their new columns with their rows, and such a row counts while the file is that disk
// file: a.iif holds the poll written into it until another file is renamed over it, even one
// of the same bytes (then asked about as changed since). A note's file, once the record has settled it, is told by its bytes: an
// IIF copied over b.iif, which keeps its inode, holds the noted poll no more.
TEST_F(IifExportTest, ARecordThatNamedFilesByTheirIdentityIsReadByIt)
{
    const qint64 poll = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 7), QTime(21, 15)), "Z", 1);
    fillPluPoll(poll);
    makePluMap("Daily");
    ASSERT_NO_THROW(updateManualTransfer());
    const TransferPoll row = readManualTransfer().constFirst();
    const QString a = home.filePath("a.iif");
    ASSERT_TRUE(transferPolls(mapChoice(PluMap, "Daily"), {row}, a).error.isEmpty());
    const auto identity = [](const QString& file) {
        const std::optional<platform::FileIdentity> id = platform::fileIdentity(file);
        EXPECT_TRUE(id);
        return id.value_or(platform::FileIdentity{});
    };
    // As the earlier version left them.
    namespace TF = TransferFilesColumns;
    namespace UP = UnmarkedPollsColumns;
    static constexpr FieldSpec kFilesBefore[] = {TF::OutFile, TF::Device, TF::Inode};
    static constexpr IndexSpec kFilesKeyBefore[] = {{"", "Device;Inode", IndexOption::Primary}};
    static constexpr FieldSpec kNotesBefore[] = {UP::PollId, UP::PollDate, UP::MachineId, UP::ReportClass,
                                                 UP::OutFile,  UP::Device,   UP::Inode,     UP::Settled};
    static constexpr IndexSpec kNotesKeyBefore[] = {
        {"", "Device;Inode;PollId;PollDate;MachineId;ReportClass", IndexOption::Primary | IndexOption::CaseInsensitive}};
    const QString b = home.filePath("b.iif");
    WriteWholeFile(b, kGoldenCashSale);
    for (const char* table : {kTransferFiles, kUnmarkedPolls, kTransferredBlocks})   // (it kept no blocks)
        ASSERT_TRUE(QFile::remove(moduleFolder() + "/" + table + ".dat"));
    ASSERT_TRUE(CreateOrRestructureTable(moduleFolder(), RecordLayout{kFilesBefore, kFilesKeyBefore}.fieldDefs(),
                                         RecordLayout{kFilesBefore, kFilesKeyBefore}.indexDefs(), kTransferFiles));
    ASSERT_TRUE(CreateOrRestructureTable(moduleFolder(), RecordLayout{kNotesBefore, kNotesKeyBefore}.fieldDefs(),
                                         RecordLayout{kNotesBefore, kNotesKeyBefore}.indexDefs(), kUnmarkedPolls));
    append(moduleFolder(), kTransferFiles,
           {{"OutFile", a}, {"Device", qint64(identity(a).device)}, {"Inode", qint64(identity(a).inode)}});
    append(moduleFolder(), kUnmarkedPolls,
           {{"PollId", poll}, {"PollDate", row.pollDateText}, {"MachineId", machineId},
            {"ReportClass", "tEcrRptSam4s7000PLU"}, {"OutFile", b}, {"Device", qint64(identity(b).device)},
            {"Inode", qint64(identity(b).inode)}, {"Settled", false}});

    const QString ask = "The file specified already exists. Click Yes to overwrite the file.";
    const QString onlyHere = QString("\nNo other file holds what was written of poll %1: once the file is overwritten, "
                                     "those sales are in the books only if QuickBooks imported it already, as no "
                                     "transfer writes them again by itself.")
                                 .arg(poll);
    EXPECT_EQ(overwriteQuestion(ask, a), ask + onlyHere);
    const QString inB = "The file " + b + " already holds poll " + QString::number(poll) +
                        ", written by a transfer that was stopped before it could record it.";
    EXPECT_EQ(stoppedRunNotice(row), inB);

    const QByteArray bytes = ReadWholeFile(a);
    WriteWholeFile(a + ".new", bytes);
    ASSERT_EQ(::rename(QFile::encodeName(a + ".new").constData(), QFile::encodeName(a).constData()), 0);
    EXPECT_EQ(overwriteQuestion(ask, a),
              ask + QString("\nThe file has been changed since a transfer wrote poll %1 into it, and no other file "
                            "holds what was written of it: once the file is overwritten, what is left of those sales in "
                            "it is gone, and they are in the books only if QuickBooks imported it already, as no "
                            "transfer writes them again by itself.")
                        .arg(poll))
        << "another disk file, whatever it holds";

    QFile copy(b);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
    copy.write("!TRNS\tTRNSTYPE\r\n");
    copy.close();
    EXPECT_EQ(stoppedRunNotice(row), "");
    EXPECT_EQ(overwriteQuestion(ask, b), ask);
}

// A machine whose map is not included, or whose file is gone, keeps its polls for later.
TEST_F(IifExportTest, PollsWithoutAnIncludedMapStay)
{
    const qint64 poll = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 7), QTime(21, 15)), "Z", 1);
    fillPluPoll(poll);
    makePluMap("Daily");
    const TransferOutcome run = runAutoTransfer({home.filePath("a.iif"), false, 1});
    EXPECT_FALSE(run.fileWritten);
    EXPECT_TRUE(transferred().isEmpty());
    EXPECT_FALSE(QFile::exists(home.filePath("a.iif")));
}

}  // namespace

namespace {

// A machine whose map cannot be used is named at the end; the other machines' polls are
// written all the same.
TEST_F(IifExportTest, AMachineWithoutItsFileDoesNotStopTheOthers)
{
    const qint64 poll = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 7), QTime(21, 15)), "Z", 1);
    fillPluPoll(poll);
    makePluMap("Daily");
    includeMap("Daily", PluMap);
    machineId = "REG3";   // a register of the test family: no QuickBooks maps
    const qint64 other = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 7), QTime(21, 15)), "Z", 1);
    includeMap("Daily", PluMap);

    const TransferOutcome run = runAutoTransfer({home.filePath("a.iif"), false, 1});
    EXPECT_EQ(ReadWholeFile(home.filePath("a.iif")), kGoldenCashSale);
    EXPECT_EQ(transferred(), QSet<qint64>{poll});
    ASSERT_EQ(run.notes.size(), 1);
    EXPECT_TRUE(run.notes[0].startsWith("Machine REG3")) << qPrintable(run.notes[0]);
    EXPECT_TRUE(run.message("Auto Transfer", "Auto Transfer", "a.iif").contains(run.notes[0]));
    EXPECT_NE(other, poll);
}

}  // namespace
