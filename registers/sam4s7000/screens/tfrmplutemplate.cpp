/*
 * Adapts the PLU screen to the template table by letting the inherited code build everything and
 * then changing the result. The constructor rebinds the code box, FormShow trims the pages and
 * columns the base has just set up, and the table handlers run beside the inherited ones to give a
 * row its defaults and its doubled key. The next free code is passed on through the static
 * NextTemplateCode, not as an argument.
 */
#include "registers/sam4s7000/screens/tfrmplutemplate.h"

#include "engine/ecrprg.h"
#include "registers/sam4s7000/programming/plutemplate.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/kit/tabcontrol.h"
#include "shell/maint/tfrmbasesmall.h"
#include "shell/maint/tfrminvtitems.h"
#include "shell/programstate.h"

#include <QAction>
#include <QTabBar>

TfrmEcrPrgSam4s7000PLUTemplate::TfrmEcrPrgSam4s7000PLUTemplate(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgSam4s7000PLU(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("PLU Template"));
    BindTemplateCode([this] { tblToUseAfterDelete(); });
    edtPLUCode->setMaxLength(9);
    setFieldCaption(edtPLUCode, QStringLiteral("Template"));
    setFieldCaption(edtNumber, QString(), false);
    edtNumber->hide();
    if (MassCreate1)
        MassCreate1->setVisible(false);
}

void TfrmEcrPrgSam4s7000PLUTemplate::FormShow()
{
    TfrmEcrPrgSam4s7000PLU::FormShow();
    // Removing a tab moves the later ones down, so index 2 is removed again and again: of five
    // tabs, three removals leave 0 and 1.
    while (tcPages->tabs()->count() > 2)
        tcPages->tabs()->removeTab(2);
    if (InvtItems)
        InvtItems->hide();
    // the code first, in the place of the PLU's number and code
    QList<kit::GridColumn> columns{kit::GridColumn::text(QStringLiteral("TemplateCode"))};
    for (const kit::GridColumn& c : grdData->tableModel()->columns())
        if (c.field != QLatin1String("Number") && c.field != QLatin1String("TemplateCode"))
            columns << c;
    grdData->setColumns(columns);
    SetFieldMask(QStringLiteral("TemplateCode"), QStringLiteral("*9[#]"), true, true, grdData, edtPLUCode);
    tblToUseAfterDelete();
    if (tblToUse.isOpen())
        tblToUse.first();
}

void TfrmEcrPrgSam4s7000PLUTemplate::tblToUseNewRecord(kit::DataTable& DataSet)
{
    // Read before the inherited handler, so the test below goes by how the insert began; a copied
    // row keeps its copied values.
    const bool copying = CopyingRecord;
    TfrmEcrPrgSam4s7000PLU::tblToUseNewRecord(DataSet);
    // the template's defaults are a new row's: its code, name and settings
    if (!copying && CurrentEcrPrg && !CurrentEcrPrg->DefaultsPerRecord())
        CurrentEcrPrg->InsertDefaults(DataSet.table());
}

void TfrmEcrPrgSam4s7000PLUTemplate::tblToUseBeforePost(kit::DataTable& DataSet)
{
    // the key holds the code twice
    DataSet.setValue(QStringLiteral("Number"), DataSet.value(QStringLiteral("TemplateCode")).toDouble());
    TfrmEcrPrgSam4s7000PLU::tblToUseBeforePost(DataSet);
}

void TfrmEcrPrgSam4s7000PLUTemplate::tblToUseAfterDelete()
{
    tEcrPrgSam4s7000PLUTemplate::NextTemplateCode = NextTemplateNumber();
}

// The code is never below 0; then the PLU's tests but its code.
std::span<const PluFieldRule> TfrmEcrPrgSam4s7000PLUTemplate::Rules() const
{
    if (m_rules.empty()) {
        m_rules.push_back({"TemplateCode", PluFieldRule::NotNegative});
        // The list is built once and then left unchanged, because the returned span points into
        // m_rules and must outlive this call.
        for (const PluFieldRule& rule : TfrmEcrPrgSam4s7000PLU::Rules())
            if (QLatin1String(rule.field) != QLatin1String("PLUCode"))
                m_rules.push_back(rule);
    }
    return m_rules;
}
