// An entry's Exec line read back as a desktop reads it: the arguments written are the
// arguments read, whatever characters they hold.
#include "platform/desktop/desktopentry.h"

#include <gtest/gtest.h>

TEST(DesktopEntryTest, AnExecValueReadsBackAsTheArgumentsWritten)
{
    const QStringList cases[] = {
        {"/opt/norva/bin/norvapoll"},
        {"xdg-open", "/home/ann/my apps/norva/share/norvapoll/help/index.html"},
        {"/usr/bin/env", "NORVAPOLL_HOME=/home/ann/Corner Shop", "/home/ann/bin dir/Chronova"},
        {"/odd \"$HOME\" `x` \\ 100% ;&|<>*?#()'~/bin/Chronova", "tab\there", "line\nbreak"},
    };
    for (const QStringList& arguments : cases) {
        const QString value = platform::desktopExecValue(arguments);
        EXPECT_EQ(platform::desktopExecArguments(value), arguments) << value.toStdString();
    }
}

TEST(DesktopEntryTest, AKeyIsReadFromTheDesktopEntryGroupOnly)
{
    const QString text = "# a comment\n[Desktop Entry]\nType=Application\nName=Norva Polling\nExec=\"/a b/bin/norvapoll\"\n"
                         "TryExec=/a b/bin/norvapoll\n\n[Desktop Action Other]\nExec=/usr/bin/other\n";
    EXPECT_EQ(platform::desktopEntryKey(text, "Exec"), "\"/a b/bin/norvapoll\"");
    EXPECT_EQ(platform::desktopEntryKey(text, "TryExec"), "/a b/bin/norvapoll");
    EXPECT_EQ(platform::desktopEntryKey(text, "Path"), "");
    EXPECT_EQ(platform::desktopEntryKey("[Desktop Action Other]\nExec=/usr/bin/other\n", "Exec"), "");
}
