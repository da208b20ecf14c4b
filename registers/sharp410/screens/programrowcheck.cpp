/*
 * Asks the current program file to check the table's row and throws any fault it reports as a
 * BadValue.
 */
#include "registers/sharp410/screens/programrowcheck.h"

#include "engine/ecrprg.h"
#include "platform/table/tableerror.h"
#include "shell/kit/datatable.h"

void RefuseRowTheRegisterCannotHold(kit::DataTable& DataSet)
{
    // With none selected, the row passes unchecked.
    if (!CurrentEcrPrg)
        return;
    if (const QString fault = CurrentEcrPrg->CheckTableRow(DataSet.table()); !fault.isEmpty())
        throw platform::TableError(platform::TableError::BadValue, fault);
}
