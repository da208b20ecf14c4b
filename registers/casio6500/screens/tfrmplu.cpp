/*
 * Extends the base PLU screen with the register's settings and four inventory pages. The
 * constructor fills pnlPage0 and connects the tab control; FormShow chooses the table, makes the
 * inventory pages once and returns to the first tab. From then on tcPagesChange decides by tab
 * index whether pnlPage0 or InvtItems is visible. A post passes through the base handler and then
 * the register's check.
 */
#include "registers/casio6500/screens/tfrmplu.h"

#include "registers/casio/screens/casioscreenkit.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/tabcontrol.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"
#include "shell/maint/tfrminvtitems.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

TfrmEcrPrgCasio6500PLU::TfrmEcrPrgCasio6500PLU(QWidget* Owner, QWidget* HostPanel) : TfrmBasePLU(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Casio 6500 PLU"));
    const auto [baseForm, second, third] = SplitIntoThreeColumns(pnlPage0);

    addLabelledEdit(baseForm, QStringLiteral("Link PLU"), &dsToUse, QStringLiteral("LinkPLU"));
    addLabelledEdit(baseForm, QStringLiteral("Unit Quantity"), &dsToUse, QStringLiteral("UnitQuantity"));
    addLabelledEdit(baseForm, QStringLiteral("Random Code"), &dsToUse, QStringLiteral("Random"));
    addLabelledEdit(baseForm, QStringLiteral("Set Menu Link"), &dsToUse, QStringLiteral("SetLinkTable"));
    addLabelledEdit(third, QStringLiteral("HALO"), &dsToUse, QStringLiteral("Halo"));
    addLabelledEdit(third, QStringLiteral("Double Bon"), &dsToUse, QStringLiteral("DblBon"));
    // The values here are the words false and true, unlike the department's print color, which
    // uses 0 and 1.
    addLabelledList(third, QStringLiteral("Print Color"), &dsToUse, QStringLiteral("PrtColor"),
                    {"Red\tfalse", "Reverse\ttrue"});

    // These boxes get no values of their own, so they keep the ones addFieldCheckBox gives them.
    // The mode captions say "Disable", so a tick has the opposite sense to the "Enable" boxes on
    // the department screen.
    const std::pair<const char*, const char*> flags[] = {
        {"Condiment PLU", "Condiment"},          {"Preparation", "Preparation"},
        {"Disable in RF/Reg Mode", "RFMode"},    {"Disable in Reg 2 Mode", "Reg2Mode"},
        {"Disable in Reg 1 Mode", "Reg1Mode"},   {"Enable Zero Unit Price", "ZeroPrice1"},
        {"Enable Negative Price", "NegativePrice"}, {"HASH", "Hash"},
        {"Print One Validation", "OneValidPrt"}, {"Open PLU", "OpenPLU"},
        {"Commission 1", "Commission1"},         {"Commission 2", "Commission2"}};
    for (const auto& [caption, field] : flags)
        addFieldCheckBox(second, QLatin1String(caption), &dsToUse, QLatin1String(field));
    // The number makes both the caption and the field: 2 gives "Print to Printer 2" on Printer2.
    for (int n = 1; n <= 3; ++n)
        addFieldCheckBox(third, QStringLiteral("Print to Printer %1").arg(n), &dsToUse, QStringLiteral("Printer%1").arg(n));
    for (const char* caption : {"Food Stamp", "Taxable 1", "Taxable 2", "Taxable 3", "Taxable 4"}) {
        auto* box = new QCheckBox(QLatin1String(caption), third);
        box->setEnabled(false);
        formIn(third)->addRow(box);
        unbound << box;
    }
    // Connected before FormShow adds its tabs, so the slot can run while InvtItems is still null.
    connect(tcPages, &kit::TabControl::currentChanged, this, [this](int index) { tcPagesChange(index); });
}

void TfrmEcrPrgCasio6500PLU::FormShow()
{
    PointAtCasioTable(tblToUse);
    TfrmBasePLU::FormShow();
    grdData->setColumns(GridColumns());
    // FormShow can run again on the same screen; without this test each showing would add five
    // more tabs and another set of inventory pages. InvtItems is set before the tabs are added, so
    // a change raised by adding one finds it.
    if (!InvtItems) {
        InvtItems = new TfrmInvtItems(tcPages->clientArea());
        for (const char* tab : {"Polling Page 1", "General", "Current Status", "Reorder", "History"})
            tcPages->addTab(QLatin1String(tab));
    }
    tcPages->setCurrentIndex(0);
    // Called directly as well, so the panels match the first tab even if setting the index raises
    // no change.
    tcPagesChange(0);
    btnCopy->hide();
    fitDetailPanel();
}

void TfrmEcrPrgCasio6500PLU::tcPagesChange(int index)
{
    // Tab 0 is pnlPage0 and tabs 1 to 4 are the inventory pages, with the tab index passed on as
    // the page number: "Reorder" is page 3. Any other index, such as -1, hides both.
    pnlPage0->setVisible(index == 0);
    if (InvtItems) {
        InvtItems->setVisible(index >= 1 && index <= 4);
        if (index >= 1 && index <= 4)
            InvtItems->showPage(index);
    }
}

void TfrmEcrPrgCasio6500PLU::tblToUseBeforePost(kit::DataTable& DataSet)
{
    // The register's check comes last, so it sees what the base handler has done to the row.
    TfrmBasePLU::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

QList<kit::GridColumn> TfrmEcrPrgCasio6500PLU::GridColumns()
{
    return {kit::GridColumn::text(QStringLiteral("PLUCode"), QStringLiteral("PLU Code"), 15),
            kit::GridColumn::text(QStringLiteral("Description"), QStringLiteral("Description"), 16),
            kit::GridColumn::text(QStringLiteral("Price1"), QStringLiteral("Price"), 10),
            kit::GridColumn::text(QStringLiteral("LinkPLU"), QStringLiteral("Link Plu"), 9),
            kit::GridColumn::text(QStringLiteral("UserGroup1"), QStringLiteral("User Group 1"), 12),
            kit::GridColumn::text(QStringLiteral("UserGroup2"), QStringLiteral("User Group 2"), 12),
            kit::GridColumn::text(QStringLiteral("UserGroup3"), QStringLiteral("User Group 3"), 12)};
}
