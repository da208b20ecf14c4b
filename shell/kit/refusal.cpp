#include "shell/kit/refusal.h"

#include "shell/kit/refusedpress.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace kit {

namespace {

struct Refusal {
    QPointer<const QWidget> control;
    QPointer<const QWidget> goingTo;
};

Refusal& lastRefusal()
{
    static Refusal refusal;
    return refusal;
}

}  // namespace

bool within(const QWidget* widget, const QWidget* scope)
{
    return widget && scope && (widget == scope || scope->isAncestorOf(widget));
}

void noteRefusal(const QWidget* control, const QWidget* goingTo)
{
    if (!goingTo || within(goingTo, control))
        return;
    lastRefusal() = {control, goingTo};
    dropEveryPressThatMeetsARefusal();
}

bool attemptOrRefuse(QWidget* control, const std::function<bool()>& attempt)
{
    // where the user was going: the focus moves before the control hears it is left, and
    // the box about to open takes it elsewhere
    const QPointer<QWidget> goingTo = QApplication::focusWidget();
    if (attempt())
        return true;
    noteRefusal(control, goingTo);
    // Back from where the move went. A key inside the control (Return, a grid cell's arrow)
    // moved nothing: its window keeps the focus there, and a grid's open cell stays open
    // rather than giving it to the grid.
    if (!within(goingTo, control) && !within(QApplication::focusWidget(), control))
        control->setFocus(Qt::OtherFocusReason);
    return false;
}

void tellRefusal(QWidget* control, const std::function<void()>& tell)
{
    attemptOrRefuse(control, [&] {
        tell();
        return false;
    });
}

bool refusedLeaving(const QWidget* control)
{
    return control && lastRefusal().control == control;
}

void forgetRefusalOf(const QWidget* control)
{
    if (refusedLeaving(control))
        lastRefusal().control = nullptr;
}

bool takeRefusalGoingTo(const QWidget* widget)
{
    if (!within(lastRefusal().goingTo, widget))
        return false;
    lastRefusal() = {};
    return true;
}

bool takeRefusalOfPressOn(const QWidget* widget)
{
    const QWidget* goingTo = lastRefusal().goingTo;
    if (!goingTo || !widget)
        return false;
    // a move to the widget around it counts while the refused control has the focus back: one
    // left since as the user wanted leaves the focus where that move went
    const bool around = goingTo->isAncestorOf(widget) && widget->window()->focusWidget() != goingTo;
    if (!within(goingTo, widget) && !around)
        return false;
    lastRefusal() = {};
    return true;
}

void focusCameTo(const QWidget* widget)
{
    Refusal& refusal = lastRefusal();
    if (refusal.goingTo && !within(widget, refusal.control))
        refusal.goingTo = nullptr;
}

}  // namespace kit
