#include "platform/ini/inifilelock.h"
#include "platform/testing/readonlyfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A lock that cannot be taken says why: only a lock another program holds is "kept locked";
// a folder that is not there (a new account before norvapoll made its folder) or one that
// refuses the lock file is named as such, in the system's words.
TEST(IniFileLock, ALockNotTakenNamesItsCause)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("norvapoll.INI");

    const platform::IniFileLock free(ini, 0);
    EXPECT_TRUE(free.locked());
    EXPECT_EQ(free.problem(), QString());
    {
        const platform::IniFileLock second(ini, 0);   // the one above holds it
        EXPECT_FALSE(second.locked());
        EXPECT_EQ(second.problem(), ini + " is kept locked by another program");
    }

    const QString missing = dir.filePath("norva/norvapoll.INI");
    const platform::IniFileLock noFolder(missing, 0);
    EXPECT_FALSE(noFolder.locked());
    EXPECT_EQ(noFolder.problem(), missing + " cannot be written: its folder " + dir.filePath("norva") + " does not exist");
    EXPECT_FALSE(QDir(dir.filePath("norva")).exists()) << "nothing made on the way";

    const QString inReadOnly = dir.filePath("shut/norvapoll.INI");
    ASSERT_TRUE(QDir(dir.path()).mkdir("shut"));
    const platform::ReadOnlyFolder readOnly(dir.filePath("shut"));
    if (!readOnly.ok())
        GTEST_SKIP() << readOnly.why().toStdString();
    const platform::IniFileLock refused(inReadOnly, 0);
    EXPECT_FALSE(refused.locked());
    EXPECT_EQ(refused.problem(), inReadOnly + " cannot be locked for writing: the lock file " + inReadOnly
                                     + ".lock cannot be made: " + readOnly.refusal());
}

// A program ended while it made the lock's file leaves it empty: that is nobody's lock, and the
// next program takes it at once rather than waiting and saying it is kept locked.
TEST(IniFileLock, AnEmptyLockLeftByAStoppedProgramIsTakenOver)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("norvapoll.INI");
    {
        QFile left(platform::IniFileLock::lockPath(ini));
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    }
    const platform::IniFileLock lock(ini, 0);
    EXPECT_TRUE(lock.locked()) << lock.problem().toStdString();
}

} // namespace
