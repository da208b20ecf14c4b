#include "shell/kit/wheelguard.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>

namespace kit {

namespace {

// The box `w` is, or is the edit of (a drop-down's or a spin box's own line edit).
QWidget* boxOf(QObject* o)
{
    auto* w = qobject_cast<QWidget*>(o);
    for (int depth = 0; w && depth < 2; ++depth, w = w->parentWidget())
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w))
            return w;
    return nullptr;
}

class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            // The wheel gives no box the focus: only a click or Tab does.
            if (QWidget* box = boxOf(watched); box == watched && (box->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
                box->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (event->type() != QEvent::Wheel)
            return false;
        QWidget* box = boxOf(watched);
        if (!box || box->hasFocus())
            return false;
        // The page the box lies on scrolls instead; a box on no scrolled page stays as it is.
        auto* wheel = static_cast<QWheelEvent*>(event);
        for (QWidget* up = box->parentWidget(); up; up = up->parentWidget()) {
            auto* area = qobject_cast<QAbstractScrollArea*>(up);
            if (!area || area->viewport() == box)
                continue;
            QWidget* view = area->viewport();
            const QPointF at = view->mapFromGlobal(wheel->globalPosition());
            QWheelEvent scroll(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                               wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
            QCoreApplication::sendEvent(view, &scroll);
            break;
        }
        event->accept();
        return true;
    }
};

}  // namespace

void installWheelGuard()
{
    static WheelGuard* guard = nullptr;
    if (guard || !qApp)
        return;
    guard = new WheelGuard(qApp);
    qApp->installEventFilter(guard);
}

}  // namespace kit
