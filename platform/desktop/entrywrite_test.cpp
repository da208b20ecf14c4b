// A desktop entry written through a temporary of its own name, and what a stopped write left
// found again by name, never a user's file.
#include "platform/desktop/entrywrite.h"
#include "platform/drive/filewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

TEST(EntryWrite, TheEntryTakesItsNameWholeAndItsTemporaryIsGone)
{
    QTemporaryDir dir;
    const QString entry = dir.filePath("vantrel-norva-polling.desktop");
    writeFile(entry, "[Desktop Entry]\nName=old\n");
    // What a write stopped by a log-out left: replaced, not followed.
    writeFile(platform::entryTemporaryFor(entry), "[Desktop Entry]\nNa");
    bool wholeBeforeItsName = false;
    QString error;
    ASSERT_TRUE(platform::writeEntryWhole(
        entry, "[Desktop Entry]\nName=new\n", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner,
        &error, [&] {
            wholeBeforeItsName = readAll(platform::entryTemporaryFor(entry)) == "[Desktop Entry]\nName=new\n"
                && readAll(entry) == "[Desktop Entry]\nName=old\n";
        }))
        << error.toStdString();
    EXPECT_TRUE(wholeBeforeItsName);
    EXPECT_EQ(readAll(entry), "[Desktop Entry]\nName=new\n");
    EXPECT_TRUE(QFileInfo(entry).isExecutable());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"vantrel-norva-polling.desktop"});

    EXPECT_FALSE(platform::writeEntryWhole(dir.filePath("no folder/x.desktop"), "x", QFileDevice::ReadOwner, &error));
    EXPECT_EQ(error, "No such file or directory");

    // Whatever a stopped write left at the temporary's name, which only our writes give a file,
    // is replaced: text, the NULs a power cut leaves of blocks never written, a link (not
    // followed). A folder there stays, named with what to do.
    const QString temporary = platform::entryTemporaryFor(entry);
    const QString elsewhere = dir.filePath("elsewhere");
    writeFile(elsewhere, "kept\n");
    for (const auto& leftover : {std::function<void()>([&] { writeFile(temporary, "my notes\n"); }),
                                 std::function<void()>([&] { writeFile(temporary, QByteArray(4096, '\0')); }),
                                 std::function<void()>([&] { QFile::link(elsewhere, temporary); })}) {
        leftover();
        ASSERT_TRUE(platform::writeEntryWhole(entry, "[Desktop Entry]\nName=newer\n", QFileDevice::ReadOwner, &error))
            << error.toStdString();
        EXPECT_EQ(readAll(entry), "[Desktop Entry]\nName=newer\n");
        EXPECT_FALSE(QFileInfo(temporary).exists() || QFileInfo(temporary).isSymLink());
        EXPECT_EQ(readAll(elsewhere), "kept\n");
        QFile(entry).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    ASSERT_TRUE(QDir().mkpath(temporary + "/inside"));
    EXPECT_FALSE(platform::writeEntryWhole(entry, "[Desktop Entry]\nName=newest\n", QFileDevice::ReadOwner, &error));
    EXPECT_EQ(error, "\"" + temporary + "\" stands where \"" + entry + "\" is written before it takes its name (a "
                     "folder). Only a write stopped before its end leaves something there: move it elsewhere or "
                     "delete it, then try again.");
    EXPECT_EQ(platform::temporaryInTheWay(entry), error);
    EXPECT_EQ(readAll(entry), "[Desktop Entry]\nName=newer\n");
    EXPECT_TRUE(QFileInfo::exists(temporary + "/inside"));
}

// The temporary of the entry goes whatever it holds. Nothing else is taken for one: a user's
// file of a like name stays, empty or not, in the naming of any other writer too, and so does
// every other entry's.
TEST(EntryWrite, OnlyWhatAStoppedWriteOfThatEntryLeftGoes)
{
    QTemporaryDir dir;
    const QString entry = dir.filePath("vantrel-norva-help.desktop");
    const struct {
        const char* name;
        QByteArray bytes;
        bool goes;
    } files[] = {
        {"vantrel-norva-help.desktop", "[Desktop Entry]\n", false},
        {".vantrel-norva-help.desktop.norva-new", "[Desktop Entry]\nEx", true},
        {".vantrel-norva-help.desktop.norva-new", "[Desktop En", true},
        {".vantrel-norva-help.desktop.norva-new", "", true},
        {".vantrel-norva-help.desktop.norva-new", "my notes\n", true},
        {".vantrel-norva-help.desktop.norva-new", "[Desktop Entry]x", true},
        {".vantrel-norva-help.desktop.norva-new", QByteArray(512, '\0'), true},
        {"vantrel-norva-help.desktop.aB3dE9", "", false},
        {"vantrel-norva-help.desktop.abc123", "", false},
        {"vantrel-norva-help.desktop.backup", "[Desktop Entry]\nName=mine\n", false},
        {"vantrel-norva-help.desktop.aB3dE9", "[Desktop Entry]\n", false},
        {".vantrel-norva-polling.desktop.norva-new", "", false},
        {"vantrel-norva-help.desktopXaB3dE9", "", false},
        {"vantrel-norva-help.desktop.norva-new", "", false},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(std::string(file.name) + " holding " + file.bytes.toStdString());
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        writeFile(dir.filePath(file.name), file.bytes);
        platform::removeStoppedEntryWrites(entry);
        EXPECT_EQ(QFileInfo::exists(dir.filePath(file.name)), !file.goes);
    }
}
