/*
 * Builds a titled group box with a from-to pair of spin boxes for columns and one for rows, and
 * hands the choice over as one CellRange, counted from 1 with both ends included. The pairs are
 * linked once all four boxes exist; range() reads what they show at that moment.
 */
#include "shell/keyboard/cellrangebox.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

QSpinBox* spin(int max, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    // A max of 0 or less still leaves the single choice 1.
    box->setRange(1, std::max(1, max));
    box->setValue(1);
    return box;
}

// Changing "from" raises the minimum of "to" to it (and "to" with it when lower); a "to"
// whose minimum reaches its maximum holds that bound.
void linkRange(QSpinBox* from, QSpinBox* to)
{
    // Lowering "from" does not pull "to" back: with 2 to 3, choosing from 5 moves "to" to 5, and
    // it stays there when "from" returns to 2.
    QObject::connect(from, &QSpinBox::valueChanged, to, [to](int value) { to->setMinimum(value); });
}

} // namespace

CellRangeBox::CellRangeBox(const QString& title, int maxCols, int maxRows, QWidget* parent)
    : QGroupBox(title, parent),
      colFrom(spin(maxCols, this)),
      colTo(spin(maxCols, this)),
      rowFrom(spin(maxRows, this)),
      rowTo(spin(maxRows, this))
{
    linkRange(colFrom, colTo);
    linkRange(rowFrom, rowTo);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Columns:"), this), 0, 0);
    grid->addWidget(colFrom, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("to"), this), 0, 2);
    grid->addWidget(colTo, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Rows:"), this), 1, 0);
    grid->addWidget(rowFrom, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("to"), this), 1, 2);
    grid->addWidget(rowTo, 1, 3);
}

CellRange CellRangeBox::range() const
{
    return {colFrom->value(), colTo->value(), rowFrom->value(), rowTo->value()};
}
