#pragma once
// PLU boxes: the drop-downs of the screens that name PLUs by code (link, set and condiment
// tables). Each lists "Description<TAB>PLUCode" of the machine's PLU table, stores the code,
// shows a code the list lacks as the code itself, and its button picks a PLU from the PLU
// table ("Field Selection"), filtered when the register takes only some PLUs there.
#include "platform/table/filter.h"

#include <QList>
#include <QString>

class QWidget;

namespace kit {
class DataTable;
class DbComboBox;
}  // namespace kit

class PluBoxes {
public:
    // The PLUs of programming class `pluClass` of CurrentEcrPrg's machine into each box
    // (none when the table cannot be read); remembers the table for the pick.
    void fillPluBoxes(const QString& pluClass, const QList<kit::DbComboBox*>& boxes);
    // The PLU the user picks (from the rows `offered` lets through) into `field` of `table`,
    // the row put in edit first; "The table does not exist." when it cannot be browsed.
    void pickPlu(QWidget* parent, kit::DataTable& table, const QString& field,
                 const platform::Filter& offered = platform::Filter()) const;
    // The PLU table's name, empty when it could not be read.
    const QString& pluTable() const { return m_pluTable; }

private:
    QString m_pluTable;
};
