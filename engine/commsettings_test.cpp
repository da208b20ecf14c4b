/*
 * Checks that communications settings are read from a file in a temporary home directory, fall
 * back to false when it is missing, and that reading neither creates nor rewrites it.
 */
#include "engine/commsettings.h"

#include "platform/testing/scopedenv.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CommSettingsTest : public testing::Test {
protected:
    QTemporaryDir m_home;
    // Declared after m_home, so the directory exists before its path is taken here and is removed
    // only after this member is gone.
    platform::ScopedEnv m_env{"NORVAPOLL_HOME", m_home.path()};
};

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(CommSettingsTest, MissingFileReadsAsDefaultsAndIsNotCreated)
{
    EXPECT_FALSE(commSetting("COMM_MONITOR", "TAPI"));
    EXPECT_FALSE(commSetting("Sharp", "SharpFailPoll"));
    EXPECT_FALSE(QFile::exists(commSettingsPath()));
}

TEST_F(CommSettingsTest, ReadsTheAdministratorsFileWithoutRewritingIt)
{
    const QByteArray text = "[COMM_MONITOR]\r\nPORT=3\r\nTAPI=1\r\n[Sharp]\r\nSharpFailPoll=0\r\n";
    {
        QFile file(m_home.filePath("ip727.cgr"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    EXPECT_TRUE(commSetting("COMM_MONITOR", "TAPI"));
    EXPECT_FALSE(commSetting("Sharp", "SharpFailPoll"));
    // Lower case here against capitals in the file: the section is found without regard to case.
    const auto monitor = OpenCommSettings("comm_monitor");
    EXPECT_EQ(monitor->readInteger("PORT", 0), 3);
    EXPECT_FALSE(OpenCommSettings("Absent")->readBool("TAPI"));
    EXPECT_EQ(fileBytes(commSettingsPath()), text);
}
