// A stored poll's rows as comma-separated lines: the layouts, the PLU lines, quoting, file
// options and the stamped name.
#include "shell/polls/pollexport.h"
#include "shell/polls/pollstestbed.h"
#include "shell/polls/tfrmallpolls.h"

#include "platform/ini/inifile.h"
#include "platform/testing/filesizelimit.h"

#include <QDir>
#include <QFileInfo>

using namespace pollstest;

namespace {

// Poll 7's rows go straight into three report tables, and job() supplies the values that would
// come from AllPolls, since reportRows() reads nothing but the report table.
class PollExportTest : public PollsTestBed {
protected:
    void SetUp() override
    {
        PollsTestBed::SetUp();
        FieldDefs fake;
        AddFieldDef(1, "PollId", FieldType::Integer, 0, false, fake);
        AddFieldDef(2, "Code", FieldType::Integer, 0, false, fake);
        AddFieldDef(3, "Description", FieldType::String, 20, false, fake);
        AddFieldDef(4, "Amount", FieldType::Currency, 0, false, fake);
        IndexDefs index;
        AddIndexDef(1, "", "PollId;Code", IndexOption::Primary, index);
        ASSERT_TRUE(CreateOrRestructureTable(reportFolder(), fake, index, "tEcrRptFake"));
        FieldDefs plu;
        AddFieldDef(1, "PollId", FieldType::Integer, 0, false, plu);
        AddFieldDef(2, "PLUCode", FieldType::String, 16, false, plu);
        AddFieldDef(3, "Quantity", FieldType::Float, 0, false, plu);
        AddFieldDef(4, "L2Quantity", FieldType::Float, 0, false, plu);
        IndexDefs pluIndex;
        AddIndexDef(1, "", "PollId;PLUCode", IndexOption::Primary, pluIndex);
        // Both tables get the same fields and the same row, so a difference in their output can
        // come only from the "410" in the first name. L2Quantity is filled in both, which shows
        // that the second table's value is left out on purpose of the layout and not for want of
        // data.
        for (const char* name : {"tEcrRptSharp410PLU", "tEcrRptOtherPLU"}) {
            ASSERT_TRUE(CreateOrRestructureTable(reportFolder(), plu, pluIndex, name));
            platform::Table t(reportFolder(), name);
            t.open();
            t.append();
            t.setValue("PollId", 7);
            t.setValue("PLUCode", "0042");
            t.setValue("Quantity", 3);
            t.setValue("L2Quantity", 1.5);
            t.post();
        }
        platform::Table t(reportFolder(), "tEcrRptFake");
        t.open();
        // The first text holds a comma and must come out quoted; the second is null and must leave
        // an empty column, as in "7,11,,2". That line also shows that the amount 2.0 is written
        // without decimals.
        for (const auto& [code, text, amount] : {std::tuple{10, QVariant("Bread, white"), 1.5},
                                                 std::tuple{11, QVariant(), 2.0}}) {
            t.append();
            t.setValue("PollId", 7);
            t.setValue("Code", code);
            t.setValue("Description", text);
            t.setValue("Amount", amount);
            t.post();
        }
    }

    // Overwrite is the default so that each export starts afresh and cannot pick up lines of the
    // one before.
    pollexport::RowsJob job(const QString& table, int layout, bool headers, int option = pollexport::Overwrite)
    {
        pollexport::RowsJob j;
        j.reportFolder = reportFolder();
        j.tableName = table;
        j.fileName = home.filePath("out.txt");
        j.fileOption = option;
        j.layout = layout;
        j.headers = headers;
        // The values follow the member order of PollColumns: date, area, type, Z counter, machine,
        // store, report name, id. The location columns are written in another order, store first,
        // so they read "4,3,2026-12-01,15".
        j.poll = {"2026-12-01", "2", "Z", "15", "3", "4", "Dept", "7"};
        return j;
    }

    QByteArray file() { return ReadWholeFile(home.filePath("out.txt")); }
};

// The last case asks for headers and consolidation together with layout 4, and expects neither a
// header nor markers.
TEST_F(PollExportTest, LinesFollowTheLayout)
{
    const struct {
        const char* name;
        QString table;
        int layout;
        bool headers, consolidated;
        QByteArray expected;
    } cases[] = {
        {"layout 0 with headers", "tEcrRptFake", 0, true, false,
         "PollId,Code,Description,Amount\r\n7,10,\"Bread, white\",1.5\r\n7,11,,2\r\n"},
        {"layout 1 without headers", "tEcrRptFake", 1, false, false,
         "4,3,2026-12-01,15,10,\"Bread, white\",1.5\r\n4,3,2026-12-01,15,11,,2\r\n"},
        {"layout 2", "tEcrRptFake", 2, true, false,
         "ReportName,StoreNumber,MachineNumber,ReportDate,ZCounter,Code,Description,Amount\r\n"
         "Dept,4,3,2026-12-01,15,10,\"Bread, white\",1.5\r\nDept,4,3,2026-12-01,15,11,,2\r\n"},
        {"layout 3", "tEcrRptFake", 3, true, false,
         "StoreNumber,MachineNumber,ReportDate,ZCounter,PollType,PolledArea,Code,Description,Amount\r\n"
         "4,3,2026-12-01,15,Z,AREA 2,10,\"Bread, white\",1.5\r\n4,3,2026-12-01,15,Z,AREA 2,11,,2\r\n"},
        {"consolidate markers", "tEcrRptFake", 0, false, true,
         "****** CONSOLIDATE ******\r\n7,10,\"Bread, white\",1.5\r\n7,11,,2\r\n**** END CONSOLIDATE ****\r\n"},
        {"PLU lines of a 410 table: two a row, no header", "tEcrRptSharp410PLU", 4, true, false,
         "0042,3\r\n0042,1.5\r\n"},
        {"PLU lines of another table", "tEcrRptOtherPLU", 4, true, true, "0042,3\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pollexport::RowsJob j = job(c.table, c.layout, c.headers);
        j.consolidated = c.consolidated;
        pollexport::writeReportRows(j);
        EXPECT_EQ(file(), c.expected);
    }
}

TEST_F(PollExportTest, AppendKeepsWhatIsThereAndOverwriteReplacesIt)
{
    pollexport::writeReportRows(job("tEcrRptOtherPLU", 4, false, pollexport::Overwrite));
    pollexport::writeReportRows(job("tEcrRptOtherPLU", 4, false, pollexport::Append));
    EXPECT_EQ(file(), "0042,3\r\n0042,3\r\n");
    pollexport::writeReportRows(job("tEcrRptOtherPLU", 4, false, pollexport::Overwrite));
    EXPECT_EQ(file(), "0042,3\r\n");
    // The table is missing, so the error comes from reading the rows and not from writing the
    // file.
    EXPECT_THROW(pollexport::writeReportRows(job("NoSuchTable", 0, true)), std::runtime_error);
}

// A disk that fills up while the rows are written: the old export stays whole, in append
// mode too (no cut line), nothing is left beside it and the message names the file and the
// cause. The size limit stands in for a full disk: the write is cut short the same way.
TEST_F(PollExportTest, AFullDiskLeavesTheOldExportWhole)
{
    // Ten lines of 15 bytes and thirty of 16 make 630 bytes, far more than the 20 bytes allowed in
    // the overwrite case.
    QByteArray old;
    for (int i = 0; i < 40; ++i)
        old += "1,OLDROW" + QByteArray::number(i) + ",2.5\r\n";
    const struct {
        pollexport::FileOption option;
        // The limit applies to the size of the whole file, so the append case adds the old size:
        // 630 + 20 = 650. The header line alone takes 32 bytes and does not fit into the 20 that
        // remain in either case.
        rlim_t limit;   // room for none of the new rows
    } cases[] = {{pollexport::Overwrite, 20}, {pollexport::Append, rlim_t(old.size()) + 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        // The old file has to be written before the limit is set, because it is itself larger than
        // the first limit.
        WriteWholeFile(home.filePath("out.txt"), old);
        try {
            // The limit belongs to the try block: it is gone before the handler runs and before
            // the next turn writes its old file.
            const platform::FileSizeLimit limit(c.limit);
            pollexport::writeReportRows(job("tEcrRptFake", 0, true, c.option));
            ADD_FAILURE() << "written past the limit";
        } catch (const pollexport::WriteError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), home.filePath("out.txt") + " cannot be written: File too large");
        }
        EXPECT_EQ(file(), old);
        // A temporary file left behind under a name that starts with "out" would show up as a
        // second entry.
        EXPECT_EQ(QDir(home.path()).entryList({"out*"}, QDir::Files), QStringList{"out.txt"});
    }
}

// Exported takings are as private as the tables they come from.
TEST_F(PollExportTest, ANewExportGetsTheRightsOfTheTables)
{
    const QFileInfoList tables = QDir(reportFolder()).entryInfoList({"tEcrRptFake*"}, QDir::Files);
    ASSERT_FALSE(tables.isEmpty());
    // Append is tried as well because it creates the file when there is none.
    for (const int option : {int(pollexport::Overwrite), int(pollexport::Append)}) {
        SCOPED_TRACE(option);
        // Without this the second turn would find the file of the first, and the rights of a new
        // file would not be tested.
        QFile::remove(home.filePath("out.txt"));
        pollexport::writeReportRows(job("tEcrRptFake", 0, true, option));
        const QFile::Permissions rights = QFileInfo(home.filePath("out.txt")).permissions();
        EXPECT_EQ(rights, tables.first().permissions());
        // Equal rights alone would also hold if the tables themselves were readable by everyone,
        // so this is checked apart.
        EXPECT_FALSE(rights & QFile::ReadOther);
    }
}

TEST_F(PollExportTest, TheStampGoesBeforeTheExtension)
{
    // Month, day, hour, minute and second are all single digits, so a leading zero anywhere would
    // show.
    const QDateTime at(QDate(2006, 2, 3), QTime(9, 5, 7));
    const struct {
        const char* name;
        // The third name has a dot in its folder, which must not be taken for the start of an
        // extension; the fourth has two extensions, and the stamp goes before the last.
        QString expected;
    } cases[] = {{"/x/Sales.txt", "/x/Sales2_3_2006_9_5_7.txt"},
                 {"/x/Sales", "/x/Sales2_3_2006_9_5_7"},
                 {"/x.y/Sales", "/x.y/Sales2_3_2006_9_5_7"},
                 {"/x/Sales.csv.bak", "/x/Sales.csv2_3_2006_9_5_7.bak"}};
    for (const auto& c : cases)
        EXPECT_EQ(pollexport::stampedName(c.name, at), c.expected) << c.name;
}

// All polls of one export go to one file, stamped once; a consolidated export uses the
// poll id layout whatever the settings say.
TEST_F(PollExportTest, OneExportOfSeveralPollsWritesOneFile)
{
    {
        // The inner block ends the life of the settings object before the export starts. Headers
        // are turned off so that the line count below is exactly one for each poll.
        platform::IniFile ini(programIniPath());
        ini.writeInteger("ReportExport", "ExportFormat", 1);
        ini.writeBool("ReportExport", "Headers", false);
    }
    QList<TfrmAllPolls::Poll> polls;
    for (int code : {10, 20})
        polls << TfrmAllPolls::readPoll(reportFolder(), addPoll({.rows = {{code, 5}}}));
    const QString base = home.filePath("Sales.txt");
    EXPECT_TRUE(TfrmAllPolls::exportPolls(polls, base, pollexport::Stamped, false).isEmpty());
    // The stamp depends on the clock, so the file is found by pattern. Finding exactly one shows
    // that both polls went to the same name.
    const QStringList files = QDir(home.path()).entryList({"Sales*.txt"});
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(ReadWholeFile(home.filePath(files[0])).count("\r\n"), 2);

    // Were the file opened anew for each poll, Overwrite would leave just the second block; both
    // are expected, one after the other. The settings ask for format 1, yet the lines begin with
    // the poll id. The comma at the end of "1,10,5," stands before the empty Quantity column.
    EXPECT_TRUE(TfrmAllPolls::exportPolls(polls, base, pollexport::Overwrite, true).isEmpty());
    EXPECT_EQ(ReadWholeFile(base), "****** CONSOLIDATE ******\r\n1,10,5,\r\n**** END CONSOLIDATE ****\r\n"
                                   "****** CONSOLIDATE ******\r\n2,20,5,\r\n**** END CONSOLIDATE ****\r\n");

    // A copy of a good poll with nothing but its machine changed, so the failure can have no other
    // cause. It comes back as a message in the list and is not thrown.
    TfrmAllPolls::Poll unknown = polls[0];
    unknown.machineId = "GONE";
    const QStringList failures = TfrmAllPolls::exportPolls({unknown}, base, pollexport::Append, false);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith(TfrmAllPolls::kNoMachine));
}

}  // namespace
