/*
 * Turns the PLU screen into a template editor by adjusting what the base class has built instead
 * of laying out a form again. The constructor rebinds the code box, renames its label and opens up
 * adding and deleting. FormShow lets the base show the screen first, then cuts the pages and sets
 * the mask. The remaining overrides replace the closing, the verification and the list of grid
 * columns.
 */
#include "registers/casio8500/screens/tfrmplutemplate.h"

#include "platform/desktop/dialogservice.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QTabBar>
#include <QToolButton>

namespace {

// The code box and its mask share this name; GridColumns spells it again in its first entry, and
// the two have to agree.
const QString kTemplateCodeField = QStringLiteral("TemplateCode");

// Numbers 10 wide, flags 5, descriptions 16, each at least as wide as its title.
kit::GridColumn templateGridColumn(const char* field, const QString& title, int width)
{
    // The explicit int gives std::max one type for both arguments. "Set Menu Table" has 14
    // letters, so its width of 10 becomes 14. The last argument is true for names ending in
    // "Desc", such as UserGroup1Desc, but not for Description.
    kit::GridColumn column = kit::GridColumn::text(QLatin1String(field), title, std::max<int>(width, title.size()),
                                                   QLatin1String(field).endsWith(QLatin1String("Desc")));
    // The width asked for doubles as the mark of a flag: "Zero Price" is widened to 10 and still
    // becomes a check box. A number or text column given width 5 would become one too.
    if (width == 5)
        column.kind = kit::GridColumn::Kind::CheckBox;
    return column;
}

}  // namespace

TfrmEcrPrgCasio8500PLUTemplate::TfrmEcrPrgCasio8500PLUTemplate(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgCasio8500Plu(Owner, HostPanel)
{
    edtPLUCode->setDataField(kTemplateCodeField);
    // The label is found by its caption, so the text compared here has to follow any change of it
    // in the PLU screen.
    for (QLabel* label : pnlPage0->findChildren<QLabel*>())
        if (label->text() == QLatin1String("PLU Code"))
            label->setText(QStringLiteral("Template Code"));
    // templates come and go freely
    for (auto which : {kit::DbNavigator::Insert, kit::DbNavigator::Delete}) {
        wwDBNavigator1->setAllowed(which, true);
        wwDBNavigator1->button(which)->show();
    }
    // Template Update changes PLUs, which this screen does not show
    MassCreate1->setVisible(false);
}

void TfrmEcrPrgCasio8500PLUTemplate::FormShow()
{
    TfrmEcrPrgCasio8500Plu::FormShow();
    // Removing tab 3 moves the later ones down, so the same index is removed until three are left:
    // six tabs take three rounds. With three or fewer nothing happens, so a second showing is no
    // problem.
    while (tcPages->tabs()->count() > 3)
        tcPages->tabs()->removeTab(3);
    SetFieldMask(kTemplateCodeField, QStringLiteral("*5[#]"), true, true, grdData, edtPLUCode);
}

// What is being typed is posted; templates are not checked.
void TfrmEcrPrgCasio8500PLUTemplate::FormClose(TCloseAction& Action)
{
    // Has to be set before the base call, which decides how the screen closes.
    Unchanged = true;
    TfrmEcrPrgCasio8500Plu::FormClose(Action);
}

void TfrmEcrPrgCasio8500PLUTemplate::Verify1Click()
{
    platform::messageDlg(QStringLiteral("Verify is only used for PLU"), platform::MessageKind::Warning,
                         platform::MessageButton::Ok);
}

// The order of appending is the order in the grid, which is why fixed tables alternate with loops
// over numbered fields.
QList<kit::GridColumn> TfrmEcrPrgCasio8500PLUTemplate::GridColumns() const
{
    struct Col {
        const char* field;
        const char* title;
        int width;
    };
    static const Col cols[] = {
        {"TemplateCode", "TemplateCode", 10}, {"Description", "Description", 16}, {"DeptNumber", "Dept Number", 10},
        {"SubDept", "Sub Dept", 10}, {"Group1", "Group", 10}, {"RandomCode", "Random Code", 10},
        {"Price1", "Price", 10}, {"ZeroPrice1", "Zero Price", 5}, {"NegativePrice", "Negative Price", 5},
        {"Hash", "Hash", 5}, {"FullHash", "Full Hash", 5}, {"OpenPLU", "Open PLU", 5},
        {"Commission1", "Commission 1", 5}, {"Commission2", "Commission 2", 5}, {"Stock", "Stock", 10},
        {"MinStock", "Min Stock", 10}, {"Halo", "Halo", 10}, {"Lalo", "Lalo", 10}, {"DblBon", "Dbl Bon", 10},
        {"PrintColor", "Print Color", 10}, {"TaxStatus", "Tax Status", 10}, {"ItemType", "Item Type", 10},
        {"ReceiptType", "Receipt Type", 10}, {"OrderCharLink", "Order Char Link", 10},
        {"SetMenuTable", "Set Menu Table", 10}, {"SelectItem", "Select Item", 10},
        {"UseMainAmt", "Use Main Amt", 5}, {"UsePremium", "Use Premium", 5}};
    QList<kit::GridColumn> columns;
    for (const Col& c : cols)
        columns << templateGridColumn(c.field, QLatin1String(c.title), c.width);
    // qPrintable points into a temporary that lives until the end of this statement. The call has
    // to stay inside it; a pointer kept in a variable would dangle.
    for (int n = 1; n <= 7; ++n)
        columns << templateGridColumn(qPrintable(QStringLiteral("OrderPrint%1").arg(n)), QStringLiteral("Order Print %1").arg(n), 5);
    for (int n = 1; n <= 4; ++n)
        columns << templateGridColumn(qPrintable(QStringLiteral("ListLink%1").arg(n)), QStringLiteral("List Link %1").arg(n), 10);
    static const Col more[] = {{"MultipleVLD", "Multiple VLD", 10}, {"Scalable", "Scalable", 5},
                               {"ContScale", "Continuous Scale", 5}, {"TareTable", "Tare Table", 10}};
    for (const Col& c : more)
        columns << templateGridColumn(c.field, QLatin1String(c.title), c.width);
    for (int n = 1; n <= 3; ++n)
        columns << templateGridColumn(qPrintable(QStringLiteral("UserGroup%1").arg(n)), QStringLiteral("Class %1").arg(n), 10);
    // A loop of its own, so that the three class numbers stand together ahead of their
    // descriptions.
    for (int n = 1; n <= 3; ++n)
        columns << templateGridColumn(qPrintable(QStringLiteral("UserGroup%1Desc").arg(n)),
                                      QStringLiteral("Class %1 Desc").arg(n), 16);
    static const Col pcOnly[] = {{"ScanPLU", "Scan PLU", 5}, {"ScanCode", "Scan Code", 10}, {"ShiftPLU", "Shift PLU", 5}};
    for (const Col& c : pcOnly)
        columns << templateGridColumn(c.field, QLatin1String(c.title), c.width);
    // Starts at 2 because Price1 is already in the first table, titled "Price".
    for (int n = 2; n <= 8; ++n)
        columns << templateGridColumn(qPrintable(QStringLiteral("Price%1").arg(n)), QStringLiteral("Price %1").arg(n), 10);
    static const Col second[] = {{"PLU2ndAt", "PLU 2nd At", 5},
                                 {"PLU2ndAtGroup", "PLU 2nd At Group", 10},
                                 {"PLU2ndAtDept", "PLU 2nd At Dept", 10},
                                 {"PLU2ndAtSubDept", "PLU 2nd At SubDept", 10},
                                 {"PLU2ndAtTaxStatus", "PLU 2nd At Tax Status", 10},
                                 {"PLU2ndAtUnitStock", "PLU 2nd At Unit Stock", 10},
                                 {"PLU2ndAtZeroStock", "PLU 2nd At Zero Stock", 10}};
    for (const Col& c : second)
        columns << templateGridColumn(c.field, QLatin1String(c.title), c.width);
    return columns;
}
