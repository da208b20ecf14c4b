// What a setup or an uninstall stopped at one of its moments leaves (a log-out's SIGTERM, a
// power cut): every temporary file it made is found by the next setup or uninstall and taken
// away, or, where it cannot be told from the user's, named; nothing of it keeps a folder.
#include "installer/installengine.h"
#include "installer/schedulerstate.h"
#include "installer/setupscratch.h"
#include "installer/testing/fakekit.h"
#include "installer/testing/kitfixture.h"
#include "installer/uninstalllog.h"
#include "platform/desktop/schedulerentry.h"
#include "platform/drive/filewrite.h"
#include "platform/drive/owntemporary.h"
#include "platform/home/programfolder.h"
#include "platform/testing/scopedenv.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <csignal>

using namespace installer;
using installer::testing::chronovasEntry;
using installer::testing::contentsOf;
using installer::testing::endedBy;
using installer::testing::readAll;
using installer::testing::treeOf;
using installer::testing::writeFile;

namespace {

// The default destination in a home that has "~/.local/share" and a desktop: the install
// makes "~/.local/opt" and "~/.local/opt/vantrel" above its folder.
class StoppedRunTest : public installer::testing::KitFixture {
protected:
    StoppedRunTest() : KitFixture("user/apps", "user/Desktop", "user/autostart") {}
    void SetUp() override
    {
        KitFixture::SetUp();
        QDir().mkpath(home + "/.local/share");
        before = contentsOf(home);
    }
    bool install(QString& error) { return installInto(place, error); }
    // Installed afresh, with Chronova's log-on entry, as it writes it once it has run.
    void installWithLogOnEntry()
    {
        QString error;
        ASSERT_TRUE(install(error)) << error.toStdString();
        writeFile(entries.autostart + "/vantrel-chronova.desktop", chronovasEntry(place + "/bin"));
    }
    // The home as it was before any install, and the kit as made.
    void startAfresh()
    {
        QDir(home).removeRecursively();
        QDir().mkpath(home + "/.local/share");
        QDir().mkpath(entries.desktop);
        QDir(kit).removeRecursively();
        installer::testing::makeFakeKit(kit);
    }
    // Setup again with a newer kit, ended by `signal` where the list's rewrite waits for its
    // name the `rewrite`th time: the first names the entries it is about to write, the second
    // (after a Cancel once an entry is written) puts the earlier list back. True when it ended so.
    bool setupStoppedAtRewrite(int rewrite, int signal)
    {
        newKit();
        return endedBy(signal, [&] {
            InstallEngine engine({kit, place, entries});
            bool entryWritten = false;
            int rewrites = 0;
            engine.reaching = [&entryWritten, &rewrites, rewrite, signal](InstallStep step, const QString&) {
                entryWritten = entryWritten || step == InstallStep::EntryWritten;
                if (step == InstallStep::ListWhole && ++rewrites == rewrite)
                    raise(signal);
            };
            engine.cancelled = [&entryWritten, rewrite] { return rewrite == 2 && entryWritten; };
            QString error;
            engine.run(error);
        });
    }
    // A newer kit: the help entry changed, so that setup again rewrites the list to name it.
    void newKit()
    {
        const QString help = kit + "/share/norvapoll/menu/vantrel-norva-help.desktop.in";
        writeFile(help, readAll(help).replace("--help-page=index", "--help-page=introduction").toUtf8());
    }

    // Calls `run` for every moment of `steps` (counted from 1) at which a run is to be ended by
    // SIGKILL, and by SIGTERM as a log-out sends it where the moment is `termToo`, once for
    // each of `nexts`, what comes after (its index).
    template <typename Step>
    static void atEveryStop(const QList<Step>& steps, Step termToo, const QStringList& nexts,
                            const std::function<void(qsizetype, int, qsizetype)>& run)
    {
        for (qsizetype stopAt = 1; stopAt <= steps.size(); ++stopAt) {
            QList<int> endings{SIGKILL};
            if (steps[stopAt - 1] == termToo)
                endings << SIGTERM;
            for (const int signal : endings) {
                for (qsizetype next = 0; next < nexts.size(); ++next) {
                    SCOPED_TRACE(QString("stopped by signal %1 at moment %2 of %3 (%4), then %5")
                                     .arg(signal)
                                     .arg(stopAt)
                                     .arg(steps.size())
                                     .arg(int(steps[stopAt - 1]))
                                     .arg(nexts[next])
                                     .toStdString());
                    run(stopAt, signal, next);
                }
            }
        }
    }
    // A hook that raises `signal` at the `stopAt`th moment it is called.
    static auto raisingAt(qsizetype stopAt, int signal)
    {
        return [stopAt, signal, n = qsizetype(0)](auto, const QString&) mutable {
            if (++n == stopAt)
                raise(signal);
        };
    }

    const QString home = dir.filePath("user");
    platform::ScopedEnv homeVariable{"HOME", home};
    const QString place = home + "/.local/opt/vantrel/norva";
    QMap<QString, QByteArray> before;   // the home before any install
};

// Ends this process by `signal` where a write through a temporary of its own name has the
// temporary whole on the disk, before it takes the file's name.
void endWhereATemporaryIsWholeBy(int signal)
{
    static int ending = 0;
    ending = signal;
    platform::setWriteStepHook([](platform::WriteStep step) {
        if (step == platform::WriteStep::Whole)
            raise(ending);
    });
}

} // namespace

// The uninstall stopped at every moment, by SIGKILL, and by SIGTERM as a log-out sends it where
// the note of the folders still to go waits for its name: the uninstall again (while its list
// is there), or setup again and its uninstall, leave the home as it was before the install.
TEST_F(StoppedRunTest, AnUninstallStoppedAtEveryMomentIsFinishedByTheNextRun)
{
    installWithLogOnEntry();
    QList<UninstallStep> steps;
    const UninstallResult counted
        = removeInstalled(place, entries, [&steps](UninstallStep step, const QString&) { steps << step; });
    ASSERT_EQ(counted.message, "");
    ASSERT_EQ(contentsOf(home), before);
    ASSERT_TRUE(steps.contains(UninstallStep::NoteWhole));
    ASSERT_TRUE(steps.contains(UninstallStep::ListGone));

    atEveryStop(steps, UninstallStep::NoteWhole, {"the uninstall again", "setup and its uninstall"},
                [&](qsizetype stopAt, int signal, qsizetype next) {
                    const bool setupNext = next == 1;
                    startAfresh();
                    installWithLogOnEntry();
                    ASSERT_TRUE(endedBy(signal, [&] { removeInstalled(place, entries, raisingAt(stopAt, signal)); }));
                    const bool listStays = QFileInfo::exists(place + "/uninstall.log");
                    if (!setupNext && !listStays)
                        return;   // nothing left to run the uninstall from
                    if (setupNext) {
                        QString error;
                        ASSERT_TRUE(install(error)) << error.toStdString();
                    }
                    const UninstallResult removed = removeInstalled(place, entries);
                    EXPECT_FALSE(removed.refused) << removed.message.toStdString();
                    EXPECT_EQ(removed.message.toStdString(), "");
                    EXPECT_EQ(contentsOf(home), before);
                });
}

// Setup again over the install cancelled once its entries were written, and stopped as it puts
// the earlier list back: the next setup or the uninstall finds nothing of the stopped one.
TEST_F(StoppedRunTest, ASetupStoppedAsItPutsTheEarlierListBackLeavesNothing)
{
    for (const int signal : {SIGKILL, SIGTERM}) {
        for (const bool setupNext : {false, true}) {
            SCOPED_TRACE(QString("signal %1, then %2").arg(signal).arg(setupNext ? "setup" : "the uninstall").toStdString());
            startAfresh();
            QString error;
            ASSERT_TRUE(install(error)) << error.toStdString();
            ASSERT_TRUE(setupStoppedAtRewrite(2, signal));
            ASSERT_TRUE(QFileInfo::exists(listTemporaryFor(place)));
            if (setupNext) {
                ASSERT_TRUE(install(error)) << error.toStdString();
                EXPECT_EQ(treeOf(home).filter(".norva-"), QStringList{});
                EXPECT_EQ(treeOf(home).filter("uninstall.log."), QStringList{});
            }
            const UninstallResult removed = removeInstalled(place, entries);
            EXPECT_EQ(removed.message.toStdString(), "");
            EXPECT_EQ(contentsOf(home), before);
        }
    }
}

// Files beside the list that setup did not make under a name of its own are the user's,
// whatever they hold: his copy of the list ("uninstall.log.backup", which a setup again that
// adds lines to the list makes look like the list before them), an empty file of a like name,
// a copy under setup's temporary's name without its dot, and a file of the name the system gave
// the lists setups of before rewrote, holding such a rewrite, which no run can tell from the
// user's copy. Setup again (whole, cancelled once it wrote an entry, or stopped at every moment
// by SIGKILL, and by SIGTERM where the list's rewrite waits for its name), the next setup and
// the uninstall keep them as they are; what setup made under its own names goes, and the
// uninstall names the user's files as what keeps the install folder.
TEST_F(StoppedRunTest, TheUsersFilesBesideTheListStayAndAreNamed)
{
    QString error;
    ASSERT_TRUE(install(error)) << error.toStdString();
    const QByteArray list = readAll(place + "/uninstall.log").toUtf8();
    const QByteArray entryLine = list.mid(list.indexOf("\nL\t") + 1).split('\n').first() + '\n';
    const QMap<QString, QByteArray> users{
        {"uninstall.log.backup", list},
        {"uninstall.log.abcdef", ""},
        {"uninstall.log.norva-new", list},
        {"uninstall.log.a1B-c3", list + entryLine},
    };
    const auto putUsersFiles = [&] {
        for (auto it = users.begin(); it != users.end(); ++it)
            writeFile(place + "/" + it.key(), it.value());
    };
    const auto usersFilesStay = [&](const char* when) {
        for (auto it = users.begin(); it != users.end(); ++it)
            EXPECT_EQ(readAll(place + "/" + it.key()).toUtf8(), it.value()) << it.key().toStdString() << ", " << when;
    };
    QMap<QString, QByteArray> withUsers = before;
    const QString inHome = QDir(home).relativeFilePath(place);
    for (const QString& folder : {QString(".local/opt"), QString(".local/opt/vantrel"), inHome})
        withUsers[folder] = "(folder)";
    for (auto it = users.begin(); it != users.end(); ++it)
        withUsers[inHome + "/" + it.key()] = it.value();
    QStringList named;
    for (auto it = users.begin(); it != users.end(); ++it)
        named << place + "/" + it.key();
    named.sort();
    const QString told = "These items were not removed:\n" + place + "\n" + home + "/.local/opt/vantrel\n" + home
                         + "/.local/opt\nThese items are not part of the install and stay as they are, and so do the "
                           "folders that hold them:\n" + named.join('\n');
    const auto uninstallNamesThem = [&](const char* when) {
        SCOPED_TRACE(when);
        const UninstallResult removed = removeInstalled(place, entries);
        EXPECT_FALSE(removed.refused) << removed.message.toStdString();
        usersFilesStay(when);
        EXPECT_EQ(removed.message, told);
        EXPECT_EQ(contentsOf(home), withUsers);
    };

    // Setup again whole, and cancelled once it wrote an entry (its list put back as it was).
    putUsersFiles();
    const QMap<QString, QByteArray> earlier = contentsOf(home);
    newKit();
    ASSERT_TRUE(install(error)) << error.toStdString();
    usersFilesStay("setup again");
    const QMap<QString, QByteArray> whole = contentsOf(home);
    uninstallNamesThem("after setup again");
    startAfresh();
    ASSERT_TRUE(install(error)) << error.toStdString();
    putUsersFiles();
    newKit();
    {
        InstallEngine engine({kit, place, entries});
        bool entryWritten = false;
        engine.reaching = [&entryWritten](InstallStep step, const QString&) {
            entryWritten = entryWritten || step == InstallStep::EntryWritten;
        };
        engine.cancelled = [&entryWritten] { return entryWritten; };
        ASSERT_FALSE(engine.run(error));
        ASSERT_TRUE(engine.wasCancelled());
    }
    EXPECT_EQ(contentsOf(home), earlier) << "cancelled";
    uninstallNamesThem("after setup again was cancelled");

    // Setup again stopped at every moment, then the next setup or the uninstall.
    QList<InstallStep> steps;
    startAfresh();
    ASSERT_TRUE(install(error)) << error.toStdString();
    newKit();
    InstallEngine counted({kit, place, entries});
    counted.reaching = [&steps](InstallStep step, const QString&) { steps << step; };
    ASSERT_TRUE(counted.run(error)) << error.toStdString();
    ASSERT_TRUE(steps.contains(InstallStep::ListWhole));
    atEveryStop(steps, InstallStep::ListWhole, {"the uninstall", "setup"}, [&](qsizetype stopAt, int signal, qsizetype next) {
        const bool setupNext = next == 1;
        startAfresh();
        ASSERT_TRUE(install(error)) << error.toStdString();
        putUsersFiles();
        newKit();
        ASSERT_TRUE(endedBy(signal, [&] {
            InstallEngine engine({kit, place, entries});
            engine.reaching = raisingAt(stopAt, signal);
            engine.run(error);
        }));
        usersFilesStay("after the stop");
        if (setupNext) {
            ASSERT_TRUE(install(error)) << error.toStdString();
            usersFilesStay("after the next setup");
            EXPECT_EQ(contentsOf(home), whole);
        }
        uninstallNamesThem(setupNext ? "after the next setup" : "after the stop");
    });
}

// An uninstall that stops once Chronova was asked to end turns Chronova's calendar switch on
// again. Stopped there (SIGKILL, or SIGTERM as a log-out sends it) as the settings' new text
// waits for its name, it leaves that text and its lock beside the settings, in the suite's
// program folder or in another shop's; the next setup or the uninstall finds them (the other
// shop's by Chronova's log-on entry, written back by then) and removes them. The settings stay
// as Chronova left them.
TEST_F(StoppedRunTest, AnUninstallStoppedAsItTurnsTheCalendarOnAgainLeavesNothingOfIt)
{
    const QByteArray off = "[Calendar]\r\nOn=0\r\n";
    const struct {
        const char* what;
        QString folder;
        QString logOnEntry;
    } shops[] = {
        {"the suite's folder", platform::suiteDataFolder(), entries.autostart + "/vantrel-chronova.desktop"},
        {"another shop's folder", home + "/shop", entries.autostart + "/vantrel-chronova-0123456789ab.desktop"},
    };
    for (const auto& shop : shops) {
        for (const int signal : {SIGKILL, SIGTERM}) {
            for (const bool setupNext : {false, true}) {
                SCOPED_TRACE(QString("%1, signal %2, then %3")
                                 .arg(shop.what)
                                 .arg(signal)
                                 .arg(setupNext ? "setup and its uninstall" : "the uninstall")
                                 .toStdString());
                startAfresh();
                QString error;
                ASSERT_TRUE(install(error)) << error.toStdString();
                const QString ini = shop.folder + "/norvapoll.INI";
                writeFile(ini, "[Calendar]\r\nOn=1\r\n");
                writeFile(shop.logOnEntry, platform::schedulerEntryText(place + "/bin/Chronova", shop.folder));
                const RunningProgram chronova{0, "Chronova", shop.folder};
                const SchedulerState noted(place, entries.autostart, {chronova});
                // Chronova ended as asked: its log-on entry taken away, its switch off.
                QFile::remove(shop.logOnEntry);
                writeFile(ini, off);
                ASSERT_TRUE(endedBy(signal, [&] {
                    endWhereATemporaryIsWholeBy(signal);
                    noted.putBack(chronova, true);
                }));
                const auto folderHolds = [&shop] { return treeOf(shop.folder).join(' ').toStdString(); };
                ASSERT_EQ(folderHolds(), ".norvapoll.INI.norva-new norvapoll.INI norvapoll.INI.lock");
                if (setupNext) {
                    ASSERT_TRUE(install(error)) << error.toStdString();
                    EXPECT_EQ(folderHolds(), "norvapoll.INI");
                }
                const UninstallResult removed = removeInstalled(place, entries);
                EXPECT_EQ(removed.message.toStdString(), "");
                EXPECT_EQ(folderHolds(), "norvapoll.INI");
                EXPECT_EQ(readAll(ini).toUtf8(), off);
                QDir(shop.folder).removeRecursively();
                EXPECT_EQ(contentsOf(home), before);
            }
        }
    }
}


// An uninstall stopped once its list was gone, in a home that had no "~/.local": the note of
// the folders still to go lies in the home folder ("~/..local.uninstall-left"), where no run
// looked unless it worked on the same folder. Whatever the next run works on, it finds the note
// and finishes it: setup into another folder, and the uninstall of another install (set up with
// other menu folders). The empty folders go; "~/.local", which holds the user's data, stays and
// is named.
TEST_F(StoppedRunTest, TheNoteInTheHomeFolderIsFoundByTheNextSetupAndUninstall)
{
    const QString elsewhere = home + "/norva-here";
    const QString note = home + "/..local.uninstall-left";
    const EntryFolders others{home + "/other/apps", home + "/other/Desktop", home + "/other/autostart"};
    for (const bool data : {false, true}) {
        for (const bool setupNext : {true, false}) {
            SCOPED_TRACE(QString("%1, then %2").arg(data ? "with data" : "without data",
                                                     setupNext ? "setup elsewhere" : "the uninstall of another install")
                             .toStdString());
            QDir(home).removeRecursively();
            QDir().mkpath(entries.desktop);
            QString error;
            ASSERT_TRUE(install(error)) << error.toStdString();
            if (data)
                writeFile(home + "/.local/share/norva/Data/Machine.dat", "mine");
            if (!setupNext)
                ASSERT_TRUE(InstallEngine({kit, elsewhere, others}).run(error)) << error.toStdString();
            ASSERT_TRUE(installer::testing::uninstallKilledPastItsList(place, entries));
            ASSERT_TRUE(QFileInfo::exists(note));
            ASSERT_TRUE(QFileInfo::exists(place));

            const QStringList named = data ? QStringList{home + "/.local"} : QStringList{};
            if (setupNext) {
                InstallEngine engine({kit, elsewhere, entries});
                ASSERT_TRUE(engine.run(error)) << error.toStdString();
                EXPECT_EQ(engine.leftByStoppedUninstalls(), named);
            } else {
                const UninstallResult removed = removeInstalled(elsewhere, others);
                EXPECT_EQ(removed.leftByStoppedUninstalls, named);
                EXPECT_EQ(removed.message, stoppedUninstallsLeftText(named));
            }
            EXPECT_FALSE(QFileInfo::exists(note));
            EXPECT_FALSE(QFileInfo::exists(home + "/.local/opt"));
            EXPECT_EQ(QFileInfo::exists(home + "/.local"), data);
        }
    }
    EXPECT_EQ(stoppedUninstallsLeftText({home + "/.local"}),
              "An uninstall that was stopped before its end had left these folders; they hold items that are not "
              "part of an install, and stay as they are:\n" + home + "/.local");
}
