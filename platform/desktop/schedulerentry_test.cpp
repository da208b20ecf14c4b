#include "platform/desktop/schedulerentry.h"

#include <gtest/gtest.h>

namespace {

// Written by hand: the scheduler's entry before its entries carried their mark, for a program in
// a folder whose name holds a space (quoted in the command) on a shop's folder.
const QByteArray kOfBefore = "[Desktop Entry]\nType=Application\nName=Vantrel Chronova\n"
                             "TryExec=/opt/my shop/bin/Chronova\n"
                             "Exec=/usr/bin/env NORVAPOLL_HOME=/home/ann/norva \"/opt/my shop/bin/Chronova\"\n"
                             "Path=/opt/my shop/bin\nTerminal=false\n";

} // namespace

// The scheduler's entries, as it writes them now or wrote them before the mark, are told from
// the user's at the same name: his own delay line, ours as he changed it, anything else.
TEST(SchedulerEntry, TheSchedulersEntriesAreToldFromTheUsers)
{
    const QByteArray now = platform::schedulerEntryText("/opt/my shop/bin/Chronova", "/home/ann/norva");
    EXPECT_TRUE(now.startsWith(kOfBefore)) << now.constData();
    const struct {
        const char* what;
        QByteArray entry;
        bool schedulers;
    } cases[] = {
        {"as it writes it now", now, true},
        {"as it wrote it before the mark", kOfBefore, true},
        {"of before, its working folder changed", QByteArray(kOfBefore).replace("Path=/opt/my shop/bin", "Path=/opt"),
         false},
        {"with a delay line added", now + "X-GNOME-Autostart-Delay=30\n", false},
        {"of before with a delay line added", kOfBefore + "X-GNOME-Autostart-Delay=30\n", false},
        {"renamed by the user", QByteArray(now).replace("Name=Vantrel Chronova", "Name=Scheduler"), false},
        {"the user's own", "[Desktop Entry]\nExec=sh -c \"sleep 30; exec /opt/my\\\\ shop/bin/Chronova\"\n", false},
        {"empty", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::isSchedulersEntry(c.entry), c.schedulers) << c.what;
}
