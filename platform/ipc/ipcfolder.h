#pragma once
#include <QString>

namespace platform {

// The private folder that holds the sockets of the window-message endpoints and the
// single-copy locks. Every program of the suite must find the same folder however it was
// started (from the desktop, by autostart, by the scheduler), so it does not follow
// XDG_RUNTIME_DIR or TMPDIR:
// - NORVAPOLL_IPC_DIR when set (tests give each run its own folder; created when missing,
//   refused unless it is this user's and no one else may write to it);
// - else /run/user/<uid> when it exists and is ours;
// - else /tmp/norva-<uid>, created readable by its owner only.
// A folder that belongs to another user is never used; then the result is empty and no
// message leaves the process.
QString ipcFolder();

// A file name for `parts` inside the folder: each part percent-encoded (so different names
// never meet), joined by "-", with `suffix`. Names that would not fit a socket address are
// shortened to a hash of themselves.
QString ipcFileName(const QString& prefix, const QStringList& parts, const QString& suffix);

} // namespace platform
