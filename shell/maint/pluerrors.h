#pragma once
// One invalid value of a PLU row, as a family's data check finds it: the field at fault and
// its value. The check makes one for the first bad value and calls ShowInGrid, which marks
// the row red with the field's column current and then (in the descendants) says what is
// wrong in a message box; nothing is thrown.

#include <QString>
#include <exception>

namespace kit {
class DataTable;
class DbGrid;
}  // namespace kit

class EPLUException : public std::exception {
public:
    // The field `field` of `table`'s current record; its value is taken now, as text.
    EPLUException(const kit::DataTable& table, const QString& field);
    EPLUException(const QString& field, const QString& valueText) : Field(field), Value(valueText) {}
    ~EPLUException() override = default;

    QString Field;   // the offending field
    QString Value;   // its value as text

    // The text the message box shows; empty for the base, which only marks the cell.
    virtual QString message() const { return QString(); }
    const char* what() const noexcept override;

    // Clears the grid's selection, paints its current row red, makes the field's column
    // current and selects the row; then shows message() when there is one, the field named
    // as the grid's screen shows it. `table` (the screen's table) may be null: the grid's.
    void ShowInGrid(kit::DbGrid* grid, kit::DataTable* table = nullptr) const;

private:
    mutable QByteArray m_what;
};

// "<value>" is not a valid entry for field "<field>"
class EBoolInvalid : public EPLUException {
public:
    using EPLUException::EPLUException;
    QString message() const override;
};

// "<value>" is not within the valid range "<range>" for field "<field>"
class ERangeInvalid : public EPLUException {
public:
    ERangeInvalid(const kit::DataTable& table, const QString& field, const QString& rangeText)
        : EPLUException(table, field), RangeText(rangeText) {}
    ERangeInvalid(const QString& field, const QString& valueText, const QString& rangeText)
        : EPLUException(field, valueText), RangeText(rangeText) {}
    QString RangeText;
    QString message() const override;
};

// "<value>" is not a valid Code for a "<type>" type
class ETypeInvalid : public EPLUException {
public:
    // `range`: the codes the type takes ("1 to 99,999"), said after the type; empty: none said.
    ETypeInvalid(const kit::DataTable& table, const QString& field, const QString& typeText, const QString& range = {})
        : EPLUException(table, field), TypeText(typeText), Range(range) {}
    ETypeInvalid(const QString& field, const QString& valueText, const QString& typeText)
        : EPLUException(field, valueText), TypeText(typeText) {}
    QString TypeText;
    QString Range;
    QString message() const override;
};
