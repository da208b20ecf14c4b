#include "registers/sharp410/screens/tfrmtaxtable.h"

#include "engine/ecrprg.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/fielddef.h"
#include "platform/table/tableerror.h"
#include "platform/text/messagetext.h"
#include "shell/report/displayformat.h"
#include "shell/maint/programtable.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/formgrid.h"
#include "shell/kit/refusal.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/tfrmbasesmall.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <optional>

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
    return amount.isNull() ? 0 : qRound64(amount.toDouble() * 100);
}

// An amount in the currency format the screen shows ("$0.00" for an empty break).
QString amountText(qint64 cents)
{
    return DisplayFormat::formatFloat(QStringLiteral("$#,##0.00"), double(cents) / 100);
}

// What was typed as cents, in the form the cell shows an amount ("$1,234.50") or as a plain
// number ("0.45"): a leading "$" and thousands separators in their places dropped. Nothing
// for any other text: "12,50" (12.50 or 1250?) or "0.4x8" is no amount, never read as one.
std::optional<qint64> typedCents(QString text)
{
    static const QRegularExpression kGrouped(QStringLiteral("^\\d{1,3}(,\\d{3})+(\\.\\d*)?$"));
    text = text.trimmed();
    if (text.startsWith(QLatin1Char('$')))
        text.remove(0, 1);
    if (kGrouped.match(text).hasMatch())
        text.remove(QLatin1Char(','));
    bool ok = false;
    const double amount = platform::isPlainNumber(text) ? text.toDouble(&ok) : 0;
    if (!ok)
        return std::nullopt;
    return qRound64(amount * 100);
}

const QString kTakesAnAmount = QStringLiteral("an amount such as 12.50");
const QString kSmallerThanNext = QStringLiteral("Amount must be smaller than the next amount.");
const QString kGreaterThanPrevious =
    QStringLiteral("Amount must be greater than the previous amount.  There can not be 0's between break points.");
const QString kBetween = QStringLiteral("Amount must be greater than the previous amount and less than the next amount.  "
                                        "There can not be 0's between break points.");
const QString kNoCycle = QStringLiteral("Must enter a value for Cycle that is greater than 0");

bool isEnter(QChar key)
{
    return key == QLatin1Char('\r') || key == QLatin1Char('\n');
}

// The break grid's cell editor hands every typed character to the screen first.
class BreakCellDelegate : public QStyledItemDelegate {
public:
    explicit BreakCellDelegate(TfrmEcrPrgSharp410TaxTable* screen) : QStyledItemDelegate(screen), m_screen(screen) {}

protected:
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            const QString text = enter ? QStringLiteral("\r") : key->text();
            if (text.size() == 1) {
                const QChar typed = m_screen->grdBreaksKeyPress(text[0]);
                if (typed != text[0]) {
                    if (auto* line = qobject_cast<QLineEdit*>(editor))
                        line->insert(QString(typed));
                    return true;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    TfrmEcrPrgSharp410TaxTable* m_screen;
};

} // namespace

TfrmEcrPrgSharp410TaxTable::TfrmEcrPrgSharp410TaxTable(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Sharp 410 Tax Table"));
    wwDBNavigator1->keepRows();
    const QList<QWidget*> columns = addDetailColumns(detailArea(), 2);
    QWidget* area = columns[0];
    edtNumber = addLabelledEdit(area, QStringLiteral("Tax Number"), &dsToUse, QStringLiteral("Number"), true);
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
    setCell(1, BreakColumn, QStringLiteral("-1"));

    auto withLabel = [](kit::DbEdit* edit) {
        const auto* form = qobject_cast<QFormLayout*>(edit->parentWidget()->layout());
        return QList<QWidget*>{edit, form->labelForField(edit)};
    };
    m_rateControls = withLabel(edtRate) + withLabel(edtLowerLimit);
    m_tableControls = withLabel(edtCycle) + withLabel(edtInitialTax) + QList<QWidget*>{grdBreaks};

    grdBreaks->setItemDelegate(new BreakCellDelegate(this));
    // what the grid shows typed is the record's: taken (or refused) by its post
    (new kit::FormGrid(grdBreaks, &dsToUse))->take = [this] { takeTypedBreak(); };
    connect(grdBreaks, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_filling)
            kit::runGuarded([&] { grdBreaksSetEditText(item->column(), item->row() + 1, item->text()); });
    });
    connect(grdBreaks, &QTableWidget::cellClicked, this, [this] { kit::runGuarded([this] { grdBreaksClick(); }); });
    connect(&dsToUse, &kit::DataSource::recordChanged, this, [this] { kit::runGuarded([this] { LoadBreaks(); }); });
    // a dropped edit takes its breaks with it: the list shows, and the next post writes, the
    // breaks as stored
    tblToUse.afterCancel = [this](kit::DataTable&) {
        m_editPending = false;
        m_loadedNumber = QVariant();
        LoadBreaks();
    };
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
    // The breaks are edited in grdBreaks; the grid shows the taxes' own values.
    using kit::GridColumn;
    grdData->setColumns({GridColumn::text("Number", "Tax Number", 0, true), GridColumn::text("Type", "Type"),
                         GridColumn::text("Rate", "Rate"), GridColumn::text("LowerLimit", "Lower Limit"),
                         GridColumn::text("Cycle", "Cycle"), GridColumn::text("InitialTax", "Initial Tax")});
    m_loadedNumber = QVariant();
    TfrmBaseMaintGridDetail::FormShow();
    InsertDefaultsWhenEmpty(tblToUse);
    LoadBreaks();
}

void TfrmEcrPrgSharp410TaxTable::LoadBreaks()
{
    if (m_transferring || !tblToUse.isOpen() || tblToUse.state() != kit::DataTable::State::Browse)
        return;
    const QVariant number = tblToUse.value(QStringLiteral("Number"));
    if (m_loadedNumber.isValid() && number == m_loadedNumber)
        return;
    for (int n = 1; n <= kBreaks; ++n)
        m_breaks[n] = centsOf(tblToUse.value(breakColumn(n)));
    m_loadedNumber = number;
    cbxTypeChange();
}

int TfrmEcrPrgSharp410TaxTable::GridRowsFor(int type) const
{
    return type == 2 ? kGridRows : type == 3 ? 36 : 0;
}

void TfrmEcrPrgSharp410TaxTable::cbxTypeChange()
{
    if (m_transferring)
        return;
    const int type = tblToUse.isOpen() ? tblToUse.value(kType).toInt() : 0;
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
    for (int r = 1; r <= grdBreaks->rowCount(); ++r)
        setCell(r, TaxColumn, amountText(initial + r));
    m_filling = false;
}

QChar TfrmEcrPrgSharp410TaxTable::grdBreaksKeyPress(QChar key)
{
    if (isEnter(key)) {
        m_editPending = false;
        return key;
    }
    if (key.category() == QChar::Other_Control)
        return key;
    m_editPending = true;   // the grid puts the record into edit: its post takes the break typed
    return key;   // as typed: a text that is no amount is refused in words, not mended to one
}

void TfrmEcrPrgSharp410TaxTable::grdBreaksClick()
{
    if (!m_editPending)
        return;
    m_editPending = false;
    if (const QTableWidgetItem* item = grdBreaks->item(m_lastRow - 1, m_lastColumn))
        grdBreaksSetEditText(m_lastColumn, m_lastRow, item->text());
}

bool TfrmEcrPrgSharp410TaxTable::grdBreaksSetEditText(int column, int row, const QString& text)
{
    m_lastRow = row;
    m_lastColumn = column;
    if (text == QLatin1String("-1") || tblToUse.value(QStringLiteral("Number")) != m_loadedNumber)
        return true;
    m_filling = true;
    const auto restore = qScopeGuard([this] { m_filling = false; });
    if (column == TaxColumn) {
        setCell(row, TaxColumn, amountText(centsOf(tblToUse.value(kInitialTax)) + row));
        return true;
    }
    if (m_editPending)
        return true;   // typed without Enter: taken at the next click in the grid, or the post
    const std::optional<qint64> typed = typedCents(text);
    setCell(row, BreakColumn, amountText(m_breaks[row]));
    if (!typed) {
        if (text.trimmed().isEmpty())
            return true;
        platform::showMessage(platform::doesNotFit(text.trimmed(), QStringLiteral("Break"), kTakesAnAmount));
        return false;
    }
    const qint64 v = *typed;
    if (v == 0 && m_breaks[row] == 0)
        return true;   // an empty break left empty
    const qint64 prev = row > 1 ? m_breaks[row - 1] : 0;
    const qint64 next = row < kBreaks ? m_breaks[row + 1] : 0;
    const bool lastShown = row == grdBreaks->rowCount() || next == 0;
    QString refusal;
    if (row == 1) {
        if (!(v < next || next <= 0))
            refusal = kSmallerThanNext;
    } else if (lastShown) {
        if (!((v > prev || v <= 0) && prev != 0))
            refusal = kGreaterThanPrevious;
    } else if (!(v > prev && prev != 0 && (v < next || next <= 0))) {
        refusal = kBetween;
    }
    if (!refusal.isEmpty()) {
        platform::showMessage(refusal);
        return false;
    }
    m_breaks[row] = v;
    setCell(row, BreakColumn, amountText(v));
    if (tblToUse.state() == kit::DataTable::State::Browse)
        tblToUse.edit();
    tblToUse.setValue(breakColumn(row), double(v) / 100);
    return true;
}

// The record is posted: a break the grid shows typed (without Enter, the user gone to another
// box) is taken as the next click in the grid would take it. Refused, the post is: the break
// shows its value before, and the user is back in its cell (a click on another row that
// posted chooses no row).
void TfrmEcrPrgSharp410TaxTable::takeTypedBreak()
{
    if (!m_editPending)
        return;
    m_editPending = false;
    const QTableWidgetItem* item = grdBreaks->item(m_lastRow - 1, m_lastColumn);
    if (!item)
        return;
    const int row = m_lastRow;
    if (kit::attemptOrRefuse(grdBreaks, [&] { return grdBreaksSetEditText(m_lastColumn, row, item->text()); }))
        return;
    kit::forgetRefusalOf(grdBreaks);
    grdBreaks->setCurrentCell(row - 1, BreakColumn);
    throw kit::PostAborted(platform::TableError(platform::TableError::BadValue,
                                                QStringLiteral("Break %1 refused").arg(row), breakColumn(row)));
}

bool TfrmEcrPrgSharp410TaxTable::Checks()
{
    if (tblToUse.state() == kit::DataTable::State::Browse)
        tblToUse.edit();
    const int type = tblToUse.value(kType).toInt();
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
        zero({"Cycle", "InitialTax"}, 1);
        return true;
    case 2:
    case 3: {
        if (centsOf(tblToUse.value(kCycle)) <= 0) {
            platform::showMessage(kNoCycle);
            return false;
        }
        const int used = type == 2 ? kBreaks : 36;
        if (loaded)
            for (int n = 1; n <= used; ++n)
                tblToUse.setValue(breakColumn(n), double(m_breaks[n]) / 100);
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
        return;
    }
    TfrmBaseMaintGridDetail::tblToUseNewRecord(DataSet);
}

void TfrmEcrPrgSharp410TaxTable::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    if (!Checks())
        throw platform::TableError(platform::TableError::BadValue, kNoCycle, kCycle);
    RefuseRowTheRegisterCannotHold(DataSet);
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
        m_transferring = false;
        m_loadedNumber = QVariant();   // an import may have changed the row's breaks
        LoadBreaks();
    });
    transfer();
}

void TfrmEcrPrgSharp410TaxTable::setCell(int row, int column, const QString& text)
{
    QTableWidgetItem* item = grdBreaks->item(row - 1, column);
    if (!item) {
        item = new QTableWidgetItem;
        if (column == TaxColumn)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        grdBreaks->setItem(row - 1, column, item);
    }
    item->setText(text);
}

TfrmEcrPrgSharp420TaxTable::TfrmEcrPrgSharp420TaxTable(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgSharp410TaxTable(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("TfrmEcrPrgSharp420TaxTable"));
}
