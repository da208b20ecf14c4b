#pragma once
// The environment to start norvapoll or Chronova in, in a test, as a new user would start them:
// no NORVAPOLL_HOME or NORVAPOLL_SHARE_DIR, the user's data, config and window-message folders
// in `folder` ("data", "config", "ipc"), the drive check off, and no real main window started
// by Chronova behind the test.
#include <QDir>
#include <QProcessEnvironment>

namespace platform::testing {

inline QProcessEnvironment newUserEnvironment(const QString& folder)
{
    const QDir dir(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("NORVAPOLL_HOME");
    env.remove("NORVAPOLL_SHARE_DIR");
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    env.insert("NORVAPOLL_IPC_DIR", dir.filePath("ipc"));
    env.insert("NORVAPOLL_SKIP_DRIVE_CHECK", "1");
    env.insert("NORVAPOLL_PROGRAM", "/bin/true");
    return env;
}

} // namespace platform::testing
