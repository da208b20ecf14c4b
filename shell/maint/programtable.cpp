#include "shell/maint/programtable.h"

#include "engine/ecrprg.h"
#include "shell/programstate.h"
#include "engine/tableschema.h"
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

void RefuseRowTheRegisterCannotHold(kit::DataTable& table)
{
    if (const QString fault = CurrentEcrPrg->CheckTableRow(table.table()); !fault.isEmpty())
        throw platform::TableError(platform::TableError::BadValue, fault);
}
