#pragma once
// A screen's control found by the field it shows, as the screen tests reach a box.

#include <QString>
#include <QWidget>

namespace kit::testing {

// The first control of kind `Control` on `screen` bound to `field`; null when there is none.
template <class Control>
Control* BoundControl(const QWidget* screen, const QString& field)
{
    for (Control* c : screen->findChildren<Control*>())
        if (c->dataField().compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

}  // namespace kit::testing
