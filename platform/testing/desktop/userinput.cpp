#include "platform/testing/userinput.h"

#include "platform/testing/desktop/xtestinput.h"
#include "platform/testing/waitfor.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>

namespace platform::testing {

namespace {

// Keys go where the focus is, which must lie in `widget` (a grid's cell editor inside it), or
// be the spin box or drop-down whose line `widget` is: a user puts it there by a click or Tab first. A test that sends keys
// elsewhere has skipped that move, which the program would have heard.
void expectFocusIn(QWidget* widget)
{
    XTestInput::instance()->activate(widget);
    const QWidget* focus = QApplication::focusWidget();
    // (a spin box or a drop-down with the focus hands its keys to its own line)
    const bool ownLine = focus && focus->isAncestorOf(widget)
                         && (qobject_cast<const QAbstractSpinBox*>(focus) || qobject_cast<const QComboBox*>(focus));
    EXPECT_TRUE(focus == widget || widget->isAncestorOf(focus) || ownLine)
        << "keys for " << widget->metaObject()->className() << " \"" << widget->objectName().toStdString()
        << "\" go to " << (focus ? focus->metaObject()->className() : "nothing") << " \""
        << (focus ? focus->objectName().toStdString() : "") << "\", where the focus is: click or Tab into it first";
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

} // namespace

bool onRealDesktop()
{
    return XTestInput::instance() != nullptr;
}

namespace {

// The pointer brought to `at` in `widget`, as a user's hand brings it; the point of the screen
// it rests at, the widget there.
QPoint pointAt(QWidget* widget, QPoint at)
{
    XTestInput::instance()->activate(widget);
    QApplication::processEvents();   // (layouts asked for are done: the widget is where it shows)
    QPoint global = widget->mapToGlobal(at);
    // The pointer goes there first, as a user's hand does: a tip shown for where it rested
    // (a button's, after a box answered over it) goes with the move, as the user waits for it.
    XTestInput::instance()->moveTo(global);
    if (QToolTip::isVisible())
        QToolTip::hideText();
    // A box just answered may still lie there a moment, as the window manager takes its frame
    // away at its own pace: a user sees it go before he clicks where it was. A screen just
    // opened may still be laying out its panels: the hand follows the widget as it settles.
    constexpr int kBoxGoneMs = 5000;
    const QWidget* there = nullptr;
    const auto landsOnWidget = [&] {
        const QPoint now = widget->mapToGlobal(at);
        if (now != global) {
            global = now;
            XTestInput::instance()->moveTo(global);
            return false;
        }
        there = QApplication::widgetAt(global);
        return there == widget || widget->isAncestorOf(there);
    };
    EXPECT_TRUE(platform::waitFor(landsOnWidget, kBoxGoneMs))
        << "a click on " << widget->metaObject()->className() << " lands on "
        << (there ? there->metaObject()->className() : "no window of the program") << " at " << global.x() << ","
        << global.y() << " (its window " << widget->window()->geometry().x() << "," << widget->window()->geometry().y()
        << " " << widget->window()->width() << "x" << widget->window()->height() << "; windows of the program there: "
        << windowsAt(global) << ")\n"
        << XTestInput::instance()->focusReport();
    return global;
}

} // namespace

void userClick(QWidget* widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (!onRealDesktop()) {
        QTest::mouseClick(widget, button, modifiers, at);
        return;
    }
    XTestInput::instance()->click(pointAt(widget, at), button, modifiers);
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
    XTestInput::instance()->wheel(pointAt(widget, at), notches);
}

void userClick(QWidget* widget)
{
    userClick(widget, widget->rect().center());
}

void userKeyClick(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!onRealDesktop()) {
        QTest::keyClick(widget, key, modifiers);
        return;
    }
    expectFocusIn(widget);
    XTestInput::instance()->keyClick(key, modifiers);
}

void userPressAlone(QWidget* widget, Qt::Key key)
{
    if (!onRealDesktop()) {
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(), Qt::NoModifier);
        return;
    }
    expectFocusIn(widget);
    XTestInput::instance()->pressAlone(key);
}

void userKeyClicks(QWidget* widget, const QString& text)
{
    if (!onRealDesktop()) {
        QTest::keyClicks(widget, text);
        return;
    }
    expectFocusIn(widget);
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
        EXPECT_TRUE(input.waitUntilActive(window->window(), false))
            << "the window a box was shown over never got the focus back\n" << input.focusReport();
    }
}

} // namespace platform::testing
