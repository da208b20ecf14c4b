/*
 * Shows direct keys in a grid of number, type and three code columns, and checks a row before it
 * is posted. The 410 FormShow points the table at its program first, then runs the base opening,
 * sets the insert limit and lastly fills an empty table with defaults.
 */
#include "registers/sharp410/screens/tfrmdirectkey.h"

#include "engine/ecrprg.h"
#include "shell/kit/dbgrid.h"
#include "shell/maint/programtable.h"

using kit::GridColumn;

TfrmEcrPrgSharpDirectKey::TfrmEcrPrgSharpDirectKey(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaintGrid(Owner, HostPanel)
{
    GridColumn type = GridColumn::text("Type", "Type", 15);
    // Mapped shows the caption while the field keeps the number after the tab: 2 reads as PLU.
    type.kind = GridColumn::Kind::Mapped;
    type.items = {QStringLiteral("Inhibited\t0"), QStringLiteral("Department\t1"), QStringLiteral("PLU\t2")};
    grdData->setColumns({GridColumn::text("Number", "Number", 10, true), type, GridColumn::text("Key1", "Key1", 10),
                         GridColumn::text("Key2", "Key2", 5), GridColumn::text("Key3", "Key3", 5)});
}

void TfrmEcrPrgSharpDirectKey::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGrid::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

void TfrmEcrPrgSharp410DirectKey::FormShow()
{
    PointAtProgramTable(tblToUse);
    TfrmEcrPrgSharpDirectKey::FormShow();
    // new keys get no defaults from the file; a 120th is refused before the key being
    // edited is posted
    tblToUse.onNewRecord = nullptr;
    tblToUse.refuseInsert = [](kit::DataTable& DataSet) {
        RefuseRecordPast(DataSet, kKeys, QStringLiteral("Table Only allows 119 Records"));
    };
    InsertDefaultsWhenEmpty(tblToUse);
}
