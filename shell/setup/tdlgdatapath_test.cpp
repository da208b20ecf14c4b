// The data folder dialog and its folder chooser on a program folder of their own.
#include "shell/setup/tdlgdatapath.h"

#include "shell/setup/tfrmdriveselect.h"

#include "engine/pendingtables.h"
#include "engine/tdmpolling.h"
#include "engine/testing/ecrtestbed.h"
#include "platform/desktop/launcher.h"
#include "platform/drive/volumeprobe.h"
#include "shell/programstate.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace {

// Base names of the tables; the test for a new data folder looks for each with ".dat" added.
const QStringList kSixTables = {"Machine", "MachinePrgs", "Pending", "PendingItems", "History", "HistoryItems"};

// Starts each test with the machine tables open and a copy of the settings file's bytes, so a test
// can show that a table was not closed or a setting not written. `oldData` and `oldReports` are
// the paths runOk expects to find in a newly made dialog.
class DataPathTest : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        oldData = dataFolder();
        oldReports = reportFolder();
        ASSERT_TRUE(CurrentMachine->OpenTables());
        settingsBefore = ReadWholeFile(settingsFilePath());
        // Without this check, comparing two empty contents later would pass and prove nothing.
        ASSERT_FALSE(settingsBefore.isEmpty());
        PollingDataPath = oldData;
    }
    void TearDown() override
    {
        // PollingDataPath is a global and would carry this test's folder into the next one.
        PollingDataPath.clear();
        EcrTestBed::TearDown();
    }

    // Runs the dialog with `data` and `report` typed in and OK pressed; true when it closed.
    bool runOk(const QString& data, const QString& report)
    {
        // The dialog is never shown: its constructor fills the edits and OK is called directly. A
        // refused OK leaves the result at QDialog's initial 0, which is Rejected.
        TdlgDataPath dialog;
        EXPECT_EQ(dialog.edtDataPath->text(), oldData);
        EXPECT_EQ(dialog.edtReportPath->text(), oldReports);
        dialog.edtDataPath->setText(data);
        dialog.edtReportPath->setText(report);
        dialog.btnOKClick();
        return dialog.result() == QDialog::Accepted;
    }

    bool machineTablesOpen() const
    {
        return CurrentMachine->MachineTable() && CurrentMachine->MachineTable()->isOpen();
    }

    QString oldData, oldReports;
    QByteArray settingsBefore;
};

TEST_F(DataPathTest, OkWithoutAChangeWritesNothingAndKeepsTheTablesOpen)
{
    EXPECT_TRUE(runOk(oldData, oldReports));
    // The whole file is compared, so a rewrite that changed only the layout would show as well.
    EXPECT_EQ(ReadWholeFile(settingsFilePath()), settingsBefore);
    EXPECT_TRUE(machineTablesOpen());
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
}

TEST_F(DataPathTest, AReportOnlyChangeIsStoredAndTouchesNoTable)
{
    const QString reports = home.filePath("Elsewhere/Reports");
    EXPECT_TRUE(runOk(oldData, reports));
    EXPECT_EQ(reportPath("Polling"), reports);
    EXPECT_EQ(dataPath("Polling"), oldData);
    EXPECT_TRUE(QDir(reports).exists());
    // An empty folder shows that the table creation meant for a data folder did not run on the
    // report folder.
    EXPECT_TRUE(QDir(reports).isEmpty());
    EXPECT_TRUE(machineTablesOpen());
    EXPECT_EQ(PollingDataPath, oldData);
}

// A relative folder is taken in the program folder and stored absolute: a start from another
// working folder finds the same tables.
TEST_F(DataPathTest, ARelativeFolderIsStoredAbsoluteInTheProgramFolder)
{
    const QString elsewhere = QDir::currentPath();
    // The working folder is moved away first, so a path resolved against it would differ from one
    // resolved against the program folder. It is set back before the assertion, because a failing
    // ASSERT leaves the test at once.
    ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));
    const bool ok = runOk("Shop/Data", "Shop/Reports");
    QDir::setCurrent(elsewhere);
    ASSERT_TRUE(ok) << dialogs.messageTexts().join('|').toStdString();
    const QString program = QDir(exeFolder()).absolutePath();
    EXPECT_EQ(dataPath("Polling"), program + "/Shop/Data");
    EXPECT_EQ(reportPath("Polling"), program + "/Shop/Reports");
    EXPECT_EQ(PollingDataPath, program + "/Shop/Data");
    EXPECT_TRUE(QFile::exists(program + "/Shop/Data/Machine.dat"));
}

// The six tables are prepared in the new folder, also when only the letter case differs;
// the Polling data then reopens there and finds the machines the folder already holds.
TEST_F(DataPathTest, ANewDataFolderGetsTheSixTablesAndItsMachinesAreListed)
{
    const QString upper = home.filePath("DATA");
    // These two checks hold the premise that the paths differ in letter case alone. A comparison
    // in btnOKClick that ignored case would see no change and fail the test.
    ASSERT_NE(upper, oldData);
    ASSERT_EQ(upper.toLower(), oldData.toLower());
    const QString shop = home.filePath("Shop");
    ASSERT_TRUE(QDir().mkpath(shop));
    // This folder already has tables with one machine in them. The block ends the life of the
    // table object before the dialog works on the folder.
    ASSERT_TRUE(tMachine::CreateTables(shop).isEmpty());
    {
        platform::Table machines(shop, "Machine");
        machines.open();
        machines.append();
        machines.setValue("MachineId", "SHOP9");
        machines.post();
    }
    for (const QString& folder : {upper, shop}) {
        SCOPED_TRACE(folder.toStdString());
        // The previous round left the tables closed, so they are opened again; otherwise the check
        // that OK closes them would prove nothing.
        ASSERT_TRUE(CurrentMachine->OpenTables());
        EXPECT_TRUE(runOk(folder, oldReports));
        EXPECT_EQ(dataPath("Polling"), folder);
        EXPECT_EQ(PollingDataPath, folder);
        EXPECT_FALSE(machineTablesOpen());   // let go for the restructure; reopened by their owner
        for (const QString& table : kSixTables)
            EXPECT_TRUE(QFileInfo::exists(folder + "/" + table + ".dat")) << table.toStdString();
        // The next round's dialog starts with the folder just stored, and runOk compares its edit
        // with `oldData`.
        oldData = folder;
    }
    TdmPolling polling;   // what the Polling mode does after OK
    // SHOP9 was entered before the dialog ran, so finding it shows that preparing the tables kept
    // the existing rows.
    EXPECT_EQ(polling.GetMachineIds(), QStringList{"SHOP9"});
    EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << dialogs.messageTexts().join('|').toStdString();
}

TEST_F(DataPathTest, AFolderThatCannotBeCreatedIsRefusedAndNothingIsStored)
{
    // A regular file cannot hold a folder, so mkpath fails for any path below it.
    WriteWholeFile(home.filePath("plain-file"), "x");
    const QString impossible = home.filePath("plain-file/Data");
    // In the third case the data folder could be created, yet it must not be stored because the
    // report folder is refused. The empty case looks for the message's two quotes with nothing
    // between them.
    const struct {
        const char* name;
        QString data, report, refused;
    } cases[] = {
        {"data", impossible, oldReports, impossible},
        {"report", oldData, impossible, impossible},
        {"both changed, the report impossible", home.filePath("NewData"), impossible, impossible},
        {"empty", "", oldReports, "\"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the count of one below covers this case alone.
        dialogs.messages.clear();
        EXPECT_FALSE(runOk(c.data, c.report));
        ASSERT_EQ(dialogs.messageTexts().size(), 1);
        EXPECT_TRUE(dialogs.messageTexts()[0].contains(QDir::toNativeSeparators(c.refused)))
            << dialogs.messageTexts()[0].toStdString();
        EXPECT_EQ(ReadWholeFile(settingsFilePath()), settingsBefore);
        EXPECT_TRUE(machineTablesOpen());
    }
}

// A drive list and medium states set by the test. A root missing from `states` gives a
// value-initialised state, so the tests list a state for each root they offer.
class FakeVolumes : public platform::VolumeProbe {
public:
    QList<platform::Volume> list;
    QMap<QString, platform::MediumState> states;
    QList<platform::Volume> volumes() const override { return list; }
    platform::MediumState probe(const QString& root) const override { return states.value(root); }
};

TEST_F(DataPathTest, TheChooserRefusesADriveWithoutAMediumOnceAndKeepsThePreviousOne)
{
    const QString a = home.filePath("a"), b = home.filePath("b"), c = home.filePath("c");
    for (const QString& root : {a, b, c})
        ASSERT_TRUE(QDir().mkpath(root));
    ASSERT_TRUE(QDir().mkpath(a + "/Poll/Data"));
    FakeVolumes volumes;
    volumes.list = {{"A", a}, {"B", b}, {"C", c}};
    volumes.states = {{a, platform::MediumState::WithFiles}, {b, platform::MediumState::NoMedium},
                      {c, platform::MediumState::Empty}};

    // The start folder lies below the first root, so the chooser must select drive A and keep the
    // deeper folder instead of falling back to the root.
    TfrmDriveSelect chooser(nullptr, volumes, a + "/Poll/Data");
    EXPECT_EQ(chooser.windowTitle(), "Select Directory");
    EXPECT_EQ(chooser.cboDrive->currentIndex(), 0);
    EXPECT_EQ(chooser.folder(), a + "/Poll/Data");
    EXPECT_EQ(chooser.ProbeDrive(a), "Disk with files found.");
    EXPECT_EQ(chooser.ProbeDrive(b), "NO Disk in Drive");
    EXPECT_EQ(chooser.ProbeDrive(c), "Empty Disk Found.");

    // Choosing B must give exactly one message and return to index 0. The list is compared as a
    // whole, so a second message caused by the jump back would fail.
    chooser.cboDrive->setCurrentIndex(1);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"No disk in drive!"});
    EXPECT_EQ(chooser.cboDrive->currentIndex(), 0);
    EXPECT_EQ(chooser.driveRoot(), a);

    chooser.cboDrive->setCurrentIndex(2);   // an empty disk is taken
    // The count still includes the message for B, so one means that the empty disk added none.
    EXPECT_EQ(dialogs.messageTexts().size(), 1);
    EXPECT_EQ(chooser.driveRoot(), c);
    EXPECT_EQ(chooser.folder(), c);

    // Adding a folder creates it below the current one and moves into it, from the root of C to
    // "Made".
    chooser.edtFolder->setText("Made");
    chooser.btnAddClick();
    EXPECT_TRUE(QDir(c + "/Made").exists());
    EXPECT_EQ(chooser.folder(), c + "/Made");
}

// Browsing puts the chooser's folder into the edit it was opened for; "Open" shows the
// edit's folder in the file manager.
TEST_F(DataPathTest, BrowsingFillsTheEditFromTheChooserAndOpenShowsTheFolder)
{
    FakeVolumes volumes;
    volumes.list = {{"Home", home.path()}};
    volumes.states = {{home.path(), platform::MediumState::WithFiles}};
    // Registered before the browse button is pressed, since the chooser runs inside that call. It
    // stands in for the user: it checks the start folder, adds "Chosen" and answers OK.
    dialogs.answerDialog([&](QDialog& d) {
        auto& chooser = static_cast<TfrmDriveSelect&>(d);
        EXPECT_EQ(chooser.folder(), oldReports);
        chooser.edtFolder->setText("Chosen");
        chooser.btnAddClick();
        return int(QDialog::Accepted);
    });
    TdlgDataPath dialog(nullptr, &volumes);
    dialog.btnBrowseReportPathClick();
    EXPECT_EQ(dialog.edtReportPath->text(), QDir::toNativeSeparators(oldReports + "/Chosen"));
    EXPECT_EQ(dialog.edtDataPath->text(), oldData);

    // Records the addresses that would be opened, so no file manager starts during the test.
    platform::RecordingLauncher launcher;
    platform::ScopedLauncher installed(launcher);
    dialog.btnOpenReportPathClick();
    dialog.btnOpenDataPathClick();
    // OK was never pressed, so "Chosen" in the first address shows that Open takes the edit's text
    // and not the stored path. The order is that of the two clicks.
    EXPECT_EQ(launcher.urls, (QList<QUrl>{QUrl::fromLocalFile(oldReports + "/Chosen"), QUrl::fromLocalFile(oldData)}));
}

} // namespace
