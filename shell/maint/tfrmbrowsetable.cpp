/*
 * Lets the user choose rows of another table in a modal dialog and hands their values back.
 * qryGrid feeds the grid through m_source; FormShow sets the notice and the enabled controls from
 * the state of qryGrid, so the table has to be open before the dialog is shown. The selected-value
 * methods all go through chosenRow, which reports no row while the table is closed or the grid
 * disabled. PickFromTable wraps the whole sequence for one value, and PickIntoField writes that
 * value into a field.
 */
#include "shell/maint/tfrmbrowsetable.h"

#include "engine/folders.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/tableerror.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/filterdialog.h"
#include "shell/kit/locatedialog.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
// Shown for a missing, unopened or empty table alike, and also when a filter leaves no rows.
const char* const kEmptyText =
    "The table from which you are trying to poll fields is empty or does not exist. Please refer back to the "
    "appropriate program to add these fields/records.";
const char* const kChooseText =
    "Please make your selection from the table below and click OK for the value to get inserted into the "
    "proper field in the grid.";
}  // namespace

TfrmBrowseTable::TfrmBrowseTable(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_source(new kit::DataSource(this))
{
    setWindowTitle(QStringLiteral("Field Selection"));
    // A settings file that cannot be read leaves the folder empty: the browser then shows
    // its empty-table notice.
    kit::runGuarded([this] { qryGrid.setDatabaseName(dataPath(QStringLiteral("Polling"))); });
    m_source->setDataSet(&qryGrid);

    auto* layout = new QVBoxLayout(this);
    memo = new QPlainTextEdit(this);
    memo->setReadOnly(true);
    memo->setMaximumHeight(60);
    layout->addWidget(memo);
    auto* tools = new QHBoxLayout;
    btnFilter = new QPushButton(QStringLiteral("Filter Table"), this);
    btnSearch = new QPushButton(QStringLiteral("Search Table"), this);
    tools->addWidget(btnFilter);
    tools->addWidget(btnSearch);
    tools->addStretch();
    layout->addLayout(tools);
    grdTable = new kit::DbGrid(this);
    grdTable->setDataSource(m_source);
    grdTable->tableModel()->setFollowCursor(false);
    // Cells cannot be edited here, which leaves the double click free to mean OK.
    grdTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grdTable, 1);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnOK->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(640, 420);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdTable, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    connect(grdTable, &kit::DbGrid::titleButtonClick, this,
            [this](const QString& field) { grdTableTitleButtonClick(field); });
    // The filter may have removed every row or brought some back, so the notice and the enabled
    // controls are worked out again after the dialog.
    connect(btnFilter, &QPushButton::clicked, this, [this] {
        kit::FilterDialog dialog(this);
        dialog.setTable(&qryGrid);
        dialog.execute();
        FormShow();
    });
    connect(btnSearch, &QPushButton::clicked, this, [this] {
        kit::LocateDialog dialog(this);
        dialog.setGrid(grdTable);
        dialog.execute();
    });
}

TfrmBrowseTable::~TfrmBrowseTable() = default;

void TfrmBrowseTable::setQuery(const QString& sql)
{
    // Anchored at both ends, so nothing may follow the bracket but blanks and one semicolon:
    // "select * from [Class.dat];" names Class.dat, while a WHERE clause or a second statement
    // does not match. The name itself is not judged by the pattern.
    static const QRegularExpression form(QStringLiteral("^\\s*SELECT\\s+\\*\\s+FROM\\s+\\[([^\\]]+)\\]\\s*;?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(sql);
    if (!m.hasMatch())
        throw platform::TableError(platform::TableError::BadName,
                                   QStringLiteral("Only \"SELECT * FROM [table]\" can be browsed, not \"%1\"").arg(sql));
    qryGrid.setTableName(m.captured(1));
}

void TfrmBrowseTable::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmBrowseTable::FormShow()
{
    // Starts as true so that a failure caught by the guard counts as an empty table.
    bool empty = true;
    kit::runGuarded([&] { empty = !qryGrid.isOpen() || qryGrid.isEmpty(); });
    memo->setPlainText(QString::fromLatin1(empty ? kEmptyText : kChooseText));
    grdTable->setEnabled(!empty);
    // Filtering depends on the table being open, not on its having rows; otherwise a filter that
    // hides every row could not be changed again.
    btnFilter->setEnabled(qryGrid.isOpen());
    btnSearch->setEnabled(!empty);
    // This must follow setEnabled above, since chosenRow gives -1 for a disabled grid. A row
    // already chosen is kept; otherwise the first becomes current, so OK has a value to return.
    if (!empty && chosenRow() < 0)
        grdTable->gotoRow(0);
}

void TfrmBrowseTable::grdTableTitleButtonClick(const QString& field)
{
    // After reordering, the choice moves to the new first row instead of staying with the record
    // chosen before.
    grdTable->tableModel()->setOrderField(field);
    grdTable->gotoRow(0);
}

int TfrmBrowseTable::chosenRow() const
{
    if (!qryGrid.isOpen() || !grdTable->isEnabled())
        return -1;
    const QModelIndex current = grdTable->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QVariant TfrmBrowseTable::selectedValue(int column) const
{
    // The column counts the table's fields, not the grid's columns, and one outside the range
    // gives a null value like a missing row does.
    const int row = chosenRow();
    const QStringList fields = qryGrid.fieldNames();
    if (row < 0 || column < 0 || column >= fields.size())
        return QVariant();
    return grdTable->tableModel()->value(row, fields[column]);
}

QVariant TfrmBrowseTable::selectedValue(const QString& field) const
{
    const int row = chosenRow();
    return row < 0 ? QVariant() : grdTable->tableModel()->value(row, field);
}

QList<QVariantList> TfrmBrowseTable::selectedRows() const
{
    QList<QVariantList> rows;
    if (chosenRow() < 0)
        return rows;
    // Without a selection the current row stands in, so a caller gets one row at least whenever a
    // row is chosen.
    QList<int> chosen = grdTable->selectedRowList();
    if (chosen.isEmpty())
        chosen << chosenRow();
    // Values follow the table's field order, so a caller can index each row by a field's position
    // in the schema.
    const QStringList fields = qryGrid.fieldNames();
    for (int row : chosen) {
        QVariantList values;
        for (const QString& f : fields)
            values << grdTable->tableModel()->value(row, f);
        rows << values;
    }
    return rows;
}

std::optional<QVariant> PickFromTable(QWidget* parent, const QString& tableName, const platform::Filter& offered)
{
    TfrmBrowseTable browser(parent);
    browser.setTableName(tableName);
    // Checked before opening, so that a missing table is reported to the caller by exception and
    // no dialog appears.
    if (!browser.qryGrid.exists())
        throw platform::TableError(platform::TableError::NotFound, tableName);
    browser.qryGrid.setFilter(offered);
    browser.qryGrid.open();
    // Nothing is returned only when the dialog is not accepted; OK without a chosen row gives a
    // null value instead.
    if (platform::dialogService().execDialog(browser) != QDialog::Accepted)
        return std::nullopt;
    return browser.selectedValue(0);
}

bool PickIntoField(QWidget* parent, kit::DataTable& table, const QString& tableName, const QString& field)
{
    try {
        // Thrown into the catch below, so an empty name leads to the same box as a missing table.
        if (tableName.isEmpty())
            throw platform::TableError(platform::TableError::NotFound, field);
        const std::optional<QVariant> picked = PickFromTable(parent, tableName);
        if (!picked)
            return false;
        // A row already being edited or inserted is left in that state with its other changes. The
        // row is not posted here; that stays with the caller.
        if (table.state() == kit::DataTable::State::Browse)
            table.edit();
        table.setValue(field, *picked);
        return true;
    } catch (const std::exception&) {
        platform::messageDlg(QStringLiteral("The table does not exist."), platform::MessageKind::Information,
                             platform::MessageButton::Ok);
        return false;
    }
}
