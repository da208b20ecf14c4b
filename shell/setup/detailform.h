#pragma once
// The detail panel of the setup screens: captions beside field controls, laid out in
// columns of a grid.

#include "shell/kit/datasource.h"

#include <QGridLayout>
#include <QLabel>

namespace setup {

class DetailForm {
public:
    // A grid inside `parent` (which must have no layout yet).
    explicit DetailForm(QWidget* parent) : m_grid(new QGridLayout(parent)), m_parent(parent) {}

    // A caption at (row, column pair `pair`) and `control` bound to `field` of `source`
    // beside it. Returns the control.
    template <class Control>
    Control* add(int row, int pair, const QString& caption, Control* control, kit::DataSource* source, const QString& field)
    {
        control->setDataSource(source);
        control->setDataField(field);
        place(row, pair, caption, control);
        return control;
    }
    // A caption and a widget beside it (not bound).
    QLabel* place(int row, int pair, const QString& caption, QWidget* widget)
    {
        auto* label = new QLabel(caption, m_parent);
        label->setBuddy(widget);
        m_grid->addWidget(label, row, pair * 2);
        m_grid->addWidget(widget, row, pair * 2 + 1);
        return label;
    }
    QGridLayout* grid() const { return m_grid; }

private:
    QGridLayout* m_grid;
    QWidget* m_parent;
};

}  // namespace setup
