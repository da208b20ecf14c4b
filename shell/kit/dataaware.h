#pragma once
// The part every field control shares: a FieldLink to one field of a DataSource, and a
// value written when the control loses the focus.

#include "shell/kit/fieldlink.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace kit {

template <class Control> class DataAware : public Control {
public:
    explicit DataAware(QWidget* parent = nullptr) : Control(parent), m_link(new FieldLink(this)) {}

    void setDataSource(DataSource* source) { m_link->setDataSource(source); }
    void setDataField(const QString& field) { m_link->setDataField(field); }
    QString dataField() const { return m_link->dataField(); }
    FieldLink& link() { return *m_link; }

protected:
    // Esc gives the control back the record's value, as it does in a grid's cell: what was
    // typed is dropped, never written on leaving the record.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_link->modified()) {
            m_link->reload();
            event->accept();
            return;
        }
        Control::keyPressEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        m_leaving = true;
        Control::focusOutEvent(event);   // the spin and date boxes say "editing finished" here
        m_leaving = false;
        // Another window taking the focus (the refusal's own message box among them) is no
        // leaving of the box: the value waits for the user to leave it or post, and a
        // refusal is not told a second time behind the first.
        if (event->reason() == Qt::ActiveWindowFocusReason)
            return;
        if (m_link->modified())
            m_link->commit();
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
