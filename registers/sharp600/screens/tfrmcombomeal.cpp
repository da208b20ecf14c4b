/*
 * Lays out one combo record on two tabs, general fields on the first and nine rows of a PLU with
 * two prices on the second, all bound to the same data source. The constructor creates the boxes,
 * but the choices that come from other tables are loaded in FormShow, so each show reads them
 * afresh. FormShow then points the table at its data, lets the base class show the form and sets
 * the grid's columns. A click on a PLU box's ellipsis leads through cbPLUDropDown to the PLU
 * picker for that row's field.
 */
#include "registers/sharp600/screens/tfrmcombomeal.h"

#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/maint/programtable.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The page gets its layout here because callers add their widgets through it; top alignment keeps
// a short page from spreading over the full height. The tab widget owns the page.
QWidget* addPage(QTabWidget* pages, const QString& title)
{
    auto* page = new QWidget(pages);
    auto* layout = new QVBoxLayout(page);
    layout->setAlignment(Qt::AlignTop);
    pages->addTab(page, title);
    return page;
}

// Makes an edit without a label, for cells whose heading stands at the top of the price grid. The
// caller still has to place it in a layout; maxLength counts characters.
kit::DbEdit* boundEdit(QWidget* parent, kit::DataSource* source, const QString& field, int maxLength)
{
    auto* edit = new kit::DbEdit(parent);
    edit->setDataSource(source);
    edit->setDataField(field);
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

TfrmEcrPrgSharp600ComboMeal::TfrmEcrPrgSharp600ComboMeal(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetailTab(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Combo Meal Table"));
    TabSheet1 = addPage(PageControl1, QStringLiteral("Main"));
    TabSheet2 = addPage(PageControl1, QStringLiteral("PLU/Price"));

    const QList<QWidget*> columns = addDetailColumns(TabSheet1, 3);
    edtComboNumber = addLabelledEdit(columns[0], QStringLiteral("Combo Number"), &dsToUse, QStringLiteral("ComboNumber"));
    edtDescription = addLabelledEdit(columns[0], QStringLiteral("Combo Title"), &dsToUse, QStringLiteral("Description"));
    edtPriorityGroup = addLabelledEdit(columns[0], QStringLiteral("Priority Group"), &dsToUse, QStringLiteral("PriorityGroup"));
    cbCondimentEntry = addLabelledList(columns[0], QStringLiteral("Condiment Entry"), &dsToUse, QStringLiteral("CondimentEntry"),
                                       {QStringLiteral("Non-Compulsory\t0"), QStringLiteral("Compulsory\t1")});
    // The list starts empty because its choices are table numbers that FormShow reads.
    cbCondimentTblNumber = addLabelledList(columns[0], QStringLiteral("Condiment Table"), &dsToUse,
                                           QStringLiteral("CondimentTblNumber"), {});
    cbCondimentTblNumber->setObjectName(QStringLiteral("cbCondimentTblNumber"));
    edtKPText = addLabelledEdit(columns[1], QStringLiteral("KP Text"), &dsToUse, QStringLiteral("KPText"));
    edtKeyEntry = addLabelledEdit(columns[1], QStringLiteral("Key Data Entry Number"), &dsToUse, QStringLiteral("KeyEntry"));
    edtCVM = addLabelledEdit(columns[1], QStringLiteral("CVM Control Character"), &dsToUse, QStringLiteral("CVM"));
    for (int n = 1; n <= 3; ++n)
        edtKpNumber << addLabelledEdit(columns[2], QStringLiteral("KP Output %1").arg(n), &dsToUse,
                                       QStringLiteral("KpNumber%1").arg(n));
    chkChitReceipt = addFieldCheckBox(columns[2], QStringLiteral("Chit Receipt"), &dsToUse, QStringLiteral("ChitReceipt"));
    chkModified = addFieldCheckBox(columns[2], QStringLiteral("Modified Output"), &dsToUse, QStringLiteral("Modified"));
    edtDescription->setMaxLength(16);
    edtKPText->setMaxLength(10);

    auto* prices = new QWidget(TabSheet2);
    auto* grid = new QGridLayout(prices);
    grid->setContentsMargins(0, 0, 0, 0);
    TabSheet2->layout()->addWidget(prices);
    const QStringList headings{QStringLiteral("PLU"), QStringLiteral("Price 1"), QStringLiteral("Price 2")};
    // Headings start at grid column 1, since column 0 holds the row numbers.
    for (int c = 0; c < headings.size(); ++c)
        grid->addWidget(new QLabel(headings[c], prices), 0, c + 1);
    // n is both the grid row and the field suffix, so row 4 edits PLU4, Price4 and Price24. Row 0
    // is taken by the headings.
    for (int n = 1; n <= 9; ++n) {
        grid->addWidget(new QLabel(QString::number(n), prices), n, 0);
        auto* box = new kit::DbComboBox(prices);
        box->setDataSource(&dsToUse);
        box->setDataField(QStringLiteral("PLU%1").arg(n));
        // Free text lets a code be typed that is not in the list; the ellipsis offers the picker
        // as another way.
        box->setFreeText(true);
        box->setEllipsis(true);
        box->setObjectName(QStringLiteral("cbPLU%1").arg(n));
        box->setMinimumContentsLength(20);
        // n is captured by value because the loop variable is gone by the time of a click. With
        // this as context, the connection ends with the form.
        connect(box, &kit::DbComboBox::ellipsisClicked, this, [this, n] { cbPLUDropDown(n); });
        grid->addWidget(box, n, 1);
        cbPLU << box;
        edtPrice << boundEdit(prices, &dsToUse, QStringLiteral("Price%1").arg(n), 10);
        // The row number follows the 2 in the name: Price21 is the second price of row 1, not a
        // price of row 21.
        edtPrice2 << boundEdit(prices, &dsToUse, QStringLiteral("Price2%1").arg(n), 10);
        grid->addWidget(edtPrice.last(), n, 2);
        grid->addWidget(edtPrice2.last(), n, 3);
    }
    // The empty column 4 takes the spare width, so the boxes stay together on the left.
    grid->setColumnStretch(4, 1);
}

void TfrmEcrPrgSharp600ComboMeal::FormShow()
{
    fillPluBoxes(cbPLU);
    QStringList tables;
    // A failed read of the condiment tables must not keep the screen from opening, so the error
    // stops here. Only std::exception and its descendants are caught.
    try {
        tables = ReadProgramLookup(Sharp600ModelClass(QStringLiteral("CondTbl")), QStringLiteral("TableNumber")).items;
    } catch (const std::exception&) {
        // no condiment tables to list: the number is chosen from none
    }
    // Set after a failed read too, so that choices from an earlier show do not linger.
    cbCondimentTblNumber->setItems(tables);
    QList<kit::GridColumn> columns = TitledColumns({{"ComboNumber", "Combo Number"},
                                                    {"Description", "Title"},
                                                    {"PriorityGroup", "Priority Group"},
                                                    {"KpNumber1", "KP Output 1"},
                                                    {"KpNumber2", "KP Output 2"},
                                                    {"KpNumber3", "KP Output 3"},
                                                    {"ChitReceipt", "Chit Receipt"},
                                                    {"Modified", "Modified"}});
    // Three separate loops keep the nine PLU codes side by side, then the first prices, then the
    // second prices. With the 8 columns before and the 5 after, the grid has 40.
    for (int n = 1; n <= 9; ++n)
        columns << kit::GridColumn::text(QStringLiteral("PLU%1").arg(n), QStringLiteral("PLU Code %1").arg(n));
    for (int n = 1; n <= 9; ++n)
        columns << kit::GridColumn::text(QStringLiteral("Price%1").arg(n), QStringLiteral("Price %1").arg(n));
    for (int n = 1; n <= 9; ++n)
        columns << kit::GridColumn::text(QStringLiteral("Price2%1").arg(n), QStringLiteral("Price 2 %1").arg(n));
    columns << TitledColumns({{"KeyEntry", "Key Entry"},
                              {"CondimentEntry", "Condiment Entry"},
                              {"CondimentTblNumber", "Condiment Table"},
                              {"CVM", "CVM"},
                              {"KPText", "KP Text"}});
    PointAtProgramTable(tblToUse);
    TfrmBaseMaintGridDetailTab::FormShow();
    // Set after the base FormShow, so that columns set there cannot replace these.
    grdData->setColumns(columns);
    // A form left on the price tab opens on the main tab again.
    PageControl1->setCurrentWidget(TabSheet1);
}

// The picker is given the table and a field name rather than the box: a click in row 4 passes
// PLU4.
void TfrmEcrPrgSharp600ComboMeal::cbPLUDropDown(int n)
{
    pickPlu(this, tblToUse, QStringLiteral("PLU%1").arg(n));
}

void TfrmEcrPrgSharp600ComboMeal::tblToUseBeforePost(kit::DataTable& DataSet)
{
    // The row check comes last, so that it sees the row as the base handler leaves it.
    TfrmBaseMaintGridDetailTab::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}
