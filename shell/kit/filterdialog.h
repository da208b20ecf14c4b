#pragma once
// "Filter By Field": the user gives values for one or more fields; the table then shows
// only the rows that match all of them (or any). A value matches at the start of a text
// field unless "Exact Match" is chosen, and may hold "or" and "and" between values,
// "null" for an empty field and a closing "%" (begins with). Dates are month/day/year.
// The filter is built from field names and values, never from SQL text.

#include "shell/kit/datatable.h"

#include <QDialog>
#include <QMap>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;

namespace kit {

class FilterDialog : public QDialog {
    Q_OBJECT
public:
    enum class Match { StartOfField, Exact };

    explicit FilterDialog(QWidget* parent = nullptr);

    void setTable(DataTable* table);
    void setCondition(const QString& field, const QString& text);
    QString condition(const QString& field) const { return m_conditions.value(field); }
    void clearConditions();
    void setMatch(Match match);
    void setCaseSensitive(bool on);
    void setMatchAll(bool all);   // true: every field's condition (and); false: any (or)

    // The filter of the conditions given; throws platform::TableError for a value that is
    // no value of its field.
    platform::Filter buildFilter() const;
    // Puts the filter on the table (none when no condition is given); errors are shown.
    bool apply();
    // Shows the dialog; OK applies. True when a filter was applied.
    bool execute();

    static platform::Filter conditionFor(const platform::FieldDef& field, const QString& text, Match match,
                                         bool caseSensitive);

private:
    void storeShown();
    void showField(const QString& field);

    DataTable* m_table = nullptr;
    QMap<QString, QString> m_conditions;
    QString m_shownField;
    QListWidget* m_fields;
    QLineEdit* m_value;
    QButtonGroup* m_match;
    QCheckBox* m_caseSensitive;
    QButtonGroup* m_combine;
};

}  // namespace kit
