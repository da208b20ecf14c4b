/*
 * Edits the tax rows, with the breaks of the current row in a grid of their own. Moving to another
 * row loads its breaks into m_breaks, in cents, and the type decides which boxes and how many grid
 * rows are shown. A break typed is checked against its neighbours in that list, then written to
 * both the list and the record. The post clears what the type does not use before the register's
 * own check. Two flags keep these paths apart: m_filling marks the screen's own writes to the
 * grid, m_transferring an export or import.
 */
#include "registers/sharp410/screens/tfrmtaxtable.h"

#include "engine/ecrprg.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/tableerror.h"
#include "shell/report/displayformat.h"
#include "shell/maint/programtable.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/formgrid.h"
#include "shell/kit/numberreader.h"
#include "shell/kit/refusal.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/tfrmbasesmall.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableWidget>
#include <QToolButton>

namespace {

const QString kInitialTax = QStringLiteral("InitialTax");
const QString kType = QStringLiteral("Type");
const QString kCycle = QStringLiteral("Cycle");

QString breakColumn(int n)
{
    return QStringLiteral("BreakPoint%1").arg(n);
}

qint64 centsOf(const QVariant& amount)
{
    // Rounded, not cut off: 0.29 * 100 comes out just under 29 in a double, and a plain cast would
    // make it 28 cents.
    return amount.isNull() ? 0 : qRound64(amount.toDouble() * 100);
}

// An amount in the currency format the screen shows ("$0.00" for an empty break).
QString amountText(qint64 cents)
{
    return DisplayFormat::formatFloat(QStringLiteral("$#,##0.00"), double(cents) / 100);
}

const QString kSmallerThanNext = QStringLiteral("Amount must be smaller than the next amount.");
const QString kGreaterThanPrevious =
    QStringLiteral("Amount must be greater than the previous amount.  There can not be 0's between break points.");
const QString kBetween = QStringLiteral("Amount must be greater than the previous amount and less than the next amount.  "
                                        "There can not be 0's between break points.");
const QString kNoCycle = QStringLiteral("Must enter a value for Cycle that is greater than 0");

} // namespace

TfrmEcrPrgSharp410TaxTable::TfrmEcrPrgSharp410TaxTable(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Sharp 410 Tax Table"));
    wwDBNavigator1->keepRows();
    const QList<QWidget*> columns = addDetailColumns(detailArea(), 2);
    QWidget* area = columns[0];
    edtNumber = addLabelledEdit(area, QStringLiteral("Tax Number"), &dsToUse, QStringLiteral("Number"), true);
    // Qt leaves a box with ClickFocus out of the Tab order, so tabbing starts at the values that
    // can be changed.
    edtNumber->setFocusPolicy(Qt::ClickFocus);
    cbxType = addLabelledList(area, QStringLiteral("Type"), &dsToUse, kType,
                              {"Inhibit\t0", "% Rate\t1", "< $1 Between Breaks\t2", "> $1 Between Breaks\t3"});
    edtRate = addLabelledEdit(area, QStringLiteral("Rate"), &dsToUse, QStringLiteral("Rate"));
    edtLowerLimit = addLabelledEdit(area, QStringLiteral("Lower Limit"), &dsToUse, QStringLiteral("LowerLimit"));
    edtCycle = addLabelledEdit(area, QStringLiteral("Cycle"), &dsToUse, kCycle);
    edtInitialTax = addLabelledEdit(area, QStringLiteral("Initial Tax"), &dsToUse, kInitialTax);
    area = columns[1];
    grdBreaks = new QTableWidget(1, 2, area);
    grdBreaks->setHorizontalHeaderLabels({QStringLiteral("Tax"), QStringLiteral("Break")});
    grdBreaks->horizontalHeader()->setStretchLastSection(true);
    grdBreaks->setMinimumSize(260, 180);
    area->layout()->addWidget(grdBreaks);
    // Stands in the only row until a break table is shown. grdBreaksSetEditText passes over this
    // text, and a row count of 1 tells edtInitialTaxChange that there is no tax column to follow
    // yet.
    setCell(1, BreakColumn, QStringLiteral("-1"));

    // Pairs a box with its label so that both are hidden together. The box has to sit in a
    // QFormLayout, since the result of the cast is used unchecked.
    auto withLabel = [](kit::DbEdit* edit) {
        const auto* form = qobject_cast<QFormLayout*>(edit->parentWidget()->layout());
        return QList<QWidget*>{edit, form->labelForField(edit)};
    };
    m_rateControls = withLabel(edtRate) + withLabel(edtLowerLimit);
    m_tableControls = withLabel(edtCycle) + withLabel(edtInitialTax) + QList<QWidget*>{grdBreaks};

    // what the grid shows typed is the record's: a cell is checked as it is left, the
    // record's post closing it too; a dropped edit or Esc gives the breaks back as stored
    auto* cells = new kit::FormGrid(grdBreaks, &dsToUse);
    // The row comes in counted from 0 and breakRefusal counts from 1. Only the reason is wanted
    // here, so the cents are dropped.
    cells->refusalOf = [this](int row, int column, const QString& typed) {
        qint64 cents = 0;
        return column == BreakColumn ? breakRefusal(row + 1, typed, cents) : QString();
    };
    cells->giveBack = [this] { giveBackBreaks(); };
    // Qt sends itemChanged for the screen's own setText() calls too; without the flag each redraw
    // would be taken for typing.
    connect(grdBreaks, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_filling)
            kit::runGuarded([&] { grdBreaksSetEditText(item->column(), item->row() + 1, item->text()); });
    });
    connect(&dsToUse, &kit::DataSource::recordChanged, this, [this] { kit::runGuarded([this] { LoadBreaks(); }); });
    connect(&dsToUse, &kit::DataSource::fieldChanged, this, [this](const QString& field) {
        if (field.compare(kType, Qt::CaseInsensitive) == 0)
            cbxTypeChange();
        else if (field.compare(kInitialTax, Qt::CaseInsensitive) == 0)
            edtInitialTaxChange();
    });
}

void TfrmEcrPrgSharp410TaxTable::FormShow()
{
    PointAtProgramTable(tblToUse);
    // The breaks are edited in grdBreaks; the grid shows the taxes' own values, which the
    // boxes beside it edit: a tax's type shows the boxes of the values it keeps, and a value
    // its type does not keep (a rate of an inhibited tax) is never typed to be dropped.
    using kit::GridColumn;
    grdData->setColumns({GridColumn::text("Number", "Tax Number", 0, true), GridColumn::text("Type", "Type", 0, true),
                         GridColumn::text("Rate", "Rate", 0, true), GridColumn::text("LowerLimit", "Lower Limit", 0, true),
                         GridColumn::text("Cycle", "Cycle", 0, true), GridColumn::text("InitialTax", "Initial Tax", 0, true)});
    // Forgets the row of an earlier showing, so that its breaks are read from the table again even
    // if the tax number is the same.
    m_loadedNumber = QVariant();
    TfrmBaseMaintGridDetail::FormShow();
    InsertDefaultsWhenEmpty(tblToUse);
    // Called again after the defaults, which may have put the first rows into an empty table.
    LoadBreaks();
}

void TfrmEcrPrgSharp410TaxTable::LoadBreaks()
{
    // A row being edited is not reloaded: the list would lose its place as the working copy while
    // breaks are typed.
    if (m_transferring || !tblToUse.isOpen() || tblToUse.state() != kit::DataTable::State::Browse)
        return;
    const QVariant number = tblToUse.value(QStringLiteral("Number"));
    // The signal can come again for the row already loaded, and then the list stands. An invalid
    // number means that nothing is loaded.
    if (m_loadedNumber.isValid() && number == m_loadedNumber)
        return;
    m_loadedNumber = number;
    readBreaks();
}

void TfrmEcrPrgSharp410TaxTable::readBreaks()
{
    // Entry 0 stays unused, so that entry n matches the field BreakPoint n.
    for (int n = 1; n <= kBreaks; ++n)
        m_breaks[n] = centsOf(tblToUse.value(breakColumn(n)));
    cbxTypeChange();
}

void TfrmEcrPrgSharp410TaxTable::giveBackBreaks()
{
    // The list belongs to one tax number; on any other row there is nothing of it to give back.
    if (m_transferring || !tblToUse.isOpen() || tblToUse.value(QStringLiteral("Number")) != m_loadedNumber)
        return;
    // Accepted breaks were written through to the open record, so they are set back to the stored
    // values first; readBreaks() would otherwise fetch the typed ones again.
    if (tblToUse.state() != kit::DataTable::State::Browse)
        for (int n = 1; n <= kBreaks; ++n)
            if (const QVariant stored = tblToUse.storedValue(breakColumn(n)); tblToUse.value(breakColumn(n)) != stored)
                tblToUse.setValue(breakColumn(n), stored);
    readBreaks();
}

int TfrmEcrPrgSharp410TaxTable::GridRowsFor(int type) const
{
    // Type 2 shows 72 rows though 73 breaks are kept, type 3 shows 36, and the others have no
    // break table.
    return type == 2 ? kGridRows : type == 3 ? 36 : 0;
}

void TfrmEcrPrgSharp410TaxTable::cbxTypeChange()
{
    if (m_transferring)
        return;
    const int type = tblToUse.isOpen() ? tblToUse.value(kType).toInt() : 0;
    // Type 0 hides both groups, type 1 shows rate and lower limit, and types 2 and 3 show the
    // cycle, the initial tax and the grid as well.
    for (QWidget* w : m_rateControls)
        w->setVisible(type >= 1);
    const int rows = GridRowsFor(type);
    for (QWidget* w : m_tableControls)
        w->setVisible(rows > 0);
    if (rows > 0)
        showBreakRows(rows);
}

void TfrmEcrPrgSharp410TaxTable::showBreakRows(int rows)
{
    m_filling = true;
    // rows are added, never taken away: a type-3 table after a type-2 one keeps the rest
    grdBreaks->setRowCount(std::max(rows, grdBreaks->rowCount()));
    // Row r stands for the initial tax plus r cents: with an initial tax of 0.05 row 1 shows $0.06
    // and row 3 $0.08.
    const qint64 initial = centsOf(tblToUse.value(kInitialTax));
    for (int r = 1; r <= rows; ++r) {
        setCell(r, TaxColumn, amountText(initial + r));
        setCell(r, BreakColumn, amountText(m_breaks[r]));
    }
    m_filling = false;
}

void TfrmEcrPrgSharp410TaxTable::edtInitialTaxChange()
{
    if (m_transferring || grdBreaks->rowCount() <= 1)
        return;
    m_filling = true;
    const qint64 initial = centsOf(tblToUse.value(kInitialTax));
    // Goes over all rows present and not just those of the type, since rows of an earlier, longer
    // table remain in the grid.
    for (int r = 1; r <= grdBreaks->rowCount(); ++r)
        setCell(r, TaxColumn, amountText(initial + r));
    m_filling = false;
}

QString TfrmEcrPrgSharp410TaxTable::breakRefusal(int row, const QString& text, qint64& cents) const
{
    const QString cell = kit::cellName(grdBreaks, grdBreaks->model()->index(row - 1, BreakColumn));
    const kit::TypedNumber typed = kit::readNumber(text, kit::centsFromZero(), cell);
    if (!typed.read())
        return typed.refusal;
    // The amount is handed out before the rules are tried, so a caller may use it only when the
    // returned reason is empty.
    const qint64 v = cents = *typed.units;
    if (v == 0 && m_breaks[row] == 0)
        return {};   // an empty break left empty
    const qint64 prev = row > 1 ? m_breaks[row - 1] : 0;
    const qint64 next = row < kBreaks ? m_breaks[row + 1] : 0;
    // A row counts as the last when nothing follows it, and there a 0 may be typed to shorten the
    // table. With breaks of 10, 20 and 30 cents, row 3 accepts 0 or 21 and up, but not 20. Row 4
    // accepts 31 and up. Row 2 has a next break, so it accepts only 11 to 29.
    const bool lastShown = row == grdBreaks->rowCount() || next == 0;
    QString rule;
    if (row == 1) {
        if (!(v < next || next <= 0))
            rule = kSmallerThanNext;
    } else if (lastShown) {
        if (!((v > prev || v <= 0) && prev != 0))
            rule = kGreaterThanPrevious;
    } else if (!(v > prev && prev != 0 && (v < next || next <= 0))) {
        rule = kBetween;
    }
    return rule.isEmpty() ? QString() : cell + QStringLiteral(": ") + rule;
}

bool TfrmEcrPrgSharp410TaxTable::grdBreaksSetEditText(int column, int row, const QString& text)
{
    // Text typed for a row that is no longer the loaded one must not be checked against, or stored
    // with, another tax's breaks.
    if (text == QLatin1String("-1") || tblToUse.value(QStringLiteral("Number")) != m_loadedNumber)
        return true;
    // The setCell() calls below would come back here through itemChanged; the guard lifts the flag
    // on each return and on an exception.
    m_filling = true;
    const auto restore = qScopeGuard([this] { m_filling = false; });
    if (column == TaxColumn) {
        // The tax is worked out from the row, so whatever the cell was given is replaced by the
        // computed amount.
        setCell(row, TaxColumn, amountText(centsOf(tblToUse.value(kInitialTax)) + row));
        return true;
    }
    qint64 v = 0;
    const QString refusal = breakRefusal(row, text, v);
    // The held amount is put back before the message appears, so a refused text is already gone
    // from the cell behind it.
    setCell(row, BreakColumn, amountText(m_breaks[row]));
    if (!refusal.isEmpty()) {
        platform::showMessage(refusal);
        return false;
    }
    // Leaving a cell at the same amount must not put the record into edit.
    if (v == m_breaks[row])
        return true;
    m_breaks[row] = v;
    setCell(row, BreakColumn, amountText(v));
    if (tblToUse.state() == kit::DataTable::State::Browse)
        tblToUse.edit();
    tblToUse.setValue(breakColumn(row), double(v) / 100);
    return true;
}

bool TfrmEcrPrgSharp410TaxTable::Checks()
{
    // The tidying below sets fields, which needs an open edit.
    if (tblToUse.state() == kit::DataTable::State::Browse)
        tblToUse.edit();
    const int type = tblToUse.value(kType).toInt();
    // False when the list holds another row's breaks; they are then neither copied into this
    // record nor cleared.
    const bool loaded = tblToUse.value(QStringLiteral("Number")) == m_loadedNumber;
    auto zero = [this, loaded](std::initializer_list<const char*> columns, int fromBreak) {
        for (const char* c : columns)
            tblToUse.setValue(QLatin1String(c), 0);
        for (int n = fromBreak; n <= kBreaks; ++n) {
            tblToUse.setValue(breakColumn(n), 0);
            if (loaded)
                m_breaks[n] = 0;   // a later change of type starts from an empty table
        }
    };
    switch (type) {
    case 0:
        zero({"Rate", "Cycle", "LowerLimit", "InitialTax"}, 1);
        return true;
    case 1:
        // A plain rate keeps Rate and LowerLimit and loses the table values with all 73 breaks.
        zero({"Cycle", "InitialTax"}, 1);
        return true;
    case 2:
    case 3: {
        // Tested before anything is written, so a refused break table keeps its breaks as they
        // are.
        if (centsOf(tblToUse.value(kCycle)) <= 0)
            return false;   // (the post says why, naming Cycle)
        const int used = type == 2 ? kBreaks : 36;
        if (loaded)
            for (int n = 1; n <= used; ++n)
                tblToUse.setValue(breakColumn(n), double(m_breaks[n]) / 100);
        // For type 3 this clears breaks 37 to 73; for type 2 it starts at 74 and the loop does
        // nothing.
        zero({}, used + 1);
        return true;
    }
    default:
        return true;
    }
}

void TfrmEcrPrgSharp410TaxTable::tblToUseNewRecord(kit::DataTable& DataSet)
{
    if (DataSet.recordCount() >= kTaxes) {
        platform::showMessage(QStringLiteral("Table Only allows 4 Records"));
        DataSet.cancel();
        // The cancelled row must not reach the base's handling of a new record.
        return;
    }
    TfrmBaseMaintGridDetail::tblToUseNewRecord(DataSet);
}

void TfrmEcrPrgSharp410TaxTable::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    if (!Checks())
        throw platform::TableError(platform::TableError::BadValue, kNoCycle, kCycle);
    try {
        // Comes after Checks() so that the register's check sees the tidied row, and a value left
        // over from another type cannot cause a refusal.
        RefuseRowTheRegisterCannotHold(DataSet);
    } catch (const platform::TableError& e) {
        // Kind, field and value are passed on unchanged; only the wording differs.
        throw platform::TableError(e.kind(), breaksAsShown(e.message()), e.field(), e.value());
    }
}

// A refusal of the row naming its breaks by their columns ("BreakPoint8") names them as the
// grid shows them ("Break, row 8"), the break it is about first.
QString TfrmEcrPrgSharp410TaxTable::breaksAsShown(const QString& refusal) const
{
    static const QRegularExpression kLeading(QStringLiteral("^BreakPoint(\\d+) "));
    static const QRegularExpression kNamed(QStringLiteral("\\bBreakPoint(\\d+)\\b"));
    const QString title = grdBreaks->horizontalHeaderItem(BreakColumn)->text();
    QString text = refusal;
    // The leading name goes first, because the second pattern would match it too and the colon
    // would be lost. "BreakPoint8 ... BreakPoint7" becomes "Break, row 8: ... Break, row 7".
    text.replace(kLeading, title + QStringLiteral(", row \\1: "));
    return text.replace(kNamed, title + QStringLiteral(", row \\1"));
}

void TfrmEcrPrgSharp410TaxTable::btnExportClick()
{
    keepingBreaks([this] { TfrmBaseMaintGridDetail::btnExportClick(); });
}

void TfrmEcrPrgSharp410TaxTable::btnImportClick()
{
    keepingBreaks([this] { TfrmBaseMaintGridDetail::btnImportClick(); });
}

void TfrmEcrPrgSharp410TaxTable::keepingBreaks(const std::function<void()>& transfer)
{
    m_transferring = true;
    const auto reload = qScopeGuard([this] {
        // The flag has to fall before LoadBreaks(), which does nothing while it is set. The guard
        // also runs when the transfer throws.
        m_transferring = false;
        m_loadedNumber = QVariant();   // an import may have changed the row's breaks
        LoadBreaks();
    });
    transfer();
}

void TfrmEcrPrgSharp410TaxTable::setCell(int row, int column, const QString& text)
{
    // Rows count from 1 here and from 0 in the widget. A cell has no item until its first text,
    // and that is when a tax cell is made read-only.
    QTableWidgetItem* item = grdBreaks->item(row - 1, column);
    if (!item) {
        item = new QTableWidgetItem;
        if (column == TaxColumn)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        grdBreaks->setItem(row - 1, column, item);
    }
    item->setText(text);
}

// Takes over all the rules of the Sharp 410's screen; only the window title is its own.
TfrmEcrPrgSharp420TaxTable::TfrmEcrPrgSharp420TaxTable(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgSharp410TaxTable(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("TfrmEcrPrgSharp420TaxTable"));
}
