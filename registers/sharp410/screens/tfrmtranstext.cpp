/*
 * Shows the transaction texts in a grid with a fixed set of rows. On opening, a table with too few
 * rows is filled with the defaults; each post then runs the base handler before the register's own
 * check.
 */
#include "registers/sharp410/screens/tfrmtranstext.h"

#include "engine/ecrprg.h"
#include "platform/desktop/dialogservice.h"
#include "registers/sharp410/programming/transtext.h"
#include "shell/maint/programtable.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"

#include <QToolButton>

using kit::GridColumn;

TfrmEcrPrgSharp410TransText::TfrmEcrPrgSharp410TransText(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGrid(Owner, HostPanel)
{
    wwDBNavigator1->keepRows();
    GridColumn print = GridColumn::text("PrintOnRpt", "Print On Report");
    print.kind = GridColumn::Kind::CheckBox;
    grdData->setColumns({GridColumn::text("Number", "Number", 0, true), GridColumn::text("Label", "Label"),
                         GridColumn::text("DefaultDescription", "Default Description", 0, true),
                         GridColumn::text("Description", "Description"), print});
}

void TfrmEcrPrgSharp410TransText::FormShow()
{
    PointAtProgramTable(tblToUse);
    TfrmBaseMaintGrid::FormShow();
    tblToUse.onNewRecord = nullptr;
    // The limit lies below the full set: with 99 as the fewest, 98 rows bring in the defaults and
    // 120 are left alone.
    if (tblToUse.recordCount() < tEcrPrgSharp410TransText::kFewestRows) {
        try {
            CurrentEcrPrg->InsertDefaults(tblToUse.table());
        } catch (const std::exception&) {
            platform::showMessage(QStringLiteral("Error creating default values for\tthe Transaction Text Table."));
        }
        // InsertDefaults works on the underlying table, so the grid's data is refreshed
        // afterwards, even when it failed partway.
        tblToUse.refresh();
        tblToUse.first();
    }
}

void TfrmEcrPrgSharp410TransText::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGrid::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}
