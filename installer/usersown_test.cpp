// What the user has where the install goes: a folder of his own chosen as the destination, a
// file of his own where an entry goes, files he put into the install folder. None of it is
// ever removed or written over; setup says what stands in the way and what to do.
#include "installer/installengine.h"
#include "installer/setupscratch.h"
#include "installer/testing/fakekit.h"
#include "installer/testing/kitfixture.h"
#include "installer/uninstalllog.h"
#include "platform/testing/scopedenv.h"

#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

using namespace installer;
using installer::testing::chronovasEntry;
using installer::testing::contentsOf;
using installer::testing::readAll;
using installer::testing::startedProgramSays;
using installer::testing::treeOf;
using installer::testing::writeFile;
using installer::testing::endedBy;

namespace {

class UsersOwnTest : public installer::testing::KitFixture {
protected:
    UsersOwnTest() : KitFixture("home/.local/share/applications", "home/Desktop", "home/.config/autostart") {}
    bool install(const QString& folder, QString& error) { return installInto(folder, error); }
    QStringList listLines(const QString& folder) { return readAll(folder + "/uninstall.log").split('\n', Qt::SkipEmptyParts); }

    const QString home = dir.filePath("home");   // a new user's
    platform::ScopedEnv homeVariable{"HOME", home};
};

// The user's launcher, as he would copy the package's menu entry onto his desktop.
const QByteArray kLauncher = "[Desktop Entry]\nType=Application\nName=Norva Polling\nExec=/usr/bin/norvapoll\n"
                             "Icon=vantrel-norva-polling\nCategories=Office;X-Vantrel-SYSTEMS;\n";
// A menu editor's override of the package's entry: the same, hidden from the menu.
const QByteArray kOverride = kLauncher + "NoDisplay=true\n";

// What makes a folder the one it is: its inode, owner, group, rights and special bits.
using FolderIs = std::tuple<ino_t, uid_t, gid_t, unsigned>;
FolderIs folderIs(const QString& path)
{
    struct stat st {};
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_ino, st.st_uid, st.st_gid, st.st_mode & 07777};
}

// A group the user may give a folder of his that is not his own group where he has one (as
// "users" is shared by the PC's users), else his own.
gid_t sharedGroup()
{
    if (geteuid() == 0)
        if (const group* users = getgrnam("users"))
            return users->gr_gid;
    gid_t groups[64];
    const int count = getgroups(64, groups);
    for (int n = 0; n < count; ++n)
        if (groups[n] != getegid())
            return groups[n];
    return getegid();
}

void setFolder(const QString& path, mode_t mode, gid_t group)
{
    QDir().mkpath(path);
    ASSERT_EQ(chown(QFile::encodeName(path).constData(), static_cast<uid_t>(-1), group), 0);
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0);
}

// What the uninstall makes of the user's log-on entry at Chronova's name: taken away with the
// install (Chronova's own), kept and named (one that starts the install's Chronova), or kept
// without a word (none of the install's).
enum Fate { Goes, KeptAndNamed, KeptUnnamed };
void expectLogOnEntry(const UninstallResult& removed, const QString& logOn, const QByteArray& entry, Fate fate)
{
    const QString told = "These log-on entries at Chronova's name are not as Chronova wrote them (your own, or changed "
                         "since) and are kept (they start programs that are removed now; delete them when you no "
                         "longer want them):\n" + logOn;
    EXPECT_FALSE(removed.refused) << removed.message.toStdString();
    EXPECT_EQ(removed.notRemoved, QStringList{});
    EXPECT_EQ(removed.usersLogOnEntries, fate == KeptAndNamed ? QStringList{logOn} : QStringList{});
    EXPECT_EQ(removed.message, fate == KeptAndNamed ? told : QString());
    EXPECT_EQ(QFileInfo::exists(logOn), fate != Goes);
    if (fate != Goes) {
        EXPECT_EQ(readAll(logOn).toUtf8(), entry);
    }
}

} // namespace

// An existing folder of the user's chosen as the destination (an empty "~/Documents", the
// desktop itself, one holding empty folders of his) is never listed as the install's: the
// uninstall leaves it as it was, also after a setup over the install.
TEST_F(UsersOwnTest, AFolderOfTheUsersChosenAsTheDestinationStays)
{
    const struct {
        const char* what;
        QString folder;
        QStringList usersFolders;   // inside it
    } cases[] = {
        {"an empty ~/Documents", home + "/Documents", {}},
        {"the empty desktop, where the desktop entry goes too", home + "/Desktop", {}},
        {"~/Documents holding empty folders, one named as the install's", home + "/Documents", {"Scans", "bin"}},
    };
    for (const bool setupAgain : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (setupAgain ? ", setup again" : ""));
            QDir(home).removeRecursively();
            QDir().mkpath(entries.desktop);
            QDir().mkpath(c.folder);
            for (const QString& folder : c.usersFolders)
                QDir().mkpath(c.folder + "/" + folder);
            ASSERT_EQ(chmod(QFile::encodeName(c.folder).constData(), 0700), 0);
            const QStringList before = treeOf(home);
            QString error;
            ASSERT_TRUE(install(c.folder, error)) << error.toStdString();
            if (setupAgain) {
                InstallEngine again({kit, c.folder, entries});
                ASSERT_TRUE(again.run(error)) << error.toStdString();
                EXPECT_TRUE(again.foundEarlier());
            }
            const QStringList lines = listLines(c.folder);
            EXPECT_FALSE(lines.contains("D\t" + c.folder));
            for (const QString& folder : c.usersFolders)
                EXPECT_FALSE(lines.contains("D\t" + c.folder + "/" + folder)) << folder.toStdString();
            EXPECT_EQ(startedProgramSays(c.folder + "/bin/norvapoll"), "bin/norvapoll");

            const UninstallResult removed = removeInstalled(c.folder, entries);
            EXPECT_FALSE(removed.refused) << removed.message.toStdString();
            EXPECT_EQ(removed.notRemoved, QStringList{});
            EXPECT_EQ(treeOf(home), before);
            struct stat mode {};
            ASSERT_EQ(stat(QFile::encodeName(c.folder).constData(), &mode), 0);
            EXPECT_EQ(mode.st_mode & 07777, 0700u) << "its rights kept";
        }
    }
}

// A file of the user's where an entry goes (his own launcher on the desktop, a menu editor's
// override of the package's entry, the install's entry as he changed it since): setup names
// it and says what to do, writing nothing, neither a first setup nor one over an earlier
// install; the uninstall leaves it as it is and names an entry of the install he changed.
TEST_F(UsersOwnTest, AFileOfTheUsersWhereAnEntryGoesStays)
{
    const QString place = home + "/.local/opt/vantrel/norva";
    const QString help = entries.applications + "/vantrel-norva-help.desktop";
    const struct {
        const char* what;
        QString path;
        std::function<QByteArray()> usersFile;   // made from what lies there, if anything
        bool firstSetupToo;
    } cases[] = {
        {"a launcher of the user's on the desktop", entries.desktop + "/vantrel-norva-polling.desktop",
         [] { return kLauncher; }, true},
        {"a menu editor's override", entries.applications + "/vantrel-norva-polling.desktop", [] { return kOverride; },
         true},
        {"an empty file of the user's at the uninstall entry's name",
         entries.applications + "/vantrel-norva-uninstall.desktop", [] { return QByteArray(); }, true},
        {"the install's entry as the user changed it", help,
         [&] { return readAll(help).replace("Name=Norva HELP FILE", "Name=Norva Hilfe").toUtf8(); }, false},
    };
    const QString refusal = "\"%1\" is not the entry an install of Norva Polling into this folder wrote there (your own "
                            "launcher, a menu editor's copy of an entry, or an entry changed since). Setup would write "
                            "its own entry in its place: move that file elsewhere or delete it, then try again.";
    for (const auto& c : cases) {
        for (const bool earlier : {false, true}) {
            if (!earlier && !c.firstSetupToo)
                continue;
            SCOPED_TRACE(std::string(c.what) + (earlier ? ", setup over an install" : ", first setup"));
            QDir(home).removeRecursively();
            QDir().mkpath(entries.desktop);
            QString error;
            if (earlier) {
                ASSERT_TRUE(install(place, error)) << error.toStdString();
            }
            const QByteArray users = c.usersFile();
            writeFile(c.path, users, c.path.startsWith(entries.desktop));
            const QMap<QString, QByteArray> before = contentsOf(home);
            writeFile(kit + "/bin/norvapoll", "#!/bin/sh\necho new\n", true);

            EXPECT_EQ(destinationProblem(place, entries), refusal.arg(c.path));
            EXPECT_FALSE(install(place, error));
            EXPECT_EQ(error, refusal.arg(c.path));
            EXPECT_EQ(contentsOf(home), before) << "nothing written";
            writeFile(kit + "/bin/norvapoll", "#!/bin/sh\necho bin/norvapoll\n", true);
            if (!earlier)
                continue;

            const UninstallResult removed = removeInstalled(place, entries);
            EXPECT_FALSE(removed.refused) << removed.message.toStdString();
            EXPECT_EQ(readAll(c.path).toUtf8(), users);
            EXPECT_TRUE(QFileInfo(c.path).isFile());
            const bool changedEntry = c.path == help;
            EXPECT_EQ(removed.changedEntries, changedEntry ? QStringList{help} : QStringList{});
            EXPECT_EQ(removed.message.contains("These entries were changed since the install and are kept (they start "
                                               "programs that are removed now; delete them when you no longer want "
                                               "them):\n" + help),
                      changedEntry)
                << removed.message.toStdString();
            EXPECT_FALSE(QFileInfo::exists(place));
        }
    }

    // Once the user has moved his launcher away, setup writes its own, and the uninstall takes it.
    QDir(home).removeRecursively();
    QDir().mkpath(entries.desktop);
    writeFile(entries.desktop + "/vantrel-norva-polling.desktop", kLauncher, true);
    ASSERT_TRUE(QFile::rename(entries.desktop + "/vantrel-norva-polling.desktop", home + "/my launcher.desktop"));
    QString error;
    ASSERT_TRUE(install(place, error)) << error.toStdString();
    EXPECT_EQ(removeInstalled(place, entries).notRemoved, QStringList{});
    EXPECT_EQ(treeOf(home), (QStringList{"Desktop", "my launcher.desktop"}));
}

// A list of before entries had hashes: an entry that starts this install's programs is still
// the install's to replace and remove; the user's launcher still stays.
TEST_F(UsersOwnTest, AListOfBeforeEntriesHadHashesStillTellsTheInstallsEntries)
{
    const QString place = home + "/norva";
    QString error;
    ASSERT_TRUE(install(place, error)) << error.toStdString();
    static const QRegularExpression hash("^L\t[0-9a-f]{64}\t", QRegularExpression::MultilineOption);
    const QString log = readAll(place + "/uninstall.log");
    ASSERT_EQ(log.count(hash), 6) << log.toStdString();
    writeFile(place + "/uninstall.log", QString(log).replace(hash, "L\t").toUtf8());
    InstallEngine again({kit, place, entries});
    ASSERT_TRUE(again.run(error)) << error.toStdString();
    EXPECT_EQ(readAll(place + "/uninstall.log").count(hash), 6);

    writeFile(place + "/uninstall.log", readAll(place + "/uninstall.log").replace(hash, "L\t").toUtf8());
    writeFile(entries.desktop + "/vantrel-norva-polling.desktop", kLauncher, true);
    const UninstallResult removed = removeInstalled(place, entries);
    EXPECT_EQ(removed.notRemoved, QStringList{});
    EXPECT_EQ(removed.changedEntries, QStringList{});
    EXPECT_EQ(readAll(entries.desktop + "/vantrel-norva-polling.desktop").toUtf8(), kLauncher);
    EXPECT_EQ(QDir(entries.applications).entryList(QDir::Files), QStringList{});
}

// At Chronova's log-on name the user may keep an entry of his own that starts the install's
// Chronova (his own delay line, with a working folder, without one, with an empty one or
// another folder), or Chronova's as he changed it: the uninstall leaves it as it is and names
// it. Chronova's own, as it writes it now or as it wrote it before its entries carried their
// mark, goes with the install. One that starts another install's Chronova is none of this
// install's business: it stays, unnamed.
TEST_F(UsersOwnTest, TheUsersLogOnEntryAtChronovasNameStays)
{
    const QString place = home + "/norva";
    const QString programs = place + "/bin";
    const QByteArray bin = programs.toUtf8();
    const QString logOn = entries.autostart + "/vantrel-chronova.desktop";
    const QString otherShops = entries.autostart + "/vantrel-chronova-0123456789ab.desktop";
    // As Chronova wrote it before the mark, for another shop's folder.
    const QByteArray ofBefore = "[Desktop Entry]\nType=Application\nName=Vantrel Chronova\nTryExec=" + bin
                                + "/Chronova\nExec=/usr/bin/env NORVAPOLL_HOME=" + home.toUtf8() + "/shop " + bin
                                + "/Chronova\nPath=" + bin + "\nTerminal=false\n";
    const QByteArray delayLine = "[Desktop Entry]\nType=Application\nName=Chronova, a minute later\nExec=sh -c \"sleep 60; "
                                 "exec " + bin + "/Chronova\"\nPath=" + bin + "\n";
    const auto withFolder = [&delayLine, &bin](const QByteArray& folderLine) {
        return QByteArray(delayLine).replace("Path=" + bin + "\n", folderLine);
    };
    const QByteArray straight = "[Desktop Entry]\nType=Application\nName=My scheduler\nExec=" + bin + "/Chronova\n";
    const struct {
        const char* what;
        QByteArray entry;
        Fate fate;
    } cases[] = {
        {"Chronova's own", chronovasEntry(programs), Goes},
        {"Chronova's of before its mark", ofBefore, Goes},
        {"the user's own delay line", delayLine, KeptAndNamed},
        {"the user's own delay line without a working folder", withFolder(""), KeptAndNamed},
        {"the user's own delay line with an empty working folder", withFolder("Path=\n"), KeptAndNamed},
        {"the user's own delay line run in his home folder", withFolder("Path=" + home.toUtf8() + "\n"), KeptAndNamed},
        {"the user's own starting Chronova by its path, run in his home folder",
         straight + "Path=" + home.toUtf8() + "\n", KeptAndNamed},
        {"the user's own starting Chronova by its path, with an empty working folder", straight + "Path=\n",
         KeptAndNamed},
        {"Chronova's with the user's delay line added", chronovasEntry(programs) + "X-GNOME-Autostart-Delay=60\n",
         KeptAndNamed},
        {"Chronova's of before with the user's delay line added", ofBefore + "X-GNOME-Autostart-Delay=60\n", KeptAndNamed},
        {"Chronova's as the user renamed it",
         QByteArray(chronovasEntry(programs)).replace("Name=Vantrel Chronova", "Name=Scheduler"), KeptAndNamed},
        {"the user's own for the Chronova of an install in a folder of that name elsewhere",
         "[Desktop Entry]\nType=Application\nName=Other\nExec=/mnt" + bin + "/Chronova\nPath=\n", KeptUnnamed},
        {"the user's own for another install's Chronova, naming this one's folder only as its icon's",
         "[Desktop Entry]\nType=Application\nName=Other\nExec=" + home.toUtf8() + "/other/bin/Chronova\nIcon=" + bin
             + "/../share/icons/chronova.svg\n",
         KeptUnnamed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(home).removeRecursively();
        QDir().mkpath(entries.desktop);
        QString error;
        ASSERT_TRUE(install(place, error)) << error.toStdString();
        writeFile(logOn, c.entry);
        // Chronova of this install on another shop's folder, as it writes its entry now.
        writeFile(otherShops, chronovasEntry(programs));

        expectLogOnEntry(removeInstalled(place, entries), logOn, c.entry, c.fate);
        EXPECT_FALSE(QFileInfo::exists(otherShops));
        EXPECT_FALSE(QFileInfo::exists(place));
    }
}

// The install folder reached through a link ("~/.local/opt/vantrel" a link to
// "~/disk2/vantrel", the default destination set up through it), and the user's own log-on
// entry at Chronova's name: whatever path its command starts the install's Chronova by (the
// one setup wrote into its menu entries, the disk's, with "//", "/./" or "..", blanks around
// "=", quoted, through "$HOME" or "~" in a shell's line, relative to its working folder,
// through a link of his own to the program), the uninstall, run from its own folder as the
// disk knows it, keeps it and names it. One that starts nothing (hidden) or another program
// (whatever working folder it names) is none of the install's: kept, unnamed. Chronova's own
// goes, however it spelt the program.
TEST_F(UsersOwnTest, TheUsersLogOnEntryIsFoundHoweverItSpellsTheProgram)
{
    const QString disk = home + "/disk2/vantrel";
    const QString place = home + "/.local/opt/vantrel/norva";   // as setup was given it
    const QString spelt = place + "/bin";
    const QString real = disk + "/norva/bin";
    const QString logOn = entries.autostart + "/vantrel-chronova.desktop";
    const auto entry = [](const QString& lines) { return ("[Desktop Entry]\nType=Application\nName=Mine\n" + lines + "\n").toUtf8(); };
    const struct {
        const char* what;
        QByteArray entry;
        Fate fate;
    } cases[] = {
        {"by the path setup wrote into its menu entries", entry("Exec=" + spelt + "/Chronova"), KeptAndNamed},
        {"by the disk's path", entry("Exec=" + real + "/Chronova"), KeptAndNamed},
        {"with \"//\"", entry("Exec=" + place + "//bin/Chronova"), KeptAndNamed},
        {"with \"/./\"", entry("Exec=" + place + "/./bin/Chronova"), KeptAndNamed},
        {"with \"..\" after the link", entry("Exec=" + home + "/.local/opt/vantrel/../vantrel/norva/bin/Chronova"),
         KeptAndNamed},
        {"with \"..\" in the install", entry("Exec=" + spelt + "/../bin/Chronova"), KeptAndNamed},
        {"with blanks around \"=\"", entry("Exec = " + spelt + "/Chronova"), KeptAndNamed},
        {"quoted", entry("Exec=\"" + spelt + "/Chronova\" --delay"), KeptAndNamed},
        {"in a shell's line, quoted within it", entry("Exec=sh -c 'sleep 60; exec \"" + spelt + "/Chronova\"'"), KeptAndNamed},
        {"through \"$HOME\" in a shell's line",
         entry("Exec=sh -c \"sleep 60; exec \\\\$HOME/.local/opt/vantrel/norva/bin/Chronova\""), KeptAndNamed},
        {"through \"~\" in a shell's line", entry("Exec=sh -c \"sleep 60; exec ~/.local/opt/vantrel/norva/bin/Chronova\""),
         KeptAndNamed},
        {"relative to its working folder", entry("Path=" + spelt + "\nExec=./Chronova"), KeptAndNamed},
        {"through a link of the user's to the program", entry("Exec=" + home + "/bin/chronova"), KeptAndNamed},
        {"hidden", entry("Hidden=true\nExec=" + spelt + "/Chronova"), KeptUnnamed},
        {"hidden after its command", entry("Exec = " + spelt + "/Chronova\nHidden = true"), KeptUnnamed},
        {"starting another program in the install's program folder", entry("Path=" + spelt + "\nExec=/usr/bin/true"),
         KeptUnnamed},
        {"opening a page of the install", entry("Exec=xdg-open " + place + "/share/norvapoll/help/index.html"), KeptUnnamed},
        {"starting its Chronova only in a comment", entry("#Exec=" + spelt + "/Chronova\nExec=/usr/bin/true"), KeptUnnamed},
        {"Chronova's own, as Chronova on the disk's path writes it", chronovasEntry(real), Goes},
        {"Chronova's own, for the path setup wrote", chronovasEntry(spelt), Goes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(home).removeRecursively();
        QDir().mkpath(entries.desktop);
        QDir().mkpath(disk);
        QDir().mkpath(home + "/.local/opt");
        ASSERT_TRUE(QFile::link(disk, home + "/.local/opt/vantrel"));
        QDir().mkpath(home + "/bin");
        ASSERT_TRUE(QFile::link(spelt + "/Chronova", home + "/bin/chronova"));
        QString error;
        ASSERT_TRUE(install(place, error)) << error.toStdString();
        ASSERT_TRUE(readAll(entries.applications + "/vantrel-chronova.desktop").contains("Exec=" + spelt + "/Chronova"));
        writeFile(logOn, c.entry);

        // As the uninstall finds its own folder: the disk's.
        expectLogOnEntry(removeInstalled(disk + "/norva", entries), logOn, c.entry, c.fate);
        EXPECT_FALSE(QFileInfo::exists(real));
    }
}

// Files the user put into the install folder (a file manager's ".directory", a template of his
// own, a folder of notes): setup over the install takes it over and keeps them as they are,
// unlisted; a Cancel keeps them in the earlier install; a file where the kit now brings one of
// the same name is named. The uninstall keeps them; a setup into the folder after it, which is
// no install any more, names what is in the way and says what to do.
TEST_F(UsersOwnTest, TheUsersFilesInTheInstallFolderStay)
{
    const QString place = home + "/norva";
    QString error;
    ASSERT_TRUE(install(place, error)) << error.toStdString();
    const QMap<QString, QByteArray> users{{".directory", "[Desktop Entry]\nIcon=folder-blue\n"},
                                          {"share/norvapoll/Templates/Mine.rtm", "my template"},
                                          {"share/norvapoll/Templates/Old/Sharp410Dept.rtm", "my old template"},
                                          {"My Notes/todo.txt", "ring the dealer"}};
    for (auto it = users.begin(); it != users.end(); ++it)
        writeFile(place + "/" + it.key(), it.value());
    const auto usersFilesStay = [&] {
        for (auto it = users.begin(); it != users.end(); ++it)
            EXPECT_EQ(readAll(place + "/" + it.key()).toUtf8(), it.value()) << it.key().toStdString();
    };
    writeFile(kit + "/bin/norvapoll", "#!/bin/sh\necho new\n", true);

    // Cancelled during its copy: the earlier install as it was, with the user's files.
    const QMap<QString, QByteArray> before = contentsOf(home);
    InstallEngine cancelled({kit, place, entries});
    cancelled.cancelled = [] { return true; };
    EXPECT_FALSE(cancelled.run(error));
    EXPECT_EQ(contentsOf(home), before);

    // The kit now brings a file where the user keeps his: a template of his template's name, a
    // folder of his folder's name: named, nothing changed.
    const struct {
        QString shipped;
        QString refusal;
    } inTheWay[] = {
        {"share/norvapoll/Templates/Mine.rtm", "The new install brings \"" + place
             + "/share/norvapoll/Templates/Mine.rtm\", where you keep a file of your own. Move yours elsewhere, then try "
               "again."},
        {"share/norvapoll/Templates/Old", "The new install brings \"" + place
             + "/share/norvapoll/Templates/Old\", where you keep a folder of your own. Move yours elsewhere, then try "
               "again."},
        {"share/norvapoll/Templates/Mine.rtm/Sharp410Dept.rtm", "The new install brings \"" + place
             + "/share/norvapoll/Templates/Mine.rtm\", where you keep a file of your own. Move yours elsewhere, then try "
               "again."},
    };
    for (const auto& c : inTheWay) {
        SCOPED_TRACE(c.shipped.toStdString());
        writeFile(kit + "/" + c.shipped, "shipped");
        EXPECT_EQ(destinationProblem(place, entries, kit), "");
        EXPECT_FALSE(install(place, error));
        EXPECT_EQ(error, c.refusal);
        EXPECT_EQ(contentsOf(home), before);
        QFile::remove(kit + "/" + c.shipped);
        QDir().rmdir(kit + "/share/norvapoll/Templates/Mine.rtm");
    }

    InstallEngine over({kit, place, entries});
    ASSERT_TRUE(over.run(error)) << error.toStdString();
    EXPECT_TRUE(over.foundEarlier());
    EXPECT_EQ(startedProgramSays(place + "/bin/norvapoll"), "new");
    usersFilesStay();
    const QString log = readAll(place + "/uninstall.log");
    for (const char* name : {".directory", "Mine.rtm", "My Notes", "Old"})
        EXPECT_FALSE(log.contains(name)) << name;
    EXPECT_EQ(treeOf(dir.path()).filter(".setup-"), QStringList{});

    const UninstallResult removed = removeInstalled(place, entries);
    EXPECT_FALSE(removed.refused) << removed.message.toStdString();
    EXPECT_EQ(removed.notRemoved, (QStringList{place + "/share/norvapoll/Templates", place + "/share/norvapoll",
                                               place + "/share", place}));
    usersFilesStay();
    EXPECT_EQ(treeOf(place), (QStringList{".directory", "My Notes", "My Notes/todo.txt", "share", "share/norvapoll",
                                          "share/norvapoll/Templates", "share/norvapoll/Templates/Mine.rtm",
                                          "share/norvapoll/Templates/Old", "share/norvapoll/Templates/Old/Sharp410Dept.rtm"}));

    // No install there any more: setup names the first of the user's files and says what to do.
    const QString notAnInstall = "\"" + place + "\" is not empty: it holds \"" + place
        + "/.directory\" and 3 more items that are not part of an install of Norva Polling. Move them out of the folder, "
          "or choose a new or empty folder.";
    EXPECT_EQ(destinationProblem(place, entries), notAnInstall);
    EXPECT_FALSE(install(place, error));
    EXPECT_EQ(error, notAnInstall);
    usersFilesStay();
    QFile::remove(place + "/My Notes/todo.txt");
    QFile::remove(place + "/share/norvapoll/Templates/Mine.rtm");
    QFile::remove(place + "/share/norvapoll/Templates/Old/Sharp410Dept.rtm");
    EXPECT_EQ(destinationProblem(place, entries),
              "\"" + place + "\" is not empty: it holds \"" + place
                  + "/.directory\", which is not part of an install of Norva Polling. Move it out of the folder, or "
                    "choose a new or empty folder.");
    // Folders alone are in nobody's way: they stay the user's.
    QFile::remove(place + "/.directory");
    ASSERT_TRUE(install(place, error)) << error.toStdString();
    EXPECT_EQ(removeInstalled(place, entries).notRemoved, QStringList{});
    EXPECT_EQ(treeOf(place),
              (QStringList{"My Notes", "share", "share/norvapoll", "share/norvapoll/Templates", "share/norvapoll/Templates/Old"}));
}

// A folder full of the user's files (his home folder, chosen by mistake) is refused naming one
// of them, without reading it whole.
TEST_F(UsersOwnTest, AFolderFullOfTheUsersFilesIsRefusedNamingOne)
{
    const QString busy = home + "/papers";
    for (int n = 0; n < 150; ++n)
        writeFile(busy + QString("/letter %1.txt").arg(n, 3, 10, QChar('0')), "mine");
    const QString problem = destinationProblem(busy, entries, kit);
    EXPECT_TRUE(problem.startsWith("\"" + busy + "\" is not empty: it holds \"" + busy + "/letter ")) << problem.toStdString();
    EXPECT_TRUE(problem.endsWith(".txt\" and many more items that are not part of an install of Norva Polling. Move "
                                 "them out of the folder, or choose a new or empty folder."))
        << problem.toStdString();
}

// The user's "~/Documents", shared with his group (set-group-ID, sticky, group "users" where
// there is one) and chosen as the destination, with a private folder of his inside and one he
// made in the install: setup again, twice, and the uninstall leave each the same folder, with
// its owner, group, rights and special bits, and his files the same files.
TEST_F(UsersOwnTest, TheUsersFoldersStayTheSameFoldersThroughSetupAgainAndTheUninstall)
{
    const QString documents = home + "/Documents";
    const QString scans = documents + "/Scans";
    setFolder(documents, 03770, sharedGroup());
    setFolder(scans, 0700, getegid());
    QString error;
    ASSERT_TRUE(install(documents, error)) << error.toStdString();
    writeFile(scans + "/tax.pdf", "mine");
    const QString mine = documents + "/share/norvapoll/Templates/Mine";
    setFolder(mine, 0750, getegid());
    writeFile(mine + "/Daily.rtm", "my template");
    const QStringList usersItems{documents, scans, scans + "/tax.pdf", mine, mine + "/Daily.rtm"};
    QList<FolderIs> before;
    for (const QString& item : usersItems)
        before << folderIs(item);
    const auto usersItemsStay = [&](const char* when) {
        for (qsizetype n = 0; n < usersItems.size(); ++n)
            EXPECT_EQ(folderIs(usersItems[n]), before[n]) << usersItems[n].toStdString() << ", " << when;
    };

    writeFile(kit + "/bin/norvapoll", "#!/bin/sh\necho new\n", true);
    for (const int round : {2, 3}) {
        SCOPED_TRACE(round);
        InstallEngine again({kit, documents, entries});
        ASSERT_TRUE(again.run(error)) << error.toStdString();
        EXPECT_TRUE(again.foundEarlier());
        EXPECT_EQ(startedProgramSays(documents + "/bin/norvapoll"), "new");
        usersItemsStay("after setup again");
        EXPECT_EQ(treeOf(documents).filter(".norva-setup"), QStringList{});
    }

    const UninstallResult removed = removeInstalled(documents, entries);
    EXPECT_FALSE(removed.refused) << removed.message.toStdString();
    usersItemsStay("after the uninstall");
    EXPECT_EQ(treeOf(documents), (QStringList{"Scans", "Scans/tax.pdf", "share", "share/norvapoll",
                                              "share/norvapoll/Templates", "share/norvapoll/Templates/Mine",
                                              "share/norvapoll/Templates/Mine/Daily.rtm"}));
}

// The desktop launcher is there after every setup, whatever the desktop is to the install:
// the destination itself, a folder inside it ("~/office/Desktop", named by XDG_DESKTOP_DIR), or
// elsewhere. The list names it each time; the desktop folder stays the same folder, also after
// the uninstall, which takes the launcher alone.
TEST_F(UsersOwnTest, TheDesktopLauncherIsThereAfterEverySetup)
{
    const struct {
        const char* what;
        QString destination;
        QString desktop;
    } cases[] = {
        {"the desktop as the destination", home + "/Desktop", home + "/Desktop"},
        {"the desktop inside the destination", home + "/office", home + "/office/Desktop"},
        {"the desktop elsewhere", home + "/norva", home + "/Desktop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(home).removeRecursively();
        QDir().mkpath(c.desktop);
        const EntryFolders folders{entries.applications, c.desktop, entries.autostart};
        const FolderIs desktopWas = folderIs(c.desktop);
        const QString launcher = c.desktop + "/vantrel-norva-polling.desktop";
        for (const int round : {1, 2, 3}) {
            SCOPED_TRACE(round);
            QString error;
            ASSERT_TRUE(InstallEngine({kit, c.destination, folders}).run(error)) << error.toStdString();
            EXPECT_TRUE(QFileInfo(launcher).isExecutable());
            EXPECT_EQ(entryInstallFolder(launcher), c.destination);
            const QStringList lines = listLines(c.destination);
            EXPECT_EQ(lines.filter(QRegularExpression("^L\t[0-9a-f]{64}\t" + QRegularExpression::escape(launcher) + "$")).size(), 1);
            EXPECT_EQ(folderIs(c.desktop), desktopWas);
        }
        const UninstallResult removed = removeInstalled(c.destination, folders);
        EXPECT_EQ(removed.notRemoved, QStringList{});
        EXPECT_FALSE(QFileInfo::exists(launcher));
        EXPECT_EQ(folderIs(c.desktop), desktopWas);
        EXPECT_EQ(treeOf(c.desktop), QStringList{});
    }
}

// Setup again with a newer kit (a new program, a template added and one dropped, the help
// entry changed) stopped as a power cut or a log-out would at every step, from its first file
// copied through its entries to the last file in place: the next setup, with the same kit, a
// newer one still or the earlier one, and the uninstall each go on from there to a whole install of their kit or
// to none. None of them takes an entry of the install for the user's own or for one changed
// since, or leaves one behind. The user's folder, with his folder in it, and his own entries
// beside the install's stay the same folders and files throughout.
TEST_F(UsersOwnTest, SetupAgainStoppedAtEveryStepIsFinishedByTheNextSetupOrTheUninstall)
{
    const QString documents = home + "/Documents";
    setFolder(documents, 02770, sharedGroup());
    setFolder(documents + "/Scans", 0700, getegid());
    const QStringList usersEntries{entries.applications + "/my-norva.desktop", entries.desktop + "/Norva (mine).desktop",
                                   entries.autostart + "/my-agent.desktop"};
    writeFile(usersEntries[0], kLauncher);
    writeFile(usersEntries[1], kLauncher, true);
    writeFile(usersEntries[2], "[Desktop Entry]\nType=Application\nName=My agent\nExec=my-agent\n");
    ASSERT_EQ(chmod(QFile::encodeName(usersEntries[2]).constData(), 0600), 0);
    const QMap<QString, QByteArray> usersOnly = contentsOf(home);
    QList<FolderIs> usersItemsWere;
    const QStringList usersItems = QStringList{documents, documents + "/Scans"} + usersEntries;
    for (const QString& item : usersItems)
        usersItemsWere << folderIs(item);
    const auto usersItemsStay = [&](const char* when) {
        for (qsizetype n = 0; n < usersItems.size(); ++n)
            EXPECT_EQ(folderIs(usersItems[n]), usersItemsWere[n]) << usersItems[n].toStdString() << ", " << when;
        for (const QString& entry : usersEntries)
            EXPECT_EQ(readAll(entry).toUtf8(), usersOnly.value(QDir(home).relativeFilePath(entry))) << entry.toStdString();
    };
    const QString help = kit + "/share/norvapoll/menu/vantrel-norva-help.desktop.in";
    const QString earlierHelp = readAll(help);
    const auto newKit = [&] {
        writeFile(kit + "/bin/norvapoll", "#!/bin/sh\necho new\n", true);
        writeFile(kit + "/share/norvapoll/Templates/New.rtm", "a new template");
        QFile::remove(kit + "/share/norvapoll/Templates/Sharp410Dept.rtm");
        writeFile(help, QString(earlierHelp).replace("--help-page=index", "--help-page=introduction").toUtf8());
    };
    // Newer still: the help entry changed again.
    const auto newestKit = [&] {
        newKit();
        writeFile(help, QString(earlierHelp).replace("--help-page=index", "--help-page=contents").toUtf8());
    };
    const auto earlierKit = [&] {
        writeFile(kit + "/bin/norvapoll", "#!/bin/sh\necho bin/norvapoll\n", true);
        writeFile(kit + "/share/norvapoll/Templates/Sharp410Dept.rtm", "template");
        QFile::remove(kit + "/share/norvapoll/Templates/New.rtm");
        writeFile(help, earlierHelp.toUtf8());
    };
    QString error;
    ASSERT_TRUE(install(documents, error)) << error.toStdString();
    const QMap<QString, QByteArray> earlier = contentsOf(home);
    newKit();
    ASSERT_TRUE(install(documents, error)) << error.toStdString();
    const QMap<QString, QByteArray> whole = contentsOf(home);
    newestKit();
    ASSERT_TRUE(install(documents, error)) << error.toStdString();
    const QMap<QString, QByteArray> newest = contentsOf(home);
    const QString helpEntry = ".local/share/applications/vantrel-norva-help.desktop";
    ASSERT_EQ(QSet<QByteArray>({earlier.value(helpEntry), whole.value(helpEntry), newest.value(helpEntry)}).size(), 3);

    // Every step of setup again over the earlier install, as it goes.
    earlierKit();
    ASSERT_TRUE(install(documents, error)) << error.toStdString();
    ASSERT_EQ(contentsOf(home), earlier);
    newKit();
    QList<InstallStep> steps;
    InstallEngine counted({kit, documents, entries});
    counted.reaching = [&steps](InstallStep step, const QString&) { steps << step; };
    ASSERT_TRUE(counted.run(error)) << error.toStdString();
    for (const InstallStep step : {InstallStep::FileCopied, InstallStep::ListWhole, InstallStep::EntriesNamed,
                                   InstallStep::EntryWhole, InstallStep::EntryWritten, InstallStep::CopyWhole,
                                   InstallStep::PuttingInPlace, InstallStep::InPlace})
        EXPECT_TRUE(steps.contains(step)) << int(step);

    enum Next { SameKit, NewestKit, EarlierKit, Uninstall };
    const char* nextNames[] = {"setup with the same kit", "setup with a newer kit still", "setup with the earlier kit",
                               "the uninstall"};
    for (qsizetype stopAt = 1; stopAt <= steps.size(); ++stopAt) {
        // Where the list's rewrite waits for its name, also as a log-out ends setup.
        QList<int> endings{SIGKILL};
        if (steps[stopAt - 1] == InstallStep::ListWhole)
            endings << SIGTERM;
        for (const int signal : endings) {
            for (const Next next : {SameKit, NewestKit, EarlierKit, Uninstall}) {
                SCOPED_TRACE(QString("stopped by signal %5 at step %1 of %2 (%3), then %4")
                                 .arg(stopAt)
                                 .arg(steps.size())
                                 .arg(int(steps[stopAt - 1]))
                                 .arg(nextNames[next])
                                 .arg(signal)
                                 .toStdString());
                earlierKit();
                ASSERT_TRUE(install(documents, error)) << error.toStdString();
                ASSERT_EQ(contentsOf(home), earlier);
                newKit();
                ASSERT_TRUE(endedBy(signal, [&, stopAt, signal] {
                    InstallEngine engine({kit, documents, entries});
                    engine.reaching = [stopAt, signal, n = qsizetype(0)](InstallStep, const QString&) mutable {
                        if (++n == stopAt)
                            raise(signal);
                    };
                    engine.run(error);
                }));
                usersItemsStay("after the stop");
                if (next == Uninstall) {
                    const UninstallResult removed = removeInstalled(documents, entries);
                    EXPECT_FALSE(removed.refused) << removed.message.toStdString();
                    EXPECT_EQ(removed.message.toStdString(), "");
                    EXPECT_EQ(contentsOf(home), usersOnly);
                } else {
                    if (next == EarlierKit)
                        earlierKit();
                    else if (next == NewestKit)
                        newestKit();
                    EXPECT_TRUE(install(documents, error)) << error.toStdString();
                    EXPECT_EQ(contentsOf(home), next == EarlierKit ? earlier : next == NewestKit ? newest : whole);
                }
                usersItemsStay("after what came next");
            }
        }
    }
}

// Lists of setups of before named the user's "~/Documents" or desktop, there before and chosen
// as the destination, as a folder of the install: the uninstall keeps them all the same.
TEST_F(UsersOwnTest, ListsOfBeforeNamingTheUsersStandardFolderKeepIt)
{
    platform::ScopedEnv config("XDG_CONFIG_HOME", home + "/.config");
    for (const QString& folder : {home + "/Documents", home + "/Desktop"}) {
        SCOPED_TRACE(folder.toStdString());
        QDir(home).removeRecursively();
        QDir().mkpath(entries.desktop);
        QDir().mkpath(folder);
        QString error;
        ASSERT_TRUE(install(folder, error)) << error.toStdString();
        writeFile(folder + "/uninstall.log", ("D\t" + folder + "\n" + readAll(folder + "/uninstall.log")).toUtf8());
        const UninstallResult removed = removeInstalled(folder, entries);
        EXPECT_FALSE(removed.refused) << removed.message.toStdString();
        EXPECT_EQ(removed.notRemoved, QStringList{});
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_EQ(treeOf(folder), QStringList{});
    }
}

// What stands in the way is said all at once, with what to do: an install whose list is lost
// (its files are the program's, and the user's beside them are named), several files of the
// user's where entries go.
TEST_F(UsersOwnTest, WhatStandsInTheWayIsSaidAllAtOnce)
{
    const QString place = home + "/norva";
    QString error;
    ASSERT_TRUE(install(place, error)) << error.toStdString();
    ASSERT_TRUE(removeInstalled(place, entries).notRemoved.isEmpty());
    ASSERT_TRUE(install(place, error)) << error.toStdString();
    QFile::remove(place + "/uninstall.log");
    const QString lost = "\"" + place + "\" holds Norva Polling without its list of installed files (\"uninstall.log\"), "
                         "so setup cannot tell the program's files from yours. Delete the folders \"bin\" and \"share\" in "
                         "it (after moving out anything of yours they hold), then try again; or choose a new or empty "
                         "folder.";
    EXPECT_EQ(destinationProblem(place, entries, kit), lost);
    writeFile(place + "/notes.txt", "mine");
    writeFile(place + "/letters/dealer.txt", "mine");
    EXPECT_EQ(destinationProblem(place, entries, kit),
              lost + " Move out of it too \"" + place + "/letters/dealer.txt\" and 1 more items that are not part of an "
                     "install.");
    QDir(place).removeRecursively();

    const QStringList usersFiles{entries.applications + "/vantrel-norva-help.desktop",
                                 entries.applications + "/vantrel-norva-polling.desktop",
                                 entries.desktop + "/vantrel-norva-polling.desktop"};
    for (const QString& file : usersFiles)
        writeFile(file, kLauncher);
    const QString refusal = "These files are not the entries an install of Norva Polling into this folder wrote there "
                            "(your own launchers, a menu editor's copies of entries, or entries changed since):\n"
        + usersFiles.join('\n')
        + "\nSetup would write its own entries in their places: move those files elsewhere or delete them, then try "
          "again.";
    EXPECT_EQ(destinationProblem(place, entries, kit), refusal);
    EXPECT_FALSE(install(place, error));
    EXPECT_EQ(error, refusal);
}

// What the uninstall says of the kit's entries the user changed: one that starts a program of
// the install, however its command spells it (the program's path itself, through
// "/usr/bin/env", a shell's line, relative to its working folder), is named as starting programs
// removed now; one hidden since starts nothing and is named so; one that starts another program
// is the user's business, unnamed. A copy of "Norva Polling" among the log-on entries (as a
// desktop's "Startup Applications" makes it) is named too; the user's own log-on entry of
// another program is not. Each stays as it is.
TEST_F(UsersOwnTest, TheUninstallNamesTheEntriesTheUserChangedAsTheyAre)
{
    const QString place = home + "/norva";
    const QString bin = place + "/bin";
    const QString help = entries.applications + "/vantrel-norva-help.desktop";
    enum Told { Changed, Hidden, Unnamed };
    const struct {
        const char* what;
        QString exec;     // the Exec line the user gave it, or empty: as written
        QString more;     // lines added
        Told told;
    } cases[] = {
        {"renamed", {}, "Name=Norva Hilfe\n", Changed},
        {"through env", "/usr/bin/env LANG=C " + bin + "/norvapoll --help-page=index", {}, Changed},
        {"through env, by an assignment", "/usr/bin/env NORVAPOLL=" + bin + "/norvapoll sh -c \"exec \\\\$NORVAPOLL\"", {},
         Changed},
        {"through a shell", "sh -c \"sleep 5; exec " + bin + "/norvapoll --help-page=index\"", {}, Changed},
        {"relative to its working folder", "./norvapoll --help-page=index", "Path=" + bin + "\n", Changed},
        {"hidden", {}, "Hidden=true\n", Hidden},
        {"another program", "/usr/bin/norvapoll --help-page=index", {}, Unnamed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        ASSERT_TRUE(install(place, error)) << error.toStdString();
        QString text = readAll(help);
        if (!c.exec.isEmpty())
            text.replace(QRegularExpression("^Exec=.*$", QRegularExpression::MultilineOption), "Exec=" + c.exec);
        text += c.more;
        writeFile(help, text.toUtf8());
        const UninstallResult removed = removeInstalled(place, entries);
        EXPECT_FALSE(removed.refused) << removed.message.toStdString();
        EXPECT_EQ(removed.changedEntries, c.told == Changed ? QStringList{help} : QStringList{});
        EXPECT_EQ(removed.hiddenEntries, c.told == Hidden ? QStringList{help} : QStringList{});
        EXPECT_EQ(removed.message,
                  c.told == Changed ? "These entries were changed since the install and are kept (they start programs "
                                      "that are removed now; delete them when you no longer want them):\n" + help
                  : c.told == Hidden ? "These entries were hidden from the menu since the install and are kept (they "
                                       "start nothing; delete them when you no longer want them):\n" + help
                                     : QString());
        EXPECT_EQ(readAll(help), text);
        EXPECT_FALSE(QFileInfo::exists(place));
        QFile::remove(help);
    }

    // The menu's "Norva Polling" copied among the log-on entries, under its own name and another.
    QString error;
    ASSERT_TRUE(install(place, error)) << error.toStdString();
    const QString polling = readAll(entries.applications + "/vantrel-norva-polling.desktop");
    const QStringList copies{entries.autostart + "/vantrel-norva-polling.desktop",
                             entries.autostart + "/norva polling.desktop"};
    const QString agent = entries.autostart + "/my-agent.desktop";
    for (const QString& copy : copies)
        writeFile(copy, polling.toUtf8());
    writeFile(agent, "[Desktop Entry]\nType=Application\nName=My agent\nExec=/usr/bin/true\n");
    const UninstallResult removed = removeInstalled(place, entries);
    EXPECT_FALSE(removed.refused) << removed.message.toStdString();
    EXPECT_EQ(removed.otherLogOnEntries, (QStringList{copies[1], copies[0]}));
    EXPECT_EQ(removed.message, "These log-on entries start programs that are removed now and are kept (your own, or "
                               "copies of the menu's entries your desktop made; delete them when you no longer want "
                               "them):\n" + copies[1] + "\n" + copies[0]);
    for (const QString& copy : copies)
        EXPECT_EQ(readAll(copy), polling);
    EXPECT_TRUE(QFileInfo::exists(agent));
}

// In a folder of the user's chosen as the destination, what he put beside the install after it
// (his copy of the list, a file of a like name) stays and is named; his folders that were there
// before it stay unnamed, as the folder itself.
TEST_F(UsersOwnTest, TheUsersFilesInAFolderOfHisAreNamed)
{
    const QString documents = home + "/Documents";
    QDir().mkpath(documents + "/Scans");
    QString error;
    ASSERT_TRUE(install(documents, error)) << error.toStdString();
    const QByteArray list = readAll(documents + "/uninstall.log").toUtf8();
    writeFile(documents + "/uninstall.log.backup", list);
    writeFile(documents + "/uninstall.log.Xa9bQ2", list);
    const UninstallResult removed = removeInstalled(documents, entries);
    EXPECT_FALSE(removed.refused) << removed.message.toStdString();
    EXPECT_EQ(removed.message, "These items are not part of the install and stay as they are, and so do the folders "
                               "that hold them:\n" + documents + "/uninstall.log.Xa9bQ2\n" + documents
                                   + "/uninstall.log.backup");
    EXPECT_EQ(treeOf(documents), (QStringList{"Scans", "uninstall.log.Xa9bQ2", "uninstall.log.backup"}));
}
