/*
 * Shows the register's Z counters, grand totals and clock on the base screens, adding the few
 * edits those lack. Both counter screens open their table through openCounters before the base
 * class shows itself, so a row is there to display. The table comes from CurrentEcrPrg, which must
 * be set before a screen is shown.
 */
#include "registers/sharp410/screens/tfrmcounters.h"

#include "engine/ecrprg.h"
#include "shell/maint/programtable.h"
#include "shell/kit/dbedit.h"
#include "shell/programstate.h"

#include <QFormLayout>

namespace {

// Opens the screen's table of CurrentEcrPrg; a read-only one gets its row of zeros when empty.
void openCounters(TfrmBaseMaint& screen)
{
    PointAtProgramTable(screen.tblToUse);
    screen.tblToUse.open();
    screen.tblToUse.onNewRecord = nullptr;
    if (screen.tblToUse.isEmpty()) {
        // The defaults go in through the underlying table, so the screen's own data table has to
        // be refreshed and moved to the first row to see them.
        CurrentEcrPrg->InsertDefaults(screen.tblToUse.table());
        screen.tblToUse.refresh();
        screen.tblToUse.first();
    }
}

// A read-only edit of `field` under `caption`, in row `row` of the form `beside` sits in.
kit::DbEdit* insertEdit(kit::DbEdit* beside, int row, const QString& caption, kit::DataSource* source, const QString& field)
{
    auto* form = beside->parentWidget()->findChild<QFormLayout*>(QString(), Qt::FindDirectChildrenOnly);
    auto* edit = addLabelledEdit(form, caption, source, field, true);
    // The label must be looked up while the edit is still in the form; after takeRow the layout no
    // longer links the two.
    QWidget* label = form->labelForField(edit);
    const QFormLayout::TakeRowResult taken = form->takeRow(edit);   // the layout items are ours now
    delete taken.labelItem;
    delete taken.fieldItem;
    // The row count is read after the edit was taken out, so -1 puts it back as the last row.
    form->insertRow(row < 0 ? form->rowCount() : row, label, edit);
    return edit;
}

}  // namespace

TfrmEcrPrgSharp410CurrentZ::TfrmEcrPrgSharp410CurrentZ(QWidget* Owner, QWidget* HostPanel) : TfrmBaseZCounts(Owner, HostPanel)
{
    const std::pair<kit::DbEdit*, const char*> fields[] = {
        {edtGeneralZ1, "GeneralZ1"}, {edtHourlyZ1, "HourlyZ1"},   {edtPLUZ1, "PluZ"},
        {edtCashierZ1, "CashierZ"},  {edtGeneralZ2, "GeneralZ2"}, {edtDailyZ2, "DailyZ2"},
    };
    for (const auto& [edit, field] : fields)
        edit->setDataField(QLatin1String(field));
    // Rows count from 0, so row 4 is the fifth, straight after Cashier Z1.
    edtPBLUZ1 = insertEdit(edtCashierZ1, 4, QStringLiteral("PBLU Z1"), &dsToUse, QStringLiteral("PBLUZ1"));
}

void TfrmEcrPrgSharp410CurrentZ::FormShow()
{
    openCounters(*this);
    TfrmBaseZCounts::FormShow();
}

TfrmEcrPrgSharp410CurrentGT::TfrmEcrPrgSharp410CurrentGT(QWidget* Owner, QWidget* HostPanel) : TfrmBaseGT(Owner, HostPanel)
{
    edtTrainGT = insertEdit(edtGT3, -1, QStringLiteral("Train GT"), &dsToUse, QStringLiteral("TrainGT"));
    edtBalanceGT = insertEdit(edtGT3, -1, QStringLiteral("Balance GT"), &dsToUse, QStringLiteral("BalanceGT"));
}

void TfrmEcrPrgSharp410CurrentGT::FormShow()
{
    openCounters(*this);
    TfrmBaseGT::FormShow();
}

void TfrmEcrPrgSharp410DateTime::FormShow()
{
    PointAtProgramTable(tblToUse);
    // Only opens the table; unlike the counter screens, no row of defaults is inserted at this
    // point.
    tblToUse.open();
    TfrmBaseDateTime::FormShow();
}
