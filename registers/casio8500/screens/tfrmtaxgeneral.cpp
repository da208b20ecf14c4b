/*
 * Sets up two Casio 8500 program screens over the base class's table, tblToUse, and its source,
 * dsToUse. The tax table screen binds most fields to boxes but keeps the sixty break fields in a
 * plain grid, which it fills itself whenever the source reports a changed record or a view reset.
 * Typing runs the other way: a changed cell is read as a number, the row is put into edit and the
 * field is written. A flag, m_showingBreaks, keeps the filling from being taken for typing. The
 * general program screen is bound boxes and lists alone, and its table is pointed at and opened as
 * the screen shows.
 */
#include "registers/casio8500/screens/tfrmtaxgeneral.h"

#include "platform/desktop/dialogservice.h"
#include "registers/casio/screens/casioscreenkit.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/formgrid.h"
#include "shell/kit/numberreader.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"

#include <QHeaderView>
#include <QVBoxLayout>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Breaks count from 1 and the field name is not padded: 7 gives "ActualValues7". Grid rows count
// from 0, so a caller holding a row adds 1.
QString breakField(int n)
{
    return QStringLiteral("ActualValues%1").arg(n);
}

// Unlike the field name, the caption is padded to two digits: 7 gives "Actual Values(07)".
QString breakCaption(int n)
{
    return QStringLiteral("Actual Values(%1)").arg(n, 2, 10, QLatin1Char('0'));
}

// The rounding and the calculation type are picked from their rules, in the grid as in their
// boxes; a rounding byte the register gave that is none of them shows as its number.
const QStringList kRoundings{QStringLiteral("Cut Off\t0"), QStringLiteral("Round Off\t1"), QStringLiteral("Round Up\t2"),
                             QStringLiteral("Round Up to 2 DP\t3")};
// The figure after the tab is what the field holds, so "Table" is stored as 1. Renumbering an
// entry would change what rows already stored mean.
const QStringList kCalculationTypes{QStringLiteral("Not Calculate\t0"), QStringLiteral("Table\t1"),
                                    QStringLiteral("Table & Add On\t2"), QStringLiteral("Add in (VAT)\t3"),
                                    QStringLiteral("Tax on Tax\t4"),     QStringLiteral("VAT and VAT\t5")};

// Starts from a text column and turns it into a mapped one, which shows the words of `items` in
// place of the stored figure. Pass the same list as the field's box, so that grid and box agree.
kit::GridColumn pickedColumn(const char* field, const char* title, int width, const QStringList& items)
{
    kit::GridColumn column = kit::GridColumn::text(QLatin1String(field), QLatin1String(title), width);
    column.kind = kit::GridColumn::Kind::Mapped;
    column.items = items;
    return column;
}

}  // namespace

// --- tax tables -------------------------------------------------------------------------------------

TfrmEcrPrgCasio8500TaxTable::TfrmEcrPrgCasio8500TaxTable(QWidget* Owner, QWidget* HostPanel)
    : TfrmCasio8500GridDetail(Owner, HostPanel)
{
    const QList<QWidget*> columns = addDetailColumns(detailArea(), 3);
    // The box is disabled: the table's number is shown here, not typed over.
    addLabelledEdit(columns[0], QStringLiteral("Table Number"), &dsToUse, QStringLiteral("Number"), true)->setEnabled(false);
    // A # is one digit and brackets are optional: one to four digits, then perhaps a point with
    // one to four decimals. 8.25 fits; .5 does not, since the first digit is required.
    addLabelledEdit(columns[0], QStringLiteral("Tax Rate"), &dsToUse, QStringLiteral("Rate"))
        ->setPictureMask(QStringLiteral("#[#][#][#][.#[#][#][#]]"));
    // One or two digits, then perhaps a point with up to two decimals, so 99.99 is the largest
    // amount.
    addLabelledEdit(columns[0], QStringLiteral("Max Table Amount"), &dsToUse, QStringLiteral("MaxTableAmount"))
        ->setPictureMask(QStringLiteral("#[#][.[#][#]]"));
    addLabelledList(columns[0], QStringLiteral("Rounding"), &dsToUse, QStringLiteral("Rounding"), kRoundings);
    addFieldCheckBox(columns[0], QStringLiteral("Singapore Rounding"), &dsToUse, QStringLiteral("Singapore"));
    addLabelledList(columns[1], QStringLiteral("Calculation Type"), &dsToUse, QStringLiteral("Type"), kCalculationTypes);
    // The three figures share one mask of up to four digits, each optional: an empty box passes
    // and 9999 is the largest.
    for (const auto& [caption, field] : {std::pair{"Sum of Cyclic Pattern", "SumCyclic"},
                                         std::pair{"Num of Cyclic Values", "NumCyclic"},
                                         std::pair{"Sum of Non-Cyclic Values", "SumNonCyclic"}})
        addLabelledEdit(columns[1], QLatin1String(caption), &dsToUse, QLatin1String(field))
            ->setPictureMask(QStringLiteral("*4[#]"));
    grdBreaks = new QTableWidget(kBreaks, 2, columns[2]);
    grdBreaks->setHorizontalHeaderLabels({QStringLiteral("Description"), QStringLiteral("Difference")});
    grdBreaks->verticalHeader()->hide();
    grdBreaks->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdBreaks->setMinimumHeight(200);
    for (int n = 1; n <= kBreaks; ++n) {
        auto* caption = new QTableWidgetItem(breakCaption(n));
        // Enabled alone, without the selectable or editable flag, so a caption cannot be typed
        // over.
        caption->setFlags(Qt::ItemIsEnabled);
        grdBreaks->setItem(n - 1, 0, caption);
        // Every difference cell gets its item now, because tblToUseAfterScroll sets the text of
        // item(row, 1) without testing for null.
        grdBreaks->setItem(n - 1, 1, new QTableWidgetItem);
    }
    columns[2]->layout()->addWidget(grdBreaks);
    // a difference typed into its cell is taken or refused as the cell is left, the record's
    // post closing it too; a dropped edit or Esc in the grid gives back the differences stored
    auto* cells = new kit::FormGrid(grdBreaks, &dsToUse);
    // Only reads the text and writes nothing. grdBreaksSetEditText reads by the same function, so
    // the check on leaving a cell and the write cannot disagree.
    cells->refusalOf = [this](int row, int, const QString& typed) { return typedDifference(row, typed).refusal; };
    // Outside Browse, writes back just the breaks that differ from the stored row: a break stored
    // as 5 and changed to 7 becomes 5 again, an untouched one is not set. The grid is then
    // refilled from the row.
    cells->giveBack = [this] {
        if (tblToUse.isOpen() && tblToUse.state() != kit::DataTable::State::Browse)
            for (int n = 1; n <= kBreaks; ++n)
                if (const QVariant stored = tblToUse.storedValue(breakField(n)); tblToUse.value(breakField(n)) != stored)
                    tblToUse.setValue(breakField(n), stored);
        tblToUseAfterScroll();
    };
    // Filling the grid raises itemChanged too; without the flag, merely showing a record would put
    // it into edit. Column 0 holds captions and is passed over.
    connect(grdBreaks, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_showingBreaks && item->column() == 1)
            kit::runGuarded([&] { grdBreaksSetEditText(item->row(), item->text()); });
    });
    // The break grid is bound to no field, so both signals must refill it, or it would go on
    // showing the breaks of the record before.
    connect(&dsToUse, &kit::DataSource::recordChanged, this, [this] { tblToUseAfterScroll(); });
    connect(&dsToUse, &kit::DataSource::viewReset, this, [this] { tblToUseAfterScroll(); });
}

void TfrmEcrPrgCasio8500TaxTable::FormShow()
{
    TfrmCasio8500GridDetail::FormShow();
    // the register keeps five tables: an empty file gets them, none is added or removed
    if (tblToUse.isOpen())
        InsertDefaultsWhenEmpty(tblToUse);
    // Runs with the table closed as well, which blanks the difference cells.
    tblToUseAfterScroll();
}

void TfrmEcrPrgCasio8500TaxTable::tblToUseAfterScroll()
{
    // Must stay raised for the whole loop, since each setText below can raise itemChanged.
    m_showingBreaks = true;
    // A negative rowId means there is no current row; the cells then show empty text.
    const bool open = tblToUse.isOpen() && tblToUse.rowId() >= 0;
    for (int n = 1; n <= kBreaks; ++n)
        grdBreaks->item(n - 1, 1)->setText(open ? tblToUse.value(breakField(n)).toString() : QString());
    m_showingBreaks = false;
}

// Gives either the number read or the words refusing it, and changes neither grid nor table. `row`
// counts from 0 and serves to name the difference cell in the refusal.
kit::TypedNumber TfrmEcrPrgCasio8500TaxTable::typedDifference(int row, const QString& text) const
{
    static const kit::NumberRule kDifference = kit::numberRule(0, 0, 99, QStringLiteral("Amount must be between 0 and 99"));
    return kit::readNumber(text, kDifference, kit::cellName(grdBreaks, grdBreaks->model()->index(row, 1)));
}

bool TfrmEcrPrgCasio8500TaxTable::grdBreaksSetEditText(int row, const QString& text)
{
    const kit::TypedNumber difference = typedDifference(row, text);
    if (!difference.read()) {
        platform::messageDlg(difference.refusal, platform::MessageKind::Error, platform::MessageButton::Ok);
        // The refused text never reached the table, so refilling puts the break's present value
        // back in the cell.
        tblToUseAfterScroll();
        return false;
    }
    // With no current row there is nothing to write to: false, without a message.
    if (!tblToUse.isOpen() || tblToUse.rowId() < 0)
        return false;
    // A row being browsed is put into edit before the write; one already out of Browse keeps its
    // state and its other changes.
    if (tblToUse.state() == kit::DataTable::State::Browse)
        tblToUse.edit();
    // Row 0 writes ActualValues1 and row 59 writes ActualValues60.
    tblToUse.setValue(breakField(row + 1), *difference.units);
    return true;
}

// The breaks and the Singapore rounding have no column here; they are reached through the detail
// area.
QList<kit::GridColumn> TfrmEcrPrgCasio8500TaxTable::GridColumns() const
{
    return {kit::GridColumn::text(QStringLiteral("Number"), QStringLiteral("Number"), 6, true),
            kit::GridColumn::text(QStringLiteral("Rate"), QStringLiteral("Rate"), 8),
            kit::GridColumn::text(QStringLiteral("MaxTableAmount"), QStringLiteral("Max Table Amount"), 16),
            pickedColumn("Rounding", "Rounding", 16, kRoundings),
            pickedColumn("Type", "Calculation Type", 16, kCalculationTypes),
            kit::GridColumn::text(QStringLiteral("SumCyclic"), QStringLiteral("Sum Cyclic"), 10),
            kit::GridColumn::text(QStringLiteral("NumCyclic"), QStringLiteral("Num Cyclic"), 10),
            kit::GridColumn::text(QStringLiteral("SumNonCyclic"), QStringLiteral("Sum Non-Cyclic"), 14)};
}

// --- general program ---------------------------------------------------------------------------------

TfrmEcrPrgCasio8500GeneralProgram::TfrmEcrPrgCasio8500GeneralProgram(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintTab(Owner, HostPanel)
{
    // The register's other pages of settings are kept by no field of the file: they are not shown.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setAlignment(Qt::AlignTop);
    PageControl1->addTab(page, QStringLiteral("M Cntrl 1,2"));
    const QList<QWidget*> columns = addDetailColumns(page, 2);
    // One row for each list: its caption, the field it is bound to and its "words, tab, value"
    // entries. The order of the rows is the order on the screen.
    struct List {
        const char* caption;
        const char* field;
        QStringList items;
    };
    addLabelledEdit(columns[0], QStringLiteral("Machine No."), &dsToUse, QStringLiteral("MachineNumber"));
    const List first[] = {
        {"Order of Date", "OrderDate", {"YY/MM/DD\t0", "DD/MM/YY\t1", "MM/DD/YY\t2"}},
        {"Add Mode", "AddMode", {"Add0\t0", "Add1\t1", "Add2\t2", "Add3\t3"}},
        {"CountryRounding", "CountryRounding",
         {"None\t0", "IF1\t1", "IF2\t2", "Danish\t3", "Norw/Swed\t4", "Singapore\t5", "Australia\t6", "Finnish\t7"}},
        {"Tax System", "TaxSystem", {"VAT/Single Tax\t0", "US\t1", "Canada\t2", "Singapore\t3"}},
        {"VLD Compulsory and Drawer Open", "VLDCompulsory", {"At Once\t0", "After Compulsory\t1"}},
        {"Food Stamp System", "FoodStamp", {"Payable\t0", "Illinois Rule\t1", "New Jersey Rule\t2"}},
    };
    for (const List& l : first)
        addLabelledList(columns[0], QLatin1String(l.caption), &dsToUse, QLatin1String(l.field), l.items);
    addLabelledEdit(columns[0], QStringLiteral("Initial Value"), &dsToUse, QStringLiteral("InitialValue"));
    addLabelledEdit(columns[0], QStringLiteral("Baked Goods Tax Exmpt"), &dsToUse, QStringLiteral("BakedGoodsTax"));
    addLabelledEdit(columns[0], QStringLiteral("Max Val of Left Most Digit"), &dsToUse, QStringLiteral("LeftDigMax"));
    addLabelledEdit(columns[0], QStringLiteral("Number of Zeros"), &dsToUse, QStringLiteral("AlarmLimNumZeros"));
    const List second[] = {
        {"Sequential/Random PLU Num", "SeqRandNum", {"Memory Number\t0", "Random Number\t1"}},
        {"Net Total Includes Tax", "NetTotalIncTax", {"Include\t0", "Exclude\t1"}},
        {"Net Total Includes Commission", "NetTotalIncComm", {"Include\t0", "Exclude\t1"}},
    };
    for (const List& l : second)
        addLabelledList(columns[1], QLatin1String(l.caption), &dsToUse, QLatin1String(l.field), l.items);
    const std::pair<const char*, const char*> checks[] = {
        {"Reset to Initial Value after Fixed Totalizer", "ResetConsectoInitVal"},
        {"Disable to Amount Tender if RF/Reg Mode", "DisableAmountTender"},
        {"Use Dept disc are for stock", "DeptDiscAreaStock"},
        {"Display Operator Guidance", "DisplayOperGuid"},
        {"+,- Follows Tax Status of Item", "PMFollowsTax"},
        {"+,-,%+,%- amount in net totalizer", "PMInItemTTL"}};
    for (const auto& [caption, field] : checks)
        addFieldCheckBox(columns[1], QLatin1String(caption), &dsToUse, QLatin1String(field));
}

void TfrmEcrPrgCasio8500GeneralProgram::FormShow()
{
    // The table is pointed at before the base class shows the form, so the base finds it already
    // named.
    PointAtCasioTable(tblToUse, QStringLiteral("Error opening General Program Table."));
    TfrmBaseMaintTab::FormShow();
    // Opens the table if the base left it closed. One without a name is left closed, as there is
    // nothing to open.
    if (!tblToUse.isOpen() && !tblToUse.tableName().isEmpty())
        tblToUse.open();
}
