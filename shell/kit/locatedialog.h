#pragma once
// "Locate Field Value": finds the first (or the next) row of a grid whose field matches a
// value, from its start unless "Exact match" is chosen, in any case unless asked.

#include "shell/kit/dbgrid.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kit {

class LocateDialog : public QDialog {
    Q_OBJECT
public:
    explicit LocateDialog(QWidget* parent = nullptr);

    void setGrid(DbGrid* grid);
    void setField(const QString& field);
    QString field() const;
    void setValue(const QString& text);
    void setExact(bool on);
    void setCaseSensitive(bool on);

    // Go to the first matching row, or the next one after the current row; a search that
    // finds nothing says so and leaves the row alone.
    bool findFirst();
    bool findNext();
    void execute();

private:
    bool findFrom(int row);

    DbGrid* m_grid = nullptr;
    QComboBox* m_field;
    QLineEdit* m_value;
    QCheckBox* m_exact;
    QCheckBox* m_caseSensitive;
};

}  // namespace kit
