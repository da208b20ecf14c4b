#include "installer/setup/setupsequence.h"

#include "installer/setup/setupdialogs.h"
#include "installer/setup/tform1.h"
#include "installer/setup/twelcomeform.h"
#include "installer/testing/setupwalk.h"
#include "installer/testing/fakekit.h"
#include "installer/uninstall/tfrmuninstall.h"
#include "platform/home/programfolder.h"
#include "platform/testing/filesizelimit.h"
#include "platform/testing/scopedenv.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <optional>

namespace {

using installer::testing::atTheFirstFile;
using installer::testing::atTheLastFile;
using installer::testing::chronovasEntry;
using installer::testing::contentsOf;
using installer::testing::duringTheCopy;
using installer::testing::setupInto;
using installer::testing::startedProgramSays;
using installer::testing::treeOf;
using installer::testing::writeFile;

class SetupSequenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installer::testing::makeFakeKit(kit);
        sequence.start();
    }
    SetupDialog* current() const { return sequence.current(); }
    QString caption() const { return current() ? current()->windowTitle() : QString("(none)"); }
    QStringList texts() const { return textsOf(current()); }
    static QStringList textsOf(const SetupDialog* dialog)
    {
        QStringList all;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (label->objectName() != "ThemePicture" && label->objectName() != "Maker")
                all << label->text();
        return all;
    }
    void click(QPushButton* button)
    {
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->text().toStdString();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    void next() { click(current()->nextButton()); }

    QStringList entryNames(const QString& folder) const { return QDir(folder).entryList(QDir::Files); }
    QString entryFolder(const QString& name) const { return installer::entryInstallFolder(entries.applications + "/" + name); }

    QTemporaryDir dir;
    const QString kit = dir.filePath("kit");
    platform::ScopedEnv home{"HOME", dir.filePath("home")};
    const installer::EntryFolders entries{dir.filePath("apps"), dir.filePath("Desktop"), dir.filePath("autostart")};
    TForm1 form;
    SetupSequence sequence{kit, entries, &form};
    QSignalSpy finished{&sequence, &SetupSequence::finished};
};

} // namespace

TEST_F(SetupSequenceTest, TheWelcomeComesFirstWithoutPrevious)
{
    ASSERT_TRUE(qobject_cast<TWelcomeForm*>(current()));
    EXPECT_EQ(caption(), "Welcome");
    EXPECT_EQ(current()->size(), QSize(470, 368));
    EXPECT_TRUE(current()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(current()->previousButton()->isVisible());
    EXPECT_EQ(current()->nextButton()->text(), "Next >");
    EXPECT_TRUE(current()->nextButton()->isDefault());
    EXPECT_EQ(current()->cancelButton()->text(), "Cancel");
    EXPECT_EQ(texts(), (QStringList{"This program will install Norva Polling on your computer.",
                                    "It is strongly recommended that you exit all Windows programs before running this "
                                    "setup. If you need to close any programs, click Cancel to quit the setup and then "
                                    "close the programs.",
                                    "Click Next to continue with the installation.", "", ""}));
    const QLabel* maker = current()->findChild<QLabel*>("Maker");
    ASSERT_TRUE(maker);
    EXPECT_EQ(maker->text(), "Youseful Deployment Software");
    EXPECT_TRUE(maker->font().bold());
    EXPECT_EQ(form.windowTitle(), "Vantrel SYSTEMS Norva Install");
}

TEST_F(SetupSequenceTest, WelcomeReadmeDestinationThenTheCopyAndTheGoodEnd)
{
    next();
    EXPECT_EQ(caption(), "Readme");
    EXPECT_TRUE(current()->previousButton()->isVisible());
    // Built without the maker's web address, the readme names no tutorials to find there.
    EXPECT_EQ(texts().first(), "This program will install Norva Polling to your \ncomputer.  For clarification on how to "
                               "use the polling \npackage please contact your cash register dealer.  ");
    next();
    auto* destination = qobject_cast<TSelectDestinationDlg*>(current());
    ASSERT_TRUE(destination);
    EXPECT_EQ(destination->folder(), dir.filePath("home") + "/.local/opt/vantrel/norva");
    click(current()->previousButton());
    EXPECT_EQ(caption(), "Readme");
    next();
    ASSERT_EQ(current(), destination);

    // A folder inside the user's data is refused where it was typed; another one is taken.
    destination->folderEdit()->clear();
    QTest::keyClicks(destination->folderEdit(), platform::suiteDataFolder() + "/programs");
    next();
    EXPECT_EQ(current(), destination);
    EXPECT_TRUE(destination->problem().contains("holds your Norva data")) << destination->problem().toStdString();
    const QString folder = dir.filePath("Norva Polling");
    destination->folderEdit()->clear();
    QTest::keyClicks(destination->folderEdit(), folder);
    EXPECT_EQ(destination->problem(), "");
    next();

    EXPECT_EQ(caption(), "Installation Complete");
    EXPECT_TRUE(texts().first().contains(folder));
    EXPECT_FALSE(current()->previousButton()->isVisible());
    EXPECT_EQ(current()->nextButton()->text(), "Finish");
    EXPECT_TRUE(QFileInfo(folder + "/bin/norvapoll").isExecutable());
    EXPECT_TRUE(QFileInfo::exists(folder + "/uninstall.log"));
    EXPECT_TRUE(QFileInfo::exists(entries.applications + "/vantrel-norva-polling.desktop"));
    next();
    EXPECT_EQ(current(), nullptr);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().first().toBool(), true);
}

TEST_F(SetupSequenceTest, CancelEndsWithNothingWritten)
{
    for (int step = 0; step < 3; ++step) {
        SetupSequence again{kit, entries, &form};
        QSignalSpy ended{&again, &SetupSequence::finished};
        again.start();
        for (int n = 0; n < step; ++n)
            click(again.current()->nextButton());
        click(again.current()->cancelButton());
        EXPECT_EQ(again.current(), nullptr) << step;
        ASSERT_EQ(ended.count(), 1) << step;
        EXPECT_EQ(ended.first().first().toBool(), false);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("home")));
    EXPECT_FALSE(QFileInfo::exists(entries.applications));
}

TEST_F(SetupSequenceTest, AFailedCopyEndsOnTheBadInstallation)
{
    installer::testing::writeFile(entries.applications, "a file where the menu folder should be");
    next();
    next();
    next();
    EXPECT_EQ(caption(), "Installation Failed");
    EXPECT_TRUE(texts().first().contains(entries.applications)) << texts().first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("home/.local/opt")));
    next();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().first().toBool(), false);
}

TEST_F(SetupSequenceTest, CancelDuringTheCopyStopsItAndRemovesWhatItWrote)
{
    const QString folder = dir.filePath("Norva Polling");
    bool clicked = false;
    // "Cancel" as soon as the copy shows its first file.
    QTimer::singleShot(0, &form, [&] {
        auto* copy = qobject_cast<TCopyFileDlg*>(sequence.current());
        ASSERT_TRUE(copy);
        EXPECT_TRUE(QFileInfo::exists(folder + "/uninstall.log"));
        click(copy->cancelButton());
        clicked = true;
    });
    next();
    next();
    auto* destination = qobject_cast<TSelectDestinationDlg*>(current());
    ASSERT_TRUE(destination);
    destination->folderEdit()->clear();
    QTest::keyClicks(destination->folderEdit(), folder);
    next();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(caption(), "Installation Failed");
    EXPECT_EQ(texts().first(), "The install was cancelled, and what it had copied was removed again.");
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(QFileInfo::exists(entries.applications));
    next();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().first().toBool(), false);
}

// A power cut or a log-out during the copy: setup again into the same folder removes what the
// stopped install left there, says so, and installs.
TEST_F(SetupSequenceTest, AfterAKillDuringTheCopySetupAgainTakesTheFolderOver)
{
    const QString folder = dir.filePath("Norva Polling");
    ASSERT_TRUE(installer::testing::installKilledAfter({kit, folder, entries}, 2));
    ASSERT_TRUE(QFileInfo::exists(folder + "/bin/uninstall"));
    ASSERT_FALSE(QFileInfo::exists(folder + "/bin/norvapoll"));
    SetupSequence again{kit, entries, &form};
    SetupDialog* end = setupInto(again, folder);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->windowTitle(), "Installation Complete");
    const QString text = textsOf(end).first();
    EXPECT_TRUE(text.contains("The earlier install in that folder (or what a stopped install had left there) was "
                              "replaced."))
        << text.toStdString();
    EXPECT_TRUE(QFileInfo(folder + "/bin/norvapoll").isExecutable());
    EXPECT_EQ(entryFolder("vantrel-norva-polling.desktop"), folder);

    // A template of the user's in the install: setup over it keeps it.
    installer::testing::writeFile(folder + "/share/norvapoll/Templates/Mine.rtm", "mine");
    SetupSequence third{kit, entries, &form};
    ASSERT_EQ(setupInto(third, folder)->windowTitle(), "Installation Complete");
    EXPECT_EQ(installer::testing::readAll(folder + "/share/norvapoll/Templates/Mine.rtm"), "mine");

    // A folder that is no install, holding a file of the user's, is refused, naming the file.
    const QString other = dir.filePath("Other");
    installer::testing::writeFile(other + "/.directory", "[Desktop Entry]\n");
    SetupSequence fourth{kit, entries, &form};
    auto* refused = qobject_cast<TSelectDestinationDlg*>(setupInto(fourth, other));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->problem(), "\"" + other + "\" is not empty: it holds \"" + other
                                      + "/.directory\", which is not part of an install of Norva Polling. Move it out "
                                        "of the folder, or choose a new or empty folder.");
}

// Two installs of one user: the second is refused while the first one's entries are there;
// once they are gone it installs, and removing the first leaves the second's entries alone.
TEST_F(SetupSequenceTest, TwoInstallsNeverTouchEachOthersEntries)
{
    const QString first = dir.filePath("first");
    const QString second = dir.filePath("second");
    QDir().mkpath(entries.desktop);
    SetupSequence one{kit, entries, &form};
    ASSERT_EQ(setupInto(one, first)->windowTitle(), "Installation Complete");
    const QStringList shipped = entryNames(entries.applications);
    ASSERT_EQ(shipped.size(), 5);

    SetupSequence two{kit, entries, &form};
    auto* refused = qobject_cast<TSelectDestinationDlg*>(setupInto(two, second));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->problem(), "Norva Polling is installed for you in \"" + first
                                      + "\" already, and its menu entries would be replaced. Remove it with \"Norva "
                                        "uninstall\" first, or install into that folder again.");
    EXPECT_FALSE(QFileInfo::exists(second));
    for (const QString& name : shipped)
        EXPECT_EQ(entryFolder(name), first) << name.toStdString();

    // The user took the first install's entries away by hand; the second install writes its own.
    for (const QString& name : shipped)
        QFile::remove(entries.applications + "/" + name);
    QFile::remove(entries.desktop + "/vantrel-norva-polling.desktop");
    SetupSequence three{kit, entries, &form};
    ASSERT_EQ(setupInto(three, second)->windowTitle(), "Installation Complete");

    TfrmUninstall removeFirst(first, platform::suiteDataFolder(), entries);
    removeFirst.show();
    click(removeFirst.removeButton());
    EXPECT_TRUE(removeFirst.removed()) << removeFirst.resultText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_EQ(entryNames(entries.applications), shipped);
    for (const QString& name : shipped)
        EXPECT_EQ(entryFolder(name), second) << name.toStdString();
    EXPECT_EQ(installer::entryInstallFolder(entries.desktop + "/vantrel-norva-polling.desktop"), second);

    TfrmUninstall removeSecond(second, platform::suiteDataFolder(), entries);
    removeSecond.show();
    click(removeSecond.removeButton());
    EXPECT_TRUE(removeSecond.removed()) << removeSecond.resultText().toStdString();
    EXPECT_EQ(entryNames(entries.applications), QStringList{});
    EXPECT_EQ(entryNames(entries.desktop), QStringList{});
}

// Setup again into the folder of an earlier install, stopped: "Cancel" at the first file, the
// main window closed at the last, a disk that fills up. The closing dialog says the earlier
// install is kept, and it is: its files, menu and desktop entries, Chronova's log-on entry, and
// the program in it starts.
TEST_F(SetupSequenceTest, ASecondSetupCancelledOrFailingKeepsTheEarlierInstallWorking)
{
    const QString folder = dir.filePath("Norva Polling");
    QDir().mkpath(entries.desktop);
    form.show();
    SetupSequence first{kit, entries, &form};
    ASSERT_EQ(setupInto(first, folder)->windowTitle(), "Installation Complete");
    click(first.current()->nextButton());
    writeFile(entries.autostart + "/vantrel-chronova.desktop", chronovasEntry(folder + "/bin"));
    const QMap<QString, QByteArray> earlier = contentsOf(dir.path());
    writeFile(kit + "/bin/norvapoll", "#!/bin/sh\necho new\n", true);

    enum Way { CancelClicked, WindowClosed, FullDisk };
    const struct {
        const char* what;
        Way way;
        const char* says;
    } cases[] = {
        {"Cancel at the first file", CancelClicked, "The install was cancelled, and what it had copied was removed again."},
        {"the main window closed at the last file", WindowClosed,
         "The install was cancelled, and what it had copied was removed again."},
        {"a full disk", FullDisk, "Nothing of the install was left behind."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(kit + "/share/norvapoll/Images.dat", QByteArray(c.way == FullDisk ? 64 * 1024 : 8, 'p'));
        SetupSequence again{kit, entries, &form};
        QSignalSpy ended{&again, &SetupSequence::finished};
        if (c.way == CancelClicked)
            duringTheCopy(again, &form, atTheFirstFile, [&again, this] { click(again.current()->cancelButton()); });
        if (c.way == WindowClosed)
            duringTheCopy(again, &form, atTheLastFile, [this] { form.close(); });
        SetupDialog* end = nullptr;
        {
            std::optional<platform::FileSizeLimit> limit;
            if (c.way == FullDisk)
                limit.emplace(16 * 1024);
            end = setupInto(again, folder);
        }
        ASSERT_TRUE(end);
        EXPECT_EQ(end->windowTitle(), "Installation Failed");
        const QString text = textsOf(end).first();
        EXPECT_TRUE(text.contains(c.says)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(" The earlier install in \"" + folder + "\" is kept as it was.")) << text.toStdString();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(ended.count(), 0) << "the dialog is still to be read";
        EXPECT_EQ(contentsOf(dir.path()), earlier);
        EXPECT_EQ(startedProgramSays(folder + "/bin/norvapoll"), "bin/norvapoll");
        click(end->nextButton());
        EXPECT_EQ(ended.count(), 1);
    }
}

// Closing the main window late in a first install's copy: the install stops as on "Cancel",
// and ends on its dialog like every install, the window still there behind it until "Finish".
TEST_F(SetupSequenceTest, ClosingTheMainWindowLateInTheCopyEndsOnTheDialog)
{
    const QString folder = dir.filePath("Norva Polling");
    form.show();
    SetupSequence setup{kit, entries, &form};
    QSignalSpy ended{&setup, &SetupSequence::finished};
    duringTheCopy(setup, &form, atTheLastFile, [this] { form.close(); });
    SetupDialog* end = setupInto(setup, folder);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->windowTitle(), "Installation Failed");
    EXPECT_EQ(textsOf(end).first(), "The install was cancelled, and what it had copied was removed again.");
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(ended.count(), 0);
    form.close();   // on the closing dialog: its "Finish"
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended.first().first().toBool(), false);
}

// An uninstall stopped after its list went leaves the install folder empty and names it beside
// it: setup takes the folder again, and its uninstall takes it away. Empty folders nothing
// names are the user's: setup installs among them and its uninstall leaves them.
TEST_F(SetupSequenceTest, AfterAnUninstallStoppedPastItsListSetupTakesTheFolder)
{
    const QString folder = dir.filePath("Norva Polling");
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "named by the stopped uninstall" : "empty folders nothing names");
        SetupSequence first{kit, entries, &form};
        ASSERT_EQ(setupInto(first, folder)->windowTitle(), "Installation Complete");
        click(first.current()->nextButton());
        for (const QString& name : entryNames(entries.applications))
            QFile::remove(entries.applications + "/" + name);
        QStringList items = treeOf(folder);
        std::reverse(items.begin(), items.end());   // deepest first
        for (const QString& item : items)
            if (named || !QFileInfo(folder + "/" + item).isDir())
                QDir(folder).remove(item) || QDir(folder).rmdir(item);
        if (named)
            writeFile(dir.filePath(".Norva Polling.uninstall-left"), ("D\t" + folder + "\n").toUtf8());
        const QStringList left = treeOf(folder);
        ASSERT_EQ(left.isEmpty(), named);

        SetupSequence again{kit, entries, &form};
        SetupDialog* end = setupInto(again, folder);
        ASSERT_TRUE(end);
        const auto* refused = qobject_cast<TSelectDestinationDlg*>(end);
        ASSERT_EQ(end->windowTitle(), "Installation Complete") << (refused ? refused->problem().toStdString() : "");
        click(end->nextButton());
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(".Norva Polling.uninstall-left")));

        TfrmUninstall uninstall(folder, platform::suiteDataFolder(), entries);
        uninstall.show();
        click(uninstall.removeButton());
        EXPECT_TRUE(uninstall.removed()) << uninstall.resultText().toStdString();
        EXPECT_EQ(treeOf(folder), left);
        EXPECT_EQ(QFileInfo::exists(folder), !named);
        EXPECT_EQ(entryNames(entries.applications), QStringList{});
        QDir(folder).removeRecursively();
    }
}

// An uninstall stopped once its list was gone, in a home that had no "~/.local", left the note
// of the folders still to go in the home folder. The next setup, pointed at the same folder,
// refuses it (another install has its menu entries) before it would have looked beside the
// folder: it finishes the stopped uninstall first all the same, and its refusal names
// "~/.local", which holds the user's data and stays. Once told, it is not told again.
TEST_F(SetupSequenceTest, ASetupThatRefusesTheFolderFinishesAStoppedUninstallFirst)
{
    const QString homeFolder = dir.filePath("home");
    const QString place = installer::defaultDestination();
    ASSERT_TRUE(place.startsWith(homeFolder + "/.local/"));
    const installer::EntryFolders first{homeFolder + "/first/apps", homeFolder + "/first/Desktop",
                                        homeFolder + "/first/autostart"};
    ASSERT_TRUE(QDir().mkpath(homeFolder));
    QString error;
    ASSERT_TRUE(installer::InstallEngine({kit, place, first}).run(error)) << error.toStdString();
    writeFile(homeFolder + "/.local/share/norva/Data/Machine.dat", "mine");
    const QString other = dir.filePath("other");
    ASSERT_TRUE(installer::InstallEngine({kit, other, entries}).run(error)) << error.toStdString();
    ASSERT_TRUE(installer::testing::uninstallKilledPastItsList(place, first));
    const QString note = homeFolder + "/..local.uninstall-left";
    ASSERT_TRUE(QFileInfo::exists(note));

    SetupSequence again{kit, entries, &form};
    const auto* refused = qobject_cast<TSelectDestinationDlg*>(setupInto(again, place));
    ASSERT_TRUE(refused);
    const QString otherInstall = "Norva Polling is installed for you in \"" + other + "\" already, and its menu "
                                 "entries would be replaced. Remove it with \"Norva uninstall\" first, or install into "
                                 "that folder again.";
    EXPECT_EQ(refused->problem().toStdString(),
              (otherInstall + "\n\nAn uninstall that was stopped before its end had left these folders; they hold "
                              "items that are not part of an install, and stay as they are:\n" + homeFolder + "/.local")
                  .toStdString());
    EXPECT_FALSE(QFileInfo::exists(note));
    EXPECT_EQ(treeOf(homeFolder + "/.local"), (QStringList{"share", "share/norva", "share/norva/Data",
                                                            "share/norva/Data/Machine.dat"}));
    click(refused->nextButton());
    EXPECT_EQ(qobject_cast<TSelectDestinationDlg*>(again.current())->problem().toStdString(), otherInstall.toStdString());

    // Stopped so again, with the other install gone, and a file of the user's put into
    // "~/.local/opt", which the install made then: the setup into the same folder finishes it
    // and goes on; "~/.local/opt", where it installs, is not named.
    EXPECT_EQ(installer::removeInstalled(other, entries).message, "");
    ASSERT_TRUE(installer::InstallEngine({kit, place, first}).run(error)) << error.toStdString();
    ASSERT_TRUE(installer::testing::uninstallKilledPastItsList(place, first));
    const QString noteInLocal = homeFolder + "/.local/.opt.uninstall-left";
    ASSERT_TRUE(QFileInfo::exists(noteInLocal));
    writeFile(homeFolder + "/.local/opt/mine.txt", "mine");
    SetupSequence third{kit, entries, &form};
    SetupDialog* end = setupInto(third, place);
    ASSERT_EQ(end->windowTitle(), "Installation Complete");
    EXPECT_EQ(textsOf(end).join('|').toStdString(),
              ("Norva Polling has been installed in \"" + place + "\". Start it from your applications menu: \"Norva "
               "Polling\".").toStdString());
    EXPECT_FALSE(QFileInfo::exists(noteInLocal));
}

// A double click on a slow disk starts two setups: the second, pointed at the folder the first
// is copying into, ends on "Installation Failed" with why, and changes nothing; the first goes
// on to "Installation Complete" with every file in place.
TEST_F(SetupSequenceTest, ASecondSetupIntoTheFolderBeingWrittenIsRefused)
{
    const QString folder = dir.filePath("Norva Polling");
    QString secondEnd;
    QStringList secondTexts;
    QMap<QString, QByteArray> before;
    QMap<QString, QByteArray> after;
    duringTheCopy(sequence, &form, atTheFirstFile, [&] {
        before = contentsOf(dir.path());
        SetupSequence second{kit, entries, &form};
        SetupDialog* end = setupInto(second, folder);
        secondEnd = end ? end->windowTitle() : "(none)";
        secondTexts = end ? textsOf(end) : QStringList();
        after = contentsOf(dir.path());
    });
    const SetupDialog* end = setupInto(sequence, folder);
    ASSERT_TRUE(end);
    EXPECT_EQ(secondEnd, "Installation Failed");
    ASSERT_FALSE(secondTexts.isEmpty());
    EXPECT_EQ(secondTexts.first(), "Norva Polling could not be installed: Another setup or uninstall is working on \""
                                       + folder + "\" right now. Wait until it has ended, then try again. Or choose "
                                                  "another folder.\n\nNothing of the install was left behind.");
    EXPECT_FALSE(before.isEmpty());
    EXPECT_EQ(after, before) << "the second setup changed nothing";
    EXPECT_EQ(end->windowTitle(), "Installation Complete");
    for (const char* program : {"bin/norvapoll", "bin/Chronova", "bin/uninstall"})
        EXPECT_EQ(startedProgramSays(folder + "/" + program), program);
    EXPECT_TRUE(QFileInfo::exists(folder + "/uninstall.log"));
}

// Setup over an install whose programs run: norvapoll (which may hold unsaved work) or Chronova
// running from it is named on the destination dialog, and the earlier install is not replaced
// under it; one started while the copy is made (after the dialog let the folder pass) stops the
// install before it takes the earlier one's place. Once they have ended, setup replaces it.
TEST_F(SetupSequenceTest, ASetupOverAnInstallWhoseProgramsRunNamesThemAndReplacesNothing)
{
    const QString folder = dir.filePath("Norva Polling");
    form.show();
    SetupSequence first{kit, entries, &form};
    ASSERT_EQ(setupInto(first, folder)->windowTitle(), "Installation Complete");
    click(first.current()->nextButton());
    // The suite's programs as the kernel sees them: real executables.
    QFile::remove(folder + "/bin/norvapoll");
    ASSERT_TRUE(QFile::copy("/bin/sleep", folder + "/bin/norvapoll"));
    QFile::remove(folder + "/bin/Chronova");
    ASSERT_TRUE(QFile::copy(NORVA_CHRONOVA_STANDIN, folder + "/bin/Chronova"));
    const QMap<QString, QByteArray> earlier = contentsOf(dir.path());
    const QString norvapollRuns = "Norva Polling is running from the earlier install in \"" + folder
        + "\". Please close it (it may hold work not yet saved), then try again.";
    const QString chronovaRuns = "Chronova, the calendar poll scheduler, is running from the earlier install in \"" + folder
        + "\". Please end it with its \"Terminate\" button, then try again; once the install is done, turn the calendar "
          "on again in Norva Polling (Setup, \"Polling Schedule\").";
    const auto start = [&folder](QProcess& process, const QString& program, const QStringList& arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("NORVAPOLL_HOME", QFileInfo(folder).path() + "/other shop");
        process.setProcessEnvironment(env);
        process.start(folder + "/bin/" + program, arguments);
        return process.waitForStarted();
    };

    for (const bool chronova : {false, true}) {
        SCOPED_TRACE(chronova ? "Chronova" : "norvapoll");
        QProcess running;
        ASSERT_TRUE(chronova ? start(running, "Chronova", {}) : start(running, "norvapoll", {"60"}));
        if (chronova)
            ASSERT_TRUE(running.waitForReadyRead(10000));
        SetupSequence again{kit, entries, &form};
        auto* refused = qobject_cast<TSelectDestinationDlg*>(setupInto(again, folder));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->problem(), chronova ? chronovaRuns : norvapollRuns);
        EXPECT_EQ(contentsOf(dir.path()), earlier);
        EXPECT_EQ(running.state(), QProcess::Running);
        running.kill();
        running.waitForFinished();
    }

    // norvapoll started from the earlier install once the copy has begun.
    QProcess late;
    SetupSequence during{kit, entries, &form};
    duringTheCopy(during, &form, atTheFirstFile, [&] { ASSERT_TRUE(start(late, "norvapoll", {"60"})); });
    SetupDialog* end = setupInto(during, folder);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->windowTitle(), "Installation Failed");
    const QString text = textsOf(end).first();
    EXPECT_TRUE(text.contains(norvapollRuns)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(" The earlier install in \"" + folder + "\" is kept as it was.")) << text.toStdString();
    EXPECT_EQ(contentsOf(dir.path()), earlier);
    click(end->nextButton());
    late.kill();
    late.waitForFinished();

    SetupSequence closed{kit, entries, &form};
    EXPECT_EQ(setupInto(closed, folder)->windowTitle(), "Installation Complete");
    EXPECT_EQ(startedProgramSays(folder + "/bin/norvapoll"), "bin/norvapoll");
}
