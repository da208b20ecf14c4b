#include "platform/testing/userinput.h"

#include "platform/testing/desktop/desktopmotion.h"
#include "platform/testing/desktop/xtestinput.h"
#include "platform/testing/waitfor.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>

namespace platform::testing {

namespace {

std::string nameOf(const QWidget* w)
{
    if (!w)
        return "nothing";
    std::string name = w->metaObject()->className();
    const QString label = w->isWindow() ? w->windowTitle() : w->objectName();
    return label.isEmpty() ? name : name + " \"" + label.toStdString() + "\"";
}

// Keys go where the focus is, which must lie in `widget` (a grid's cell editor inside it), or
// be the spin box or drop-down whose line `widget` is, in the active window: a user puts it
// there by a click or Tab first, and clicks on another window before typing into it. A test
// that sends keys elsewhere has skipped that move, which the program would have heard. False
// (no key sent) when the keys would go to another window.
bool expectFocusIn(QWidget* widget)
{
    XTestInput& input = *XTestInput::instance();
    QWidget* window = widget->window();
    if (QApplication::activeWindow() != window) {
        ADD_FAILURE() << "keys for " << nameOf(widget) << " in " << nameOf(window) << " go to "
                      << nameOf(QApplication::activeWindow()) << ", the active window: click on its window first\n"
                      << input.focusReport();
        return false;
    }
    const DesktopWait keys = input.waitUntilKeysGoTo(window);
    EXPECT_TRUE(keys) << "the program counts " << nameOf(window)
                      << " its active window, the X server gives the keys elsewhere: " << keys.stopped << "\n"
                      << input.focusReport();
    // The focus may have gone and come back meanwhile (a window manager giving it back at its
    // own pace): the program has heard so before the keys come, as before a user's.
    const DesktopWait heard = input.waitUntilActive(window, false);
    EXPECT_TRUE(heard) << "the X server gives the keys to " << nameOf(window)
                       << ", the program does not count it its active window: " << heard.stopped << "\n"
                       << input.focusReport();
    const QWidget* focus = QApplication::focusWidget();
    // (a spin box or a drop-down with the focus hands its keys to its own line)
    const bool ownLine = focus && focus->isAncestorOf(widget)
                         && (qobject_cast<const QAbstractSpinBox*>(focus) || qobject_cast<const QComboBox*>(focus));
    EXPECT_TRUE(focus == widget || widget->isAncestorOf(focus) || ownLine)
        << "keys for " << nameOf(widget) << " go to " << nameOf(focus) << ", where the focus is: click or Tab into it first\n"
        << input.focusReport();
    return true;
}

// The program's shown windows whose frame holds `global`, for a click that lands elsewhere.
std::string windowsAt(QPoint global)
{
    std::string names;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->frameGeometry().contains(global))
            names += std::string(names.empty() ? "" : ", ") + w->metaObject()->className();
    return names.empty() ? "none" : names;
}

// True when a click on `window` makes it the active one, as the desktop does (or the program
// itself on a server without a window manager): not for a drop-down's list or a tip, nor
// for a window a box blocks, nor one never shown.
bool clickActivates(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    const QWidget* modal = QApplication::activeModalWidget();
    return window->isVisible() && QApplication::activeWindow() != window && type != Qt::Popup && type != Qt::ToolTip
           && !window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) && (!modal || modal == window);
}

// The pointer at `at` in `widget` once X shows the widget's own window there, uncovered.
// False, the test failed saying what lies there, when another window of the program lies over
// it (a user sees it in the way) or nothing moves while something else still does.
bool pointAt(QWidget* widget, QPoint at, QPoint& global)
{
    XTestInput& input = *XTestInput::instance();
    QWidget* window = widget->window();
    input.expectShownWhole(window);
    QApplication::processEvents();   // (layouts asked for are done: the widget is where it shows)
    global = widget->mapToGlobal(at);
    // The pointer goes there first, as a user's hand does: a tip shown for where it rested
    // (a button's, after a box answered over it) goes with the move, as the user waits for it.
    input.moveTo(global);
    if (QToolTip::isVisible())
        QToolTip::hideText();
    // A box just answered may still lie there a moment, as the window manager takes its frame
    // away at its own pace, and a tip on its way out: a user sees them go before he clicks
    // where they were. A screen just opened may still be laying out its panels: the hand
    // follows the widget as it settles.
    const QWidget* there = nullptr;
    const QWidget* over = nullptr;
    std::string xThere;
    AskedLessAndLess<bool> landsOnWidget([&] {
        const QPoint now = widget->mapToGlobal(at);
        if (now != global) {
            global = now;
            input.moveTo(global);
            return false;
        }
        const QWidget* top = input.programWindowAt(global, xThere);
        if (top != window) {
            if (top && top->isVisible() && top->windowType() != Qt::ToolTip)
                over = top;
            return over != nullptr;
        }
        there = QApplication::widgetAt(global);
        return there == widget || widget->isAncestorOf(there);
    });
    const DesktopWait lands = waitWhileMoving([&] { return landsOnWidget(); });
    if (over) {
        ADD_FAILURE() << "a click on " << nameOf(widget) << " in " << nameOf(window) << " at " << global.x() << ","
                      << global.y() << " would land on " << nameOf(over)
                      << ", which lies over it: a user closes it or clicks on his window first\n"
                      << input.focusReport();
        return false;
    }
    if (!lands) {
        ADD_FAILURE() << "a click on " << nameOf(widget) << " lands on "
                      << (there ? nameOf(there) : "no window of the program (X shows " + xThere + ")") << " at "
                      << global.x() << "," << global.y() << " (its window " << window->geometry().x() << ","
                      << window->geometry().y() << " " << window->width() << "x" << window->height()
                      << "; windows of the program there: " << windowsAt(global) << "): " << lands.stopped << "\n"
                      << input.focusReport();
        return false;
    }
    return true;
}

// A click that made its window the active one (not closed by it, nor a box shown over it
// instead): the user sees it come up before going on.
void expectActivatedByClick(const QPointer<QWidget>& window)
{
    XTestInput& input = *XTestInput::instance();
    const DesktopWait active = waitWhileMoving([&] {
        return !window || !window->isVisible() || QApplication::activeWindow() == window
               || QApplication::activeModalWidget();
    });
    EXPECT_TRUE(active) << "a click on " << nameOf(window) << " did not make it the active window: " << active.stopped
                        << "\n" << input.focusReport();
}

} // namespace

bool onRealDesktop()
{
    return XTestInput::instance() != nullptr;
}

void userClick(QWidget* widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (!onRealDesktop()) {
        // (as the desktop makes a window active when it is clicked)
        if (clickActivates(widget->window()))
            QApplication::setActiveWindow(widget->window());
        QTest::mouseClick(widget, button, modifiers, at);
        return;
    }
    QPoint global;
    if (!pointAt(widget, at, global))
        return;
    const QPointer<QWidget> window = widget->window();
    const bool activates = clickActivates(window);
    XTestInput::instance()->click(global, button, modifiers);
    if (activates)
        expectActivatedByClick(window);
}

void userWheel(QWidget* widget, QPoint at, int notches)
{
    if (!onRealDesktop()) {
        // what the window system gives a widget for each notch of a wheel without pixel steps
        const QPointF global = widget->mapToGlobal(QPointF(at));
        for (int n = 0; n < std::abs(notches); ++n) {
            QWheelEvent wheel(QPointF(at), global, QPoint(), QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(widget, &wheel);
        }
        return;
    }
    QPoint global;
    if (pointAt(widget, at, global))
        XTestInput::instance()->wheel(global, notches);
}

void userClickWhileBusy(QWidget* widget)
{
    if (onRealDesktop())
        XTestInput::instance()->clickWhileBusy(widget->mapToGlobal(widget->rect().center()));
}

void userClick(QWidget* widget)
{
    userClick(widget, widget->rect().center());
}

void userClickAgain(QWidget* widget, QPoint at)
{
    if (!onRealDesktop()) {
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
        return;
    }
    QPoint global;
    if (pointAt(widget, at, global))
        XTestInput::instance()->clickAgain(global);
}

void userKeyClick(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!onRealDesktop()) {
        QTest::keyClick(widget, key, modifiers);
        return;
    }
    if (expectFocusIn(widget))
        XTestInput::instance()->keyClick(key, modifiers);
}

void userPressAlone(QWidget* widget, Qt::Key key)
{
    if (!onRealDesktop()) {
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(), Qt::NoModifier);
        return;
    }
    if (expectFocusIn(widget))
        XTestInput::instance()->pressAlone(key);
}

void userKeyClicks(QWidget* widget, const QString& text)
{
    if (!onRealDesktop()) {
        QTest::keyClicks(widget, text);
        return;
    }
    if (expectFocusIn(widget))
        XTestInput::instance()->keyClicks(text);
}

void userActivate(QWidget* window)
{
    if (onRealDesktop())
        XTestInput::instance()->activate(window);
    else
        QApplication::setActiveWindow(window->window());
}

void userMaximize(QWidget* window)
{
    window = window->window();
    if (!onRealDesktop()) {
        // the platform takes the screen's free area as a window event of its own
        window->showMaximized();
        EXPECT_TRUE(platform::waitFor(
            [window] { return window->frameGeometry().size() == window->screen()->availableGeometry().size(); }, 5000))
            << "the window " << window->width() << "x" << window->height() << " was never maximized";
        return;
    }
    XTestInput::instance()->doubleClickTitle(window);
    // the window manager's frame and state come back to the program as events of their own
    constexpr int kMaximizedMs = 10000;
    const QRect screen = window->screen()->availableGeometry();
    const auto maximized = [&] {
        return window->isMaximized() && window->width() >= screen.width() && window->geometry().top() > screen.top();
    };
    EXPECT_TRUE(platform::waitFor(maximized, kMaximizedMs))
        << "a double click on the title bar left the window " << window->width() << "x" << window->height() << " at "
        << window->x() << "," << window->y() << (window->isMaximized() ? ", maximized" : ", not maximized")
        << ", on a screen of " << screen.width() << "x" << screen.height();
    QApplication::processEvents();
}

void userWaitForFocusBack(QWidget* window)
{
    if (!onRealDesktop()) {
        QApplication::processEvents();
        return;
    }
    XTestInput& input = *XTestInput::instance();
    if (window && window->window()->isVisible()) {
        const DesktopWait back = input.waitUntilActive(window->window(), false);
        EXPECT_TRUE(back) << "the window a box was shown over never got the focus back: " << back.stopped << "\n"
                          << input.focusReport();
    }
}

void userWaitUntilShown(QWidget* window)
{
    if (!onRealDesktop())
        return;
    XTestInput& input = *XTestInput::instance();
    AskedLessAndLess<bool> shows([&] { return input.shows(window->window()); });
    const DesktopWait shown = waitWhileMoving([&] { return shows(); }, false);
    EXPECT_TRUE(shown) << "the screen never showed " << nameOf(window->window()) << ": " << shown.stopped;
}

QImage userSees(const QWidget* widget)
{
    const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    if (onRealDesktop())
        return XTestInput::instance()->shownAt(area);
    return widget->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage().convertToFormat(
        QImage::Format_RGB32);
}

bool userWaitFor(const std::function<bool()>& done)
{
    if (!onRealDesktop()) {
        constexpr int kLastResortMs = 60000;
        return platform::waitFor(done, kLastResortMs);
    }
    const DesktopWait wait = waitWhileMoving(done);
    EXPECT_TRUE(wait) << "what the test waited for never came: " << wait.stopped << "\n"
                      << XTestInput::instance()->focusReport();
    return wait.done;
}

BusyWindowManager::BusyWindowManager()
{
    if (onRealDesktop())
        XTestInput::instance()->holdWindowManagerAtBoxes(true);
}

BusyWindowManager::~BusyWindowManager()
{
    if (onRealDesktop())
        XTestInput::instance()->holdWindowManagerAtBoxes(false);
}

} // namespace platform::testing
