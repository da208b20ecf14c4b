#include "installer/installengine.h"
#include "installer/setupscratch.h"
#include "installer/testing/fakekit.h"
#include "installer/testing/kitfixture.h"
#include "installer/uninstalllog.h"
#include "platform/home/programfolder.h"
#include "platform/testing/filesizelimit.h"
#include "platform/testing/scopedenv.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace installer;
using installer::testing::chronovasEntry;
using installer::testing::contentsOf;
using installer::testing::readAll;
using installer::testing::startedProgramSays;
using installer::testing::treeOf;
using installer::testing::writeFile;

namespace {

class InstallTest : public installer::testing::KitFixture {
protected:
    InstallTest() : KitFixture("apps", "Desktop", "autostart") {}
    bool install(QString& error) { return installInto(dest, error); }

    const QString dest = dir.filePath("home/my apps/vantrel norva");   // made by the install, with a blank
};

// What the inotify `watch` saw of named items, each as `told` tells it (empty: left out); the
// watch is closed.
QStringList eventsOf(int watch, const std::function<QString(const inotify_event&, const QString&)>& told)
{
    QStringList events;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (const QString line = event->len > 0 ? told(*event, QString::fromUtf8(event->name)) : QString(); !line.isEmpty())
                events << line;
            at += sizeof(inotify_event) + event->len;
        }
    close(watch);
    return events;
}

} // namespace

TEST_F(InstallTest, InstallsTheKitWithItsEntriesAndRemovesExactlyThatAgain)
{
    QString error;
    ASSERT_TRUE(install(error)) << error.toStdString();

    // Everything of the kit but `setup` and the package's menu entries, executables kept so.
    QStringList files;
    for (const QString& f : treeOf(dest))
        if (QFileInfo(dest + "/" + f).isFile())
            files << f;
    EXPECT_EQ(files, (QStringList{"bin/Chronova", "bin/norvapoll", "bin/uninstall",
                                  "share/icons/hicolor/scalable/apps/vantrel-norva-polling.svg",
                                  "share/norvapoll/Images.dat", "share/norvapoll/Templates/Sharp410Dept.rtm",
                                  "share/norvapoll/help/index.html", "share/norvapoll/menu/vantrel-chronova.desktop.in",
                                  "share/norvapoll/menu/vantrel-ledgrin-help.desktop.in",
                                  "share/norvapoll/menu/vantrel-norva-help.desktop.in",
                                  "share/norvapoll/menu/vantrel-norva-polling.desktop.in",
                                  "share/norvapoll/menu/vantrel-norva-uninstall.desktop.in", "uninstall.log"}));
    EXPECT_TRUE(QFileInfo(dest + "/bin/norvapoll").isExecutable());
    EXPECT_EQ(readAll(dest + "/share/norvapoll/Templates/Sharp410Dept.rtm"), "template");

    // The menu entries name this install's programs, quoted for the blank in the path.
    EXPECT_EQ(QDir(entries.applications).entryList(QDir::Files),
              (QStringList{"vantrel-chronova.desktop", "vantrel-ledgrin-help.desktop", "vantrel-norva-help.desktop",
                           "vantrel-norva-polling.desktop", "vantrel-norva-uninstall.desktop"}));
    const QString polling = readAll(entries.applications + "/vantrel-norva-polling.desktop");
    EXPECT_TRUE(polling.contains("\nName=Norva Polling\n"));
    EXPECT_TRUE(polling.contains("\nExec=\"" + dest + "/bin/norvapoll\"\n")) << polling.toStdString();
    EXPECT_TRUE(polling.contains("\nIcon=" + dest + "/share/icons/hicolor/scalable/apps/vantrel-norva-polling.svg\n"));
    // The help entries open their pages through the program, which says so when no browser does.
    EXPECT_TRUE(readAll(entries.applications + "/vantrel-norva-help.desktop")
                    .contains("\nExec=\"" + dest + "/bin/norvapoll\" --help-page=index\n"));
    EXPECT_TRUE(readAll(entries.applications + "/vantrel-ledgrin-help.desktop")
                    .contains("\nExec=\"" + dest + "/bin/norvapoll\" --help-page=qb_Overview\n"));
    EXPECT_TRUE(readAll(entries.applications + "/vantrel-norva-uninstall.desktop")
                    .contains("\nExec=\"" + dest + "/bin/uninstall\"\n"));
    // The desktop carries "Norva Polling", ready to start.
    EXPECT_EQ(QDir(entries.desktop).entryList(QDir::Files), QStringList{"vantrel-norva-polling.desktop"});
    EXPECT_TRUE(QFileInfo(entries.desktop + "/vantrel-norva-polling.desktop").isExecutable());

    // The user's own: his data, a template he put beside the shipped ones, Chronova's log-on
    // entries for this install and for another.
    const QString data = platform::suiteDataFolder();
    writeFile(data + "/Data/Machine.dat", "mine");
    writeFile(dest + "/share/norvapoll/Templates/Mine.rtm", "mine");
    writeFile(entries.autostart + "/vantrel-chronova.desktop", chronovasEntry(dest + "/bin"));
    writeFile(entries.autostart + "/vantrel-chronova-0123456789ab.desktop", "[Desktop Entry]\nPath=/opt/other/bin\n");
    writeFile(entries.applications + "/someone-else.desktop", "x");

    const UninstallResult result = removeInstalled(dest, entries);
    EXPECT_FALSE(result.refused) << result.message.toStdString();
    EXPECT_EQ(result.notRemoved, (QStringList{dest + "/share/norvapoll/Templates", dest + "/share/norvapoll", dest + "/share",
                                              dest, dir.filePath("home/my apps"), dir.filePath("home")}));
    // What keeps them is named.
    EXPECT_TRUE(result.message.endsWith("These items are not part of the install and stay as they are, and so do the "
                                        "folders that hold them:\n" + dest + "/share/norvapoll/Templates/Mine.rtm"))
        << result.message.toStdString();
    EXPECT_EQ(treeOf(dir.filePath("home")), (QStringList{"my apps", "my apps/vantrel norva", "my apps/vantrel norva/share",
                                                         "my apps/vantrel norva/share/norvapoll",
                                                         "my apps/vantrel norva/share/norvapoll/Templates",
                                                         "my apps/vantrel norva/share/norvapoll/Templates/Mine.rtm"}));
    EXPECT_EQ(QDir(entries.applications).entryList(QDir::Files), QStringList{"someone-else.desktop"});
    EXPECT_EQ(QDir(entries.desktop).entryList(QDir::Files), QStringList{});
    EXPECT_EQ(QDir(entries.autostart).entryList(QDir::Files), QStringList{"vantrel-chronova-0123456789ab.desktop"});
    EXPECT_EQ(readAll(data + "/Data/Machine.dat"), "mine");
}

TEST_F(InstallTest, WithoutTheUsersFilesNothingIsLeft)
{
    QString error;
    ASSERT_TRUE(install(error)) << error.toStdString();
    const UninstallResult result = removeInstalled(dest, entries);
    EXPECT_FALSE(result.refused);
    EXPECT_EQ(result.notRemoved, QStringList{});
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("home")));   // the folders the install made, too
    EXPECT_EQ(QDir(entries.applications).entryList(QDir::Files), QStringList{});
}

TEST_F(InstallTest, AFailedInstallTakesAwayWhatItWrote)
{
    writeFile(entries.applications, "a file where the menu folder should be");
    QString error;
    EXPECT_FALSE(install(error));
    EXPECT_TRUE(error.contains(entries.applications)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("home")));
    EXPECT_EQ(QDir(entries.desktop).entryList(QDir::Files), QStringList{});
}

// A disk that fills up during the copy: the message names the file and the cause, not
// "Unknown error", and the install takes away what it wrote. The size limit stands in for the
// full disk: the copy is cut short the same way.
TEST_F(InstallTest, AFullDiskNamesItsCause)
{
    writeFile(kit + "/share/norvapoll/Images.dat", QByteArray(64 * 1024, 'p'));
    QString error;
    {
        const platform::FileSizeLimit limit(16 * 1024);
        EXPECT_FALSE(install(error));
    }
    EXPECT_TRUE(error.startsWith("\"" + kit + "/share/norvapoll/Images.dat\" cannot be copied to")) << error.toStdString();
    EXPECT_TRUE(error.endsWith(": File too large")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("home")));
}

TEST_F(InstallTest, OnlyAKitIsInstalled)
{
    // setup started from a build tree: its "bin" is full of test programs, and nothing is shipped.
    QDir(kit + "/share").removeRecursively();
    QString error;
    EXPECT_FALSE(install(error));
    EXPECT_EQ(error, "There is nothing to install in \"" + kit + "\".");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("home")));
}

// A list that names anything the install could not have written is refused whole: not one
// file goes, not even those it did write.
TEST_F(InstallTest, AListNamingAPathOutsideTheInstallIsRefused)
{
    QString error;
    ASSERT_TRUE(install(error)) << error.toStdString();
    const QString outside = dir.filePath("outside/precious.txt");
    writeFile(outside, "keep");
    QDir().mkpath(dir.filePath("outside/sub"));
    ASSERT_TRUE(QFile::link(dir.filePath("outside"), dest + "/link"));
    const QStringList lines{
        "F\t" + outside,
        "F\t" + dest + "/../../../outside/precious.txt",
        "F\t" + dest + "/link/precious.txt",
        "D\t" + dest + "/link/sub",
        "L\t" + outside,
        "L\t" + entries.applications + "/../outside/precious.txt",
        "L\t" + entries.applications + "/notes.txt",
        // Entries of other programs, even in the folders the kit's go to: only the kit's own, by name.
        "L\t" + entries.applications + "/someone-else.desktop",
        "L\t" + entries.desktop + "/My Notes.desktop",
        "L\t" + entries.autostart + "/vantrel-chronova.desktop",
        "F\tshare/norvapoll/Images.dat",
        "X\t" + dest + "/bin/norvapoll",
        "F " + dest + "/bin/norvapoll",
        "D\t/",
        // A folder named as an entry folder of no kind the install knows, or not by its full path.
        "E\tcupboard\t" + dir.filePath("outside"),
        "E\tapplications\tshare/applications",
        "E\t" + dir.filePath("outside"),
        // In a folder named as an entry folder, still only the kit's own entries.
        "E\tapplications\t" + dir.filePath("outside") + "\nL\t" + dir.filePath("outside/precious.txt"),
    };
    const QString logPath = dest + "/uninstall.log";
    const QString good = readAll(logPath);
    for (const QString& line : lines) {
        writeFile(logPath, (good + line + "\n").toUtf8());
        const UninstallResult result = removeInstalled(dest, entries);
        EXPECT_TRUE(result.refused) << line.toStdString();
        const QString refusedLine = QString("Line %1 of \"%2\" ").arg(good.count('\n') + line.count('\n') + 1).arg(logPath);
        EXPECT_TRUE(result.message.startsWith(refusedLine)) << result.message.toStdString();
        EXPECT_TRUE(result.message.endsWith(" try again. Nothing was removed.")) << result.message.toStdString();
        EXPECT_TRUE(QFileInfo::exists(outside)) << line.toStdString();
        EXPECT_TRUE(QFileInfo::exists(dest + "/bin/norvapoll")) << line.toStdString();
        EXPECT_TRUE(QFileInfo::exists(entries.applications + "/vantrel-norva-polling.desktop")) << line.toStdString();
    }
}

TEST_F(InstallTest, TheDestinationMustBeANewOrEmptyFolderApartFromTheData)
{
    const QString data = platform::suiteDataFolder();
    writeFile(dir.filePath("full/file.txt"), "x");
    writeFile(dir.filePath("afile"), "x");
    QDir().mkpath(dir.filePath("empty"));
    // What an install listed, and that with a file of the user's beside it.
    for (const char* folder : {"listed", "listed and more"}) {
        const QString listed = dir.filePath(folder);
        writeFile(listed + "/bin/uninstall", "x");
        writeFile(listed + "/uninstall.log", ("D\t" + listed + "/bin\nF\t" + listed + "/bin/uninstall\n").toUtf8());
    }
    writeFile(dir.filePath("listed and more/bin/mine.txt"), "x");
    // What an uninstall stopped after it removed its list may leave.
    QDir().mkpath(dir.filePath("empty folders/share/norvapoll/Templates"));
    QDir().mkpath(dir.filePath("empty folders/bin"));
    writeFile(dir.filePath("empty folders and a file/share/norvapoll/Templates/Mine.rtm"), "x");
    const struct {
        QString folder;
        bool taken;
    } cases[] = {
        {dir.filePath("new/norva"), true},
        {dir.filePath("empty"), true},
        {"relative/norva", false},
        {"", false},
        {data, false},
        {data + "/programs", false},
        {QFileInfo(data).path(), false},
        {dir.filePath("full"), false},
        {dir.filePath("afile"), false},
        {dir.filePath("listed"), true},
        {dir.filePath("listed and more"), true},   // taken over, the user's file kept
        {dir.filePath("empty folders"), true},
        {dir.filePath("empty folders and a file"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(destinationProblem(c.folder, entries).isEmpty(), c.taken) << c.folder.toStdString();
}

// Killed at any point of the copy, the install leaves a folder that its own uninstaller can
// remove, and that the next install into it takes over.
TEST_F(InstallTest, AnInstallKilledDuringTheCopyIsRemovedOrTakenOver)
{
    const QStringList files = kitFiles(kit);
    ASSERT_EQ(files.first(), "bin/uninstall");
    QString error;
    ASSERT_TRUE(install(error)) << error.toStdString();
    const QStringList whole = treeOf(dest);
    const QString wholeLog = readAll(dest + "/uninstall.log");
    ASSERT_TRUE(removeInstalled(dest, entries).notRemoved.isEmpty());

    for (const int killedAfter : {1, 4, int(files.size())}) {
        for (const bool takeOver : {false, true}) {
            ASSERT_TRUE(installer::testing::installKilledAfter({kit, dest, entries}, killedAfter)) << killedAfter;
            EXPECT_TRUE(QFileInfo(dest + "/bin/uninstall").isExecutable()) << killedAfter;
            EXPECT_FALSE(QFileInfo::exists(entries.applications + "/vantrel-norva-polling.desktop")) << killedAfter;
            // Killed again while writing the next line of the list: that line is cut short.
            QFile log(dest + "/uninstall.log");
            ASSERT_TRUE(log.open(QIODevice::Append));
            log.write(("F\t" + dest + "/sha").toUtf8());
            log.close();
            EXPECT_EQ(destinationProblem(dest, entries), "") << killedAfter;
            if (takeOver) {
                InstallEngine again({kit, dest, entries});
                ASSERT_TRUE(again.run(error)) << error.toStdString();
                EXPECT_TRUE(again.foundEarlier());
                EXPECT_EQ(treeOf(dest), whole) << killedAfter;
                EXPECT_EQ(readAll(dest + "/uninstall.log"), wholeLog) << killedAfter;
                EXPECT_TRUE(QFileInfo::exists(entries.applications + "/vantrel-norva-polling.desktop"));
            }
            const UninstallResult removed = removeInstalled(dest, entries);
            EXPECT_FALSE(removed.refused) << removed.message.toStdString();
            EXPECT_EQ(removed.notRemoved, QStringList{}) << killedAfter;
            EXPECT_FALSE(QFileInfo::exists(dir.filePath("home"))) << killedAfter;
            EXPECT_FALSE(QFileInfo::exists(entries.applications)) << killedAfter;
        }
    }

    // A folder above it that the stopped install made holds a file of the user's by now: it
    // stays where it is, and the install goes on.
    ASSERT_TRUE(installer::testing::installKilledAfter({kit, dest, entries}, 2));
    writeFile(dir.filePath("home/notes.txt"), "mine");
    InstallEngine again({kit, dest, entries});
    ASSERT_TRUE(again.run(error)) << error.toStdString();
    EXPECT_TRUE(again.foundEarlier());
    EXPECT_EQ(treeOf(dest), whole);
    EXPECT_EQ(readAll(dir.filePath("home/notes.txt")), "mine");
}

// A setup into the same folder killed while it rewrites a menu entry leaves the entry's
// temporary file beside it. Neither the next setup nor
// the uninstall is stopped by them: the uninstall leaves the applications folder as it was
// before the first setup, here not there at all.
TEST_F(InstallTest, AnEntryRewriteKilledHalfWayLeavesNothingBehindTheUninstall)
{
    const EntryFolders fresh{dir.filePath("user/.local/share/applications"), entries.desktop,
                             dir.filePath("user/.config/autostart")};
    for (const bool setupAgain : {false, true}) {
        for (const QString& entry : {QString("vantrel-norva-help.desktop"), QString("vantrel-norva-polling.desktop")}) {
            SCOPED_TRACE(entry.toStdString() + (setupAgain ? ", then setup again" : ""));
            QString error;
            ASSERT_TRUE(InstallEngine({kit, dest, fresh}).run(error)) << error.toStdString();
            ASSERT_TRUE(installer::testing::installKilledWritingEntry({kit, dest, fresh}, entry));
            const QStringList left = QDir(fresh.applications).entryList({"*" + entry + ".*"}, QDir::Files | QDir::Hidden);
            ASSERT_EQ(left, QStringList{"." + entry + ".norva-new"});
            if (entry == "vantrel-norva-polling.desktop") {   // the desktop's copy is written after it
                EXPECT_TRUE(QDir(entries.desktop).entryList({entry + ".*"}, QDir::Files).isEmpty());
            }

            if (setupAgain) {
                InstallEngine again({kit, dest, fresh});
                ASSERT_TRUE(again.run(error)) << error.toStdString();
                EXPECT_TRUE(again.foundEarlier());
                EXPECT_EQ(QDir(fresh.applications).entryList({"*" + entry + ".*"}, QDir::Files | QDir::Hidden), QStringList{})
                    << "the setup took the cut write away";
            }
            const UninstallResult removed = removeInstalled(dest, fresh);
            EXPECT_FALSE(removed.refused) << removed.message.toStdString();
            EXPECT_EQ(removed.notRemoved, QStringList{});
            EXPECT_FALSE(QFileInfo::exists(dest));
            EXPECT_FALSE(QFileInfo::exists(dir.filePath("user/.local/share/applications")))
                << treeOf(dir.filePath("user")).join(' ').toStdString();
            EXPECT_FALSE(QFileInfo::exists(dir.filePath("user")));
            EXPECT_EQ(QDir(entries.desktop).entryList(QDir::Files | QDir::Hidden), QStringList{});
        }
    }
}

// The user's files beside the kit's entries (copies "<entry>.backup", empty files named like a
// writer's temporary "<entry>.abc123") stay through the first setup, setup again and the
// uninstall, and so do another install's Chronova log-on entry and a copy of this one's; what
// stopped writes of Chronova's entries left goes, and with it the log-on folder the install
// listed.
TEST_F(InstallTest, TheUsersFilesBesideTheEntriesStay)
{
    const QString polling = readAll(kit + "/share/norvapoll/menu/vantrel-norva-polling.desktop.in");
    const QStringList copies{entries.desktop + "/vantrel-norva-polling.desktop.backup",
                             entries.applications + "/vantrel-norva-polling.desktop.backup",
                             entries.applications + "/vantrel-norva-help.desktop.orig01",
                             entries.autostart + "/vantrel-chronova.desktop.backup",
                             entries.autostart + "/vantrel-chronova-0123456789ab.desktop"};
    const QStringList empty{entries.desktop + "/vantrel-norva-polling.desktop.abc123",
                            entries.applications + "/vantrel-norva-polling.desktop.abc123",
                            entries.applications + "/vantrel-norva-uninstall.desktop.QkxZaW",
                            entries.autostart + "/vantrel-chronova.desktop.XyZabc",
                            entries.autostart + "/vantrel-chronova-a1b2c3d4e5f6.desktop.XyZabc"};
    for (const QString& path : copies)
        writeFile(path, polling.toUtf8());
    for (const QString& path : empty)
        writeFile(path, "");
    const auto usersFilesStay = [&] {
        for (const QString& path : copies)
            EXPECT_EQ(readAll(path), polling) << path.toStdString();
        for (const QString& path : empty)
            EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
    };
    QString error;
    ASSERT_TRUE(install(error)) << error.toStdString();
    usersFilesStay();
    // Chronova of this install killed while it wrote its log-on entry.
    writeFile(entries.autostart + "/.vantrel-chronova.desktop.norva-new", "[Desktop Entry]\nTry");

    InstallEngine again({kit, dest, entries});
    ASSERT_TRUE(again.run(error)) << error.toStdString();
    usersFilesStay();
    EXPECT_FALSE(QFileInfo::exists(entries.autostart + "/.vantrel-chronova.desktop.norva-new"));
    writeFile(entries.autostart + "/.vantrel-chronova.desktop.norva-new", "");
    const UninstallResult removed = removeInstalled(dest, entries);
    EXPECT_FALSE(removed.refused) << removed.message.toStdString();
    usersFilesStay();
    EXPECT_EQ(QDir(entries.desktop).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"vantrel-norva-polling.desktop.abc123", "vantrel-norva-polling.desktop.backup"}));
    EXPECT_EQ(QDir(entries.applications).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"vantrel-norva-help.desktop.orig01", "vantrel-norva-polling.desktop.abc123",
                           "vantrel-norva-polling.desktop.backup", "vantrel-norva-uninstall.desktop.QkxZaW"}));
    EXPECT_EQ(QDir(entries.autostart).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"vantrel-chronova-0123456789ab.desktop", "vantrel-chronova-a1b2c3d4e5f6.desktop.XyZabc",
                           "vantrel-chronova.desktop.backup", "vantrel-chronova.desktop.XyZabc"}));

    // Without the user's files the log-on folder the install listed goes too.
    QDir(entries.autostart).removeRecursively();
    ASSERT_TRUE(install(error)) << error.toStdString();   // lists the log-on folder ahead, as it is not there
    writeFile(entries.autostart + "/.vantrel-chronova.desktop.norva-new", "[Desktop Entry]\nTry");
    EXPECT_EQ(removeInstalled(dest, entries).notRemoved, QStringList{});
    EXPECT_FALSE(QFileInfo::exists(entries.autostart));
}

// The menu folder and Chronova's log-on folder, with the folders above them, go with the
// install that made them once nothing else is in them, also after a second install into the
// same folder found them made; while another program's entry is there they stay, without a word.
TEST_F(InstallTest, TheEntryFoldersTheInstallMadeGoWhenEmpty)
{
    const EntryFolders fresh{dir.filePath("user/.local/share/applications"), entries.desktop,
                             dir.filePath("user/.config/autostart")};
    for (const bool others : {false, true}) {
        for (const int installs : {1, 2}) {
            SCOPED_TRACE(std::to_string(installs) + (others ? " with other programs' entries" : ""));
            QString error;
            ASSERT_TRUE(InstallEngine({kit, dest, fresh}).run(error)) << error.toStdString();
            EXPECT_FALSE(QFileInfo::exists(fresh.autostart));
            // Chronova of this install, at its first start.
            writeFile(fresh.autostart + "/vantrel-chronova.desktop", chronovasEntry(dest + "/bin"));
            if (installs == 2) {
                InstallEngine again({kit, dest, fresh});
                ASSERT_TRUE(again.run(error)) << error.toStdString();
                EXPECT_TRUE(again.foundEarlier());
                EXPECT_TRUE(QFileInfo::exists(fresh.autostart + "/vantrel-chronova.desktop")) << "it starts the new install";
            }
            if (others) {
                writeFile(fresh.applications + "/someone-else.desktop", "x");
                writeFile(fresh.autostart + "/someone-else.desktop", "x");
            }
            const UninstallResult result = removeInstalled(dest, fresh);
            EXPECT_FALSE(result.refused) << result.message.toStdString();
            EXPECT_EQ(result.notRemoved, QStringList{});
            if (others) {
                EXPECT_EQ(treeOf(dir.filePath("user")),
                          (QStringList{".config", ".config/autostart", ".config/autostart/someone-else.desktop", ".local",
                                       ".local/share", ".local/share/applications",
                                       ".local/share/applications/someone-else.desktop"}));
                QDir(dir.filePath("user")).removeRecursively();
            } else {
                EXPECT_FALSE(QFileInfo::exists(dir.filePath("user"))) << treeOf(dir.filePath("user")).join(" ").toStdString();
            }
            EXPECT_FALSE(QFileInfo::exists(dir.filePath("home")));
        }
    }
}

// A second install into the same folder makes its copy aside: cancelled at any point, or
// failing, it leaves the earlier install as it was, with its menu and desktop entries and
// Chronova's log-on entry, and nothing beside it; the program in it still starts. Once whole
// it takes the earlier one's place.
TEST_F(InstallTest, ASecondInstallCancelledOrFailingKeepsTheEarlierOne)
{
    QString error;
    ASSERT_TRUE(install(error)) << error.toStdString();
    writeFile(entries.autostart + "/vantrel-chronova.desktop", chronovasEntry(dest + "/bin"));
    const QMap<QString, QByteArray> earlier = contentsOf(dir.path());
    ASSERT_TRUE(earlier.contains("apps/vantrel-norva-polling.desktop"));
    ASSERT_TRUE(earlier.contains("Desktop/vantrel-norva-polling.desktop"));
    writeFile(kit + "/bin/norvapoll", "#!/bin/sh\necho new\n", true);

    const int files = int(kitFiles(kit).size());
    const int menuEntries = int(shippedEntryNames().size());
    const QString template_ = kit + "/share/norvapoll/Templates/Sharp410Dept.rtm";
    enum Way { Cancel, FullDisk, Unreadable };
    const struct {
        const char* what;
        Way way;
        int cancelAt;   // the check, counted from 1, that answers "cancel"
    } cases[] = {
        {"Cancel after the first file", Cancel, 1},
        {"Cancel after the last file", Cancel, files},
        {"Cancel after the first menu entry", Cancel, files + 1},
        {"Cancel after the last menu entry", Cancel, files + menuEntries},
        {"a full disk", FullDisk, 0},
        {"an unreadable file of the kit", Unreadable, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.way == Unreadable && geteuid() == 0)
            continue;   // root reads every file
        InstallEngine again({kit, dest, entries});
        int asked = 0;
        again.cancelled = [&asked, &c] { return ++asked == c.cancelAt; };
        writeFile(kit + "/share/norvapoll/Images.dat", QByteArray(c.way == FullDisk ? 64 * 1024 : 8, 'p'));
        const QFileDevice::Permissions readable = QFile::permissions(template_);
        if (c.way == Unreadable)
            QFile::setPermissions(template_, QFileDevice::Permissions());
        {
            std::optional<platform::FileSizeLimit> limit;
            if (c.way == FullDisk)
                limit.emplace(16 * 1024);
            EXPECT_FALSE(again.run(error));
        }
        QFile::setPermissions(template_, readable);
        EXPECT_TRUE(again.foundEarlier());
        EXPECT_EQ(again.wasCancelled(), c.way == Cancel) << error.toStdString();
        if (c.way == Unreadable) {
            EXPECT_TRUE(error.startsWith("\"" + template_ + "\" cannot be copied to \"" + dest)) << error.toStdString();
        }
        EXPECT_EQ(contentsOf(dir.path()), earlier);
        EXPECT_EQ(startedProgramSays(dest + "/bin/norvapoll"), "bin/norvapoll");
        EXPECT_EQ(destinationProblem(dest, entries), "");
    }

    InstallEngine whole({kit, dest, entries});
    ASSERT_TRUE(whole.run(error)) << error.toStdString();
    EXPECT_TRUE(whole.foundEarlier());
    EXPECT_EQ(startedProgramSays(dest + "/bin/norvapoll"), "new");
    QMap<QString, QByteArray> replaced = contentsOf(dir.path());
    EXPECT_EQ(replaced.keys(), earlier.keys()) << "nothing left beside it";
    EXPECT_EQ(replaced.take("home/my apps/vantrel norva/bin/norvapoll"), "#!/bin/sh\necho new\n");
    replaced.remove("home/my apps/vantrel norva/share/norvapoll/Images.dat");
    QMap<QString, QByteArray> same = earlier;
    same.remove("home/my apps/vantrel norva/bin/norvapoll");
    same.remove("home/my apps/vantrel norva/share/norvapoll/Images.dat");
    EXPECT_EQ(replaced, same) << "the same list, entries and log-on entry";
}

// What a setup stopped by a power cut left beside the install folder: a copy not yet in place,
// the earlier install set aside with the new one not yet in its place, the earlier install set
// aside after the new one took it (as setups of before swapped the folder), folders made aside,
// a copy inside the folder not yet whole. Setup again puts it right and installs;
// the uninstall of an install with such leftovers beside it takes them too.
TEST_F(InstallTest, WhatAStoppedSetupLeftBesideTheFolderIsPutRight)
{
    QString error;
    ASSERT_TRUE(install(error)) << error.toStdString();
    const QMap<QString, QByteArray> whole = contentsOf(dir.path());
    const QString copyAside = scratchFolderFor(dest);
    const QString setAside = setAsideFolderFor(dest);
    const auto copyOf = [](const QString& from, const QString& to) {
        for (const QString& f : treeOf(from))
            if (QFileInfo(from + "/" + f).isFile())
                writeFile(to + "/" + f, readAll(from + "/" + f).toUtf8());
    };
    const struct {
        const char* what;
        std::function<void()> leave;
    } cases[] = {
        {"a copy aside", [&] { copyOf(dest, copyAside); }},
        {"the earlier install set aside, the new one not in place",
         [&] {
             copyOf(dest, copyAside);
             ASSERT_TRUE(QDir().rename(dest, setAside));
         }},
        {"the earlier install set aside, the new one in place", [&] { copyOf(dest, setAside); }},
        {"a copy inside, not yet whole", [&] { copyOf(dest, copyFolderIn(dest)); }},
        {"new folders made aside",
         [&] {
             ASSERT_TRUE(removeInstalled(dest, entries).notRemoved.isEmpty());
             writeFile(scratchFolderFor(dir.filePath("home")) + "/my apps/vantrel norva/uninstall.log",
                       ("D\t" + dir.filePath("home") + "\n").toUtf8());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.leave();
        EXPECT_EQ(destinationProblem(dest, entries, kit), "");
        InstallEngine again({kit, dest, entries});
        ASSERT_TRUE(again.run(error)) << error.toStdString();
        EXPECT_EQ(contentsOf(dir.path()), whole);
    }
    copyOf(dest, copyAside);
    copyOf(dest, setAside);
    copyOf(dest, copyFolderIn(dest));
    const UninstallResult removed = removeInstalled(dest, entries);
    EXPECT_EQ(removed.notRemoved, QStringList{});
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("home")));
}

// The uninstall takes its list away after every file and folder inside the install, so that
// one stopped at any point leaves either its list or an empty install folder.
TEST_F(InstallTest, TheUninstallRemovesItsListAfterWhatItNames)
{
    QString error;
    ASSERT_TRUE(install(error)) << error.toStdString();
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(dest).constData(), IN_DELETE), 0);
    EXPECT_EQ(removeInstalled(dest, entries).notRemoved, QStringList{});
    // The items right inside the install folder, in the order they went.
    const QStringList removed = eventsOf(watch, [](const inotify_event&, const QString& name) { return name; });
    EXPECT_EQ(removed.size(), 3) << removed.join(" ").toStdString();
    EXPECT_EQ(removed.value(2), "uninstall.log") << removed.join(" ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(dest));
}

// The user moved an entry folder on after the install: the desktop renamed with a change of
// language (user-dirs.dirs names the new one) or moved back from "~/Documents/Desktop",
// XDG_DATA_HOME or XDG_CONFIG_HOME set elsewhere, or unset after they pointed outside the home.
// The list names the folders the install wrote into: the uninstall removes the kit's entries
// where they were written and where they lie now and the folders it made for them, straight
// away or after setup took the folder again, and still refuses what the install never wrote.
// A list of before those names (without its "E" lines) is still read; where it cannot tell the
// folders, the uninstall and setup say what the user can do.
TEST_F(InstallTest, AnInstallWhoseEntryFoldersMovedIsRemoved)
{
    const QString home = dir.filePath("user");
    const QString outside = dir.filePath("outside");
    platform::ScopedEnv homeVariable("HOME", home);
    const QString place = home + "/.local/opt/vantrel/norva";
    const EntryFolders usual{home + "/.local/share/applications", home + "/Desktop", home + "/.config/autostart"};
    const struct {
        const char* what;
        EntryFolders before;
        EntryFolders after;
        std::function<void()> move;
        bool olderListTells;   // a list without "E" lines names folders the uninstall recognises
    } cases[] = {
        {"the desktop renamed", usual, {usual.applications, home + "/Schreibtisch", usual.autostart},
         [&] { ASSERT_TRUE(QDir().rename(usual.desktop, home + "/Schreibtisch")); }, true},
        {"the desktop moved back from ~/Documents/Desktop",
         {usual.applications, home + "/Documents/Desktop", usual.autostart}, usual,
         [&] { ASSERT_TRUE(QDir().rename(home + "/Documents/Desktop", usual.desktop)); }, true},
        {"XDG_CONFIG_HOME set elsewhere", usual, {usual.applications, usual.desktop, home + "/settings/autostart"}, [] {},
         true},
        {"XDG_DATA_HOME set elsewhere", usual, {home + "/data/applications", usual.desktop, usual.autostart},
         [&] { QDir().mkpath(home + "/data/applications"); }, true},
        {"XDG_CONFIG_HOME outside the home, unset since", {usual.applications, usual.desktop, outside + "/config/autostart"},
         usual, [] {}, false},
        {"XDG_DATA_HOME outside the home, unset since", {outside + "/data/applications", usual.desktop, usual.autostart},
         usual, [] {}, false},
    };
    enum Then { Uninstall, SetupAgain, OlderList };
    for (const auto& c : cases) {
        for (const Then then : {Uninstall, SetupAgain, OlderList}) {
            SCOPED_TRACE(std::string(c.what) + (then == SetupAgain ? ", setup again" : then == OlderList ? ", older list" : ""));
            QDir(home).removeRecursively();
            QDir(outside).removeRecursively();
            QDir().mkpath(c.before.desktop);
            writeFile(home + "/notes.txt", "mine");
            QString error;
            ASSERT_TRUE(InstallEngine({kit, place, c.before}).run(error)) << error.toStdString();
            // Chronova of this install, at its first start.
            writeFile(c.before.autostart + "/vantrel-chronova.desktop",
                      chronovasEntry(place + "/bin"));
            if (then == OlderList) {
                QStringList lines = readAll(place + "/uninstall.log").split('\n');
                lines.removeIf([](const QString& line) { return line.startsWith("E\t"); });
                writeFile(place + "/uninstall.log", lines.join('\n').toUtf8());
            }
            c.move();
            writeFile(c.after.desktop + "/My Notes.desktop", "mine");

            if (then == OlderList && !c.olderListTells) {
                const UninstallResult refused = removeInstalled(place, c.after);
                EXPECT_TRUE(refused.refused);
                EXPECT_TRUE(refused.message.contains(", set it as it was and try again; or remove what the line names "
                                                     "yourself, delete the line from the list and try again. Nothing was "
                                                     "removed."))
                    << refused.message.toStdString();
                EXPECT_TRUE(destinationProblem(place, c.after)
                                .startsWith("\"" + place + "\" holds an earlier install that cannot be replaced: Line "))
                    << destinationProblem(place, c.after).toStdString();
                EXPECT_TRUE(QFileInfo::exists(place + "/bin/norvapoll"));
                continue;
            }
            if (then == SetupAgain) {
                EXPECT_EQ(destinationProblem(place, c.after), "");
                InstallEngine again({kit, place, c.after});
                ASSERT_TRUE(again.run(error)) << error.toStdString();
                EXPECT_TRUE(again.foundEarlier());
                EXPECT_TRUE(QFileInfo::exists(c.after.desktop + "/vantrel-norva-polling.desktop"));
            }

            const UninstallResult removed = removeInstalled(place, c.after);
            EXPECT_FALSE(removed.refused) << removed.message.toStdString();
            EXPECT_EQ(removed.notRemoved, QStringList{});
            // The user's own files, in the folders he keeps; nothing of the install anywhere.
            QStringList left = treeOf(home);
            for (const char* usersOwn : {"data", "data/applications", "Documents"})
                left.removeAll(usersOwn);
            EXPECT_EQ(left, (QStringList{QFileInfo(c.after.desktop).fileName(),
                                         QFileInfo(c.after.desktop).fileName() + "/My Notes.desktop", "notes.txt"}));
            EXPECT_FALSE(QFileInfo::exists(outside)) << treeOf(outside).join(' ').toStdString();
            if (then != SetupAgain)
                continue;

            // A line the install never wrote, in a folder the user has moved on from or not, is refused whole.
            ASSERT_TRUE(InstallEngine({kit, place, c.after}).run(error)) << error.toStdString();
            const QString good = readAll(place + "/uninstall.log");
            for (const QString& line : {"L\t" + home + "/Documents/notes.desktop",
                                        "L\t" + home + "/Documents/vantrel-chronova.desktop",
                                        "L\t" + dir.filePath("elsewhere/applications/vantrel-norva-help.desktop"),
                                        "D\t" + dir.filePath("elsewhere/autostart"), "D\t" + home + "/Documents"}) {
                writeFile(place + "/uninstall.log", (good + line + "\n").toUtf8());
                const UninstallResult refused = removeInstalled(place, c.after);
                EXPECT_TRUE(refused.refused) << line.toStdString();
                EXPECT_TRUE(QFileInfo::exists(place + "/bin/norvapoll")) << line.toStdString();
            }
            writeFile(place + "/uninstall.log", good.toUtf8());
            EXPECT_EQ(removeInstalled(place, c.after).notRemoved, QStringList{});
        }
    }
}

// Two setups into one folder at once (a double click on a slow disk): the second, started while
// the first copies, says so and changes nothing; the first goes on to a whole install.
TEST_F(InstallTest, ASecondSetupForTheFolderWhileOneWritesItIsRefused)
{
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "into an earlier install" : "into a new folder");
        QString error;
        if (earlier) {
            ASSERT_TRUE(install(error)) << error.toStdString();
        }
        QString second;
        QMap<QString, QByteArray> during;
        ASSERT_TRUE(installer::testing::installStoppedAtTheFirstFile({kit, dest, entries}, [&] {
            during = contentsOf(dir.path());
            InstallEngine again({kit, dest, entries});
            EXPECT_FALSE(again.run(second));
            EXPECT_EQ(contentsOf(dir.path()), during) << "the second changed nothing";
        }));
        EXPECT_EQ(second, "Another setup or uninstall is working on \"" + dest
                              + "\" right now. Wait until it has ended, then try again. Or choose another folder.");
        // The first is whole: its programs, its uninstaller and its list.
        for (const char* program : {"bin/norvapoll", "bin/Chronova", "bin/uninstall"})
            EXPECT_EQ(startedProgramSays(dest + "/" + program), program);
        EXPECT_TRUE(QFileInfo::exists(dest + "/uninstall.log"));
        EXPECT_EQ(destinationProblem(dest, entries), "");
        EXPECT_EQ(removeInstalled(dest, entries).notRemoved, QStringList{});
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("home")));
    }
}

// Something other than a lock file where setup's lock for the folder goes (a named pipe, a
// folder) never keeps setup waiting: it says at once what stands there and changes nothing,
// neither a first setup nor one over an earlier install; once it is gone, setup goes on.
TEST_F(InstallTest, SomethingElseAtTheNameOfSetupsLockIsSaidAndNothingChanges)
{
    const platform::ScopedEnv ipc("NORVAPOLL_IPC_DIR", dir.filePath("ipc"));
    QString lock;
    {
        const InstallFolderLock held(dest);
        ASSERT_EQ(held.problem(), "");
        const QDir locks(dir.filePath("ipc"));
        lock = locks.filePath(locks.entryList({"setup*.lock"}, QDir::Files).value(0));
    }
    const QString said = "Whether another setup or uninstall is working on \"" + dest
        + "\" right now cannot be told, as %1 stands at the name of the lock file " + lock
        + "; move it away or delete it. Or choose another folder.";
    for (const bool earlier : {false, true}) {
        for (const char* what : {"a named pipe", "a folder"}) {
            SCOPED_TRACE(std::string(what) + (earlier ? ", over an earlier install" : ", a first setup"));
            QString error;
            if (earlier && !QFileInfo::exists(dest)) {
                ASSERT_TRUE(install(error)) << error.toStdString();
            }
            ASSERT_TRUE(std::string(what) == "a folder" ? QDir().mkdir(lock)
                                                        : mkfifo(QFile::encodeName(lock).constData(), 0600) == 0);
            const QMap<QString, QByteArray> before = contentsOf(dir.path());
            writeFile(kit + "/bin/norvapoll", "#!/bin/sh\necho new\n", true);
            EXPECT_FALSE(install(error));
            EXPECT_EQ(error.toStdString(), said.arg(what).toStdString());
            EXPECT_EQ(contentsOf(dir.path()), before);
            QFileInfo(lock).isDir() ? QDir().rmdir(lock) : QFile::remove(lock);
            writeFile(kit + "/bin/norvapoll", "#!/bin/sh\necho bin/norvapoll\n", true);
        }
    }
    QString error;
    ASSERT_TRUE(install(error)) << error.toStdString();
    EXPECT_EQ(removeInstalled(dest, entries).notRemoved, QStringList{});
}

// The folders the default destination adds above the install ("~/.local/opt/vantrel" up to
// "~/.opt") go with it when nothing else is in them. An uninstall stopped once its list was gone
// names the folders it was still to remove beside the topmost of them: the next setup into the
// same place takes them away first, so that its own uninstall leaves none of them. Empty
// folders no setup made, or that nothing names, are the user's and stay.
TEST_F(InstallTest, TheFoldersAboveTheDefaultDestinationGoWithTheInstall)
{
    const QString home = dir.filePath("user");
    platform::ScopedEnv homeVariable("HOME", home);
    const QString place = defaultDestination();
    ASSERT_EQ(place, home + "/.local/opt/vantrel/norva");
    const EntryFolders user{home + "/apps", home + "/Desktop", home + "/autostart"};
    // The note a stopped uninstall leaves beside "~/.local/opt", worked by hand.
    const QString note = home + "/.local/.opt.uninstall-left";
    const QByteArray noted = ("D\t" + home + "/.local/opt\nD\t" + home + "/.local/opt/vantrel\nD\t" + place + "\n").toUtf8();
    const struct {
        const char* what;
        std::function<void()> left;   // what the stopped uninstall or setup left
        QStringList stays;
    } cases[] = {
        {"nothing", [] {}, {}},
        {"an uninstall stopped after its list", [&] { QDir().mkpath(place); writeFile(note, noted); }, {}},
        {"an uninstall stopped after the install folder",
         [&] { QDir().mkpath(home + "/.local/opt/vantrel"); writeFile(note, noted); }, {}},
        {"an uninstall stopped after the last folder", [&] { writeFile(note, noted); }, {}},
        {"an uninstall stopped before its list", [&] {
             QString why;
             ASSERT_TRUE(InstallEngine({kit, place, user}).run(why)) << why.toStdString();
             writeFile(note, noted);
         },
         {}},
        {"a setup stopped in a folder of the user's empty folders", [&] {
             QDir().mkpath(place + "/bin");
             ASSERT_TRUE(installer::testing::installKilledAfter({kit, place, user}, 2));
         },
         {".local/opt", ".local/opt/vantrel", ".local/opt/vantrel/norva", ".local/opt/vantrel/norva/bin"}},
        {"empty folders nothing names", [&] { QDir().mkpath(place + "/share"); },
         {".local/opt", ".local/opt/vantrel", ".local/opt/vantrel/norva", ".local/opt/vantrel/norva/share"}},
        {"the user's own empty ~/.local/opt", [&] { QDir().mkpath(home + "/.local/opt"); }, {".local/opt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(home).removeRecursively();
        QDir().mkpath(home + "/.local/share");
        c.left();
        QString error;
        ASSERT_TRUE(InstallEngine({kit, place, user}).run(error)) << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(note));
        const UninstallResult removed = removeInstalled(place, user);
        EXPECT_FALSE(removed.refused) << removed.message.toStdString();
        EXPECT_EQ(removed.notRemoved, QStringList{});
        QStringList stays = QStringList{".local", ".local/share"} + c.stays;
        stays.sort();
        EXPECT_EQ(treeOf(home), stays);
    }
}

// The uninstall notes the folders around the install it made before its list goes, beside the
// topmost of them, and takes the note away once they are gone.
TEST_F(InstallTest, TheUninstallNamesTheFoldersLeftBeforeItsListGoes)
{
    const QString home = dir.filePath("user");
    platform::ScopedEnv homeVariable("HOME", home);
    QDir().mkpath(home + "/.local/share");
    const QString place = defaultDestination();
    const EntryFolders user{home + "/apps", home + "/Desktop", home + "/autostart"};
    QString error;
    ASSERT_TRUE(InstallEngine({kit, place, user}).run(error)) << error.toStdString();
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(home + "/.local").constData(), IN_CREATE | IN_MOVED_TO | IN_DELETE), 0);
    EXPECT_EQ(removeInstalled(place, user).notRemoved, QStringList{});
    // Only the note and the folder: a temporary the note is written through may come and go.
    const QStringList events = eventsOf(watch, [](const inotify_event& event, const QString& name) {
        return name == ".opt.uninstall-left" || name == "opt" ? QString(event.mask & IN_DELETE ? "out " : "in ") + name
                                                              : QString();
    });
    EXPECT_EQ(events, (QStringList{"in .opt.uninstall-left", "out opt", "out .opt.uninstall-left"}));
    EXPECT_EQ(treeOf(home), (QStringList{".local", ".local/share"}));
}

// A file of the whole copy that cannot take its place (something put there meanwhile that a
// rename cannot replace): setup says the new install is not all in place and what to do; the
// next setup, once the way is clear, finishes it.
TEST_F(InstallTest, ANewInstallNotAllPutInPlaceIsSaidAndFinishedByTheNextSetup)
{
    QString error;
    ASSERT_TRUE(install(error)) << error.toStdString();
    writeFile(kit + "/share/norvapoll/Templates/New.rtm", "a new template");
    const QString blocked = dest + "/share/norvapoll/Templates/New.rtm";
    InstallEngine again({kit, dest, entries});
    again.reaching = [&blocked](InstallStep step, const QString& file) {
        if (step == InstallStep::PuttingInPlace && file == blocked)
            writeFile(blocked + "/in the way", "x");
    };
    EXPECT_FALSE(again.run(error));
    EXPECT_TRUE(again.partlyInPlace());
    EXPECT_TRUE(error.startsWith("The new install could not be put in place all at once: \"" + blocked
                                 + "\" cannot take its place: "))
        << error.toStdString();
    EXPECT_TRUE(error.endsWith(". Run setup again to finish it, or remove it with \"Norva uninstall\"."))
        << error.toStdString();

    ASSERT_TRUE(QDir(blocked).removeRecursively());
    writeFile(kit + "/bin/norvapoll", "#!/bin/sh\necho new\n", true);
    ASSERT_TRUE(install(error)) << error.toStdString();
    EXPECT_EQ(readAll(blocked), "a new template");
    EXPECT_EQ(startedProgramSays(dest + "/bin/norvapoll"), "new");
    EXPECT_EQ(treeOf(dest).filter(".norva-setup"), QStringList{});
    EXPECT_EQ(removeInstalled(dest, entries).notRemoved, QStringList{});
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("home")));
}

// What stopped writes of setup's own left at the names only setup gives a file (beside the
// menu and desktop entries it writes, beside the list it rewrites over an earlier install),
// whatever it holds (text, the NULs a power cut leaves of blocks never written, a link), never
// stops a setup: the first into the folder, nor a setup again with a newer kit. It goes; what a
// link there pointed at stays. A folder there is named, with what to do, before anything is
// copied, and nothing changes.
TEST_F(InstallTest, SetupsOwnLeftoversNeverBlockIt)
{
    const QString users = dir.filePath("users file");
    writeFile(users, "mine\n");
    const std::pair<const char*, std::function<void(const QString&)>> leftovers[] = {
        {"text", [](const QString& at) { writeFile(at, "Name=half a line\n"); }},
        {"NULs", [](const QString& at) { writeFile(at, QByteArray(4096, '\0')); }},
        {"a link", [&users](const QString& at) { QFile::link(users, at); }},
    };
    const QString polling = entries.applications + "/.vantrel-norva-polling.desktop.norva-new";
    const QString onDesktop = entries.desktop + "/.vantrel-norva-polling.desktop.norva-new";
    const QString list = dest + "/.uninstall.log.norva-new";
    const auto newerKit = [this](const char* page) {
        const QString help = kit + "/share/norvapoll/menu/vantrel-norva-help.desktop.in";
        writeFile(help, readAll(help).replace(QRegularExpression("--help-page=[a-z]+"), QString("--help-page=") + page).toUtf8());
    };
    for (const auto& [what, leave] : leftovers) {
        for (const bool again : {false, true}) {
            SCOPED_TRACE(std::string(what) + (again ? ", setup again" : ", first setup"));
            QString error;
            if (again) {
                ASSERT_TRUE(install(error)) << error.toStdString();
                newerKit(what[0] == 't' ? "introduction" : what[0] == 'N' ? "index" : "contents");
                leave(list);
            }
            leave(polling);
            leave(onDesktop);
            EXPECT_EQ(destinationProblem(dest, entries, kit), "");
            InstallEngine engine({kit, dest, entries});
            ASSERT_TRUE(engine.run(error)) << error.toStdString();
            EXPECT_EQ(engine.foundEarlier(), again);
            for (const QString& gone : {polling, onDesktop, list})
                EXPECT_FALSE(QFileInfo(gone).exists() || QFileInfo(gone).isSymLink()) << gone.toStdString();
            EXPECT_TRUE(QFileInfo(entries.applications + "/vantrel-norva-polling.desktop").isFile());
            EXPECT_EQ(readAll(users), "mine\n");
            const UninstallResult removed = removeInstalled(dest, entries);
            EXPECT_EQ(removed.message, "");
            EXPECT_FALSE(QFileInfo::exists(dest));
        }
    }

    // A folder where setup writes through: named before the copy, and nothing is changed.
    for (const bool again : {false, true}) {
        for (const QString& place : {polling, onDesktop, list}) {
            if (place == list && !again)
                continue;
            SCOPED_TRACE(place.toStdString() + (again ? ", setup again" : ", first setup"));
            QString error;
            if (again)
                ASSERT_TRUE(install(error)) << error.toStdString();
            ASSERT_TRUE(QDir().mkpath(place + "/inside"));
            const QStringList before = treeOf(dir.path());
            const QString target = place == list ? dest + "/uninstall.log"
                                                 : QFileInfo(place).path() + "/vantrel-norva-polling.desktop";
            const QString told = "\"" + place + "\" stands where \"" + target
                + "\" is written before it takes its name (a folder). Only a write stopped before its end leaves "
                  "something there: move it elsewhere or delete it, then try again.";
            EXPECT_EQ(destinationProblem(dest, entries, kit), told);
            InstallEngine engine({kit, dest, entries});
            int copied = 0;
            engine.reaching = [&copied](InstallStep step, const QString&) { copied += step == InstallStep::FileCopied; };
            EXPECT_FALSE(engine.run(error));
            EXPECT_EQ(error, told);
            EXPECT_EQ(copied, 0);
            EXPECT_EQ(treeOf(dir.path()), before);
            QDir(place).removeRecursively();
            if (again)
                EXPECT_FALSE(removeInstalled(dest, entries).refused);
            EXPECT_FALSE(QFileInfo::exists(dest));
        }
    }
}
