#pragma once
// The part every field control shares: a FieldLink to one field of a DataSource, and a
// value written when the control loses the focus.

#include "shell/kit/fieldlink.h"
#include "shell/kit/refusal.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace kit {

// Whether a focus-out is the user leaving a control for another control of its window, where
// the control's value is written and a screen checks it. Focus taken by another window (a
// message box, a refusal's own among them) or by the control's own drop-down is no leaving:
// the control is still the one being worked in, and its check would open a second box
// behind the first.
inline bool leavesControl(const QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// The same for a line edit's "editing finished", which it says on Return and on every
// focus-out, another window taking the focus included: the user's only while the edit's own
// window is still the active one.
inline bool finishedInItsWindow(const QWidget* control)
{
    return control->isActiveWindow();
}

// Whether `control` (or a widget inside it) took the focus back as it was being left: a
// refusal gives it back. Asked of its window's focus child, not of the application's focus:
// while the refusal's box is still closing, the window is not active again yet, and the
// focus given back is only noted there until it is.
inline bool tookTheFocusBack(const QWidget* control)
{
    return control->hasFocus() || within(control->window()->focusWidget(), control);
}

// Whether `event` is a key that types nothing on its own: Shift, Ctrl, Alt, Meta, AltGr or a
// lock, which a keyboard sends as a key of its own before the key it changes (":" is Shift,
// then ";") and after it. It is never "another key" that ends or changes what is typed.
inline bool isModifierKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

template <class Control> class DataAware : public Control {
public:
    explicit DataAware(QWidget* parent = nullptr) : Control(parent), m_link(new FieldLink(this)) {}

    void setDataSource(DataSource* source) { m_link->setDataSource(source); }
    void setDataField(const QString& field) { m_link->setDataField(field); }
    QString dataField() const { return m_link->dataField(); }
    FieldLink& link() { return *m_link; }

protected:
    // Esc gives the control back the value the record holds as stored: what was typed,
    // ticked or chosen in it is dropped, never written on leaving the record, even when it was
    // written to the record as the user left the control before coming back to it.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_link->restoreStored()) {
            event->accept();
            return;
        }
        Control::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override
    {
        m_link->entered();
        Control::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        m_leaving = true;
        Control::focusOutEvent(event);   // the spin and date boxes say "editing finished" here
        m_leaving = false;
        // The value waits for the user to leave the box or post: a refusal is not told a
        // second time behind the first. Nor is it written when the screen's check on leaving
        // refused it: it stays as typed, for the user to mend (the focus may not be back in
        // the box yet: the desktop gives it back when it likes).
        if (leavesControl(event) && !refusedLeaving(this) && !this->hasFocus() && m_link->modified())
            m_link->commit();
        // A control refused as it was left is still the one being worked in: its Esc still
        // gives back what its change set.
        if (!refusedLeaving(this) && !tookTheFocusBack(this))
            m_link->left();
        forgetRefusalOf(this);
    }

    // For controls whose "editing finished" comes both on Enter and on leaving them (the
    // spin and date boxes): Enter writes the value here, leaving it is focusOutEvent's, so a
    // refused value is told once.
    void writeOnEnter()
    {
        QObject::connect(this, &Control::editingFinished, m_link, [this] {
            if (!m_leaving && m_link->modified())
                m_link->commit();
        });
    }

    FieldLink* m_link;
    bool m_leaving = false;
};

}  // namespace kit
