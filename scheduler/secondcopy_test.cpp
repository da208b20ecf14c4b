// Chronova started again on the same program folder (at log-on, by norvapoll's calendar
// switch) while a first copy holds its lock.
#include "platform/ipc/ipcfolder.h"
#include "platform/ipc/schedulermessages.h"
#include "platform/testing/scopedenv.h"
#include "platform/testing/secondcopy.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A first copy whose window answers is brought forward; one that never answers, or is stopped
// after its window came up, is told in a box. The second copy touches nothing of the program folder: no calendar switch written, no
// log-on entry made.
TEST(ChronovaSecondCopy, BringsTheFirstForwardOrSaysInABoxThatItDoesNotAnswer)
{
    QTemporaryDir home;
    const platform::ScopedEnv homeEnv{"NORVAPOLL_HOME", home.path()};
    const platform::ScopedEnv ipcEnv{"NORVAPOLL_IPC_DIR", home.filePath("ipc")};
    const platform::ScopedEnv configEnv{"XDG_CONFIG_HOME", home.filePath("config")};
    ASSERT_FALSE(platform::ipcFolder().isEmpty());
    const QStringList before = QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    platform::testing::expectASecondCopyHandsOver("Chronova", "Chronova", "Chronova",
                                                  platform::scheduler::schedulerWindow());
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

} // namespace
