#include "engine/programini.h"

#include "engine/calendarkey.h"
#include "engine/folders.h"
#include "platform/ini/inierror.h"
#include "platform/ini/inifile.h"
#include "platform/ini/inifilelock.h"
#include "platform/testing/scopedenv.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ProgramIniTest : public testing::Test {
protected:
    QTemporaryDir home;
    platform::ScopedEnv env{"NORVAPOLL_HOME", home.path()};
};

// The change runs with the file's lock held, so the scheduler's switch and norvapoll's own
// keys never overwrite each other; both land.
TEST_F(ProgramIniTest, AChangeIsWrittenUnderTheLockAndKeepsWhatIsThere)
{
    UpdateProgramIni([](platform::IniFile& ini) { ini.writeString("Last Machine", "MachineId", "TILL 1"); });
    bool heldDuring = false;
    ASSERT_EQ(SetCalendarOn(true), QString());
    UpdateProgramIni([&](platform::IniFile& ini) {
        heldDuring = !platform::IniFileLock(programIniPath(), 0).locked();
        ini.writeInteger("TILL 1", "Recent0", 4);
    });
    EXPECT_TRUE(heldDuring);
    EXPECT_TRUE(platform::IniFileLock(programIniPath(), 0).locked()) << "the lock goes with the change";
    EXPECT_TRUE(CalendarOn());
    const platform::IniFile ini(programIniPath());
    EXPECT_EQ(ini.readString("Last Machine", "MachineId"), "TILL 1");
    EXPECT_EQ(ini.readInteger("TILL 1", "Recent0", 0), 4);
}

// A switch that cannot be written says so, naming the file; the file is left as it was.
TEST_F(ProgramIniTest, ASwitchThatCannotBeWrittenSaysWhy)
{
    ASSERT_TRUE(QDir().mkpath(programIniPath()));   // a folder where the file should be
    const QString error = SetCalendarOn(true);
    EXPECT_TRUE(error.startsWith("The calendar switch could not be turned on: ")) << error.toStdString();
    EXPECT_TRUE(error.contains(programIniPath())) << error.toStdString();
    EXPECT_FALSE(CalendarOn());
}

} // namespace
