#include "installer/installengine.h"
#include "installer/testing/fakekit.h"
#include "installer/uninstalllog.h"
#include "platform/home/programfolder.h"
#include "platform/testing/filesizelimit.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace installer;
using installer::testing::writeFile;

namespace {

QStringList treeOf(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

QString readAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installer::testing::makeFakeKit(kit);
        QDir().mkpath(entries.desktop);
    }
    bool install(QString& error) { return InstallEngine({kit, dest, entries}).run(error); }

    QTemporaryDir dir;
    const QString kit = dir.filePath("kit");
    const QString dest = dir.filePath("home/my apps/vantrel norva");   // made by the install, with a blank
    const EntryFolders entries{dir.filePath("apps"), dir.filePath("Desktop"), dir.filePath("autostart")};
};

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
    EXPECT_TRUE(readAll(entries.applications + "/vantrel-norva-help.desktop")
                    .contains("\nExec=xdg-open \"" + dest + "/share/norvapoll/help/index.html\"\n"));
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
    writeFile(entries.autostart + "/vantrel-chronova.desktop", ("[Desktop Entry]\nPath=" + dest + "/bin\n").toUtf8());
    writeFile(entries.autostart + "/vantrel-chronova-0123456789ab.desktop", "[Desktop Entry]\nPath=/opt/other/bin\n");
    writeFile(entries.applications + "/someone-else.desktop", "x");

    const UninstallResult result = removeInstalled(dest, entries);
    EXPECT_FALSE(result.refused) << result.message.toStdString();
    EXPECT_EQ(result.notRemoved, (QStringList{dest + "/share/norvapoll/Templates", dest + "/share/norvapoll", dest + "/share",
                                              dest, dir.filePath("home/my apps"), dir.filePath("home")}));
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
    };
    const QString logPath = dest + "/uninstall.log";
    const QString good = readAll(logPath);
    for (const QString& line : lines) {
        writeFile(logPath, (good + line + "\n").toUtf8());
        const UninstallResult result = removeInstalled(dest, entries);
        EXPECT_TRUE(result.refused) << line.toStdString();
        EXPECT_TRUE(result.message.contains(line)) << result.message.toStdString();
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
        {dir.filePath("listed and more"), false},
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
            EXPECT_TRUE(holdsOnlyListedItems(dest, entries)) << killedAfter;
            EXPECT_EQ(destinationProblem(dest, entries), "") << killedAfter;
            if (takeOver) {
                InstallEngine again({kit, dest, entries});
                ASSERT_TRUE(again.run(error)) << error.toStdString();
                EXPECT_TRUE(again.tookOver());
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
    EXPECT_TRUE(again.tookOver());
    EXPECT_EQ(treeOf(dest), whole);
    EXPECT_EQ(readAll(dir.filePath("home/notes.txt")), "mine");
}

// The menu folder and Chronova's log-on folder, with the folders above them, go with the
// install that made them once nothing else is in them; while another program's entry is
// there they stay, without a word.
TEST_F(InstallTest, TheEntryFoldersTheInstallMadeGoWhenEmpty)
{
    const EntryFolders fresh{dir.filePath("user/.local/share/applications"), entries.desktop,
                             dir.filePath("user/.config/autostart")};
    for (const bool others : {false, true}) {
        QString error;
        ASSERT_TRUE(InstallEngine({kit, dest, fresh}).run(error)) << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(fresh.autostart));
        // Chronova of this install, at its first start.
        writeFile(fresh.autostart + "/vantrel-chronova.desktop", ("[Desktop Entry]\nPath=" + dest + "/bin\n").toUtf8());
        if (others) {
            writeFile(fresh.applications + "/someone-else.desktop", "x");
            writeFile(fresh.autostart + "/someone-else.desktop", "x");
        }
        const UninstallResult result = removeInstalled(dest, fresh);
        EXPECT_FALSE(result.refused) << result.message.toStdString();
        EXPECT_EQ(result.notRemoved, QStringList{}) << others;
        if (others) {
            EXPECT_EQ(treeOf(dir.filePath("user")),
                      (QStringList{".config", ".config/autostart", ".config/autostart/someone-else.desktop", ".local",
                                   ".local/share", ".local/share/applications",
                                   ".local/share/applications/someone-else.desktop"}));
        } else {
            EXPECT_FALSE(QFileInfo::exists(dir.filePath("user"))) << treeOf(dir.filePath("user")).join(" ").toStdString();
        }
    }
}
