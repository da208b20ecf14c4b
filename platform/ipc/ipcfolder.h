#pragma once
#include <QString>

namespace platform {

// The private folder that holds the sockets of the window-message endpoints and the
// single-copy locks. Every program of the suite must find the same folder however it was
// started (from the desktop, by autostart, by the scheduler), so it does not follow
// XDG_RUNTIME_DIR or TMPDIR:
// - NORVAPOLL_IPC_DIR when set (tests give each run its own folder; created when missing);
// - else /run/user/<uid> when it exists and is ours;
// - else "<home>/.norvapoll-ipc" when an earlier program had to make it (below);
// - else /tmp/norva-<uid>, created readable by its owner only;
// - else, when someone else made /tmp/norva-<uid> first (or made it writable for others),
//   "<home>/.norvapoll-ipc" of the user's home folder in the password database.
// A folder is used only when it is this user's, no one else may write to it, and every
// folder above it belongs to this user or root and lets no one else rename its entries
// (writable by others only with the sticky bit, as /tmp). Another user who could plant
// files there could hold our locks and stop us starting, or take our messages. When no
// folder qualifies the result is empty and no message leaves the process.
QString ipcFolder();

// ipcFolder() without NORVAPOLL_IPC_DIR, among the places given instead of /run/user/<uid>,
// /tmp/norva-<uid> and the home folder (tests).
QString ipcFolderAmong(const QString& runtime, const QString& shared, const QString& home);

// A file name for `parts` inside the folder: each part percent-encoded (so different names
// never meet), joined by "-", with `suffix`. Names that would not fit a socket address are
// shortened to a hash of themselves.
QString ipcFileName(const QString& prefix, const QStringList& parts, const QString& suffix);

} // namespace platform
