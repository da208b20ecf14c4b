#pragma once
// A window that tells of long work done on its own thread, away from the event loop (a table
// write holds events off while it is open): it must be on the screen, painted, for the whole
// work. Qt paints a window only once it has served the window system's word that the window
// is exposed, and no event is served while the work runs: so the window is shown and waited
// for before the work, and painted on the screen by these calls as it changes, whether Qt has
// heard of its exposure or not.

#include <QtGlobal>

#include <optional>

class QWidget;

namespace platform {

// Shows `window` and, where events may be served (no table write is open), serves the window
// system's (never the user's input: a click must not reach the screen behind) until the
// screen shows it: a window manager has placed it, or at the latest after a few seconds. Then
// paints it there: false when the screen does not show it yet (see paintOnScreen).
bool showOnScreen(QWidget* window);

// Paints `window` on the screen now, serving no events: through Qt where Qt knows the window
// exposed; else, on X, its own rendering put straight into its X window once the server shows
// that. False when the screen does not show the window yet.
bool paintOnScreen(QWidget* window);

// The X server's time now (read on a connection of its own, so the program's own event queue
// is left alone); nothing off X.
std::optional<quint32> serverTime();

// Input the user gave the program from `since` (serverTime as the work began) to now, while
// the work held the event loop, is dropped as the loop comes to it, never played once the
// work ends: a click on the main window, a key, a close among them. Nothing off X, or without
// `since`.
void dropInputSince(std::optional<quint32> since);

}  // namespace platform
