#include "registers/sam4s7000/screens/sam4staxtablescreen.h"

#include "platform/legacy/bankersround.h"
#include "platform/text/messagetext.h"
#include "registers/sam4s7000/programming/taxfiles.h"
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
QString taxBreakPastEmpty(const QTableWidget* grid, int row, const QString& quoted, int empty)
{
    return QStringLiteral("%1: %2 follows the empty row %3; %4")
        .arg(kit::cellName(grid, grid->model()->index(row, 0)), quoted, taxRowShown(grid, empty), kTaxNoEmptyBetween);
}

// A break's text as a refusal quotes it: as the user typed it.
QString taxQuoted(const QString& text)
{
    return QLatin1Char('"') + platform::startOf(text.trimmed()) + QLatin1Char('"');
}

const qint64 kTaxMostStep = tEcrPrgSam4s7000TaxTable::kMostStepCents;

// Why `cents`, typed as `quoted` for the break `cell` names, is no step of the register's from
// the amount before it (`previous`: the break before it, or with `fromUntaxed` the Max. Non Tax
// Amount): below it, or more than the register's step above it. Empty when it is one.
QString taxStepFault(const QString& cell, const QString& quoted, qint64 cents, qint64 previous, bool fromUntaxed)
{
    const QString before = (fromUntaxed ? QStringLiteral("the Max. Non Tax Amount (%1)") : QStringLiteral("the break before it (%1)"))
                               .arg(taxAmountText(previous));
    if (cents < previous)
        return QStringLiteral("%1: %2 is below %3").arg(cell, quoted, before);
    if (cents - previous > kTaxMostStep)
        return QStringLiteral("%1: %2 is more than %3 above %4").arg(cell, quoted, taxAmountText(kTaxMostStep), before);
    return {};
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
    // the untaxed amount starts the first step: refused as the box is left, and by every post,
    // where the first break cannot follow it
    edtNonTaxableAmount->link().leavingCheck = [this] { return untaxedTaken(); };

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
    // The grid chooses the tax; its settings are typed into the boxes beside, which show those
    // of its type alone: a rate typed over a tax by table, or a first tax amount over an add-on,
    // would be dropped by the post.
    GridColumn type = GridColumn::text("Type", "Type", 0, true);
    type.kind = GridColumn::Kind::Mapped;
    type.items = {"%-Add On\t0", "Tax By Table\t1", "Tax By VAT\t2"};
    grdData->setColumns({GridColumn::text("Number", "Tax Number", 0, true), type, GridColumn::text("Rate", "Rate", 0, true),
                         GridColumn::text("NoTaxAmt", "Threshold", 0, true),
                         GridColumn::text("FirstTaxAmt", "First Tax Amount", 0, true),
                         GridColumn::text("HighHold", "High Hold", 0, true)});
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
            return taxBreakPastEmpty(grid, row, taxQuoted(typed), before);
    // the break before it: the row above, else the last non-repeating break before the first
    // repeating one, else the untaxed amount
    std::optional<qint64> previous;
    if (row > 0)
        previous = cellCents(grid, row - 1);
    else if (grid == strgrdRepeat)
        for (int n = 0; n < strgrdNonRepeat->rowCount() && cellCents(strgrdNonRepeat, n) != 0; ++n)
            previous = cellCents(strgrdNonRepeat, n);
    const bool fromUntaxed = !previous;
    if (!previous)
        previous = taxCentsOf(tblToUse.value(QStringLiteral("NoTaxAmt")));
    if (const QString fault = taxStepFault(cell, taxQuoted(typed), cents, *previous, fromUntaxed); !fault.isEmpty())
        return fault;
    // the break after it: the row below, else the first repeating one after the last
    // non-repeating break
    qint64 next = row + 1 < rows ? cellCents(grid, row + 1) : 0;
    if (next == 0 && grid == strgrdNonRepeat)
        next = cellCents(strgrdRepeat, 0);
    if (next != 0 && cents > next)
        return QStringLiteral("%1: %2 is above the break after it (%3)").arg(cell, taxQuoted(typed), taxAmountText(next));
    if (next != 0 && next - cents > kTaxMostStep)
        return QStringLiteral("%1: %2 leaves the break after it (%3) more than %4 above it")
            .arg(cell, taxQuoted(typed), taxAmountText(next), taxAmountText(kTaxMostStep));
    return {};
}

// The untaxed amount typed into "Max. Non Tax Amount" of a tax by table is the first step's
// start: the first break may be neither below it nor more than the register's step above it.
bool TfrmEcrPrgSam4s7000TaxTable::untaxedTaken()
{
    if (!tblToUse.isOpen() || tblToUse.value(kTaxTypeField).toInt() != TaxByTable)
        return true;
    const QString typed = edtNonTaxableAmount->text().trimmed();
    const kit::TypedNumber amount = kit::readNumber(typed, kit::centsFromZero(), QString());
    if (!amount.read())
        return true;   // the box's own reading refuses it
    QTableWidget* grid = cellCents(strgrdNonRepeat, 0) != 0 ? strgrdNonRepeat : strgrdRepeat;
    const qint64 first = cellCents(grid, 0);
    if (first == 0)
        return true;   // no break yet
    const QString where = QStringLiteral("the first break (%1), in %2")
                              .arg(taxAmountText(first), kit::cellName(grid, grid->model()->index(0, 0)));
    const QString box = kit::boxName(QStringLiteral("Max. Non Tax Amount"));
    const QString quoted = QLatin1Char('"') + platform::startOf(typed) + QLatin1Char('"');
    QString refusal;
    if (*amount.units > first)
        refusal = QStringLiteral("%1: %2 is above %3").arg(box, quoted, where);
    else if (first - *amount.units > kTaxMostStep)
        refusal = QStringLiteral("%1: %2 is more than %3 below %4").arg(box, quoted, taxAmountText(kTaxMostStep), where);
    if (refusal.isEmpty())
        return true;
    edtNonTaxableAmount->link().refuse(refusal);
    return false;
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
            if (cellCents(grid, row) != 0)
                throw platform::TableError(platform::TableError::BadValue,
                                           taxBreakPastEmpty(grid, row, taxQuoted(grid->item(row, 0)->text()), int(counted)));
    if (noRepeat.size() + repeat.size() > kBreaks)
        throw platform::TableError(platform::TableError::BadValue, kTaxTooManyBreaks);
    // the register takes the breaks as rising steps from the untaxed amount, each no more
    // than its step's bytes hold
    qint64 previous = taxCentsOf(tblToUse.value(QStringLiteral("NoTaxAmt")));
    QList<qint64> amounts;
    const auto take = [&](const QStringList& cells, const QTableWidget* grid) {
        for (int i = 0; i < cells.size(); ++i) {
            const kit::TypedNumber amount = taxCellAmount(grid, i, cells[i]);
            if (!amount.read())
                throw platform::TableError(platform::TableError::BadValue, amount.refusal);
            const qint64 cents = *amount.units;
            if (const QString fault = taxStepFault(kit::cellName(grid, grid->model()->index(i, 0)), taxQuoted(cells[i]), cents, previous,
                                                   amounts.isEmpty());
                !fault.isEmpty())
                throw platform::TableError(platform::TableError::BadValue, fault);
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
