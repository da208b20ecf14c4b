#include "engine/folders.h"

#include "platform/ini/inifile.h"
#include "platform/testing/scopedenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FoldersTest : public testing::Test {
protected:
    void writeSettings(const QByteArray& text) const
    {
        ASSERT_TRUE(QDir().mkpath(m_home));
        QFile file(settingsFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QByteArray settingsBytes() const
    {
        QFile file(settingsFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    const QString m_home = m_dir.filePath("home"); // missing until the code creates it
    platform::ScopedEnv m_env{"NORVAPOLL_HOME", m_home};
};

} // namespace

TEST_F(FoldersTest, FirstRunCreatesAndStoresTheDefaultFolders)
{
    QString data;
    QString reports;
    GetDataPath("Polling", data);
    GetReportPath("Polling", reports);

    EXPECT_EQ(data, m_home + "/Data");
    EXPECT_EQ(reports, m_home + "/Reports");
    EXPECT_TRUE(QDir(data).exists());
    EXPECT_TRUE(QDir(reports).exists());
    const platform::IniFile settings(m_home + "/norvapoll.Txt");
    EXPECT_EQ(settings.readString("Polling", "DataPath"), data);
    EXPECT_EQ(settings.readString("Polling", "ReportPath"), reports);
}

// The data and report folders a program folder is given hold the shipped readme that says
// what they are for; a folder the user made already is left as it is.
TEST_F(FoldersTest, TheFoldersMadeGetTheirReadmes)
{
    const QString share = m_dir.filePath("share");
    platform::ScopedEnv shipped("NORVAPOLL_SHARE_DIR", share);
    for (const char* readme : {"Data/Data_Readme.rtf", "Reports/Reports_Readme.rtf"}) {
        QDir().mkpath(QFileInfo(share + "/" + readme).path());
        QFile file(share + "/" + readme);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("{\\rtf1 ") + readme + "}");
    }
    ASSERT_TRUE(QDir().mkpath(m_home + "/Reports"));
    EXPECT_EQ(dataPath("Polling"), m_home + "/Data");
    EXPECT_EQ(reportPath("Polling"), m_home + "/Reports");
    EXPECT_EQ(QDir(m_home + "/Data").entryList(QDir::Files), QStringList{"Data_Readme.rtf"});
    QFile copy(m_home + "/Data/Data_Readme.rtf");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "{\\rtf1 Data/Data_Readme.rtf}");
    EXPECT_EQ(QDir(m_home + "/Reports").entryList(QDir::Files), QStringList{});

    // The next time the folders are asked for, stored by now, nothing is put into them again.
    QFile::remove(m_home + "/Data/Data_Readme.rtf");
    EXPECT_EQ(dataPath("Polling"), m_home + "/Data");
    EXPECT_EQ(QDir(m_home + "/Data").entryList(QDir::Files), QStringList{});
}

TEST_F(FoldersTest, DefaultForAnotherSectionIsStoredUnderPolling)
{
    writeSettings("[Other]\r\nDataPath=\r\n");
    EXPECT_EQ(dataPath("Other"), m_home + "/Data");

    const platform::IniFile settings(settingsFilePath());
    EXPECT_EQ(settings.readString("Polling", "DataPath"), m_home + "/Data");
    EXPECT_EQ(settings.readString("Other", "DataPath", "missing"), "");
}

TEST_F(FoldersTest, StoredFoldersComeBackUncheckedAndUncreated)
{
    const QByteArray text = "[Polling]\r\nDataPath=C:\\POLL\\DATA\r\nReportPath=/absent-drive/Reports\r\n";
    writeSettings(text);

    EXPECT_EQ(dataPath("Polling"), "C:\\POLL\\DATA");
    EXPECT_EQ(reportPath("polling"), "/absent-drive/Reports");
    EXPECT_FALSE(QDir("/absent-drive").exists());
    EXPECT_EQ(settingsBytes(), text);
}

TEST_F(FoldersTest, SetDataPathStoresInTheSectionAndIgnoresEmpty)
{
    SetDataPath("", "Polling");
    EXPECT_FALSE(QFile::exists(settingsFilePath()));

    ASSERT_TRUE(QDir().mkpath(m_home));
    SetDataPath("/srv/poll", "Store 2");
    SetReportPath("/srv/reports", "Store 2");
    EXPECT_EQ(dataPath("Store 2"), "/srv/poll");
    EXPECT_EQ(reportPath("Store 2"), "/srv/reports");
}

TEST_F(FoldersTest, ProgramFolderAndItsFiles)
{
    {
        platform::ScopedEnv slash("NORVAPOLL_HOME", m_home + "/");
        EXPECT_EQ(exeFolder(), m_home);
    }
    EXPECT_EQ(programIniPath(), m_home + "/norvapoll.INI");
    setProgramBaseName("norvasched");
    EXPECT_EQ(programIniPath(), m_home + "/norvasched.INI");
    setProgramBaseName("norvapoll");
}

// Without NORVAPOLL_HOME the program folder is the suite folder in the user's data folder,
// never the executable's (a build tree's files go with `make clean`).
TEST_F(FoldersTest, WithoutAHomeTheProgramFolderIsTheUsersDataFolder)
{
    platform::ScopedEnv empty("NORVAPOLL_HOME", "");
    platform::ScopedEnv data("XDG_DATA_HOME", m_dir.filePath("xdg"));
    EXPECT_EQ(exeFolder(), m_dir.filePath("xdg/norva"));
    EXPECT_EQ(dataPath("Polling"), m_dir.filePath("xdg/norva/Data"));
    EXPECT_NE(exeFolder(), QCoreApplication::applicationDirPath());
    {
        platform::ScopedEnv noData("XDG_DATA_HOME", "");
        platform::ScopedEnv user("HOME", m_dir.filePath("user"));
        EXPECT_EQ(exeFolder(), m_dir.filePath("user/.local/share/norva"));
    }
}

// A program folder nothing can be written in is found at start, and the check leaves
// nothing behind in one that can.
TEST_F(FoldersTest, AFolderThatCannotBeWrittenIsFound)
{
    ASSERT_TRUE(QDir().mkpath(exeFolder()));
    EXPECT_EQ(FolderWriteProblem(exeFolder()), QString());
    EXPECT_EQ(QDir(exeFolder()).entryList(QDir::Hidden | QDir::Files).filter("write-check"), QStringList());
    QFile file(exeFolder() + "/not-a-folder");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_NE(FolderWriteProblem(file.fileName()), QString());
    EXPECT_NE(FolderWriteProblem(exeFolder() + "/missing"), QString());
}
