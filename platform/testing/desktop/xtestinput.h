#pragma once
// Keys and clicks as the X server's own input (the XTEST extension), on the test program's X
// server: they reach whichever window has the focus or lies under the pointer, as a user's
// do, and a key that needs Shift comes with Shift pressed and released on its own around it.
// Each action returns once the program has handled every event it caused. Every wait here
// lasts as long as the desktop moves (platform/testing/desktop/desktopmotion.h).

#include "platform/testing/desktop/desktopmotion.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <Qt>
#include <memory>
#include <string>

namespace platform::testing {

class XTestInput {
public:
    // The input of the program's X server; null until open() succeeded.
    static XTestInput* instance();
    // Connects to the server in DISPLAY; false when it has no XTEST.
    static bool open();
    // Disconnects, while the server still runs.
    static void close();

    ~XTestInput();

    // `window` the active window, as a user's click on its title bar makes it. A window that
    // lies with its frame partly past the screen's edge fails the test.
    void activate(QWidget* window);
    // A double click on `window`'s title bar, which the window manager takes for maximize.
    void doubleClickTitle(QWidget* window);
    // `window` shown on the screen, its frame whole on it: what lies past the edge no click
    // reaches. A window not shown, or past the edge, fails the test.
    void expectShownWhole(QWidget* window);
    // The program's window that X shows at `global` (its outermost one there: a box over a
    // window, not the window); null when none, with what lies there in `there`.
    QWidget* programWindowAt(QPoint global, std::string& there) const;
    // Whether X shows `window` where the program holds it (a window manager may still be
    // placing it).
    bool placedAsHeld(QWidget* window) const;
    // Whether X shows `window`: mapped, with the window manager's frame round it.
    bool shows(QWidget* window) const;
    // The pixels X shows in `area` of the screen (whichever windows lie there), once the server
    // has drawn everything the program sent it so far. Serves no events of the program.
    QImage shownAt(QRect area) const;
    // Waits until the X server sends the keys to `window`, which the program counts its
    // active window.
    DesktopWait waitUntilKeysGoTo(QWidget* window);
    void keyClick(Qt::Key key, Qt::KeyboardModifiers modifiers);
    // A key that types nothing (Shift, Ctrl, Alt, AltGr, Meta, Caps Lock) pressed and released
    // on its own; Caps Lock twice, so that it locks nothing after.
    void pressAlone(Qt::Key key);
    // `text` typed key by key; a character no key of the keyboard gives is reported as a failure.
    void keyClicks(const QString& text);
    // The pointer moved to `global`, a point of the screen.
    void moveTo(QPoint global);
    // A click at `global`, a point of the screen, once the double-click time has passed
    // since a click there before.
    void click(QPoint global, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // A left click at `global` at once, read as the second of a double click within the
    // double-click time of one there before.
    void clickAgain(QPoint global);
    // The wheel turned by `notches` at `global` (positive: up, X's button 4; negative: down, 5).
    void wheel(QPoint global, int notches);
    // A key or click sent without waiting for the program: from inside a box's own event
    // loop, which takes it once the caller returns.
    void keyClickNoWait(Qt::Key key);
    void clickNoWait(QPoint global, Qt::MouseButton button);
    // A left click the X server has stamped on return, serving no events and waiting for the
    // program in nothing: given while the program works away from its event loop.
    void clickWhileBusy(QPoint global);

    // Waits until the program has handled every event sent so far, and a window a box was
    // shown over has the focus back.
    void settle();
    // For a wait that must not serve the program's events itself (inside a box's own loop):
    // a mark sent behind the input sent so far, and whether the program has read every event
    // before it, with nobody holding the pointer (a click on its way to the program).
    quint64 sendMark();
    bool markTaken(quint64 mark);
    // Whether the X server sends the keys to `window` now; to any window of the program.
    bool keysGoTo(QWidget* window) const;
    bool keysGoToProgram() const;
    // A box is shown over `window`: once the program has handled the action that showed it,
    // the window manager gives `window` the focus back, as the user sees it before going on.
    // (The program itself goes on at once when the box closes, the focus still elsewhere.)
    void expectFocusBack(QWidget* window);

    // While `hold`, the window manager is stopped as soon as it has mapped a box of the
    // program, before it can give the box the focus; let go again when `hold` ends.
    void holdWindowManagerAtBoxes(bool hold);

    // What the X server and Qt each hold of the focus, and the last focus changes the
    // program was told of: for a wait on the focus that failed.
    std::string focusReport() const;
    // Waits until `window` is Qt's active window, asking the window manager for it when
    // `request` (again whenever the desktop falls still without it); not done, saying why,
    // when nothing moves and it is not.
    DesktopWait waitUntilActive(QWidget* window, bool request);

private:
    struct Connection;
    explicit XTestInput(std::unique_ptr<Connection> connection);
    void settleEvents();
    void requestActivation(QWidget* window);
    QRect frameOnScreen(QWidget* window) const;
    QSize screenSize() const;
    unsigned long inputFocus() const;
    unsigned long activeWindowProperty() const;
    bool sendKey(unsigned long keysym, Qt::KeyboardModifiers modifiers);
    void waitOutDoubleClick(QPoint global);
    void sendClick(QPoint global, Qt::MouseButton button);
    void clickTaken();
    void waitForPointerLetGo();
    bool pointerLetGo();

    std::unique_ptr<Connection> m_x;
    QPointer<QWidget> m_focusBack;
};

} // namespace platform::testing
