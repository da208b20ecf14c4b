/*
 * Adapts the two PLU screens to edit templates. FormShow runs the base screen's own setup first,
 * then showTemplates strips the extra tabs, works out the next template number and goes to the
 * first row. The two classes have different bases, so the steps they share sit in free functions
 * and a function template rather than in a common parent. NextPLUTemplateCode is set when a screen
 * is shown and again through the callback given to BindTemplateCode.
 */
#include "registers/sharp410/screens/tfrmplutemplate.h"

#include "registers/sharp410/programming/plutemplate.h"
#include "registers/sharp410/screens/plurules.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/maint/pluerrors.h"
#include "shell/maint/tfrminvtitems.h"

#include <QFormLayout>
#include <QLabel>
#include <QTabBar>

namespace {

const QString kTemplateCode = QStringLiteral("TemplateCode");

// The common rules come in two macros with a gap at StockQuantity, so each table states that
// field's range itself. Rules() hands out a span over the array, which therefore needs static
// storage.
constexpr PluFieldRule kTemplateRules1A[] = {
    {"TemplateCode", PluFieldRule::NotNegative},
    NORVA_PLU_RULES_BEFORE_STOCK,
    {"StockQuantity", PluFieldRule::Range, 0, 9999999, "0 to 9,999,999"},
    NORVA_PLU_RULES_AFTER_STOCK,
};
constexpr PluFieldRule kTemplateRules2A[] = {
    {"TemplateCode", PluFieldRule::NotNegative},
    {"Type", PluFieldRule::Range, 0, 4, "0 to 4"},
    NORVA_PLU_RULES_BEFORE_STOCK,
    {"StockQuantity", PluFieldRule::Range, 0, 9999999, "0 to 9,999,999"},
    NORVA_PLU_RULES_AFTER_STOCK,
    NORVA_PLU_RULES_SECOND_ROM,
};

kit::GridColumn templateColumn(const char* field, const char* title = nullptr)
{
    // The last argument of the column depends on how the name ends or starts: UserGroup1Desc and
    // DtAdded match, while Description does not, as it merely begins with "Desc".
    const QString name = QLatin1String(field);
    // a class's description comes with its class, a date stamp with the change it marks
    kit::GridColumn c = kit::GridColumn::text(name, title ? QLatin1String(title) : QString(), 0,
                                              name.endsWith("Desc") || name.startsWith("Dt"));
    // Names are compared whole, so a yes/no field missing from this list stays a text column.
    if (QStringList{"Taxable1", "Taxable2", "Taxable3", "Taxable4", "FoodStamp", "LinkPlu", "SetPlu", "RecDelete",
                    "KP1Print", "KP2Print", "Chit"}.contains(name))
        c.kind = kit::GridColumn::Kind::CheckBox;
    return c;
}

QList<kit::GridColumn> templateClassColumns()
{
    return {templateColumn("UserGroup1", "Class 1"), templateColumn("UserGroup1Desc", "Class 1 Description"),
            templateColumn("UserGroup2", "Class 2"), templateColumn("UserGroup2Desc", "Class 2 Description"),
            templateColumn("UserGroup3", "Class 3"), templateColumn("UserGroup3Desc", "Class 3 Description")};
}


// Only the settings page stays; the next code follows the last template.
template <class Screen>
void showTemplates(Screen& screen)
{
    // Index 1 is removed again and again because the later tabs move down: with four tabs, three
    // passes leave just the first.
    while (screen.tcPages->tabs()->count() > 1)
        screen.tcPages->tabs()->removeTab(1);
    if (screen.InvtItems)
        screen.InvtItems->hide();
    screen.pnlPage0->show();
    // Called directly for the number it sets; no row has been deleted here.
    screen.tblToUseAfterDelete();
    if (screen.tblToUse.isOpen())
        screen.tblToUse.first();
}

} // namespace

TfrmEcrPrgSharp410PLUTemplate::TfrmEcrPrgSharp410PLUTemplate(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgSharp410PLU(Owner, HostPanel)
{
    // The lambda holds `this`, so it must not be called once the screen is destroyed.
    BindTemplateCode([this] { tblToUseAfterDelete(); });
}

TfrmEcrPrgSharp410PLUTemplate2A::TfrmEcrPrgSharp410PLUTemplate2A(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgSharp410PLU2A(Owner, HostPanel)
{
    BindTemplateCode([this] { tblToUseAfterDelete(); });
}

void TfrmEcrPrgSharp410PLUTemplate::FormShow()
{
    // The base goes first, as its setup could otherwise undo the tabs and pages that showTemplates
    // arranges.
    TfrmEcrPrgSharp410PLU::FormShow();
    showTemplates(*this);
}

void TfrmEcrPrgSharp410PLUTemplate2A::FormShow()
{
    TfrmEcrPrgSharp410PLU2A::FormShow();
    showTemplates(*this);
}

void TfrmEcrPrgSharp410PLUTemplate::tblToUseAfterDelete() { NextPLUTemplateCode = NextTemplateNumber(); }
void TfrmEcrPrgSharp410PLUTemplate2A::tblToUseAfterDelete() { NextPLUTemplateCode = NextTemplateNumber(); }

std::span<const PluFieldRule> TfrmEcrPrgSharp410PLUTemplate::Rules() const { return kTemplateRules1A; }
std::span<const PluFieldRule> TfrmEcrPrgSharp410PLUTemplate2A::Rules() const { return kTemplateRules2A; }

void TfrmEcrPrgSharp410PLUTemplate::SetMasks()
{
    TfrmEcrPrgSharp410PLU::SetMasks();
    // The template number is typed in edtPLUCode, the PLU screen's own code box, so the mask goes
    // to that box as well as to the grid.
    SetFieldMask(kTemplateCode, CodeMask(), true, true, grdData, edtPLUCode);
}

void TfrmEcrPrgSharp410PLUTemplate2A::SetMasks()
{
    TfrmEcrPrgSharp410PLU2A::SetMasks();
    SetFieldMask(kTemplateCode, CodeMask(), true, true, grdData, edtPLUCode);
}

QList<kit::GridColumn> TfrmEcrPrgSharp410PLUTemplate::GridColumns() const
{
    QList<kit::GridColumn> columns;
    for (const char* field : {"TemplateCode", "Description", "DeptNumber", "Price1", "Price2", "AmtEntryType", "Sign",
                              "CommissionGroup", "BaseQuantity", "StockQuantity", "Taxable1", "Taxable2", "Taxable3",
                              "Taxable4", "FoodStamp", "ScaleEntry", "TareTable", "AgeLimit", "MixMatchTable",
                              "LinkPlu", "SetPlu", "DtModified", "DtDeleted", "DtAdded"})
        columns << templateColumn(field);
    return columns + templateClassColumns();
}

QList<kit::GridColumn> TfrmEcrPrgSharp410PLUTemplate2A::GridColumns() const
{
    // The code column gets an explicit title here, and the three Dt columns of the other variant
    // are left out.
    QList<kit::GridColumn> columns{templateColumn("TemplateCode", "Template Code")};
    for (const char* field : {"Description", "DeptNumber", "Type", "Price1", "Price2", "AmtEntryType", "Sign",
                              "CommissionGroup", "BaseQuantity", "StockQuantity", "Taxable1", "Taxable2", "Taxable3",
                              "Taxable4", "Chit", "KP1Print", "KP2Print", "RecDelete", "FoodStamp", "ScaleEntry",
                              "TareTable", "AgeLimit", "MixMatchTable", "LinkPlu", "SetPlu"})
        columns << templateColumn(field);
    return columns + templateClassColumns();
}
