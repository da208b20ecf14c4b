#pragma once
// Clicks and keys as a user gives them, for the screen tests. Offscreen they are Qt's test
// events sent to the widget; when the tests run on a real desktop (NORVA_TEST_DESKTOP, see
// docs/developing.md) they are the X server's own input: the widget's window is made the
// active one, a click lands at the widget's place on the screen (on whatever lies there), keys
// go to the focus, Shift is pressed on its own for ":" and capitals, and every message box
// is a real window answered by a key.

#include <QPoint>
#include <QString>
#include <Qt>

class QWidget;

namespace platform::testing {

// True when the tests run on an X server of their own with real input.
bool onRealDesktop();

// A click at `at` in `widget`.
void userClick(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
// A click at the middle of `widget` (a button).
void userClick(QWidget* widget);
// The mouse wheel turned by `notches` (positive: away from the user, "up") with the pointer at
// `at` in `widget`.
void userWheel(QWidget* widget, QPoint at, int notches);
// One key, with `modifiers` held, into `widget` (on a real desktop: the focus, put in `widget`
// first when it lies elsewhere).
void userKeyClick(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
// A key that types nothing (Shift, Ctrl, Alt, AltGr, Meta, Caps Lock) pressed and released on
// its own into `widget` (on a real desktop Caps Lock twice, so that it locks nothing after).
void userPressAlone(QWidget* widget, Qt::Key key);
// `text` typed into `widget` key by key.
void userKeyClicks(QWidget* widget, const QString& text);
// `window` made the active window (offscreen: as QApplication::setActiveWindow makes it).
void userActivate(QWidget* window);
// `window` maximized as a user does it, once the window manager has done it: a double click
// on its title bar (offscreen: as showMaximized makes it). A window not maximized then fails
// the test.
void userMaximize(QWidget* window);
// Waits until `window` is the active window again, as the desktop gives it back after a box
// at its own pace (nothing is asked of it). On a real desktop a window that does not come
// back fails the test, saying what the X server and the program each hold; offscreen the
// events of the moment are served.
void userWaitForFocusBack(QWidget* window);

} // namespace platform::testing
