#pragma once
// Clicks and keys as a user gives them, for the screen tests. Offscreen they are Qt's test
// events sent to the widget; when the tests run on a real desktop (NORVA_TEST_DESKTOP, see
// docs/developing.md) they are the X server's own input: a click lands at the widget's place
// on the screen, where its own window must lie uncovered (a click on another window makes
// that one active, as the desktop does), keys go to the focus, which must be in the widget
// of the active window, Shift is pressed on its own for ":" and capitals, and every message
// box is a real window answered by a key. Nothing is moved for the user unseen: a click on a
// covered widget, or keys for one without the focus, fail the test.

#include <QImage>
#include <QPoint>
#include <QString>
#include <Qt>

#include <functional>
#include <optional>

class QWidget;

namespace platform::testing {

// True when the tests run on an X server of their own with real input.
bool onRealDesktop();

// A click at `at` in `widget`. Two clicks at one place are a double click only when the
// second is userClickAgain: this one waits out the double-click time after the one before.
void userClick(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
// A click at the middle of `widget` (a button).
void userClick(QWidget* widget);
// A left click at the middle of `widget` given while the program works away from its event
// loop (a long work's window up): sent where the widget shows, serving no events and waiting
// for nothing; the program meets it, if ever, once the work ends. Offscreen nothing: Qt's test
// events are taken at once, no queue holds them for later.
void userClickWhileBusy(QWidget* widget);
// A left click at `at` in `widget`, the place of the click before, as soon as the hand gives
// it: within the double-click time the desktop reads the two as a double click (offscreen:
// as Qt delivers one, the second click's press left out).
void userClickAgain(QWidget* widget, QPoint at);
// The mouse wheel turned by `notches` (positive: away from the user, "up") with the pointer at
// `at` in `widget`.
void userWheel(QWidget* widget, QPoint at, int notches);
// One key, with `modifiers` held, into `widget`, where the focus must be.
void userKeyClick(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
// A key that types nothing (Shift, Ctrl, Alt, AltGr, Meta, Caps Lock) pressed and released on
// its own into `widget` (on a real desktop Caps Lock twice, so that it locks nothing after).
void userPressAlone(QWidget* widget, Qt::Key key);
// `text` typed into `widget` key by key.
void userKeyClicks(QWidget* widget, const QString& text);
// `window` made the active window, as a click on its title bar or its task bar button makes
// it (offscreen: as QApplication::setActiveWindow makes it).
void userActivate(QWidget* window);
// `window` maximized as a user does it, once the window manager has done it: a double click
// on its title bar (offscreen: as showMaximized makes it). A window not maximized then fails
// the test.
void userMaximize(QWidget* window);
// Waits until `window` is the active window again, as the desktop gives it back after a box
// at its own pace (nothing is asked of it). On a real desktop a window that does not come
// back while nothing moves fails the test, saying what the X server and the program each
// hold; offscreen the events of the moment are served.
void userWaitForFocusBack(QWidget* window);
// Waits until the screen shows `window` (the window manager placed it, the X server maps it),
// as a user watches for it, serving no events: the program may be at work away from its event
// loop. On a real desktop for as long as the desktop moves, a window never shown failing the
// test; offscreen at once.
void userWaitUntilShown(QWidget* window);
// What the screen shows where `widget` lies, as its user sees it: on a real desktop the X
// server's own pixels there once it has drawn all the program sent it, whichever window lies
// over the spot; offscreen the pixels the shown window there holds. Serves no events, so a
// test may look while the program works away from its event loop.
QImage userSees(const QWidget* widget);
// Waits until `done` holds (what the program does a moment after a key or click, as its own
// events come round), as a user watches the screen for it: on a real desktop for as long as
// the desktop moves, a wait that gives up failing the test, saying what each part was doing;
// offscreen serving the events, a minute at most as a last resort. False when it never held.
bool userWaitFor(const std::function<bool()>& done);

// A box that another program, the process `process` the test started, shows on the desktop,
// answered by `key` as a user does once the X server sends the keys to it (that program has
// no other window: it tells why it ends). Gives the box's title; fails the test, saying what
// the desktop holds, when no window of that process takes the keys while the desktop moves.
// Offscreen nothing is shown to answer: nullopt.
std::optional<QString> userAnswerProgramBox(qint64 process, Qt::Key key = Qt::Key_Return);

// While it lives the window manager, once it has put a box of the program on the screen, is
// too busy to take another turn, as on a loaded machine: the user answers the box as soon as
// it shows and it is gone before the window manager ever gave it the focus. Nothing on a bare
// X server or offscreen.
class BusyWindowManager {
public:
    BusyWindowManager();
    ~BusyWindowManager();
    BusyWindowManager(const BusyWindowManager&) = delete;
    BusyWindowManager& operator=(const BusyWindowManager&) = delete;
};

} // namespace platform::testing
