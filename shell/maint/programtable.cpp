#include "shell/maint/programtable.h"

#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "shell/programstate.h"
#include "engine/tableschema.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"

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

void InsertDefaultsBelow(kit::DataTable& table, int threshold)
{
    if (table.recordCount() >= threshold)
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

ProgramLookup ReadProgramLookup(const QString& className, const QString& keyField)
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
    const platform::Table::Field description = table.field(QStringLiteral("Description"));
    const platform::Table::Field key = table.field(keyField);
    for (bool more = table.first(); more; more = table.next())
        lookup.items << table.value(description).toString() + QLatin1Char('\t') + table.value(key).toString();
    return lookup;
}
