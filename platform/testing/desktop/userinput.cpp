#include "platform/testing/userinput.h"

#include "platform/testing/desktop/xtestinput.h"
#include "platform/testing/waitfor.h"

#include <QApplication>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>

namespace platform::testing {

namespace {

// Keys go where the focus is: into `widget` unless the focus already lies in it (a grid's
// cell editor, a spin box's line).
void focusInto(QWidget* widget)
{
    XTestInput::instance()->activate(widget);
    const QWidget* focus = QApplication::focusWidget();
    if (focus != widget && !widget->isAncestorOf(focus))
        widget->setFocus(Qt::OtherFocusReason);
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

void userClick(QWidget* widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (!onRealDesktop()) {
        QTest::mouseClick(widget, button, modifiers, at);
        return;
    }
    XTestInput::instance()->activate(widget);
    const QPoint global = widget->mapToGlobal(at);
    // The pointer goes there first, as a user's hand does: a tip shown for where it rested
    // (a button's, after a box answered over it) goes with the move, as the user waits for it.
    XTestInput::instance()->moveTo(global);
    if (QToolTip::isVisible())
        QToolTip::hideText();
    // A box just answered may still lie there a moment, as the window manager takes its frame
    // away at its own pace: a user sees it go before he clicks where it was.
    constexpr int kBoxGoneMs = 5000;
    const QWidget* there = nullptr;
    const auto landsOnWidget = [&] {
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
    XTestInput::instance()->click(global, button, modifiers);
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
    focusInto(widget);
    XTestInput::instance()->keyClick(key, modifiers);
}

void userPressAlone(QWidget* widget, Qt::Key key)
{
    if (!onRealDesktop()) {
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(), Qt::NoModifier);
        return;
    }
    focusInto(widget);
    XTestInput::instance()->pressAlone(key);
}

void userKeyClicks(QWidget* widget, const QString& text)
{
    if (!onRealDesktop()) {
        QTest::keyClicks(widget, text);
        return;
    }
    focusInto(widget);
    XTestInput::instance()->keyClicks(text);
}

void userActivate(QWidget* window)
{
    if (onRealDesktop())
        XTestInput::instance()->activate(window);
    else
        QApplication::setActiveWindow(window->window());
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
