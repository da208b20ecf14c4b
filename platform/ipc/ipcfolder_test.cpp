/*
 * Checks which folder ipcFolder() and ipcFolderAmong() choose or refuse, and what file names
 * ipcFileName() makes of its parts. The folder tests build real directories with chosen modes and
 * owners inside a QTemporaryDir and compare the path that comes back; ScopedEnv points
 * NORVAPOLL_IPC_DIR at them. The cases that hand a folder to another user need root and are
 * skipped otherwise. The file name tests only compare strings.
 */
#include "platform/ipc/ipcfolder.h"

#include "platform/testing/scopedenv.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::ipcFileName;

TEST(IpcFolder, TestsChooseTheirOwnFolder)
{
    QTemporaryDir dir;
    // Neither "sub" nor "ipc" exists yet, so both levels have to be made by the call.
    const QString wanted = dir.filePath(QStringLiteral("sub/ipc"));
    platform::ScopedEnv env("NORVAPOLL_IPC_DIR", wanted);
    EXPECT_EQ(platform::ipcFolder(), QDir(wanted).absolutePath());
    EXPECT_TRUE(QFileInfo(wanted).isDir());
}

namespace {

// Some user id that is not ours. chown() takes a bare number, so without a "nobody" account the
// next id serves as well: for root, 0 + 1 = 1.
uid_t otherUser()
{
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_uid : ::getuid() + 1;
}

// The mode is set by chmod() because mkdir() filters its mode through the umask: with umask 022 a
// wanted 0777 would become 0755, and the "writable by others" case would test an acceptable
// folder. Fails when the folder exists already, or when `owner` is someone else and we are not
// root.
bool makeFolder(const QString& path, mode_t mode, uid_t owner = ::getuid())
{
    const QByteArray native = QFile::encodeName(path);
    return ::mkdir(native.constData(), 0700) == 0 && ::chmod(native.constData(), mode) == 0
        && ::chown(native.constData(), owner, ::getgid()) == 0;
}

} // namespace

// Another user who could plant files in the folder, or swap it for one of theirs through a
// folder above it, could hold our locks and stop us starting, or read our messages.
TEST(IpcFolder, AFolderOrAParentOthersCanChangeIsRefused)
{
    // Root is not held back by mode bits, so a refusal below comes from looking at modes and
    // owners, not from an access that failed.
    if (::getuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    const struct {
        const char* name;
        mode_t parentMode;
        uid_t parentOwner;
        mode_t folderMode; // 0: the program makes the folder
        uid_t folderOwner;
        // True when ipcFolder() must return the folder, false when it must return nothing.
        bool used;
    } cases[] = {
        {"our own folder", 0755, ::getuid(), 0700, ::getuid(), true},
        {"made by the program", 0755, ::getuid(), 0, ::getuid(), true},
        {"in a folder all may write to with the sticky bit, as /tmp", 01777, ::getuid(), 0, ::getuid(), true},
        {"writable by others", 0755, ::getuid(), 0777, ::getuid(), false},
        {"writable by the group", 0755, ::getuid(), 0770, ::getuid(), false},
        {"made first by another user", 0755, ::getuid(), 0700, otherUser(), false},
        {"in a folder all may write to", 0777, ::getuid(), 0, ::getuid(), false},
        {"in a folder of another user", 0755, otherUser(), 0, ::getuid(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString parent = dir.filePath("parent");
        const QString folder = parent + "/ipc";
        ASSERT_TRUE(makeFolder(parent, 0700));
        if (c.folderMode != 0) {
            ASSERT_TRUE(makeFolder(folder, c.folderMode, c.folderOwner));
        }
        // The parent gets the mode and owner under test only now, after the folder inside it is in
        // place.
        ASSERT_EQ(::chmod(QFile::encodeName(parent).constData(), c.parentMode), 0);
        ASSERT_EQ(::chown(QFile::encodeName(parent).constData(), c.parentOwner, ::getgid()), 0);
        platform::ScopedEnv env("NORVAPOLL_IPC_DIR", folder);
        // A refused NORVAPOLL_IPC_DIR gives an empty result; the search does not go on to the
        // default places.
        EXPECT_EQ(platform::ipcFolder(), c.used ? folder : QString());
    }

    // A symbolic link is refused as well, even though it leads to a folder that this user has just
    // made.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkdir(dir.filePath("real")));
    ASSERT_TRUE(QFile::link(dir.filePath("real"), dir.filePath("link")));
    platform::ScopedEnv env("NORVAPOLL_IPC_DIR", dir.filePath("link"));
    EXPECT_TRUE(platform::ipcFolder().isEmpty());
}

// The shared /tmp folder made first by someone else does not switch off window messages:
// the program uses a folder in its home, and so do the programs started after it.
TEST(IpcFolder, ASharedFolderTakenByAnotherUserGivesWayToOneOfOurOwn)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    const struct {
        const char* name;
        mode_t mode; // 0: missing
        uid_t owner;
        // True when the shared folder must be chosen, false when the one in the home folder must
        // be.
        bool shared;
    } cases[] = {
        {"missing: made and used", 0, ::getuid(), true},
        {"ours and private", 0700, ::getuid(), true},
        {"made first by another user", 0700, otherUser(), false},
        {"made first writable by all", 0777, ::getuid(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // "run-user" is never created, so that place drops out and the choice lies between the
        // shared folder and the home folder.
        const QString runtime = dir.filePath("run-user"), shared = dir.filePath("norva-uid"), home = dir.filePath("home");
        const QString own = home + "/.norvapoll-ipc";
        ASSERT_TRUE(makeFolder(home, 0700));
        if (c.mode != 0) {
            ASSERT_TRUE(makeFolder(shared, c.mode, c.owner));
        }
        const QString chosen = platform::ipcFolderAmong(runtime, shared, home);
        EXPECT_EQ(chosen, c.shared ? shared : own);
        const QFileInfo info(chosen);
        EXPECT_TRUE(info.isDir());
        EXPECT_EQ(info.ownerId(), ::getuid());
        EXPECT_FALSE(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
        if (!c.shared) {
            // The other user's folder goes and ours could be made there: the later programs
            // still meet the first ones in the home folder.
            ASSERT_TRUE(QDir(shared).removeRecursively());
            // A missing shared folder would by itself be made and used, as the first case shows.
            // The home folder left by the first call has to win over it, or programs started at
            // different times would use different folders.
            EXPECT_EQ(platform::ipcFolderAmong(runtime, shared, home), own);
        }
    }
}

TEST(IpcFolder, DefaultFolderIsPrivate)
{
    platform::ScopedEnv env("NORVAPOLL_IPC_DIR", QString());
    const QString folder = platform::ipcFolder();
    // Which place is chosen depends on the machine, so no path is expected here, only that there
    // is one and that it is private.
    ASSERT_FALSE(folder.isEmpty());
    const QFileInfo info(folder);
    EXPECT_TRUE(info.isDir());
    EXPECT_FALSE(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

TEST(IpcFileName, DifferentNamesNeverMeet)
{
    // Two lists of parts that must not share a file name. Joined without encoding, {"A-B", "C"}
    // and {"A", "B-C"} would both read A-B-C; the slash pair would meet in the same way if "/"
    // were merely replaced by "-". The last pair differs in case alone.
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
    // A plain name, one of 300 non-ASCII characters that cannot fit unshortened, and one whose
    // slashes would lead out of the folder if they were kept.
    const QString names[] = {
        ipcFileName("norva", {"TfrmMainMenu", "Vantrel Norva"}, ".sock"),
        ipcFileName("norva", {"T", QString(300, QChar(0x00e9))}, ".sock"),
        ipcFileName("PREVINST", {"../../etc/passwd"}, ".lock"),
    };
    for (const QString& name : names) {
        EXPECT_FALSE(name.contains('/')) << name.toStdString();
        // The address of a local socket holds only about a hundred bytes on Linux, folder
        // included, so the name has to leave room for the folder in front of it.
        EXPECT_LE(name.size(), 70) << name.toStdString();
    }
    // A name that fits stays readable: this one has 39 characters, with the blank written as %20
    // and the parts joined by "-".
    EXPECT_EQ(names[0], QStringLiteral("norva-TfrmMainMenu-Vantrel%20Norva.sock"));
}
