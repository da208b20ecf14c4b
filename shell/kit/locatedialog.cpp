/*
 * Searches a grid's rows for a field value and moves the grid to the row it finds. setGrid must
 * come first: it fills the field list, and without a grid a search just returns false. First and
 * Next both end in findFrom, which reads the boxes as they stand, asks the table model for a
 * matching row, and either goes to it or shows a message.
 */
#include "shell/kit/locatedialog.h"


#include "platform/desktop/dialogservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace kit {

LocateDialog::LocateDialog(QWidget* parent)
    : QDialog(parent), m_field(new QComboBox(this)), m_value(new QLineEdit(this)),
      m_exact(new QCheckBox(tr("Exact match"), this)), m_caseSensitive(new QCheckBox(tr("Case sensitive"), this))
{
    setWindowTitle(QStringLiteral("Locate Field Value"));
    auto* form = new QFormLayout(this);
    form->addRow(tr("Field Value"), m_value);
    form->addRow(tr("Search Field"), m_field);
    form->addRow(m_exact);
    form->addRow(m_caseSensitive);
    auto* row = new QHBoxLayout;
    auto* first = new QPushButton(tr("First"), this);
    auto* next = new QPushButton(tr("Next"), this);
    auto* close = new QPushButton(tr("Close"), this);
    // Enter in the value box presses Next, so pressing it repeatedly steps through the matches.
    next->setDefault(true);
    row->addWidget(first);
    row->addWidget(next);
    row->addWidget(close);
    form->addRow(row);
    connect(first, &QPushButton::clicked, this, &LocateDialog::findFirst);
    connect(next, &QPushButton::clicked, this, &LocateDialog::findNext);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void LocateDialog::setGrid(DbGrid* grid)
{
    m_grid = grid;
    m_field->clear();
    if (!grid || !grid->dataSource() || !grid->dataSource()->dataSet())
        return;
    QStringList fields = grid->dataSource()->dataSet()->fieldNames();
    fields.sort(Qt::CaseInsensitive);
    m_field->addItems(fields);
    const int current = int(fields.indexOf(grid->currentField()));
    if (current >= 0)
        m_field->setCurrentIndex(current);
}

void LocateDialog::setField(const QString& field)
{
    // The match ignores case. An unknown field gives index -1, which clears the choice, and
    // findFrom then returns false.
    m_field->setCurrentIndex(m_field->findText(field, Qt::MatchFixedString));
}

QString LocateDialog::field() const
{
    return m_field->currentText();
}

void LocateDialog::setValue(const QString& text)
{
    m_value->setText(text);
}

void LocateDialog::setExact(bool on)
{
    m_exact->setChecked(on);
}

void LocateDialog::setCaseSensitive(bool on)
{
    m_caseSensitive->setChecked(on);
}

bool LocateDialog::findFrom(int row)
{
    // With nothing to search the result is a silent false; the message below is for a search that
    // was made.
    if (!m_grid || !m_grid->tableModel() || field().isEmpty())
        return false;
    const int found = m_grid->tableModel()->findRow(field(), m_value->text(), m_exact->isChecked(),
                                                    m_caseSensitive->isChecked(), row);
    if (found < 0) {
        platform::messageBox(tr("Search value not found"), windowTitle(), platform::MessageButton::Ok,
                             platform::MessageKind::Information);
        return false;
    }
    m_grid->gotoRow(found);
    return true;
}

bool LocateDialog::findFirst()
{
    return findFrom(0);
}

bool LocateDialog::findNext()
{
    // With no current row, row() is -1 and the search starts at row 0, as First does; from row 4
    // it starts at row 5.
    const int current = m_grid ? m_grid->currentIndex().row() : -1;
    return findFrom(current + 1);
}

void LocateDialog::execute()
{
    platform::dialogService().execDialog(*this);
}

}  // namespace kit
