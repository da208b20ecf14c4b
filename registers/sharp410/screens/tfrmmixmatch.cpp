/*
 * Builds the Sharp 410 mix-and-match and PBLU screens on top of the shell's base screens. The
 * constructors bind edits to table fields; each FormShow() then points tblToUse at the current
 * program's table, opens it, runs the base FormShow(), fills an empty table with its defaults and
 * sets the input masks.
 */
#include "registers/sharp410/screens/tfrmmixmatch.h"

#include "engine/ecrprg.h"
#include "shell/maint/programtable.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbnavigator.h"

#include <QFormLayout>
#include <QToolButton>

namespace {

// The file's table, opened, with its default rows when it is empty (and never per new row).
void openWithDefaults(kit::DataTable& table)
{
    // Both callers get here after the base FormShow(), so a handler set by then is dropped and
    // stays dropped for rows added later.
    table.onNewRecord = nullptr;
    InsertDefaultsWhenEmpty(table);
}

} // namespace

TfrmEcrSharp410MixMatch::TfrmEcrSharp410MixMatch(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaintMixMatch(Owner, HostPanel)
{
    edtTableNumber->setDataField(QStringLiteral("TableNumber"));
    edtDescription->setDataField(QStringLiteral("Description"));
    edtMatchCount->setDataField(QStringLiteral("MatchCount"));
    edtAdjustAmount->setDataField(QStringLiteral("AdjustAmount"));
    // The ten tables are edited in place.
    wwDBNavigator1->keepRows();
}

void TfrmEcrSharp410MixMatch::FormShow()
{
    PointAtProgramTable(tblToUse);
    tblToUse.open();
    TfrmBaseMaintMixMatch::FormShow();
    openWithDefaults(tblToUse);
    SetFieldMask(QStringLiteral("TableNumber"), QStringLiteral("*2[#]"), false, false, grdData, edtTableNumber);
    SetFieldMask(QStringLiteral("MatchCount"), QStringLiteral("*2[#]"), false, false, grdData, edtMatchCount);
    // Up to four digits, then optionally a point and up to two decimals: 1234.56 can be typed,
    // 12345 cannot.
    SetFieldMask(QStringLiteral("AdjustAmount"), QStringLiteral("*4[#][.*2[#]]"), false, false, grdData, edtAdjustAmount);
}

void TfrmEcrSharp410MixMatch::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintMixMatch::tblToUseBeforePost(DataSet);
    // Comes after the base handler, so the register's check sees the row as the base leaves it.
    RefuseRowTheRegisterCannotHold(DataSet);
}

TfrmEcrPrgSharp410PBLU::TfrmEcrPrgSharp410PBLU(QWidget* Owner, QWidget* HostPanel) : TfrmBasePBLU(Owner, HostPanel)
{
    // The cast is unchecked: it relies on the base laying out this panel with a QFormLayout.
    auto* form = static_cast<QFormLayout*>(edtStartCode->parentWidget()->layout());
    edtCurrentCode = addLabelledEdit(form, QStringLiteral("Current Code"), &dsToUse, QStringLiteral("CurrentCode"));
    edtDetailCurrentCode = addLabelledEdit(edtStartCode->parentWidget()->parentWidget(), QStringLiteral("Current Code"),
                                           &dsToUse, QStringLiteral("CurrentCode"));
}

void TfrmEcrPrgSharp410PBLU::FormShow()
{
    PointAtProgramTable(tblToUse);
    TfrmBasePBLU::FormShow();
    tblToUse.open();
    openWithDefaults(tblToUse);
    for (kit::DbEdit* edit : {edtStartCode, edtEndCode, edtCurrentCode})
        edit->setPictureMask(QStringLiteral("*4[#]"));
}

void TfrmEcrPrgSharp410PBLU::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBasePBLU::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}
