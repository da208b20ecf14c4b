#include "shell/maint/programtable.h"

#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "shell/programstate.h"
#include "engine/tableschema.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablesession.h"

void PointAtProgramTable(kit::DataTable& table)
{
    table.close();
    tEcrPrg& prg = *CurrentEcrPrg;
    const QString name = prg.GetTableName();
    if (!CreateOrRestructureTable(PollingDataPath, prg.GetFieldDefs(), prg.GetIndexDefs(), name))
        throw platform::TableError(platform::TableError::Database, LastTableError());
    table.setDatabaseName(PollingDataPath);
    table.setTableName(name);
}

void InsertDefaultsWhenEmpty(kit::DataTable& table)
{
    if (!table.isEmpty())
        return;
    CurrentEcrPrg->InsertDefaults(table.table());
    table.refresh();
    table.first();
}

void RefuseRowTheRegisterCannotHold(kit::DataTable& table)
{
    if (const QString fault = CurrentEcrPrg->CheckTableRow(table.table()); !fault.isEmpty())
        throw platform::TableError(platform::TableError::BadValue, fault);
}

ProgramLookup ReadProgramLookup(const QString& className, const QString& keyField, const QString& textField)
{
    const std::unique_ptr<tEcrPrg> prg = EcrPrgClasses().create(className);
    if (!prg)
        throw platform::TableError(platform::TableError::NotFound, className);
    if (CurrentEcrPrg)
        prg->SetMachine(CurrentEcrPrg->Machine());
    ProgramLookup lookup{prg->GetTableName(), {}};
    if (!CreateOrRestructureTable(PollingDataPath, prg->GetFieldDefs(), prg->GetIndexDefs(), lookup.tableName))
        throw platform::TableError(platform::TableError::Database, LastTableError());
    platform::Table table(PollingDataPath, lookup.tableName);
    table.open();
    const platform::Table::Field description = table.field(textField);
    const platform::Table::Field key = table.field(keyField);
    for (bool more = table.first(); more; more = table.next())
        lookup.items << table.value(description).toString() + QLatin1Char('\t') + table.value(key).toString();
    return lookup;
}

bool AllOrNothing(kit::DataTable& table, const std::function<void()>& work, QString* why)
{
    platform::TableSession& session = table.session();
    session.begin();
    table.disableControls();
    try {
        work();
        session.commit();
        table.enableControls();
    } catch (const std::exception& e) {
        if (table.state() != kit::DataTable::State::Browse)
            table.cancel();
        session.rollback();
        table.enableControls();
        table.refresh();
        if (why)
            *why = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}
