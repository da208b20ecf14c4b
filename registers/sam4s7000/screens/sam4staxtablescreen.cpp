#include "registers/sam4s7000/screens/sam4staxtablescreen.h"

#include "platform/legacy/bankersround.h"
#include "platform/table/tableerror.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/formgrid.h"
#include "shell/kit/numberreader.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>
#include <optional>
#include <utility>

namespace sam4staxtablescreen {

const QString kTaxTypeField = QStringLiteral("Type");
const QString kTaxNumberField = QStringLiteral("Number");
enum TaxKind { TaxAddOn = 0, TaxByTable = 1, TaxVat = 2 };

const QString kTaxTooManyBreaks =
    QStringLiteral("The total number of repeat and non repeat breaks\r\nmust not exceed 100.");

QString taxBreakField(int n)
{
    return QStringLiteral("Break%1").arg(n);
}

qint64 taxCentsOf(const QVariant& amount)
{
    return amount.isNull() ? 0 : platform::legacy::bankersRound(amount.toDouble() * 100);
}

QString taxAmountText(qint64 cents)
{
    return QString::number(double(cents) / 100, 'f', 2);
}

// The amount typed into the cell of `row` (0-based) of `grid`, in cents as the register keeps
// it, or why it is none.
kit::TypedNumber taxCellAmount(const QTableWidget* grid, int row, const QString& text)
{
    return kit::readNumber(text, kit::centsFromZero(), kit::cellName(grid, grid->model()->index(row, 0)));
}

// How the grid shows `row` (0-based) to the user: its row header's number.
QString taxRowShown(const QTableWidget* grid, int row)
{
    return grid->model()->headerData(row, Qt::Vertical).toString();
}

const QString kTaxNoEmptyBetween = QStringLiteral("there can not be 0's between break points");

// A break in `row` of `grid` below the empty row `empty`: the register's table ends at the
// first empty break, so this one would be dropped.
QString taxBreakPastEmpty(const QTableWidget* grid, int row, qint64 cents, int empty)
{
    return QStringLiteral("%1: %2 follows the empty row %3; %4")
        .arg(kit::cellName(grid, grid->model()->index(row, 0)), taxAmountText(cents), taxRowShown(grid, empty),
             kTaxNoEmptyBetween);
}

// The label a form row gives `field`.
QWidget* taxLabelOf(QWidget* field)
{
    const auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout());
    return form ? form->labelForField(field) : nullptr;
}

QTableWidget* taxBreakGrid(const QString& title, QWidget* parent)
{
    auto* grid = new QTableWidget(TfrmEcrPrgSam4s7000TaxTable::kBreaks, 1, parent);
    grid->setHorizontalHeaderLabels({title});
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setAccessibleName(title);
    grid->setMinimumSize(150, 200);
    return grid;
}

}  // namespace sam4staxtablescreen

using namespace sam4staxtablescreen;

TfrmEcrPrgSam4s7000TaxTable::TfrmEcrPrgSam4s7000TaxTable(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Tax Table"));
    // the register's six taxes: none added or deleted here
    wwDBNavigator1->keepRows();
    const QList<QWidget*> columns = addDetailColumns(detailArea(), 3);
    QWidget* area = columns[0];
    edtNumber = addLabelledEdit(area, QStringLiteral("Tax Number"), &dsToUse, kTaxNumberField);
    cbxTaxType = addLabelledList(area, QStringLiteral("Type"), &dsToUse, kTaxTypeField,
                                 {"%-Add On\t0", "Tax By Table\t1", "Tax By VAT\t2"});
    edtTaxPercent = addLabelledEdit(area, QStringLiteral("Rate"), &dsToUse, QStringLiteral("Rate"));
    edtThreshold = addLabelledEdit(area, QStringLiteral("Threshold"), &dsToUse, QStringLiteral("NoTaxAmt"));
    edtHighHold = addLabelledEdit(area, QStringLiteral("High Hold"), &dsToUse, QStringLiteral("HighHold"));
    edtNonTaxableAmount =
        addLabelledEdit(area, QStringLiteral("Max. Non Tax Amount"), &dsToUse, QStringLiteral("NoTaxAmt"));
    edtFirstTax = addLabelledEdit(area, QStringLiteral("First Tax Amount"), &dsToUse, QStringLiteral("FirstTaxAmt"));

    area = columns[1];
    lblGSTTax = new QLabel(QStringLiteral("GST Taxable by Rate"), area);
    formIn(area)->addRow(lblGSTTax);
    for (int rate = 1; rate <= 5; ++rate) {
        kit::DbCheckBox* box = addFieldCheckBox(area, QStringLiteral("Rate %1").arg(rate), &dsToUse,
                                                QStringLiteral("Taxable%1").arg(rate));
        box->setObjectName(QStringLiteral("cbxTaxable%1").arg(rate));
        cbxTaxable << box;
    }

    auto* grids = new QWidget(columns[2]);
    auto* row = new QHBoxLayout(grids);
    row->setContentsMargins(0, 0, 0, 0);
    strgrdNonRepeat = taxBreakGrid(QStringLiteral("Non Repeat Breaks"), grids);
    strgrdRepeat = taxBreakGrid(QStringLiteral("Repeat Breaks"), grids);
    row->addWidget(strgrdNonRepeat);
    row->addWidget(strgrdRepeat);
    columns[2]->layout()->addWidget(grids);

    m_rateControls = {edtTaxPercent, taxLabelOf(edtTaxPercent)};
    m_addOnControls = {edtThreshold, taxLabelOf(edtThreshold), edtHighHold, taxLabelOf(edtHighHold)};
    m_tableControls = {edtNonTaxableAmount, taxLabelOf(edtNonTaxableAmount), edtFirstTax, taxLabelOf(edtFirstTax), grids};
    m_gstControls = {lblGSTTax};
    for (kit::DbCheckBox* box : cbxTaxable)
        m_gstControls << box;

    // a cell still being typed in is the record's: an amount the register cannot hold is
    // refused as the cell is left, its post takes it (the grids are read then), a cancel or Esc
    // in the grid gives back the row's breaks
    for (QTableWidget* grid : {strgrdNonRepeat, strgrdRepeat}) {
        auto* cells = new kit::FormGrid(grid, &dsToUse);
        cells->refusalOf = [this, grid](int row, int, const QString& typed) { return breakRefusal(grid, row, typed); };
        cells->giveBack = [this] { LoadBreaks(); };
    }
    // a cell edited puts the row in edit, so that the next post writes it
    for (QTableWidget* grid : {strgrdNonRepeat, strgrdRepeat})
        connect(grid, &QTableWidget::itemChanged, this, [this] {
            if (m_filling)
                return;
            m_gridsEdited = true;
            if (tblToUse.isOpen() && tblToUse.state() == kit::DataTable::State::Browse)
                kit::runGuarded([this] { tblToUse.edit(); });
        });
    connect(&dsToUse, &kit::DataSource::recordChanged, this, [this] {
        kit::runGuarded([this] {
            if (!tblToUse.isOpen() || tblToUse.state() != kit::DataTable::State::Browse)
                return;
            // the same row again: its grids stay, unless they hold edits a cancel dropped
            if (m_loadedNumber.isValid() && tblToUse.value(kTaxNumberField) == m_loadedNumber && !m_gridsEdited)
                return;
            cbxTaxTypeCloseUp();
            LoadBreaks();
        });
    });
    connect(&dsToUse, &kit::DataSource::fieldChanged, this, [this](const QString& field) {
        if (field.compare(kTaxTypeField, Qt::CaseInsensitive) == 0 || field.compare(kTaxNumberField, Qt::CaseInsensitive) == 0)
            cbxTaxTypeCloseUp();
    });
}

void TfrmEcrPrgSam4s7000TaxTable::FormShow()
{
    PointAtProgramTable(tblToUse);
    using kit::GridColumn;
    grdData->setColumns({GridColumn::text("Number", "Tax Number", 0, true), GridColumn::text("Type", "Type"),
                         GridColumn::text("Rate", "Rate"), GridColumn::text("NoTaxAmt", "Threshold"),
                         GridColumn::text("FirstTaxAmt", "First Tax Amount"),
                         GridColumn::text("HighHold", "High Hold")});
    m_loadedNumber = QVariant();
    tblToUse.open();
    TfrmBaseMaintGridDetail::FormShow();
    tblToUse.onNewRecord = nullptr;   // the defaults are the six taxes, not a row's
    InsertDefaultsWhenEmpty(tblToUse);
    cbxTaxTypeCloseUp();
    LoadBreaks();
    SetFieldMask(kTaxNumberField, QStringLiteral("{1,2,3,4,5,6}"), false, false, grdData, edtNumber);
    SetFieldMask(QStringLiteral("NoTaxAmt"), QStringLiteral("*2[#][.*2[#]]"), false, false, grdData, edtThreshold);
    SetFieldMask(QStringLiteral("NoTaxAmt"), QStringLiteral("*2[#][.*2[#]]"), false, false, grdData,
                 edtNonTaxableAmount);
    SetFieldMask(QStringLiteral("FirstTaxAmt"), QStringLiteral("*2[#][.*2[#]]"), false, false, grdData, edtFirstTax);
    SetFieldMask(QStringLiteral("Rate"), QStringLiteral("*2[#][.*3[#]]"), false, false, grdData, edtTaxPercent);
    SetFieldMask(QStringLiteral("HighHold"), QStringLiteral("*7[#][.*2[#]]"), false, false, grdData, edtHighHold);
}

void TfrmEcrPrgSam4s7000TaxTable::cbxTaxTypeCloseUp()
{
    const bool open = tblToUse.isOpen() && tblToUse.recordCount() > 0;
    const int type = open ? tblToUse.value(kTaxTypeField).toInt() : TaxAddOn;
    const bool gstTax = open && tblToUse.value(kTaxNumberField).toInt() == kGstTax;
    for (QWidget* w : m_rateControls)
        w->setVisible(type == TaxAddOn || type == TaxVat);
    for (QWidget* w : m_addOnControls)
        w->setVisible(type == TaxAddOn);
    for (QWidget* w : m_tableControls)
        w->setVisible(type == TaxByTable);
    for (QWidget* w : m_gstControls)
        w->setVisible(gstTax && (type == TaxAddOn || type == TaxVat));
}

void TfrmEcrPrgSam4s7000TaxTable::setCell(QTableWidget* grid, int row, const QString& text)
{
    QTableWidgetItem* item = grid->item(row - 1, 0);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row - 1, 0, item);
    }
    item->setText(text);
}

void TfrmEcrPrgSam4s7000TaxTable::clearGrids()
{
    m_gridsEdited = false;
    m_filling = true;
    for (QTableWidget* grid : {strgrdNonRepeat, strgrdRepeat})
        for (int row = 1; row <= kBreaks; ++row)
            setCell(grid, row, QStringLiteral("0"));
    m_filling = false;
}

void TfrmEcrPrgSam4s7000TaxTable::LoadBreaks()
{
    clearGrids();
    if (!tblToUse.isOpen() || tblToUse.recordCount() == 0)
        return;
    m_loadedNumber = tblToUse.value(kTaxNumberField);
    if (tblToUse.value(kTaxTypeField).toInt() != TaxByTable)
        return;
    const int noRepeat = std::clamp(tblToUse.value(QStringLiteral("NumOfNoRepeat")).toInt(), 0, kBreaks);
    const int repeat = std::clamp(tblToUse.value(QStringLiteral("NumOfRepeat")).toInt(), 0, kBreaks - noRepeat);
    m_filling = true;
    for (int n = 0; n < noRepeat; ++n)
        setCell(strgrdNonRepeat, n + 1, taxAmountText(taxCentsOf(tblToUse.value(taxBreakField(n)))));
    for (int n = 0; n < repeat; ++n)
        setCell(strgrdRepeat, n + 1, taxAmountText(taxCentsOf(tblToUse.value(taxBreakField(noRepeat + n)))));
    m_filling = false;
}

qint64 TfrmEcrPrgSam4s7000TaxTable::cellCents(const QTableWidget* grid, int row) const
{
    const QTableWidgetItem* item = grid->item(row, 0);
    return taxCellAmount(grid, row, item ? item->text() : QString()).units.value_or(0);
}

// The register takes the breaks as one run of rising steps, from the untaxed amount through
// the non-repeating breaks into the repeating ones, and ends each grid's part at its first
// empty break: a break typed below an empty row, or a row emptied above a break, would drop
// what follows; a break below the one before it, or above the one after it, is no step.
QString TfrmEcrPrgSam4s7000TaxTable::breakRefusal(const QTableWidget* grid, int row, const QString& typed) const
{
    const kit::TypedNumber amount = taxCellAmount(grid, row, typed);
    if (!amount.read())
        return amount.refusal;
    const qint64 cents = *amount.units;
    const QString cell = kit::cellName(grid, grid->model()->index(row, 0));
    const int rows = grid->rowCount();
    if (cents == 0) {
        for (int later = row + 1; later < rows; ++later)
            if (const qint64 held = cellCents(grid, later); held != 0)
                return QStringLiteral("%1: emptied, it leaves the break of row %2 (%3) after an empty row; %4")
                    .arg(cell, taxRowShown(grid, later), taxAmountText(held), kTaxNoEmptyBetween);
        return {};
    }
    for (int before = 0; before < row; ++before)
        if (cellCents(grid, before) == 0)
            return taxBreakPastEmpty(grid, row, cents, before);
    // the break before it: the row above, else the last non-repeating break before the first
    // repeating one, else the untaxed amount
    std::optional<qint64> previous;
    if (row > 0)
        previous = cellCents(grid, row - 1);
    else if (grid == strgrdRepeat)
        for (int n = 0; n < strgrdNonRepeat->rowCount() && cellCents(strgrdNonRepeat, n) != 0; ++n)
            previous = cellCents(strgrdNonRepeat, n);
    if (!previous)
        previous = taxCentsOf(tblToUse.value(QStringLiteral("NoTaxAmt")));
    if (cents < *previous)
        return QStringLiteral("%1: %2 is below the break before it (%3)")
            .arg(cell, taxAmountText(cents), taxAmountText(*previous));
    // the break after it: the row below, else the first repeating one after the last
    // non-repeating break
    qint64 next = row + 1 < rows ? cellCents(grid, row + 1) : 0;
    if (next == 0 && grid == strgrdNonRepeat)
        next = cellCents(strgrdRepeat, 0);
    if (next != 0 && cents > next)
        return QStringLiteral("%1: %2 is above the break after it (%3)").arg(cell, taxAmountText(cents), taxAmountText(next));
    return {};
}

QStringList TfrmEcrPrgSam4s7000TaxTable::countedCells(QTableWidget* grid) const
{
    QStringList cells;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem* item = grid->item(row, 0);
        const QString text = item ? item->text().trimmed() : QString();
        if (taxCellAmount(grid, row, text).units == 0)
            break;
        cells << text;
    }
    return cells;
}

void TfrmEcrPrgSam4s7000TaxTable::SaveBreaks()
{
    const int type = tblToUse.value(kTaxTypeField).toInt();
    if (type != TaxByTable) {
        if (type != TaxAddOn)
            tblToUse.setValue(QStringLiteral("NoTaxAmt"), 0);
        for (const char* field : {"FirstTaxAmt", "NumOfRepeat", "NumOfNoRepeat", "NoRepeatTtl", "RepeatTtl"})
            tblToUse.setValue(QLatin1String(field), 0);
        for (int n = 0; n < kBreaks; ++n)
            tblToUse.setValue(taxBreakField(n), 0);
        clearGrids();
        return;
    }
    const QStringList noRepeat = countedCells(strgrdNonRepeat);
    const QStringList repeat = countedCells(strgrdRepeat);
    // a break below an empty row would not reach the register: refused, never dropped
    for (const auto& [grid, counted] : {std::pair{strgrdNonRepeat, noRepeat.size()}, std::pair{strgrdRepeat, repeat.size()}})
        for (int row = int(counted) + 1; row < grid->rowCount(); ++row)
            if (const qint64 held = cellCents(grid, row); held != 0)
                throw platform::TableError(platform::TableError::BadValue,
                                           taxBreakPastEmpty(grid, row, held, int(counted)));
    if (noRepeat.size() + repeat.size() > kBreaks)
        throw platform::TableError(platform::TableError::BadValue, kTaxTooManyBreaks);
    // the register takes the breaks as rising steps from the untaxed amount
    qint64 previous = taxCentsOf(tblToUse.value(QStringLiteral("NoTaxAmt")));
    QList<qint64> amounts;
    const auto take = [&](const QStringList& cells, const QTableWidget* grid) {
        for (int i = 0; i < cells.size(); ++i) {
            const kit::TypedNumber amount = taxCellAmount(grid, i, cells[i]);
            if (!amount.read())
                throw platform::TableError(platform::TableError::BadValue, amount.refusal);
            const qint64 cents = *amount.units;
            if (cents < previous)
                throw platform::TableError(platform::TableError::BadValue,
                                           QStringLiteral("%1: %2 is below the break before it (%3)")
                                               .arg(kit::cellName(grid, grid->model()->index(i, 0)),
                                                    taxAmountText(cents), taxAmountText(previous)));
            amounts << cents;
            previous = cents;
        }
    };
    take(noRepeat, strgrdNonRepeat);
    take(repeat, strgrdRepeat);
    for (int n = 0; n < amounts.size(); ++n)
        tblToUse.setValue(taxBreakField(n), double(amounts[n]) / 100);
    tblToUse.setValue(QStringLiteral("Rate"), 0);
    tblToUse.setValue(QStringLiteral("NoRepeatTtl"), 0);
    tblToUse.setValue(QStringLiteral("RepeatTtl"), 0);
    tblToUse.setValue(QStringLiteral("NumOfNoRepeat"), int(noRepeat.size()));
    tblToUse.setValue(QStringLiteral("NumOfRepeat"), int(repeat.size()));
}

void TfrmEcrPrgSam4s7000TaxTable::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    SaveBreaks();
    RefuseRowTheRegisterCannotHold(DataSet);
}
