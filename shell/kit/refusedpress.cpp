#include "shell/kit/refusedpress.h"

#include "shell/kit/refusal.h"

#include <QAbstractItemView>
#include <QEvent>

#include <utility>

namespace kit {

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
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_dropped = takeRefusalGoingTo(m_view);
            return m_dropped;
        case QEvent::MouseMove:
            return m_dropped;
        case QEvent::MouseButtonRelease:
            return std::exchange(m_dropped, false);
        default:
            return false;
        }
    }

private:
    QAbstractItemView* m_view;
    bool m_dropped = false;   // the press held down met a refusal
};

}  // namespace

void dropPressesThatMeetARefusal(QAbstractItemView* view)
{
    new RefusedPressGuard(view);
}

}  // namespace kit
