#include "shell/kit/refusedpress.h"

#include "shell/kit/refusal.h"

#include <QAbstractItemView>
#include <QEvent>

#include <utility>

namespace kit {

bool DroppedPress::drops(const QEvent* event, const std::function<bool()>& refused)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_held = refused();
        return m_held;
    case QEvent::MouseMove:
        return m_held;
    case QEvent::MouseButtonRelease:
        return std::exchange(m_held, false);
    default:
        return false;
    }
}

namespace {

class RefusedPressGuard : public QObject {
public:
    explicit RefusedPressGuard(QAbstractItemView* view) : QObject(view), m_view(view)
    {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view) {
            if (event->type() == QEvent::FocusIn)
                forgetRefusalGoingTo(m_view);
            return false;
        }
        return m_press.drops(event, [this] { return takeRefusalGoingTo(m_view); });
    }

private:
    QAbstractItemView* m_view;
    DroppedPress m_press;
};

}  // namespace

void dropPressesThatMeetARefusal(QAbstractItemView* view)
{
    new RefusedPressGuard(view);
}

}  // namespace kit
