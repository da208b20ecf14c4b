// What a setup or an uninstall stopped at one of its moments leaves (a log-out's SIGTERM, a
// power cut): every temporary file it made is found by the next setup or uninstall and taken
// away, or, where it cannot be told from the user's, named; nothing of it keeps a folder.
#include "installer/installengine.h"
#include "installer/setupscratch.h"
#include "installer/testing/fakekit.h"
#include "installer/testing/kitfixture.h"
#include "installer/uninstalllog.h"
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

    const QString home = dir.filePath("user");
    platform::ScopedEnv homeVariable{"HOME", home};
    const QString place = home + "/.local/opt/vantrel/norva";
    QMap<QString, QByteArray> before;   // the home before any install
};

// The name the system gave a list written whole by setups of before, as it was stopped
// between giving it a name and renaming it over the list.
const QString kListOfBefore = "uninstall.log.a1B-c3";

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

    for (qsizetype stopAt = 1; stopAt <= steps.size(); ++stopAt) {
        QList<int> endings{SIGKILL};
        if (steps[stopAt - 1] == UninstallStep::NoteWhole)
            endings << SIGTERM;
        for (const int signal : endings) {
            for (const bool setupNext : {false, true}) {
                SCOPED_TRACE(QString("stopped by signal %1 at moment %2 of %3 (%4), then %5")
                                 .arg(signal)
                                 .arg(stopAt)
                                 .arg(steps.size())
                                 .arg(int(steps[stopAt - 1]))
                                 .arg(setupNext ? "setup and its uninstall" : "the uninstall again")
                                 .toStdString());
                startAfresh();
                installWithLogOnEntry();
                ASSERT_TRUE(endedBy(signal, [&, stopAt, signal] {
                    removeInstalled(place, entries, [stopAt, signal, n = qsizetype(0)](UninstallStep, const QString&) mutable {
                        if (++n == stopAt)
                            raise(signal);
                    });
                }));
                const bool listStays = QFileInfo::exists(place + "/uninstall.log");
                if (!setupNext && !listStays)
                    continue;   // nothing left to run the uninstall from
                if (setupNext) {
                    QString error;
                    ASSERT_TRUE(install(error)) << error.toStdString();
                }
                const UninstallResult removed = removeInstalled(place, entries);
                EXPECT_FALSE(removed.refused) << removed.message.toStdString();
                EXPECT_EQ(removed.message.toStdString(), "");
                EXPECT_EQ(contentsOf(home), before);
            }
        }
    }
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

// What setups of before left as they were stopped while the system's temporary of the list
// they rewrote ("uninstall.log.XXXXXX") had its name and not yet the list's: found by the next
// setup and by the uninstall, also after an uninstall of before took the list and left it with
// the folders that hold it. A copy of the list the user keeps under a like name, or an empty
// file of such a name, is his: it stays, and the uninstall names it as what keeps the folders.
TEST_F(StoppedRunTest, AListRewriteASetupOfBeforeLeftIsFoundByTheNextRun)
{
    // The rewrite as the system's temporary held it: setup again stopped where its own waits
    // for the list's name, renamed as the system named it.
    const auto stoppedAtRewrite = [&](int rewrite) {
        ASSERT_TRUE(setupStoppedAtRewrite(rewrite, SIGKILL));
        ASSERT_TRUE(QFile::rename(listTemporaryFor(place), place + "/" + kListOfBefore));
    };
    // Then an uninstall of before took all but that file and the folders holding it.
    const auto uninstallOfBefore = [&] {
        const QByteArray left = readAll(place + "/" + kListOfBefore).toUtf8();
        QFile::remove(place + "/" + kListOfBefore);
        ASSERT_EQ(removeInstalled(place, entries).message, "");
        writeFile(place + "/" + kListOfBefore, left);
    };
    const struct {
        const char* what;
        std::function<void()> leave;
        bool uninstallable;   // the list is there to run the uninstall from
    } cases[] = {
        {"stopped as it named the entries to write", [&] { stoppedAtRewrite(1); }, true},
        {"stopped as it put the earlier list back", [&] { stoppedAtRewrite(2); }, true},
        {"stopped as it named the entries, then uninstalled",
         [&] {
             stoppedAtRewrite(1);
             uninstallOfBefore();
         },
         false},
    };
    for (const auto& c : cases) {
        for (const bool setupNext : {false, true}) {
            if (!setupNext && !c.uninstallable)
                continue;
            SCOPED_TRACE(QString("%1, then %2").arg(c.what, setupNext ? "setup" : "the uninstall").toStdString());
            startAfresh();
            QString error;
            ASSERT_TRUE(install(error)) << error.toStdString();
            c.leave();
            ASSERT_TRUE(isStoppedListWrite(place + "/" + kListOfBefore));
            if (setupNext) {
                EXPECT_EQ(destinationProblem(place, entries, kit), "");
                ASSERT_TRUE(install(error)) << error.toStdString();
                EXPECT_EQ(treeOf(home).filter("uninstall.log."), QStringList{});
            }
            const UninstallResult removed = removeInstalled(place, entries);
            EXPECT_EQ(removed.message.toStdString(), "");
            EXPECT_EQ(contentsOf(home), before);
        }
    }

    const struct {
        const char* what;
        QString name;
        std::function<QByteArray()> bytes;
    } users[] = {
        {"a copy of the list", "uninstall.log.backup", [&] { return readAll(place + "/uninstall.log").toUtf8(); }},
        {"an empty file", "uninstall.log.abcdef", [] { return QByteArray(); }},
    };
    for (const auto& c : users) {
        SCOPED_TRACE(c.what);
        startAfresh();
        QString error;
        ASSERT_TRUE(install(error)) << error.toStdString();
        const QString mine = place + "/" + c.name;
        const QByteArray bytes = c.bytes();
        writeFile(mine, bytes);
        EXPECT_FALSE(isStoppedListWrite(mine));
        newKit();
        ASSERT_TRUE(install(error)) << error.toStdString();
        ASSERT_EQ(readAll(mine).toUtf8(), bytes);
        const UninstallResult removed = removeInstalled(place, entries);
        EXPECT_EQ(removed.message, "These items were not removed:\n" + place + "\n" + home + "/.local/opt/vantrel\n" + home
                                       + "/.local/opt\nThese items are not part of the install and stay as they are, "
                                         "and so do the folders that hold them:\n"
                                       + mine);
        EXPECT_EQ(readAll(mine).toUtf8(), bytes);
        EXPECT_EQ(treeOf(home + "/.local/opt"), (QStringList{"vantrel", "vantrel/norva", "vantrel/norva/" + c.name}));
    }
}
