#pragma once
// The part every field control shares: a FieldLink to one field of a DataSource, and a
// value written when the control loses the focus.

#include "shell/kit/fieldlink.h"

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
    void focusOutEvent(QFocusEvent* event) override
    {
        Control::focusOutEvent(event);
        if (m_link->modified())
            m_link->commit();
    }

    FieldLink* m_link;
};

}  // namespace kit
