#include "installer/uninstall/tfrmuninstall.h"

#include "installer/installengine.h"
#include "installer/testing/fakekit.h"
#include "platform/desktop/schedulerentry.h"
#include "platform/home/programfolder.h"
#include "platform/testing/scopedenv.h"
#include "platform/testing/userinput.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QProcess>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <csignal>
#include <functional>

namespace {

class UninstallFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installer::testing::makeFakeKit(dir.filePath("kit"));
        QString error;
        ASSERT_TRUE(installer::InstallEngine({dir.filePath("kit"), dest, entries}).run(error)) << error.toStdString();
        installer::testing::writeFile(data + "/Data/Machine.dat", "mine");
    }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }
    // `program` of the install, a copy of `standIn` (a real executable, as the kernel sees the
    // suite's), started by `startedAs` (its path by default) from the working folder `in` (by
    // default the test's), on another shop's program folder.
    void runFrom(QProcess& process, const QString& program, const QString& standIn, const QStringList& arguments,
                 const QString& startedAs = {}, const QString& in = {})
    {
        QFile::remove(dest + "/bin/" + program);
        ASSERT_TRUE(QFile::copy(standIn, dest + "/bin/" + program));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("NORVAPOLL_HOME", dir.filePath("other shop"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(in);
        process.start(startedAs.isEmpty() ? dest + "/bin/" + program : startedAs, arguments);
        ASSERT_TRUE(process.waitForStarted());
    }
    static bool listening(QProcess& chronova)
    {
        return chronova.waitForReadyRead(10000) && chronova.readAllStandardOutput().startsWith("listening");
    }
    // "Remove" clicked, and the window's answer once it has one (Chronova asked to end, waited for).
    void removeClicked(TfrmUninstall& form)
    {
        form.show();
        click(form.removeButton());
        QDeadlineTimer deadline(TfrmUninstall::kChronovaCloseMs + 5000);
        while (!form.closeButton()->isEnabled() && !deadline.hasExpired())
            QTest::qWait(20);
    }

    QTemporaryDir dir;
    const QString dest = dir.filePath("norva");
    const QString data = dir.filePath("data/norva");
    const installer::EntryFolders entries{dir.filePath("apps"), dir.filePath("Desktop"), dir.filePath("autostart")};
};

} // namespace

TEST_F(UninstallFormTest, RemovesTheInstallAndKeepsTheDataUnlessTicked)
{
    for (const bool tick : {false, true}) {
        if (tick) {
            QString error;
            ASSERT_TRUE(installer::InstallEngine({dir.filePath("kit"), dest, entries}).run(error));
        }
        // Chronova of this install has run: its log-on entry, in the folder it made for it.
        installer::testing::writeFile(entries.autostart + "/vantrel-chronova.desktop",
                                      installer::testing::chronovasEntry(dest + "/bin"));
        TfrmUninstall form(dest, data, entries);
        form.show();
        EXPECT_FALSE(form.deleteDataBox()->isChecked());
        if (tick)
            click(form.deleteDataBox());
        click(form.removeButton());
        EXPECT_TRUE(form.removed());
        EXPECT_FALSE(QFileInfo::exists(dest)) << tick;
        // The menu and log-on folders the install made go with it, empty.
        EXPECT_FALSE(QFileInfo::exists(entries.applications)) << tick;
        EXPECT_FALSE(QFileInfo::exists(entries.autostart)) << tick;
        EXPECT_EQ(QFileInfo::exists(data + "/Data/Machine.dat"), !tick);
        EXPECT_EQ(form.resultText().startsWith("Norva Polling has been removed."), true) << form.resultText().toStdString();
        EXPECT_EQ(form.closeButton()->text(), "Close");
    }
}

// A log-on entry of the user's at Chronova's name that starts the install's Chronova by its
// path, whatever working folder it names, stays and is named in the window's words: it starts
// a program that is gone now.
TEST_F(UninstallFormTest, TheUsersOwnLogOnEntryIsNamedAmongWhatStays)
{
    const QString logOn = entries.autostart + "/vantrel-chronova.desktop";
    for (const QString& folderLine : {QString(), QString("Path=\n"), "Path=" + dir.filePath("elsewhere") + "\n"}) {
        SCOPED_TRACE(folderLine.toStdString());
        if (!QFileInfo::exists(dest)) {
            QString error;
            ASSERT_TRUE(installer::InstallEngine({dir.filePath("kit"), dest, entries}).run(error)) << error.toStdString();
        }
        const QByteArray mine = ("[Desktop Entry]\nType=Application\nName=My scheduler\nExec=" + dest + "/bin/Chronova\n"
                                 + folderLine)
                                    .toUtf8();
        installer::testing::writeFile(logOn, mine);
        TfrmUninstall form(dest, data, entries);
        form.show();
        click(form.removeButton());
        EXPECT_TRUE(form.removed());
        EXPECT_EQ(form.resultText(),
                  "Norva Polling has been removed. These log-on entries at Chronova's name are not as Chronova wrote "
                  "them (your own, or changed since) and are kept (they start programs that are removed now; delete "
                  "them when you no longer want them):\n" + logOn + "\nYour data stays in \"" + data + "\".");
        EXPECT_EQ(installer::testing::readAll(logOn).toUtf8(), mine);
        QFile::remove(logOn);
    }
}

// A list the uninstall refuses is checked whole before anything changes: the install, its
// entries, the data, and Chronova of this install, still running with its log-on entry.
TEST_F(UninstallFormTest, ARefusedListRemovesNothingAndSaysWhy)
{
    const QString log = dest + "/uninstall.log";
    const QString good = [&] {
        QFile file(log);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }();
    // Another program's menu entry, in the folder the kit's go to.
    installer::testing::writeFile(entries.applications + "/someone-else.desktop", "[Desktop Entry]\n");
    // Chronova of this install runs, with its log-on entry: the refusal leaves it running.
    QProcess chronova;
    runFrom(chronova, "Chronova", NORVA_CHRONOVA_STANDIN, {});
    ASSERT_TRUE(listening(chronova));
    const QString logOn = entries.autostart + "/vantrel-chronova.desktop";
    installer::testing::writeFile(logOn, installer::testing::chronovasEntry(dest + "/bin"));
    for (const QString& line : {QString("F\t/etc/passwd"), "L\t" + entries.applications + "/someone-else.desktop"}) {
        installer::testing::writeFile(log, (good + line + "\n").toUtf8());
        TfrmUninstall form(dest, data, entries);
        form.show();
        click(form.deleteDataBox());
        click(form.removeButton());
        EXPECT_FALSE(form.removed());
        EXPECT_EQ(form.resultText(),
                  QString("Line %1 of \"%2\" names \"%3\", which is neither in the install folder nor in a folder the "
                          "install put its menu, desktop or log-on entries in. If you have moved that folder since "
                          "the install (your desktop, or XDG_DATA_HOME or XDG_CONFIG_HOME set otherwise), set it as it "
                          "was and try again; or remove what the line names yourself, delete the line from the list "
                          "and try again. Nothing was removed.")
                      .arg(good.count('\n') + 1)
                      .arg(log, line.mid(2)));
        EXPECT_TRUE(QFileInfo::exists(dest + "/bin/norvapoll"));
        EXPECT_TRUE(QFileInfo::exists(entries.applications + "/someone-else.desktop"));
        EXPECT_TRUE(QFileInfo::exists(entries.applications + "/vantrel-norva-polling.desktop"));
        EXPECT_TRUE(QFileInfo::exists(data + "/Data/Machine.dat"));
        EXPECT_TRUE(QFileInfo::exists(logOn));
        QTest::qWait(300);
        EXPECT_EQ(chronova.state(), QProcess::Running) << "not asked to end";
    }
    chronova.kill();
    chronova.waitForFinished();
}

// Killed during its copy (a power cut, a log-out), the install has its uninstaller and its list
// in place already: "Norva uninstall" removes what it wrote.
TEST_F(UninstallFormTest, AnInstallKilledDuringTheCopyIsRemovedByItsOwnUninstall)
{
    {
        TfrmUninstall form(dest, data, entries);
        form.show();
        click(form.removeButton());
        ASSERT_TRUE(form.removed());
    }
    for (const int killedAfter : {1, 2}) {
        ASSERT_TRUE(installer::testing::installKilledAfter({dir.filePath("kit"), dest, entries}, killedAfter));
        ASSERT_TRUE(QFileInfo(dest + "/bin/uninstall").isExecutable());
        TfrmUninstall form(dest, data, entries);
        form.show();
        click(form.removeButton());
        EXPECT_TRUE(form.removed()) << form.resultText().toStdString();
        EXPECT_EQ(form.resultText().split('\n').first(), "Norva Polling has been removed.");
        EXPECT_FALSE(QFileInfo::exists(dest)) << killedAfter;
    }
}

// The programs of the install that run are never removed under them. Chronova (a stand-in that
// takes the scheduler's window messages, here on another shop's folder) is asked to end, and
// the install goes once it has; norvapoll (a stand-in that runs on) may hold unsaved work: the
// user is asked to close it, and nothing goes until then; a Chronova that does not end when
// asked is named, and nothing goes either.
TEST_F(UninstallFormTest, RunningProgramsAreClosedOrNamedBeforeAnythingGoes)
{
    QProcess deaf;
    runFrom(deaf, "Chronova", NORVA_CHRONOVA_STANDIN, {"--deaf"});
    ASSERT_TRUE(listening(deaf));
    {
        TfrmUninstall form(dest, data, entries);
        removeClicked(form);
        EXPECT_FALSE(form.removed());
        EXPECT_EQ(form.resultText(), QString("Chronova, the calendar poll scheduler of this install, did not end within "
                                             "ten seconds of being asked, so nothing was removed. Should it end later "
                                             "while this window is open, it is started again as it was. Click "
                                             "\"Remove\" to ask it again; if it does not answer at all, end its process "
                                             "(kill %1), then click \"Remove\".")
                                         .arg(deaf.processId()));
        EXPECT_TRUE(QFileInfo::exists(dest + "/bin/Chronova"));
    }
    deaf.kill();
    deaf.waitForFinished();

    QProcess chronova;
    runFrom(chronova, "Chronova", NORVA_CHRONOVA_STANDIN, {});
    ASSERT_TRUE(listening(chronova));
    QProcess norvapoll;
    runFrom(norvapoll, "norvapoll", "/bin/sleep", {"60"});
    {
        TfrmUninstall form(dest, data, entries);
        removeClicked(form);
        EXPECT_FALSE(form.removed());
        EXPECT_EQ(form.resultText(), "Norva Polling is running from \"" + dest
                                         + "\". Please close it (it may hold work not yet saved), then click "
                                           "\"Remove\" again. Nothing was removed.");
        EXPECT_TRUE(form.removeButton()->isVisible());
        EXPECT_TRUE(QFileInfo::exists(dest + "/uninstall.log"));
        EXPECT_EQ(chronova.state(), QProcess::Running) << "nothing is closed while the uninstall cannot go on";

        // The user closes norvapoll and clicks "Remove" again.
        norvapoll.kill();
        norvapoll.waitForFinished();
        removeClicked(form);
        EXPECT_TRUE(form.removed()) << form.resultText().toStdString();
        // The buttons were off while Chronova was waited for: Enter still reaches "Close".
        EXPECT_EQ(QApplication::focusWidget(), form.closeButton());
        EXPECT_TRUE(form.closeButton()->isDefault());
    }
    EXPECT_TRUE(chronova.state() == QProcess::NotRunning || chronova.waitForFinished(5000));
    EXPECT_EQ(chronova.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(chronova.exitCode(), 0) << "it ended as asked";
    EXPECT_FALSE(QFileInfo::exists(dest));
}

// While a setup works on the folder (here its lock, held), "Remove" says so and removes nothing;
// once it has ended the uninstall goes.
TEST_F(UninstallFormTest, NothingGoesWhileASetupWorksOnTheFolder)
{
    TfrmUninstall form(dest, data, entries);
    form.show();
    {
        const installer::InstallFolderLock setup(dest);
        ASSERT_EQ(setup.problem(), "");
        click(form.removeButton());
        EXPECT_FALSE(form.removed());
        EXPECT_EQ(form.resultText(), "Another setup or uninstall is working on \"" + dest
                                         + "\" right now. Wait until it has ended, then try again. Nothing was removed.");
        EXPECT_TRUE(QFileInfo::exists(dest + "/uninstall.log"));
    }
    click(form.removeButton());
    EXPECT_TRUE(form.removed()) << form.resultText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dest));
}

// A lock a setup left as it was killed keeps nothing out: one whose holder is gone, or one left
// empty because the setup was killed while it made it.
TEST_F(UninstallFormTest, ALockAKilledSetupLeftKeepsNothingOut)
{
    platform::ScopedEnv ipc("NORVAPOLL_IPC_DIR", dir.filePath("ipc"));
    QString lock;
    {
        const installer::InstallFolderLock setup(dest);
        ASSERT_EQ(setup.problem(), "");
        const QDir locks(dir.filePath("ipc"));
        const QStringList held = locks.entryList({"setup*.lock"}, QDir::Files | QDir::Hidden);
        ASSERT_EQ(held.size(), 1);
        lock = locks.filePath(held.first());
    }
    installer::testing::writeFile(lock, "");
    TfrmUninstall form(dest, data, entries);
    form.show();
    click(form.removeButton());
    EXPECT_TRUE(form.removed()) << form.resultText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dest));
}

// The programs of the install are found however they were started from it, also once a setup
// of before replaced the install under them (they run on from files set aside and deleted), or
// the folder was moved away by hand and installed into again: norvapoll is named, Chronova is
// asked to end, and nothing goes while either runs.
TEST_F(UninstallFormTest, ProgramsStillRunningFromAReplacedInstallAreFound)
{
    const QString place = platform::realPath(dest);
    const auto installAgain = [&] {
        QString error;
        ASSERT_TRUE(installer::InstallEngine({dir.filePath("kit"), dest, entries}).run(error)) << error.toStdString();
    };
    // As a setup did it before it looked for running programs: the earlier install set aside,
    // the new one put in its place, the earlier one deleted.
    const auto replacedBySetup = [&] {
        ASSERT_TRUE(QDir().rename(dest, dir.filePath("earlier")));
        installAgain();
        ASSERT_TRUE(QDir().rename(dir.filePath("earlier"), installer::setAsideFolderFor(place)));
        ASSERT_TRUE(QDir(installer::setAsideFolderFor(place)).removeRecursively());
    };
    const auto deletedAndInstalledAgain = [&] {
        ASSERT_TRUE(QDir(dest).removeRecursively());
        installAgain();
    };
    const auto movedAwayAndInstalledAgain = [&] {
        ASSERT_TRUE(QDir().rename(dest, dest + " (old)"));
        installAgain();
    };
    const struct {
        const char* what;
        const char* program;
        QString startedAs;   // empty: by its full path, as the menu entries start it
        QString in;
        std::function<void()> then;
    } cases[] = {
        {"norvapoll, then setup", "norvapoll", {}, {}, replacedBySetup},
        {"norvapoll as ./norvapoll, then setup", "norvapoll", "./norvapoll", dest + "/bin", replacedBySetup},
        {"norvapoll, then deleted and installed again", "norvapoll", {}, {}, deletedAndInstalledAgain},
        {"norvapoll through a link of the user's, then setup", "norvapoll", dir.filePath("my links/norva"), {},
         replacedBySetup},
        {"norvapoll, then moved away and installed again", "norvapoll", {}, {}, movedAwayAndInstalledAgain},
        {"Chronova, then setup", "Chronova", {}, {}, replacedBySetup},
        {"Chronova, then moved away and installed again", "Chronova", {}, {}, movedAwayAndInstalledAgain},
    };
    QDir().mkpath(dir.filePath("my links"));
    ASSERT_TRUE(QFile::link(dest + "/bin/norvapoll", dir.filePath("my links/norva")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!QFileInfo::exists(dest + "/uninstall.log"))
            installAgain();
        const bool chronova = QLatin1String(c.program) == QLatin1String("Chronova");
        QProcess program;
        runFrom(program, c.program, chronova ? QString(NORVA_CHRONOVA_STANDIN) : QString("/bin/sleep"),
                chronova ? QStringList{} : QStringList{"60"}, c.startedAs, c.in);
        if (chronova)
            ASSERT_TRUE(listening(program));
        c.then();
        const QList<installer::RunningProgram> running = installer::runningProgramsOf(dest);
        ASSERT_EQ(running.size(), 1);
        EXPECT_EQ(running.first().pid, program.processId());
        EXPECT_EQ(running.first().name, c.program);
        EXPECT_EQ(running.first().programFolder, dir.filePath("other shop"));

        TfrmUninstall form(dest, data, entries);
        removeClicked(form);
        if (chronova) {
            EXPECT_TRUE(form.removed()) << form.resultText().toStdString();
            EXPECT_TRUE(program.state() == QProcess::NotRunning || program.waitForFinished(5000));
            EXPECT_EQ(program.exitCode(), 0) << "it ended as asked";
        } else {
            EXPECT_FALSE(form.removed());
            EXPECT_EQ(form.resultText(), "Norva Polling is running from \"" + dest
                                             + "\". Please close it (it may hold work not yet saved), then click "
                                               "\"Remove\" again. Nothing was removed.");
            EXPECT_TRUE(QFileInfo::exists(dest + "/bin/norvapoll"));
            program.kill();
            program.waitForFinished();
            removeClicked(form);
            EXPECT_TRUE(form.removed()) << form.resultText().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(dest));
        QDir(dest + " (old)").removeRecursively();
    }
}

// "Also delete my Norva data" in a home that had no "~/.local" before the install: the data goes
// first, then the folders the install made around it, "~/.local" too; kept, the data is all that
// stays, in the folders it needs, and "~/.local" is named as not removed.
TEST_F(UninstallFormTest, DeletingTheDataInAHomeWithoutLocalLeavesNothing)
{
    const QString home = dir.filePath("user");
    platform::ScopedEnv homeVariable("HOME", home);
    const QString place = home + "/.local/opt/vantrel/norva";
    const installer::EntryFolders user{home + "/.local/share/applications", home + "/Desktop", home + "/.config/autostart"};
    const QString userData = home + "/.local/share/norva";
    for (const bool tick : {true, false}) {
        SCOPED_TRACE(tick ? "ticked" : "not ticked");
        QDir(home).removeRecursively();
        QDir().mkpath(user.desktop);
        QString error;
        ASSERT_TRUE(installer::InstallEngine({dir.filePath("kit"), place, user}).run(error)) << error.toStdString();
        installer::testing::writeFile(userData + "/Data/Machine.dat", "mine");
        installer::testing::writeFile(user.autostart + "/vantrel-chronova.desktop",
                                      installer::testing::chronovasEntry(place + "/bin"));

        TfrmUninstall form(place, userData, user);
        form.show();
        if (tick)
            click(form.deleteDataBox());
        click(form.removeButton());
        EXPECT_TRUE(form.removed());
        if (tick) {
            EXPECT_EQ(form.resultText(), "Norva Polling has been removed.\nYour data in \"" + userData + "\" has been deleted.");
            EXPECT_EQ(installer::testing::treeOf(home), QStringList{"Desktop"});
        } else {
            EXPECT_EQ(form.resultText(), "Norva Polling has been removed. These items were not removed:\n" + home
                                             + "/.local\nYour data stays in \"" + userData + "\".");
            EXPECT_EQ(installer::testing::treeOf(home),
                      (QStringList{".local", ".local/share", ".local/share/norva", ".local/share/norva/Data",
                                   ".local/share/norva/Data/Machine.dat", "Desktop"}));
        }
    }
}

// An uninstall that stops once Chronova was asked to end puts the scheduler back as it was:
// its log-on entry, its calendar switch on, Chronova running again on its program folder.
// Chronova (a stand-in that ends as Chronova does, taking its entry away and turning the
// switch off) ends while norvapoll is started meanwhile; or it ends only after the ten-second
// wait, once the window has said nothing was removed. One the user ends himself after the
// wait (changing nothing) stays ended.
TEST_F(UninstallFormTest, AnUninstallThatStopsPutsTheSchedulerBackAsItWas)
{
    const QString shop = dir.filePath("other shop");
    const QString ini = shop + "/norvapoll.INI";
    const QString logOn = entries.autostart + "/vantrel-chronova-0123456789ab.desktop";
    const QByteArray entry = installer::testing::chronovasEntry(dest + "/bin");
    const QString endNow = dir.filePath("end now");
    const auto schedulerAsItWas = [&] {
        EXPECT_EQ(installer::testing::readAll(logOn).toUtf8(), entry);
        // Written back as it was, Chronova and the uninstall know it for Chronova's again.
        EXPECT_TRUE(platform::isSchedulersEntryFile(logOn));
        EXPECT_TRUE(installer::testing::readAll(ini).contains("On=1")) << installer::testing::readAll(ini).toStdString();
        const QList<installer::RunningProgram> running = installer::runningProgramsOf(dest);
        EXPECT_EQ(running.size(), 1);
        for (const installer::RunningProgram& program : running) {
            EXPECT_EQ(program.name, "Chronova");
            EXPECT_EQ(program.programFolder, shop);
            kill(pid_t(program.pid), SIGTERM);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return installer::runningProgramsOf(dest).isEmpty(); }, 10000));
    };
    const auto startChronova = [&](QProcess& chronova, const QStringList& how) {
        QFile::remove(endNow);
        installer::testing::writeFile(ini, "[Calendar]\nOn=1\n");
        installer::testing::writeFile(logOn, entry);
        runFrom(chronova, "Chronova", NORVA_CHRONOVA_STANDIN, QStringList{"--entry", logOn} + how);
        ASSERT_TRUE(listening(chronova));
    };
    const QString restarted = "Chronova, the calendar poll scheduler, had ended for the uninstall: it has been started "
                              "again as it was, with its calendar on.";

    {
        SCOPED_TRACE("norvapoll started while Chronova ends");
        QProcess chronova;
        startChronova(chronova, {"--when", endNow});
        TfrmUninstall form(dest, data, entries);
        form.show();
        click(form.removeButton());
        QProcess norvapoll;
        runFrom(norvapoll, "norvapoll", "/bin/sleep", {"60"});
        installer::testing::writeFile(endNow, "");
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.closeButton()->isEnabled(); }, TfrmUninstall::kChronovaCloseMs + 5000));
        EXPECT_TRUE(chronova.state() == QProcess::NotRunning || chronova.waitForFinished(5000));
        EXPECT_FALSE(form.removed());
        EXPECT_EQ(form.resultText(), "Norva Polling is running from \"" + dest
                                         + "\". Please close it (it may hold work not yet saved), then click \"Remove\" "
                                           "again. Nothing was removed. "
                                         + restarted);
        EXPECT_TRUE(QFileInfo::exists(dest + "/uninstall.log"));
        norvapoll.kill();
        norvapoll.waitForFinished();
        schedulerAsItWas();
    }
    {
        SCOPED_TRACE("Chronova ending after the wait");
        QProcess chronova;
        startChronova(chronova, {"--when", endNow});
        TfrmUninstall form(dest, data, entries);
        removeClicked(form);
        EXPECT_FALSE(form.removed());
        EXPECT_TRUE(form.resultText().startsWith("Chronova, the calendar poll scheduler of this install, did not end "
                                                 "within ten seconds of being asked, so nothing was removed."))
            << form.resultText().toStdString();
        installer::testing::writeFile(endNow, "");
        EXPECT_TRUE(chronova.state() == QProcess::NotRunning || chronova.waitForFinished(5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.resultText().endsWith(restarted); }, 15000))
            << form.resultText().toStdString();
        EXPECT_TRUE(QFileInfo::exists(dest + "/uninstall.log"));
        schedulerAsItWas();
    }
    {
        SCOPED_TRACE("a hung Chronova ended by the user after the wait");
        QProcess chronova;
        startChronova(chronova, {"--deaf"});
        TfrmUninstall form(dest, data, entries);
        removeClicked(form);
        const QString told = form.resultText();
        chronova.kill();
        chronova.waitForFinished();
        QTest::qWait(500);
        EXPECT_EQ(form.resultText(), told);
        EXPECT_TRUE(installer::runningProgramsOf(dest).isEmpty());
        // Once it is gone, "Remove" goes on.
        click(form.removeButton());
        EXPECT_TRUE(form.removed()) << form.resultText().toStdString();
        EXPECT_FALSE(QFileInfo::exists(logOn));
    }
}

// What the window says once the install is gone is read on the screen: with a list the screen
// has the room for, the window grows to show all of it, each path on its line; with a list
// longer than the screen, the window fills the screen's height and the list scrolls under the
// wheel. Either way the window stays on the screen, and Enter closes it as "Close" does, also
// after a click into the list. Along the user's path: a click on "Remove", the wheel, a click
// in the list, the Enter key.
TEST_F(UninstallFormTest, TheResultIsReadWholeOrScrolledAndEnterClosesIt)
{
    using namespace platform::testing;
    const QString polling = installer::testing::readAll(entries.applications + "/vantrel-norva-polling.desktop");
    for (const int copies : {15, 80}) {
        SCOPED_TRACE(std::to_string(copies) + " log-on entries named");
        if (!QFileInfo::exists(dest)) {
            QString error;
            ASSERT_TRUE(installer::InstallEngine({dir.filePath("kit"), dest, entries}).run(error)) << error.toStdString();
        }
        // Copies of "Norva Polling" among the log-on entries: each named as kept.
        QDir(entries.autostart).removeRecursively();
        for (int n = 0; n < copies; ++n)
            installer::testing::writeFile(entries.autostart + QString("/norva polling (copy %1).desktop").arg(n, 2, 10, QChar('0')),
                                          polling.toUtf8());
        TfrmUninstall form(dest, data, entries);
        form.show();
        userWaitUntilShown(&form);
        userClick(form.removeButton());
        ASSERT_TRUE(userWaitFor([&] { return form.removed(); }));
        const QStringList lines = form.resultText().split('\n');
        ASSERT_GE(lines.size(), copies);
        ASSERT_TRUE(userWaitFor([&] {
            const QRect room = form.screen()->availableGeometry();
            return room.contains(form.frameGeometry()) && form.textArea()->viewport()->width() >= form.textLabel()->width();
        })) << "the window as placed: " << form.frameGeometry().width() << "x" << form.frameGeometry().height();
        // Each line whole on one line of the window: no line wraps, nothing is cut at the side.
        const QFontMetrics metrics(form.textLabel()->font());
        int widest = 0;
        for (const QString& line : lines)
            if (line.startsWith('/'))
                widest = std::max(widest, metrics.horizontalAdvance(line));
        EXPECT_GE(form.textLabel()->contentsRect().width(), widest);
        EXPECT_FALSE(form.textArea()->horizontalScrollBar()->isVisible());
        QScrollBar* scroll = form.textArea()->verticalScrollBar();
        const bool fits = lines.size() * metrics.lineSpacing() < form.screen()->availableGeometry().height() / 2;
        // Once the window is laid out at its new size.
        EXPECT_TRUE(userWaitFor([&] { return scroll->isVisible() != fits; })) << "the scroll bar shown: " << !fits;
        if (fits) {
            EXPECT_GE(form.textArea()->viewport()->height(), form.textLabel()->heightForWidth(form.textLabel()->width()));
        } else {
            EXPECT_GT(scroll->maximum(), 0);
            EXPECT_GE(form.frameGeometry().height(), form.screen()->availableGeometry().height() * 9 / 10)
                << form.screen()->availableGeometry().height() << " viewport " << form.textArea()->viewport()->height()
                << " label " << form.textLabel()->height() << " form " << form.height();
            userWheel(form.textArea()->viewport(), form.textArea()->viewport()->rect().center(), -3);
            EXPECT_TRUE(userWaitFor([&] { return scroll->value() > 0; }))
                << "the wheel scrolled nothing of " << scroll->maximum();
        }
        // Enter at once, or after a click into the list (to select a path there).
        QWidget* focus = form.closeButton();
        if (!fits) {
            focus = form.textLabel();
            userClick(focus, focus->mapFrom(form.textArea()->viewport(), form.textArea()->viewport()->rect().center()));
        }
        userKeyClick(focus, Qt::Key_Return);
        EXPECT_TRUE(userWaitFor([&] { return !form.isVisible(); })) << "Enter left the window open";
    }
}
