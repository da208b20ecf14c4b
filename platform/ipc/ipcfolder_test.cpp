#include "platform/ipc/ipcfolder.h"

#include "platform/testing/scopedenv.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using platform::ipcFileName;

TEST(IpcFolder, TestsChooseTheirOwnFolder)
{
    QTemporaryDir dir;
    const QString wanted = dir.filePath(QStringLiteral("sub/ipc"));
    platform::ScopedEnv env("NORVAPOLL_IPC_DIR", wanted);
    EXPECT_EQ(platform::ipcFolder(), QDir(wanted).absolutePath());
    EXPECT_TRUE(QFileInfo(wanted).isDir());
}

TEST(IpcFolder, AFolderOthersCanWriteToOrThatIsNotOursIsRefused)
{
    QTemporaryDir dir;
    const QString shared = dir.filePath("shared");
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_TRUE(QFile::setPermissions(shared, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::WriteOther | QFile::ExeOther | QFile::ReadOther));
    platform::ScopedEnv env("NORVAPOLL_IPC_DIR", shared);
    EXPECT_TRUE(platform::ipcFolder().isEmpty());

    const QString others = dir.filePath("others");
    ASSERT_TRUE(QDir().mkdir(others));
    if (::chown(QFile::encodeName(others).constData(), ::getuid() + 1, ::getgid()) == 0) {   // root only
        platform::ScopedEnv env2("NORVAPOLL_IPC_DIR", others);
        EXPECT_TRUE(platform::ipcFolder().isEmpty());
    }
}

TEST(IpcFolder, DefaultFolderIsPrivate)
{
    platform::ScopedEnv env("NORVAPOLL_IPC_DIR", QString());
    const QString folder = platform::ipcFolder();
    ASSERT_FALSE(folder.isEmpty());
    const QFileInfo info(folder);
    EXPECT_TRUE(info.isDir());
    EXPECT_FALSE(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

TEST(IpcFileName, DifferentNamesNeverMeet)
{
    struct Case {
        QStringList a;
        QStringList b;
    };
    const Case cases[] = {
        {{"A B", "C"}, {"A_B", "C"}},        // blank vs underscore
        {{"A-B", "C"}, {"A", "B-C"}},        // the separator inside a part
        {{"A/B", "C"}, {"A", "B/C"}},
        {{"Vantrel Norva"}, {"vantrel norva"}},
    };
    for (const Case& c : cases) {
        EXPECT_NE(ipcFileName("norva", c.a, ".sock"), ipcFileName("norva", c.b, ".sock")) << c.a.join('|').toStdString();
    }
}

TEST(IpcFileName, IsOneSafeFileNameOfBoundedLength)
{
    const QString names[] = {
        ipcFileName("norva", {"TfrmMainMenu", "Vantrel Norva"}, ".sock"),
        ipcFileName("norva", {"T", QString(300, QChar(0x00e9))}, ".sock"),
        ipcFileName("PREVINST", {"../../etc/passwd"}, ".lock"),
    };
    for (const QString& name : names) {
        EXPECT_FALSE(name.contains('/')) << name.toStdString();
        EXPECT_LE(name.size(), 70) << name.toStdString();
    }
    EXPECT_EQ(names[0], QStringLiteral("norva-TfrmMainMenu-Vantrel%20Norva.sock"));
}
