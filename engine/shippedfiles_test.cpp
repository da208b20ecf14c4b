/*
 * Checks the lookup of shipped files against real folders in a temporary directory. The fixture
 * points the program folder and the install folder at two subfolders through environment
 * variables. Neither subfolder exists until a test makes it, so each test lays out the files it
 * needs and then compares whole paths.
 */
#include "engine/shippedfiles.h"

#include "engine/folders.h"
#include "platform/testing/scopedenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ShippedFilesTest : public testing::Test {
protected:
    // Creates an empty file with its folders, since the lookups test only that a file exists. A
    // failed ASSERT leaves this helper but not the test that called it.
    void put(const QString& path) const
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The order of these members matters: the two paths are built from m_dir, and the environment
    // variables take their values from the paths.
    QTemporaryDir m_dir;
    const QString m_home = m_dir.filePath("home");
    const QString m_installed = m_dir.filePath("installed");
    platform::ScopedEnv m_homeEnv{"NORVAPOLL_HOME", m_home};
    platform::ScopedEnv m_shareEnv{"NORVAPOLL_SHARE_DIR", m_installed};
};

} // namespace

// A build tree keeps what ships beside the executable; an installed program finds it in the
// share folder beside its "bin"; NORVAPOLL_SHARE_DIR names another.
TEST_F(ShippedFilesTest, TheInstallFolderIsFoundFromTheExecutable)
{
    const QString prefix = m_dir.filePath("prefix");
    // With only "bin" there, the executable's folder is the answer. Creating the share folder
    // below changes the answer for the same argument.
    ASSERT_TRUE(QDir().mkpath(prefix + "/bin"));
    EXPECT_EQ(installFolderOf(prefix + "/bin"), prefix + "/bin");
    ASSERT_TRUE(QDir().mkpath(prefix + "/share/norvapoll"));
    EXPECT_EQ(installFolderOf(prefix + "/bin"), prefix + "/share/norvapoll");

    EXPECT_EQ(installFolder(), m_installed);
    // An empty value counts as not set, so installFolder turns to the executable's folder. This
    // overrides the fixture's m_shareEnv.
    platform::ScopedEnv unset("NORVAPOLL_SHARE_DIR", "");
    EXPECT_EQ(installFolder(), QCoreApplication::applicationDirPath());   // the build tree
}

TEST_F(ShippedFilesTest, TheProgramFoldersOwnCopyComesFirst)
{
    const struct {
        const char* name;
        bool installed;
        bool own;
        QString expected;   // folder the file is read from
    } cases[] = {
        {"only installed", true, false, m_installed},
        {"a copy of the user's", true, true, m_home},
        {"only the user's", false, true, m_home},
        {"nowhere: named where it belongs", false, false, m_installed},
    };
    for (const auto& c : cases) {
        // Both folders go before each case. Otherwise the user's copies from the third case would
        // still be there in the fourth, which expects none.
        QDir(m_home).removeRecursively();
        QDir(m_installed).removeRecursively();
        if (c.installed) {
            put(m_installed + "/Templates/Sharp410Dept.rtm");
            put(m_installed + "/Images.dat");
        }
        if (c.own) {
            put(m_home + "/Templates/Sharp410Dept.rtm");
            put(m_home + "/Images.dat");
        }
        EXPECT_EQ(shippedTemplate("Sharp410Dept.rtm"), c.expected + "/Templates/Sharp410Dept.rtm") << c.name;
        EXPECT_EQ(shippedFile("Templates/Sharp410Dept.rtm"), c.expected + "/Templates/Sharp410Dept.rtm") << c.name;
        EXPECT_EQ(shippedTableFolder("Images"), c.expected) << c.name;
    }
}

// A folder of the template's name in the program folder is not a template.
TEST_F(ShippedFilesTest, AFolderIsNoCopy)
{
    // mkpath makes a directory under the template's file name. The installed path is expected
    // although nothing was put there either.
    ASSERT_TRUE(QDir().mkpath(m_home + "/Templates/Sharp410Dept.rtm"));
    EXPECT_EQ(shippedTemplate("Sharp410Dept.rtm"), m_installed + "/Templates/Sharp410Dept.rtm");
}
