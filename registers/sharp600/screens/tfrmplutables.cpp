/*
 * Sets up and runs the screens that edit condiment, link PLU and mix-and-match tables. The
 * constructors bind boxes to fields of the current row; FormShow then points tblToUse at the
 * program table, runs the base FormShow and applies the field masks. A PLU box's button goes
 * through cbPLUDropDown to pickPlu, which fills the matching field. CurrentEcrPrg must hold the
 * edited file before a screen with PLU boxes is shown, as the PLU table's class is derived from
 * it.
 */
#include "registers/sharp600/screens/tfrmplutables.h"

#include "engine/ecrprg.h"
#include "registers/sharp600/programming/tecrprgsharp600.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/programtable.h"


QString Sharp600ModelClass(const QString& file)
{
    // The cast gives null when no program is set or it is of another class, and the name then
    // falls back to the 600's. Model() 3 with file "PLU" gives tEcrPrgSharp700PLU.
    const auto* prg = dynamic_cast<const tEcrPrgSharp600*>(CurrentEcrPrg.get());
    return QStringLiteral("tEcrPrgSharp%1%2").arg(prg && prg->Model() == 3 ? 700 : 600).arg(file);
}

QList<kit::GridColumn> TitledColumns(std::initializer_list<std::pair<const char*, const char*>> columns)
{
    QList<kit::GridColumn> list;
    for (const auto& [field, title] : columns)
        list << kit::GridColumn::text(QLatin1String(field), QLatin1String(title));
    return list;
}

namespace {

// The digits of the longest PLU code a table column holds (seven BCD bytes).
constexpr int kPluCodeDigits = 14;

// A PLU box is never narrower than the longest code it can show.
void fitPluCodes(kit::DbComboBox* box)
{
    // Together these tie the width hint to fourteen characters plus an icon instead of the listed
    // texts, so a long description does not stretch the column.
    box->setMinimumContentsLength(kPluCodeDigits);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

// A PLU box: shows a PLU's description, stores its code; its button picks from the PLU table.
kit::DbComboBox* addPluBox(QWidget* column, const QString& caption, kit::DataSource* source, const QString& field)
{
    // The list starts empty and is filled in FormShow. Free text lets a code that is not in the
    // list be shown and typed; the caller connects the button.
    kit::DbComboBox* box = addLabelledList(column, caption, source, field, {});
    box->setFreeText(true);
    box->setEllipsis(true);
    fitPluCodes(box);
    return box;
}

} // namespace

// --- condiment tables -------------------------------------------------------------------------

TfrmEcrPrgSharp600CondTbl::TfrmEcrPrgSharp600CondTbl(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    const QList<QWidget*> columns = addDetailColumns(detailArea(), 4);
    edtCondTableNum = addLabelledEdit(columns[0], QStringLiteral("Condiment Table Number"), &dsToUse,
                                      QStringLiteral("TableNumber"));
    edtNextTableNum = addLabelledEdit(columns[0], QStringLiteral("Next Table Number"), &dsToUse,
                                      QStringLiteral("NextTableNum"));
    edtRepeat = addLabelledEdit(columns[0], QStringLiteral("Repeat"), &dsToUse, QStringLiteral("Repeat"));
    edtDescription = addLabelledEdit(columns[0], QStringLiteral("Description"), &dsToUse, QStringLiteral("Description"));
    for (int n = 1; n <= 15; ++n) {
        // Column 0 holds the edits, so the boxes go five to a column from index 1: PLU 7 gives 1 +
        // 6 / 5 = 2.
        kit::DbComboBox* box = addPluBox(columns[1 + (n - 1) / 5], QStringLiteral("PLU %1").arg(n), &dsToUse,
                                         QStringLiteral("PLU%1").arg(n));
        box->setObjectName(QStringLiteral("cbPLU%1").arg(n));
        connect(box, &kit::DbComboBox::ellipsisClicked, this, [this, n] { cbPLUDropDown(n); });
        cbPLU << box;
    }
}

void TfrmEcrPrgSharp600CondTbl::FormShow()
{
    fillPluBoxes(cbPLU);
    markPcOnly(edtDescription);
    QList<kit::GridColumn> columns = TitledColumns({{"TableNumber", "TableNumber"}, {"Description", "Description"}});
    for (int n = 1; n <= 15; ++n)
        columns << kit::GridColumn::text(QStringLiteral("PLU%1").arg(n), QStringLiteral("PLU %1").arg(n));
    columns << TitledColumns({{"NextTableNum", "Next Table"}, {"Repeat", "Repeat"}});
    PointAtProgramTable(tblToUse);
    TfrmBaseMaintGridDetail::FormShow();
    grdData->setColumns(columns);
    // One digit and an optional second: 7 and 42 fit, 100 does not. A value set from code is not
    // typed, so the check at the post still has to refuse a Repeat of 100.
    SetFieldMask(QStringLiteral("TableNumber"), QStringLiteral("#[#]"), true, true, grdData, edtCondTableNum);
    SetFieldMask(QStringLiteral("NextTableNum"), QStringLiteral("#[#]"), true, true, grdData, edtNextTableNum);
    SetFieldMask(QStringLiteral("Repeat"), QStringLiteral("#[#]"), true, true, grdData, edtRepeat);
}

void TfrmEcrPrgSharp600CondTbl::cbPLUDropDown(int n)
{
    // A cancelled pick stores nothing. A pick on a browsed row puts the table into edit, and the
    // row still has to be posted.
    pickPlu(this, tblToUse, QStringLiteral("PLU%1").arg(n));
}

void TfrmEcrPrgSharp600CondTbl::tblToUseBeforePost(kit::DataTable& DataSet)
{
    // The base handling runs first, then the register's limits. A refusal leaves post() as a
    // TableError, so nothing is stored and the row stays open to be corrected or cancelled.
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// --- link PLU tables --------------------------------------------------------------------------

TfrmEcrPrgSharp600LinkPLU::TfrmEcrPrgSharp600LinkPLU(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseLinkPLU(Owner, HostPanel)
{
    edtTableNumber->setDataField(QStringLiteral("TableNumber"));
    edtDescription = addLabelledEdit(detailArea(), QStringLiteral("Description"), &dsToUse, QStringLiteral("Description"));
    const QList<kit::DbComboBox*> boxes = linkBoxes();
    for (int n = 1; n <= 5; ++n) {
        boxes[n - 1]->setDataField(QStringLiteral("LinkPlu%1").arg(n));
        fitPluCodes(boxes[n - 1]);
        connect(boxes[n - 1], &kit::DbComboBox::ellipsisClicked, this, [this, n] { cbPLUDropDown(n); });
    }
}

QList<kit::DbComboBox*> TfrmEcrPrgSharp600LinkPLU::linkBoxes() const
{
    // Position matters: the constructor binds the box at index n - 1 to LinkPlu n, so reordering
    // this list would swap the fields the boxes edit.
    return {cbxLinkPLU1, cbxLinkPLU2, cbxLinkPLU3, cbxLinkPLU4, cbxLinkPLU5};
}

void TfrmEcrPrgSharp600LinkPLU::FormShow()
{
    fillPluBoxes(linkBoxes());
    QList<kit::GridColumn> columns = TitledColumns({{"TableNumber", "Table Number"}, {"Description", "Description"}});
    for (int n = 1; n <= 5; ++n)
        columns << kit::GridColumn::text(QStringLiteral("LinkPlu%1").arg(n), QStringLiteral("PLU %1").arg(n));
    PointAtProgramTable(tblToUse);
    TfrmBaseLinkPLU::FormShow();
    grdData->setColumns(columns);
    SetFieldMask(QStringLiteral("TableNumber"), QStringLiteral("*2[#]"), true, true, grdData, edtTableNumber);
    markPcOnly(edtDescription);
}

void TfrmEcrPrgSharp600LinkPLU::cbPLUDropDown(int n)
{
    pickPlu(this, tblToUse, QStringLiteral("LinkPlu%1").arg(n));
}

void TfrmEcrPrgSharp600LinkPLU::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseLinkPLU::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// --- mix and match ----------------------------------------------------------------------------

TfrmEcrPrgSharp600MixMatch::TfrmEcrPrgSharp600MixMatch(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintMixMatch(Owner, HostPanel)
{
    edtTableNumber->setDataField(QStringLiteral("TableNumber"));
    edtDescription->setDataField(QStringLiteral("Description"));
    edtMatchCount->setDataField(QStringLiteral("MatchCount"));
    edtAdjustAmount->setDataField(QStringLiteral("AdjustAmount"));
    edtTableNumber->setMaxLength(4);
    edtDescription->setMaxLength(15);
    edtMatchCount->setMaxLength(4);
    // Eight characters are just enough for 99999.99. The box is tighter than the table, which
    // accepts 999999.99 when it is set from code.
    edtAdjustAmount->setMaxLength(8);
}

void TfrmEcrPrgSharp600MixMatch::FormShow()
{
    PointAtProgramTable(tblToUse);
    TfrmBaseMaintMixMatch::FormShow();
    SetFieldMask(QStringLiteral("TableNumber"), QStringLiteral("*2[#]"), true, true, grdData);
    SetFieldMask(QStringLiteral("MatchCount"), QStringLiteral("*2[#]"), true, true, grdData);
    // Up to five digits, then optionally a point and up to two decimals; there is no place for a
    // minus sign.
    SetFieldMask(QStringLiteral("AdjustAmount"), QStringLiteral("*5[#][.*2[#]]"), true, true, grdData);
    markPcOnly(edtDescription);
}

void TfrmEcrPrgSharp600MixMatch::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintMixMatch::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}
