/*
 * Builds the PLU-sale screen and keeps a sale and its items in step through one shared table
 * session. A new sale gets its number in tblToUseNewRecord and is posted by the stateChanged
 * handler as soon as the table is in Insert. A renumbering passes through four steps: DBEdit1Enter
 * notes the old number, tblToUseBeforePost opens a transaction, and then either tblToUseAfterPost
 * moves the items and commits, or tblToUsePostError rolls back. Deleting a sale uses the same item
 * walk, forItemsOfSale, which lifts the master link for a while and puts it back.
 */
#include "shell/maint/tfrmecrprgplusale.h"

#include "platform/desktop/dialogservice.h"
#include "platform/table/tablesession.h"
#include "shell/kit/dbdatetimeedits.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/formgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/programstate.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <QVBoxLayout>

using kit::DataTable;
using State = DataTable::State;

// An optional minus, up to six digits, and optionally a point with up to two decimals, so
// 999999.99 is the largest price that fits.
const QString TfrmEcrPrgPluSale::kPriceMask = QStringLiteral("[-]*6[#][.*2[#]]");

namespace {

// The key that ties the two tables together: it is the master link, the filter in forItemsOfSale
// and the field a renumbering rewrites in each item.
const QString kSaleNumber = QStringLiteral("SaleNumber");

// True while the table holds a change that is not stored yet; a closed table counts as not
// editing.
bool editing(const DataTable& t)
{
    return t.isOpen() && (t.state() == State::Edit || t.state() == State::Insert);
}

QPushButton* button(const QString& text, QWidget* parent, QLayout* layout)
{
    auto* b = new QPushButton(text, parent);
    layout->addWidget(b);
    return b;
}

}  // namespace

TfrmEcrPrgPluSale::TfrmEcrPrgPluSale(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel), dsPluSaleItems(&tblPluSaleItems),
      m_session(std::make_shared<platform::TableSession>())
{
    // Both tables must use this one session: a transaction begun on m_session covers the sale's
    // row and its items only because of that.
    tblToUse.setSession(m_session);
    tblPluSaleItems.setSession(m_session);

    auto* panels = new QWidget(detailArea());
    auto* row = new QHBoxLayout(panels);
    row->setContentsMargins(0, 0, 0, 0);
    detailArea()->layout()->addWidget(panels);

    // The sale, on the left.
    auto* sale = new QWidget(panels);
    auto* saleLayout = new QVBoxLayout(sale);
    auto* form = new QFormLayout;
    saleLayout->addLayout(form);
    auto bind = [&](auto* control, const QString& caption, const QString& field) {
        control->setDataSource(&dsToUse);
        control->setDataField(field);
        form->addRow(new QLabel(caption, sale), control);
        return control;
    };
    DBEdit1 = bind(new kit::DbEdit(sale), QStringLiteral("PLU Sale Number"), kSaleNumber);
    DBEdit1->installEventFilter(this);   // entering it notes the number the sale had
    edtDescription = bind(new kit::DbEdit(sale), QStringLiteral("PLU Sale Name"), QStringLiteral("Description"));
    dtpStartDate = bind(new kit::DbDateEdit(sale), QStringLiteral("Begin Date"), QStringLiteral("StartDate"));
    dtpStartTime = bind(new kit::DbTimeEdit(sale), QStringLiteral("Begin Time"), QStringLiteral("StartTime"));
    dtpEndDate = bind(new kit::DbDateEdit(sale), QStringLiteral("End Date"), QStringLiteral("EndDate"));
    dtpEndTime = bind(new kit::DbTimeEdit(sale), QStringLiteral("End Time"), QStringLiteral("EndTime"));
    rgpChange = new QGroupBox(QStringLiteral("  Increase/Decrease By:  "), sale);
    auto* change = new QHBoxLayout(rgpChange);
    rbAmount = new QRadioButton(QStringLiteral("Amount"), rgpChange);
    rbPercent = new QRadioButton(QStringLiteral("Percent"), rgpChange);
    rbAmount->setChecked(true);
    change->addWidget(rbAmount);
    change->addWidget(rbPercent);
    // Made without bind, so it gets no data source here: what is typed in it belongs to no field
    // of the sale.
    edtChangePrice = new kit::DbEdit(rgpChange);
    change->addWidget(edtChangePrice);
    btnUpdate = button(QStringLiteral("Update"), rgpChange, change);
    saleLayout->addWidget(rgpChange);
    saleLayout->addStretch();
    row->addWidget(sale);

    // Its items, on the right.
    auto* items = new QWidget(panels);
    auto* itemsLayout = new QVBoxLayout(items);
    // the buttons above the items' navigator: in one row they would not fit across
    auto* stripHolder = new QWidget(items);
    auto* rows = new QVBoxLayout(stripHolder);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* strip = new QHBoxLayout;
    rows->addLayout(strip);
    lblItemCount = new QLabel(QStringLiteral("0"), items);
    strip->addWidget(lblItemCount);
    btnPrintSale = button(QStringLiteral("Print current PLU Sale"), stripHolder, strip);
    btnPrintSale->setEnabled(false);
    btnPrintSale->setToolTip(QStringLiteral("This register's screen has no print of one sale"));
    btnSelectPLUs = button(QStringLiteral("PLU Dialog"), stripHolder, strip);
    btnImportItems = button(QStringLiteral("Import from text file"), stripHolder, strip);
    btnExportItems = button(QStringLiteral("Export to text file"), stripHolder, strip);
    strip->addStretch();
    auto* navigatorRow = new QHBoxLayout;
    rows->addLayout(navigatorRow);
    wwDBNavigator2 = new kit::DbNavigator(stripHolder);
    navigatorRow->addWidget(wwDBNavigator2);
    navigatorRow->addStretch();
    itemsLayout->addWidget(stripHolder);
    grdSaleItems = new kit::DbGrid(items);
    itemsLayout->addWidget(grdSaleItems);
    row->addWidget(items, 1);

    wwDBNavigator2->setDataSource(&dsPluSaleItems);
    grdSaleItems->setDataSource(&dsPluSaleItems);
    grdSaleItems->setMultiSelect(true);
    // an item typed in goes with the sale: its ✓, ✗, Ctrl+F4 and Close take or drop it too
    new kit::FormGrid(grdSaleItems, &dsToUse);

    tblToUse.afterPost = [this](DataTable&) { tblToUseAfterPost(); };
    connect(&dsToUse, &kit::DataSource::stateChanged, this, [this] {
        // A new sale is stored the moment it is made, with its number.
        if (m_postNewSale && tblToUse.state() == State::Insert) {
            // Cleared before the post, because the post changes the state as well and must not
            // enter this branch again. A post that fails is therefore not repeated at the next
            // state change.
            m_postNewSale = false;
            kit::runGuarded([this] { tblToUse.post(); });
        }
    });
    connect(&dsPluSaleItems, &kit::DataSource::dataChange, this, [this] { dsPluSaleItemsDataChange(); });
    // The work of each button runs inside runGuarded because an exception must not leave a slot
    // and travel through Qt's event loop.
    connect(btnSelectPLUs, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { btnSelectPLUsClick(); }); });
    connect(btnExportItems, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { SaleItemExportClick(); }); });
    connect(btnImportItems, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { SaleItemImportClick(); }); });
    connect(rbAmount, &QRadioButton::clicked, this, [this] { rgpChangeClick(); });
    connect(rbPercent, &QRadioButton::clicked, this, [this] { rgpChangeClick(); });
}

void TfrmEcrPrgPluSale::FormShow()
{
    TfrmBaseMaintGridDetail::FormShow();
    grdData->setColumns({kit::GridColumn::text(kSaleNumber), kit::GridColumn::text(QStringLiteral("Description")),
                         kit::GridColumn::text(QStringLiteral("StartDate")), kit::GridColumn::text(QStringLiteral("StartTime")),
                         kit::GridColumn::text(QStringLiteral("EndDate")), kit::GridColumn::text(QStringLiteral("EndTime"))});
    // Comes before the grid mask and the count of sales below, so the items table is already
    // linked when the cursor moves through the sales.
    openItems();
    // A screen that names no PLU table gets none opened, and a folder set earlier is kept;
    // PollingDataPath is only the default.
    if (!tblPLU.isOpen() && !tblPLU.tableName().isEmpty()) {
        if (tblPLU.databaseName().isEmpty())
            tblPLU.setDatabaseName(PollingDataPath);
        tblPLU.open();
    }
    updateSaleButtons();
    SetFieldMask(QStringLiteral("SalePrice"), kPriceMask, false, true, grdSaleItems, edtChangePrice);
    // Reads the number from the last row, which is the highest as long as the table is ordered by
    // SaleNumber. With sales 3 and 7 this gives 7, so the next new sale is 8; with no sale it
    // gives 0 and the first one becomes 1.
    LastSaleNumber = tblToUse.last() ? tblToUse.value(kSaleNumber).toInt() : 0;
    // Undoes the move to the last row, so the screen starts on the first sale.
    tblToUse.first();
}

void TfrmEcrPrgPluSale::openItems()
{
    // Does nothing when the items are open already or the screen has not named their table, so the
    // name has to be set before the form is shown.
    if (tblPluSaleItems.isOpen() || tblPluSaleItems.tableName().isEmpty())
        return;
    if (tblPluSaleItems.databaseName().isEmpty())
        tblPluSaleItems.setDatabaseName(tblToUse.databaseName());
    // Linked before the open, so the table shows only the current sale's items from the start.
    tblPluSaleItems.setMasterLink(&tblToUse, {kSaleNumber});
    tblPluSaleItems.open();
    // Looks the index up by its fields, not by its name, so the name may differ between tables. It
    // lists a sale's items by PLU code; when no index matches, the order is left as it was.
    for (const platform::IndexDef& index : tblPluSaleItems.schema().indexes)
        if (index.fields.join(QLatin1Char(';')).compare(QLatin1String("SaleNumber;PLUCode"), Qt::CaseInsensitive) == 0) {
            tblPluSaleItems.setIndexName(index.name);
            break;
        }
    grdSaleItems->setColumns({kit::GridColumn::text(QStringLiteral("PLUCode"), QStringLiteral("PLU Code")),
                              kit::GridColumn::text(QStringLiteral("Description")),
                              kit::GridColumn::text(QStringLiteral("Price"), {}, 0, true),
                              kit::GridColumn::text(QStringLiteral("SalePrice"), QStringLiteral("Sale Price"))});
}

// "PLU Dialog" and a new item need a sale to belong to.
void TfrmEcrPrgPluSale::setPrintSaleAction(std::function<void()> print)
{
    // Connections add up: after a second call one click would run both actions, so a screen should
    // call this once.
    connect(btnPrintSale, &QPushButton::clicked, this, [print = std::move(print)] { kit::runGuarded(print); });
    btnPrintSale->setToolTip(QString());
    btnPrintSale->setEnabled(true);
}

void TfrmEcrPrgPluSale::updateSaleButtons()
{
    // Asked anew after each event that can add or remove the last sale, since an item without a
    // sale would have no number to belong to.
    const bool sales = tblToUse.isOpen() && !tblToUse.isEmpty();
    btnSelectPLUs->setEnabled(sales);
    wwDBNavigator2->setAllowed(kit::DbNavigator::Insert, sales);
}

void TfrmEcrPrgPluSale::rgpChangeClick()
{
    // Amount and Percent get the same mask here; the method is virtual, so a model's screen can
    // treat them differently.
    SetFieldMask(QStringLiteral("SalePrice"), kPriceMask, false, true, grdSaleItems, edtChangePrice);
}

void TfrmEcrPrgPluSale::dsToUseDataChange()
{
    TfrmBaseMaintGridDetail::dsToUseDataChange();
    UpdateItemCount();
    // the last sale gone, however it went: no item can be added
    updateSaleButtons();
}

void TfrmEcrPrgPluSale::dsPluSaleItemsDataChange()
{
    UpdateItemCount();
}

void TfrmEcrPrgPluSale::UpdateItemCount()
{
    // Skipped while controls are disabled: forItemsOfSale then has the master link lifted, and the
    // count would be that of its temporary filter.
    if (tblPluSaleItems.isOpen() && !tblPluSaleItems.controlsDisabled())
        kit::runGuarded([this] { lblItemCount->setText(QString::number(tblPluSaleItems.recordCount())); });
}

void TfrmEcrPrgPluSale::tblToUseNewRecord(DataTable& DataSet)
{
    // Counts up even if the new sale is dropped later, so a number can be skipped but is not
    // handed out twice.
    ++LastSaleNumber;
    TfrmBaseMaintGridDetail::tblToUseNewRecord(DataSet);
    // Set after the base has filled the record, so the base cannot overwrite the number.
    DataSet.setValue(kSaleNumber, LastSaleNumber);
    // The post waits for the stateChanged handler, because the record is still being filled in
    // here.
    m_postNewSale = true;
}

// The number a sale had when the user went into its number field; tied to that row, so
// moving to another sale first cannot move the wrong items.
void TfrmEcrPrgPluSale::DBEdit1Enter()
{
    // A sale still being inserted has no items under an old number, so there is nothing to note.
    if (!tblToUse.isOpen() || tblToUse.rowId() < 0 || tblToUse.state() == State::Insert)
        return;
    // Coming back to the field during the same edit must keep the first number. If 3 was typed
    // over with 5, the items still carry 3; noting 5 now would make the post look like no
    // renumbering and leave them behind.
    if (m_enteredRow == tblToUse.rowId() && tblToUse.state() == State::Edit)
        return;   // still the number the row had before this edit
    m_enteredRow = tblToUse.rowId();
    m_enteredNumber = tblToUse.value(kSaleNumber).toInt();
}

bool TfrmEcrPrgPluSale::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == DBEdit1)
        DBEdit1Enter();
    // The focus event is only observed and still goes on to the base.
    return TfrmBaseMaintGridDetail::eventFilter(watched, event);
}

// A renumbered sale's row and the move of its items are one transaction: it opens here and
// ends after the post (or with the failed post).
void TfrmEcrPrgPluSale::tblToUseBeforePost(DataTable& DataSet)
{
    // Runs before the transaction is opened, so if the base stops the post with an exception, none
    // is left open.
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    // Only a stored sale whose noted number really changed starts a move. The row check keeps a
    // number noted on one sale from being applied to another.
    if (DataSet.state() == State::Edit && DataSet.rowId() == m_enteredRow && tblPluSaleItems.isOpen()
        && DataSet.value(kSaleNumber).toInt() != m_enteredNumber && !m_session->inTransaction()) {
        // An item still being edited is stored under the old number first, so the walk after the
        // post finds it with the others. If this fails, no transaction has begun.
        if (editing(tblPluSaleItems))
            tblPluSaleItems.post();
        m_session->begin();
        // Tells tblToUseAfterPost and tblToUsePostError that a transaction is theirs to end.
        m_moving = true;
    }
}

void TfrmEcrPrgPluSale::tblToUsePostError(DataTable& DataSet, const platform::TableError& E)
{
    // Ended before the base handles the error, so the transaction does not stay open whatever the
    // base does next.
    if (m_moving) {
        m_moving = false;
        m_session->rollback();
    }
    TfrmBaseMaintGridDetail::tblToUsePostError(DataSet, E);
}

void TfrmEcrPrgPluSale::forItemsOfSale(int number, const std::function<void(platform::Table&)>& change)
{
    platform::Table& items = tblPluSaleItems.table();
    tblPluSaleItems.disableControls();
    const platform::Filter kept = tblPluSaleItems.filter();
    try {
        // The link follows the number the sale has now. After 3 becomes 5 it would look for items
        // of 5, while the items to move still carry 3.
        tblPluSaleItems.clearMasterLink();
        tblPluSaleItems.setFilter(platform::Filter::eq(kSaleNumber, number));
        // The row ids are collected first, because `change` may rewrite the filtered field or
        // remove the row, and stepping with next() through a set that shrinks could miss items.
        QList<qint64> rows;
        for (bool more = items.first(); more; more = items.next())
            rows << items.rowId();
        // An id that can no longer be found is skipped.
        for (qint64 id : std::as_const(rows))
            if (items.gotoRowId(id))
                change(items);
    } catch (...) {
        // Filter and link are put back before the controls are enabled, on failure as on success,
        // so the grid shows only the current sale's items again.
        tblPluSaleItems.setFilter(kept);
        tblPluSaleItems.setMasterLink(&tblToUse, {kSaleNumber});
        tblPluSaleItems.enableControls();
        throw;
    }
    tblPluSaleItems.setFilter(kept);
    tblPluSaleItems.setMasterLink(&tblToUse, {kSaleNumber});
    tblPluSaleItems.enableControls();
}

void TfrmEcrPrgPluSale::tblToUseAfterPost()
{
    if (m_moving) {
        m_moving = false;
        const int to = tblToUse.value(kSaleNumber).toInt();
        try {
            forItemsOfSale(m_enteredNumber, [to](platform::Table& item) {
                item.edit();
                item.setValue(kSaleNumber, to);
                item.post();
            });
            m_session->commit();
        } catch (...) {
            // Takes back the sale's new number too, as the transaction was opened before its row
            // was written; the refresh then shows the stored number.
            m_session->rollback();
            tblToUse.refresh();
            throw;
        }
        // The field may keep the focus after the post. If 5 is then changed to 6, the comparison
        // has to start from 5, where the items now are.
        m_enteredNumber = to;
        tblPluSaleItems.refresh();
    }
    // A sale renumbered past the last number keeps the next new sale off its number.
    LastSaleNumber = std::max(LastSaleNumber, tblToUse.value(kSaleNumber).toInt());
    updateSaleButtons();
}

// One question; the sale and all its items go together or not at all. The navigator's own
// delete does not run.
bool TfrmEcrPrgPluSale::wwDBNavigator1DeleteClick()
{
    if (!tblToUse.isOpen() || (tblToUse.rowId() < 0 && tblToUse.state() != State::Insert))
        return false;
    if (platform::messageDlg(QStringLiteral("Delete Record?"), platform::MessageKind::Confirmation,
                             platform::MessageButton::Yes | platform::MessageButton::No)
        != platform::MessageButton::Yes)
        return false;
    kit::runGuarded([this] {
        // A sale not stored yet has no items to remove, so cancelling the insert is enough.
        if (tblToUse.state() == State::Insert) {
            tblToUse.cancel();
            return;
        }
        if (editing(tblPluSaleItems))
            tblPluSaleItems.cancel();
        // Cancelled before the number is read, so a number typed but not posted cannot pick
        // another sale's items.
        if (tblToUse.state() == State::Edit)
            tblToUse.cancel();
        const int number = tblToUse.value(kSaleNumber).toInt();
        try {
            platform::Transaction transaction = m_session->transaction();
            // The items go first, while the sale's row still exists for the master link that
            // forItemsOfSale restores.
            if (tblPluSaleItems.isOpen())
                forItemsOfSale(number, [](platform::Table& item) { item.remove(); });
            tblToUse.remove();
            transaction.commit();
        } catch (...) {
            // Shows again what is stored after a removal that did not go through.
            tblToUse.refresh();
            if (tblPluSaleItems.isOpen())
                tblPluSaleItems.refresh();
            throw;
        }
        tblPluSaleItems.refresh();
    });
    updateSaleButtons();
    return false;
}

void TfrmEcrPrgPluSale::SaleItemExportClick()
{
    ExportItems(tblPluSaleItems);
}

// Both tables are closed while the dialog runs (what was typed in either is posted first)
// and opened again whatever the dialog did, on the sale and item the screen stood on.
void TfrmEcrPrgPluSale::SaleItemImportClick()
{
    ImportItems(tblPluSaleItems);
    updateSaleButtons();
}

void TfrmEcrPrgPluSale::FormClose(TCloseAction& Action)
{
    // The item is posted before the base closes the sale; if it cannot be stored, the form stays
    // open with what was typed.
    if (editing(tblPluSaleItems) && !kit::runGuarded([this] { tblPluSaleItems.post(); })) {
        Action = TCloseAction::caNone;
        return;
    }
    TfrmBaseMaintGridDetail::FormClose(Action);
    // The base can refuse to close as well; the tables below must then stay open for the screen.
    if (Action == TCloseAction::caNone)
        return;
    tblPluSaleItems.close();
    tblPLU.close();
}
