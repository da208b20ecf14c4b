/*
 * Fills drop-downs with the PLUs of one class and writes a picked PLU's code into a record. The
 * fill remembers the table's name and the pick browses that table, so the fill has to run first. A
 * failed fill leaves the name empty, which the pick reports as a missing table.
 */
#include "shell/maint/pluboxes.h"

#include "platform/desktop/dialogservice.h"
#include "platform/table/tableerror.h"
#include "shell/kit/dbcombobox.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbrowsetable.h"

void PluBoxes::fillPluBoxes(const QString& pluClass, const QList<kit::DbComboBox*>& boxes)
{
    QStringList items;
    m_pluTable.clear();
    try {
        const ProgramLookup plus = ReadProgramLookup(pluClass, QStringLiteral("PLUCode"));
        items = plus.items;
        // Set only once the whole read succeeded, so a name here means the list was read.
        m_pluTable = plus.tableName;
    } catch (const std::exception&) {
        // no PLU table to list: the codes are typed
    }
    for (kit::DbComboBox* box : boxes)
        box->setItems(items);
}

void PluBoxes::pickPlu(QWidget* parent, kit::DataTable& table, const QString& field, const platform::Filter& offered) const
{
    try {
        if (m_pluTable.isEmpty())
            throw platform::TableError(platform::TableError::NotFound, QStringLiteral("PLU"));
        const std::optional<QVariant> code = PickFromTable(parent, m_pluTable, offered);
        // A pick given up leaves the record untouched and out of edit.
        if (!code)
            return;
        if (table.state() == kit::DataTable::State::Browse)
            table.edit();
        table.setValue(field, *code);
    } catch (const std::exception&) {
        platform::messageDlg(QStringLiteral("The table does not exist."), platform::MessageKind::Information,
                             platform::MessageButton::Ok);
    }
}
