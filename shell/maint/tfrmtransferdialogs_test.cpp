// The "Table Export" and "Table Import" dialogs as a maintenance screen runs them through
// the installed service: field lists, progress, messages, new rows' defaults.
#include "shell/maint/tabletransfer.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/maint/tfrmexportoptions.h"
#include "shell/maint/tfrmimportoptions.h"

#include "engine/tableschema.h"
#include "engine/testing/ecrtestbed.h"
#include "platform/testing/scopedtimezone.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// Gives the texts in list order, so a comparison checks the order of the fields as well as which
// are there.
QStringList items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Each test gets its own temporary folder with an empty "Dept" table keyed on Code, and scripted
// answers in place of real windows. An answer is queued before the run that uses it, because
// runExport and runImport open their dialogs before they return.
class TransferDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FieldDefs fields;
        AddFieldDef(1, "Code", FieldType::Integer, 0, true, fields);
        AddFieldDef(2, "Name", FieldType::String, 20, false, fields);
        AddFieldDef(3, "Rate", FieldType::Float, 0, false, fields);
        IndexDefs indexes;
        AddIndexDef(1, "", "Code", IndexOption::Primary, indexes);
        ASSERT_TRUE(CreateOrRestructureTable(dir.path(), fields, indexes, "Dept"));
        // The service takes a pointer to a member of this fixture, so TearDown must clear it
        // before the fixture is destroyed.
        setProgressService(&progress);
        // The slot is emptied first, so that the test starts from the dialogs' own service and not
        // from one an earlier test put there.
        tableTransferSlot().install(nullptr);
        installTableTransferDialogs();
    }
    void TearDown() override
    {
        tableTransferSlot().install(nullptr);
        setProgressService(nullptr);
    }

    // Rate is left unset, so the row holds null there; the import test relies on this to tell an
    // updated row from a new one. The table object is local and is gone before the transfer
    // starts.
    void addRow(int code, const QString& name)
    {
        platform::Table t(dir.path(), "Dept");
        t.open();
        t.append();
        t.setValue("Code", code);
        t.setValue("Name", name);
        t.post();
    }

    QTemporaryDir dir;
    platform::ScriptedDialogs dialogs;
    // Must stay below dialogs: it is built from a reference to it, and members are destroyed in
    // reverse order, so the installation ends before the dialogs it refers to.
    platform::ScopedDialogService installed{dialogs};
    RecordingProgress progress;
};

TEST_F(TransferDialogsTest, ExportShowsProgressOnlyForMoreThanOneRow)
{
    addRow(1, "Food");
    // Both passes use the same table: the first exports one row, the second adds another and
    // exports two.
    for (int rows : {1, 2}) {
        SCOPED_TRACE(rows);
        if (rows == 2)
            addRow(2, "Drink, cold");
        // The recorder outlives a pass, so it is emptied to count the windows of this run alone.
        progress.windows.clear();
        // The script plays the user inside the dialog. The cast holds because an export is the
        // next thing run, and FormShow comes before the lists are used, as item(0) and item(1)
        // must exist.
        dialogs.answerDialog([](QDialog& d) {
            auto& e = static_cast<TfrmExportOptions&>(d);
            e.FormShow();
            e.lstAvailable->item(0)->setSelected(true);
            e.lstAvailable->item(1)->setSelected(true);
            e.btnAddOneClick();   // several at once arrive in reverse order
            e.chkHeaders->setChecked(true);
            e.chkQuotes->setChecked(true);
            e.btnExportClick();
            return e.result();
        });
        dialogs.answerFile({true, {dir.filePath("dept.txt")}, 2});
        tableTransfer().runExport("Table Export", dir.path(), "Dept");
        EXPECT_EQ(progress.windows.size(), rows == 1 ? 0u : 1u);
        EXPECT_EQ(dialogs.messageTexts().last(), TfrmExportOptions::kSuccess);
    }
    // The file is what the second pass left: one header line, so the export replaced the first
    // file and did not add to it. Name precedes Code because of the reversed order, text is quoted
    // while the number is not, and the comma in "Drink, cold" stays inside its quotes.
    EXPECT_EQ(ReadWholeFile(dir.filePath("dept.txt")), "\"Name\",\"Code\"\r\n\"Food\",1\r\n\"Drink, cold\",2\r\n");
    EXPECT_EQ(dialogs.dialogTitles.first(), "Table Export");
}

TEST_F(TransferDialogsTest, ImportPinsTheKeyAndFillsNewRowsWithDefaults)
{
    auto program = std::make_unique<maint::testing::FakeProgram>();
    // Stands for a program that gives new rows a Rate of 7.5; the file has no Rate column, so the
    // value can come only from here.
    program->defaults = [](platform::Table& t) { t.setValue("Rate", 7.5); };
    CurrentEcrPrg = std::move(program);
    addRow(1, "Food");
    // Code 1 is already in the table and gets a new name, while code 3 is not and becomes a new
    // row, so one import covers both the update and the append.
    WriteWholeFile(dir.filePath("in.txt"), "Code;Name\r\n1;Meals\r\n3;Tea\r\n");
    dialogs.answerDialog([](QDialog& d) {
        auto& i = static_cast<TfrmImportOptions&>(d);
        i.FormShow();
        EXPECT_EQ(items(i.lstSelected), QStringList{"Code"});
        i.lstSelected->item(0)->setSelected(true);
        i.btnSubOneClick();   // the key stays
        EXPECT_EQ(items(i.lstSelected), QStringList{"Code"});
        // With Code already among the selected fields, the first one available is Name.
        i.lstAvailable->item(0)->setSelected(true);
        i.btnAddOneClick();
        EXPECT_EQ(items(i.lstSelected), (QStringList{"Code", "Name"}));
        i.rbSemicolon->setChecked(true);
        i.chkHeaders->setChecked(true);
        i.rbAppendUpdate->setChecked(true);
        i.btnImportClick();
        return i.result();
    });
    dialogs.answerFile({true, {dir.filePath("in.txt")}, 2});
    tableTransfer().runImport("Table Import", dir.path(), "Dept");
    // The current program is global, so it is dropped before the checks, where a failed ASSERT
    // would leave the test early.
    CurrentEcrPrg.reset();
    platform::Table t(dir.path(), "Dept");
    t.open();
    ASSERT_EQ(t.recordCount(), 2);
    // findKey also moves the table to the row found, and the value checks below it read that row.
    ASSERT_TRUE(t.findKey({1}));
    EXPECT_EQ(t.value("Name").toString(), "Meals");
    EXPECT_TRUE(t.isNull("Rate"));   // an updated row takes no defaults
    ASSERT_TRUE(t.findKey({3}));
    EXPECT_EQ(t.value("Rate").toDouble(), 7.5);
}

// A department added in the hour the clocks skip (01:30 on the morning British Summer Time
// begins) is imported as the table reads such a time, moved on by the gap to 02:30 BST
// (01:30 UTC), not refused; a date that cannot be (30 February) still is, naming the field.
TEST_F(TransferDialogsTest, ADateAddedInTheHourTheClocksSkipIsImportedMovedOnByTheGap)
{
    // The rule reads: GMT, with BST from the last Sunday of March at 01:00 to the last Sunday of
    // October. In 2026 that March Sunday is the 29th, so local times from 01:00 up to 02:00 do not
    // exist that morning.
    platform::testing::ScopedTimeZone london("GMT0BST,M3.5.0/1,M10.5.0");
    FieldDefs fields;
    AddFieldDef(1, "DeptNumber", FieldType::Integer, 0, true, fields);
    AddFieldDef(2, "Description", FieldType::String, 20, false, fields);
    AddFieldDef(3, "DtAdded", FieldType::DateTime, 0, false, fields);
    IndexDefs indexes;
    AddIndexDef(1, "", "DeptNumber", IndexOption::Primary, indexes);
    ASSERT_TRUE(CreateOrRestructureTable(dir.path(), fields, indexes, "Department"));
    // Each call writes its file and queues its own pair of answers, so it can be run more than
    // once. No separator is chosen, so the comma files depend on the one the dialog starts with.
    const auto importFile = [&](const QByteArray& text) {
        WriteWholeFile(dir.filePath("depts.txt"), text);
        dialogs.answerDialog([](QDialog& d) {
            auto& i = static_cast<TfrmImportOptions&>(d);
            i.FormShow();
            i.btnAddAllClick();   // DeptNumber, Description, DtAdded
            i.chkHeaders->setChecked(true);
            i.rbAppendUpdate->setChecked(true);
            i.btnImportClick();
            return i.result();
        });
        dialogs.answerFile({true, {dir.filePath("depts.txt")}, 2});
        tableTransfer().runImport("Table Import", dir.path(), "Department");
    };
    // The same skipped hour is written in two styles, year first with a 24-hour clock and month
    // first with AM, so both ways of reading a date are covered.
    importFile("DeptNumber,Description,DtAdded\r\n1,GROCERY,2026-03-29 01:30:00\r\n2,DELI,03/29/2026 1:45:00 AM\r\n");
    platform::Table t(dir.path(), "Department");
    t.open();
    ASSERT_EQ(t.recordCount(), 2) << dialogs.messageTexts().join('\n').toStdString();
    ASSERT_TRUE(t.findKey({1}));
    EXPECT_EQ(t.value("DtAdded").toDateTime().toUTC(), QDateTime(QDate(2026, 3, 29), QTime(1, 30), Qt::UTC));
    EXPECT_EQ(t.value("DtAdded").toDateTime().time(), QTime(2, 30));
    ASSERT_TRUE(t.findKey({2}));
    // 01:45 moves on to 02:45 BST, which is 01:45 UTC.
    EXPECT_EQ(t.value("DtAdded").toDateTime().toUTC(), QDateTime(QDate(2026, 3, 29), QTime(1, 45), Qt::UTC));
    // Closed for the second import and opened again after it, so that the count is taken from the
    // table as that import left it.
    t.close();

    importFile("DeptNumber,Description,DtAdded\r\n3,BAKERY,2026-02-30 01:30:00\r\n");
    EXPECT_TRUE(dialogs.messageTexts().join('\n').contains("DtAdded")) << dialogs.messageTexts().join('\n').toStdString();
    t.open();
    EXPECT_EQ(t.recordCount(), 2) << "a day February lacks is refused";
}

}  // namespace
