/*
 * These tests drive a small sales report through the whole life of a poll and read the tables back
 * to see what was stored. The shared poll helper writes the blocks to a work file, creates the
 * poll record, then lets RptFlToTbl decode and commit, and that order is what the report needs.
 * The cases cover what a stored poll holds, that a failing one leaves no rows, and that export and
 * print follow the store. The others check option bounds, the progress window and the lookup of a
 * machine's program table.
 */
#include "engine/ecrrpt.h"

#include "engine/ecrerrors.h"
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "engine/testing/testrpt.h"
#include "engine/workfile.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablefiles.h"
#include "platform/testing/filesizelimit.h"
#include "platform/testing/wallclockspan.h"

#include <QDateTime>
#include <QDir>

namespace {

// Builds one six-byte record with the low byte first: two bytes of code, then four of amount. For
// example, sale(2, -5) gives 02 00 fb ff ff ff.
QByteArray sale(int code, qint32 amount)
{
    QByteArray b;
    for (int i = 0; i < 2; ++i)
        b += char((code >> (8 * i)) & 0xff);
    // The amount is shifted as unsigned, so a refund goes out as its two's complement bytes.
    for (int i = 0; i < 4; ++i)
        b += char((quint32(amount) >> (8 * i)) & 0xff);
    return b;
}

// Records what the poll browser was asked to do, in order.
class RecordingAfterSave : public IPollAfterSave {
public:
    void ExportPoll(tEcrRpt&, int pollId, const QString& fileName, int exportAction) override
    {
        // The call is noted before the failure is thrown, so a failing export still counts as
        // attempted; PrintPoll does the same.
        calls << QStringLiteral("export %1 %2 %3").arg(pollId).arg(fileName).arg(exportAction);
        if (exportFails)
            throw std::runtime_error("Automatic export failed: disk full");
    }
    void PrintPoll(tEcrRpt&, int pollId) override
    {
        calls << QStringLiteral("print %1").arg(pollId);
        if (printFails)
            throw std::runtime_error("Automatic print failed: no printer");
    }

    QStringList calls;
    bool exportFails = false;
    bool printFails = false;
};

struct PollRow {
    int pollId;
    QString ecrRptClass, reportName, ecrClass, machineId;
    int storeNumber, machineNumber;
    QDateTime pollDate;
};

// Every test gets its own work file object, and the table readers below open the tables afresh, so
// they see what was stored and not the state of a report object.
class EcrRptTest : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        work = std::make_unique<tWorkFile>(home.filePath("work.ECR"));
    }

    // Polls `machineId` for the blocks given; returns the report object's PollId.
    int poll(const QString& machineId, const QList<QByteArray>& blocks, tEcrRptTestSales* report = nullptr)
    {
        // Without a report from the caller a default one is used and goes away on return. A test
        // passes its own to set options first or to read PollId after a throw.
        tEcrRptTestSales own;
        tEcrRptTestSales& rpt = report ? *report : own;
        WriteWholeFile(work->path(), WorkFileBytes(blocks));
        rpt.MachineId = machineId;
        // Opens the poll's transaction. Store 4 and machine 9 are fixed here, and the test of the
        // stored row expects them.
        rpt.CreatePollRecord("tEcrPrgTestDept", machineId, 4, 9, 0);
        rpt.RptFlToTbl(*work, rpt.GetTableName());
        // A throw from RptFlToTbl skips this close, so the disk space test closes the file itself.
        work->close();
        return rpt.PollId;
    }

    QList<PollRow> pollRows()
    {
        QList<PollRow> rows;
        platform::Table t(reportFolder(), "AllPolls");
        t.open();
        // On an empty table first() is false, and the result is an empty list.
        for (bool more = t.first(); more; more = t.next())
            rows << PollRow{t.value("PollId").toInt(), t.value("EcrRptClass").toString(), t.value("ReportName").toString(),
                            t.value("EcrClass").toString(), t.value("MachineId").toString(), t.value("StoreNumber").toInt(),
                            t.value("MachineNumber").toInt(), t.value("PollDate").toDateTime()};
        return rows;
    }

    // (PollId, Code, Amount) of every report row.
    QList<QList<int>> saleRows()
    {
        QList<QList<int>> rows;
        platform::Table t(reportFolder(), "tEcrRptTestSales");
        t.open();
        for (bool more = t.first(); more; more = t.next())
            rows << QList<int>{t.value("PollId").toInt(), t.value("Code").toInt(), t.value("Amount").toInt()};
        return rows;
    }

    std::unique_ptr<tWorkFile> work;
};

}  // namespace

// The code is unsigned and the amount signed: ffff must read as 65535 and not -1, while feffffff
// must read as -2. In the plain record e8030000 is 0x3e8, which is 1000.
TEST(TestFamilyRecords, SalesRecordsDecodeToTheirRows)
{
    // PollId comes from the poll, Quantity from no record.
    tEcrRptTestSales sales;
    ExpectGoldenRecords(sales, {
        {"plain", QByteArray::fromHex("0c00" "e8030000"), {{"Code", 12}, {"Amount", 1000}}},
        {"code above 32767, refund", QByteArray::fromHex("ffff" "feffffff"), {{"Code", 65535}, {"Amount", -2}}},
    });
}

TEST_F(EcrRptTest, APollStoresOneAllPollsRowAndItsReportRows)
{
    platform::testing::WallClockSpan span;
    // The first block carries two records and the second one, so the rows prove both the step from
    // record to record and the step from block to block.
    const int pollId = poll("REG1", {sale(1, 100) + sale(2, -5), sale(3, 7)});
    span.end();

    const QList<PollRow> rows = pollRows();
    ASSERT_EQ(rows.size(), 1);
    const PollRow& r = rows[0];
    EXPECT_EQ(r.pollId, pollId);
    EXPECT_EQ(r.ecrRptClass, "tEcrRptTestSales");
    EXPECT_EQ(r.reportName, "Sales");
    EXPECT_EQ(r.ecrClass, "tEcrPrgTestDept");
    EXPECT_EQ(r.machineId, "REG1");
    EXPECT_EQ(r.storeNumber, 4);
    EXPECT_EQ(r.machineNumber, 9);
    // The poll date is the clock's time during the store, so it can only be checked against the
    // span measured around the poll.
    EXPECT_TRUE(span.holds(r.pollDate)) << r.pollDate.toString().toStdString() << " not in " << span.text().toStdString();
    EXPECT_EQ(saleRows(), (QList<QList<int>>{{pollId, 1, 100}, {pollId, 2, -5}, {pollId, 3, 7}}));
}

TEST_F(EcrRptTest, PollNumbersAreNeverReusedAndMachinesShareTheReportTable)
{
    const int first = poll("REG1", {sale(1, 10)});
    const int second = poll("REG2", {sale(1, 20)});
    EXPECT_GT(second, first);
    {
        platform::Table t(reportFolder(), "AllPolls");
        t.open();
        // Removes the newest AllPolls row but not its report rows. If the next poll took the freed
        // number, those rows would appear to belong to it.
        t.last();
        t.remove();
    }
    const int third = poll("REG2", {sale(1, 30)});
    EXPECT_GT(third, second) << "old report rows of a deleted poll must not join a new one";
    EXPECT_EQ(saleRows(), (QList<QList<int>>{{first, 1, 10}, {second, 1, 20}, {third, 1, 30}}));
}

TEST_F(EcrRptTest, APollThatCannotBeStoredLeavesNothingBehind)
{
    const int kept = poll("REG1", {sale(1, 10)});
    // The cases put a sound block first, so the failure comes with one good record already in the
    // file. The bad parts are a 7-byte block (one record and a stray byte), 66 bytes that divide
    // evenly into 11 records, a length of 01 10 00 00 (0x1001, or 4097), and a length of 6
    // followed by only two bytes.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"record cut short", WorkFileBytes({sale(5, 1), sale(6, 1) + "x"})},
        {"more records than a block holds", WorkFileBytes({sale(5, 1), QByteArray(66, '\1')})},
        {"length above 4096", WorkFileBytes({sale(5, 1)}, 2) + QByteArray("\x01\x10\x00\x00", 4)},
        {"block cut short", WorkFileBytes({sale(5, 1)}, 2) + QByteArray("\x06\x00\x00\x00", 4) + "ab"},
    };
    RecordingAfterSave hook;
    setPollAfterSave(&hook);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWholeFile(work->path(), c.bytes);
        tEcrRptTestSales rpt;
        // Both are switched on so that the empty call list at the end proves a failed poll is
        // neither exported nor printed.
        rpt.AutoExport = rpt.AutoPrint = true;
        rpt.CreatePollRecord("N/A", "REG1", 1, 1, 0);
        EXPECT_ANY_THROW(rpt.RptFlToTbl(*work, rpt.GetTableName()));
        work->close();
        EXPECT_FALSE(rpt.PollInProgress());
        EXPECT_EQ(pollRows().size(), 1);
        EXPECT_EQ(saleRows(), (QList<QList<int>>{{kept, 1, 10}}));
    }
    EXPECT_TRUE(hook.calls.isEmpty());
    // The progress window has to be closed on the failing path too.
    EXPECT_EQ(progress.openWindows(), 0);

    // A poll record whose report never arrives goes with its report object.
    {
        tEcrRptTestSales rpt;
        rpt.CreatePollRecord("N/A", "REG1", 1, 1, 0);
    }
    EXPECT_EQ(pollRows().size(), 1);
}

// A poll the disk has no room for fails naming the poll index's file and the system's
// reason; the poll stored before stays, and nothing of the new one. The size limit stands in
// for a full disk: the write is cut short the same way.
TEST_F(EcrRptTest, APollTheDiskHasNoRoomForNamesTheFileAndTheCause)
{
    const int kept = poll("REG1", {sale(1, 10)});
    const QString allPolls = QDir::toNativeSeparators(platform::tablefiles::filePath(reportFolder(), "AllPolls"));
    try {
        // The limit lives only inside the try block. It is lifted during unwinding, before the
        // handler and the checks below read the tables.
        const platform::FileSizeLimit limit(1024);
        poll("REG1", {sale(2, 20)});
        ADD_FAILURE() << "the poll was stored";
    } catch (const platform::TableError& e) {
        // The failure comes from numbering the new AllPolls row, so it strikes before a report row
        // is stored.
        EXPECT_TRUE(e.message().startsWith("Cannot number field 'PollId' of " + allPolls + ": ")) << e.what();
        EXPECT_TRUE(e.message().endsWith(": disk I/O error (File too large)")) << e.what();
    }
    work->close();
    EXPECT_EQ(pollRows().size(), 1);
    EXPECT_EQ(saleRows(), (QList<QList<int>>{{kept, 1, 10}}));
}

// Blocks without bytes hold no records, which is a valid poll: it is committed with its AllPolls
// row and no report rows.
TEST_F(EcrRptTest, APollOfEmptyBlocksStillGetsItsRow)
{
    const int pollId = poll("REG1", {QByteArray(), QByteArray()});
    ASSERT_EQ(pollRows().size(), 1);
    EXPECT_EQ(pollRows()[0].pollId, pollId);
    EXPECT_TRUE(saleRows().isEmpty());
}

TEST_F(EcrRptTest, ProgressOnlyForMoreThanOneBlock)
{
    poll("REG1", {sale(1, 1)});
    EXPECT_TRUE(progress.windows.empty());
    poll("REG1", {sale(1, 1), sale(2, 2)});
    ASSERT_EQ(progress.windows.size(), 1u);
    EXPECT_EQ(progress.windows[0]->caption, "Saving Data");
    EXPECT_EQ(progress.windows[0]->text, "Saving Sales Report...");
    // One position per block, as a percentage of the blocks done: 1 of 2 is 50 and 2 of 2 is 100.
    EXPECT_EQ(progress.windows[0]->positions, QList<int>({50, 100}));
    EXPECT_FALSE(progress.windows[0]->open);
}

TEST_F(EcrRptTest, AStoredPollIsExportedBeforeItIsPrinted)
{
    RecordingAfterSave hook;
    setPollAfterSave(&hook);
    tEcrRptTestSales rpt;
    rpt.AutoExport = true;
    rpt.AutoPrint = true;
    rpt.ExportFileName = "/tmp/sales.csv";
    rpt.ExportAction = 2;
    const int pollId = poll("REG1", {sale(1, 1)}, &rpt);
    EXPECT_EQ(hook.calls, QStringList({QString("export %1 /tmp/sales.csv 2").arg(pollId), QString("print %1").arg(pollId)}));

    hook.calls.clear();
    // The helper's default report has AutoExport and AutoPrint off, so the installed hook must
    // stay untouched.
    poll("REG1", {sale(1, 1)});   // neither asked for
    EXPECT_TRUE(hook.calls.isEmpty());
}

// A failed export does not drop the print, nor the other way round; the poll stays stored
// and every failure is reported.
TEST_F(EcrRptTest, TheExportAndThePrintEachRunAndEachFailureIsReported)
{
    const struct {
        const char* name;
        bool exportFails, printFails;
        const char* error;   // "": none
    } cases[] = {
        {"export fails", true, false, "Automatic export failed: disk full"},
        {"print fails", false, true, "Automatic print failed: no printer"},
        {"both fail", true, true, "Automatic export failed: disk full; Automatic print failed: no printer"},
    };
    RecordingAfterSave hook;
    setPollAfterSave(&hook);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hook.calls.clear();
        hook.exportFails = c.exportFails;
        hook.printFails = c.printFails;
        tEcrRptTestSales rpt;
        rpt.AutoExport = rpt.AutoPrint = true;
        rpt.ExportFileName = "/tmp/sales.csv";
        try {
            poll("REG1", {sale(1, 1)}, &rpt);
            ADD_FAILURE() << "no failure reported";
        } catch (const std::runtime_error& e) {
            // When both fail, the messages are joined with "; " in the order the steps ran, export
            // first.
            EXPECT_STREQ(e.what(), c.error);
        }
        EXPECT_EQ(hook.calls.size(), 2) << hook.calls.join('|').toStdString();
        const QList<PollRow> rows = pollRows();
        // The helper threw and returned no number, so the poll is looked up by the PollId left in
        // the report object. Earlier cases have left their polls in the table, hence the search
        // instead of a row count.
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const PollRow& r) { return r.pollId == rpt.PollId; }))
            << "the poll stays stored";
    }
    setPollAfterSave(nullptr);
}

// Tests the last valid index of each array and the first ones beyond. Options and range values
// count from 0, the two flag arrays from 1, so index 0 is refused for flags.
TEST_F(EcrRptTest, OptionsFlagsAndRangesRefuseIndicesOutOfRange)
{
    tEcrRptTestSales rpt;
    rpt.SetOption(ReportOption::Floating, 1);
    rpt.SetOption(16, 3);
    // A value above 32 bits shows that range values are kept at full 64-bit width.
    rpt.SetRangeValue(9, 1LL << 40);
    rpt.SetConsolidateFlag(16, 1);
    rpt.SetFloatingFlag(99, 1);
    EXPECT_EQ(rpt.GetOption(14), 1);
    EXPECT_EQ(rpt.GetOption(16), 3);
    EXPECT_EQ(rpt.GetRangeValue(9), 1LL << 40);
    EXPECT_EQ(rpt.GetConsolidateFlag(16), 1);
    EXPECT_EQ(rpt.GetFloatingFlag(99), 1);

    EXPECT_THROW(rpt.SetOption(17, 1), std::out_of_range);
    EXPECT_THROW(rpt.GetOption(-1), std::out_of_range);
    EXPECT_THROW(rpt.SetRangeValue(10, 1), std::out_of_range);
    EXPECT_THROW(rpt.SetConsolidateFlag(0, 1), std::out_of_range);
    EXPECT_THROW(rpt.SetConsolidateFlag(17, 1), std::out_of_range);
    EXPECT_THROW(rpt.SetFloatingFlag(100, 1), std::out_of_range);
    EXPECT_THROW(rpt.SetFloatingFlag(0, 1), std::out_of_range);
}

TEST_F(EcrRptTest, NamesResolveThroughTheMachineThePollCameFrom)
{
    tEcrRptTestSales rpt;
    // Only the name is set and no machine object is given, so the report has to find the machine
    // through MachineId. The file name's 22 is the program id kept for REG2; falling back to the
    // selected machine would look under REG1.
    rpt.MachineId = "REG2";   // REG1 is selected on screen
    const auto table = rpt.OpenPrgTable(rpt.CreateProgramObject());
    EXPECT_EQ(table->name(), "22.tEcrPrgTestDept.dat");
    EXPECT_TRUE(table->isOpen());
}
