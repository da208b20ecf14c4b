#include "shell/kit/refusedpress.h"

#include "shell/kit/refusal.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace kit {

bool DroppedPress::drops(const QObject* receiver, const QEvent* event, const std::function<bool()>& refused)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_held = refused() ? receiver : nullptr;
        return m_held;
    case QEvent::ContextMenu:
        return m_held && m_held == receiver;
    case QEvent::MouseMove:
        // a move with no button down: the release went elsewhere (to the refusal's box)
        if (static_cast<const QMouseEvent*>(event)->buttons() == Qt::NoButton)
            m_held = nullptr;
        return m_held && m_held == receiver;
    case QEvent::MouseButtonRelease: {
        const bool held = m_held && m_held == receiver;
        if (held)
            m_held = nullptr;
        return held;
    }
    default:
        return false;
    }
}

namespace {

// Sees every event before its widget does: a press reaches it once Qt has given the focus
// the press asks for, so a refusal that move met is recorded by then.
class RefusedPressFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::ContextMenu:
            break;
        default:
            return false;
        }
        if (!watched->isWidgetType())
            return false;
        const auto* widget = static_cast<const QWidget*>(watched);
        if (event->type() == QEvent::FocusIn) {
            focusCameTo(widget);
            return false;
        }
        if (!m_press.drops(widget, event, [widget] { return takeRefusalOfPressOn(widget); }))
            return false;
        event->accept();
        return true;
    }

private:
    DroppedPress m_press;
};

}  // namespace

void dropEveryPressThatMeetsARefusal()
{
    static QPointer<RefusedPressFilter> filter;
    if (filter || !qApp)
        return;
    filter = new RefusedPressFilter(qApp);
    qApp->installEventFilter(filter);
}

}  // namespace kit
