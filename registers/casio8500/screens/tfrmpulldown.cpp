/*
 * Edits two tables whose records carry an ordered list of items: pulldown groups keep theirs as
 * rows of a second table, set menus in numbered fields of the record itself. In both screens the
 * tree list is the working copy. LoadItemList fills it from storage, the buttons change it and put
 * the record into edit, and the before-post step writes it back. FormShow silences afterScroll
 * while tables and names are being prepared, and connects it again after the first load. For
 * groups, one shared session lets the record and its item rows be committed or rolled back
 * together.
 */
#include "registers/casio8500/screens/tfrmpulldown.h"

#include "engine/ecrprg.h"
#include "engine/tableschema.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "registers/casio8500/programming/pulldown.h"
#include "registers/casio8500/screens/allocationmatch.h"
#include "registers/casio/screens/casioscreenkit.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"
#include "shell/maint/tfrmbrowsetable.h"
#include "shell/programstate.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using kit::DataTable;
using State = kit::DataTable::State;

namespace {

// Names the key of a group and also the column of the item rows that the master link and the
// filters match on.
const QString kPdNumber = QStringLiteral("PdNumber");
// These labels are data as well as captions: when a list is written, the text of a row is compared
// with them to get its item type back.
const QString kPluItem = QStringLiteral("PLU");
const QString kPulldownItem = QStringLiteral("Pulldown Menu");
const QString kPlu2ndAtItem = QStringLiteral("PLU 2nd @");

// A read-only list of whole rows, its columns `widths` pixels wide (never narrower than
// their titles).
QTreeWidget* makeItemList(QWidget* parent, const QStringList& titles, const QList<int>& widths)
{
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAllColumnsShowFocus(true);
    list->setHeaderLabels(titles);
    // value(i) gives 0 when `widths` is shorter than `titles`, so such a column takes the width of
    // its title plus 16.
    for (int i = 0; i < titles.size(); ++i)
        list->setColumnWidth(i, std::max(widths.value(i), list->header()->fontMetrics().horizontalAdvance(titles[i]) + 16));
    list->setMinimumHeight(150);
    return list;
}

QPushButton* addButton(QBoxLayout* row, const QString& text, QWidget* parent, const std::function<void()>& click)
{
    auto* button = new QPushButton(text, parent);
    // The lambda keeps its own copy of `click`, because the reference is gone once the constructor
    // has finished. Errors thrown by a handler meet runGuarded first, since Qt does not support
    // exceptions leaving a slot.
    QObject::connect(button, &QPushButton::clicked, parent, [click] { kit::runGuarded(click); });
    row->addWidget(button);
    return button;
}

int selectedRow(const QTreeWidget* list)
{
    // Qt keeps the current and the selected item apart. A row counts here when it is both;
    // otherwise -1 tells the callers to do nothing.
    QTreeWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? list->indexOfTopLevelItem(item) : -1;
}

// Swaps the texts of rows `a` and `b` from column `from` on and selects row `b`.
void swapRows(QTreeWidget* list, int a, int b, int from)
{
    QTreeWidgetItem* first = list->topLevelItem(a);
    QTreeWidgetItem* second = list->topLevelItem(b);
    // Texts are exchanged and the items stay where they are. With `from` 1, rows "1, PLU, 10" and
    // "2, Pulldown Menu, 3" become "1, Pulldown Menu, 3" and "2, PLU, 10", so a number column
    // keeps its order.
    for (int c = from; c < list->columnCount(); ++c) {
        const QString text = first->text(c);
        first->setText(c, second->text(c));
        second->setText(c, text);
    }
    // The selection follows the moved entry, so Up or Down can be pressed again to carry it
    // further.
    list->setCurrentItem(second);
    second->setSelected(true);
}

}  // namespace

// --- pulldown groups --------------------------------------------------------------------------

TfrmEcrPrgCasio8500PulldownGroup::TfrmEcrPrgCasio8500PulldownGroup(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel), m_session(std::make_shared<platform::TableSession>())
{
    // Both tables have to be on one session, or the transaction begun in tblToUseBeforePost would
    // not cover the group together with its items.
    tblToUse.setSession(m_session);
    tblItems.setSession(m_session);

    const QList<QWidget*> columns = addDetailColumns(detailArea(), 2);
    edtPdNumber = addLabelledEdit(columns[0], QStringLiteral("Group Number"), &dsToUse, kPdNumber);
    addLabelledEdit(columns[0], QStringLiteral("Description"), &dsToUse, QStringLiteral("Description"));
    addLabelledEdit(columns[0], QStringLiteral("Minimum Stay Down"), &dsToUse, QStringLiteral("MinStayDown"));
    addLabelledEdit(columns[0], QStringLiteral("Maximum Stay Down"), &dsToUse, QStringLiteral("MaxStayDown"));

    auto* items = new QVBoxLayout;
    lstItems = makeItemList(columns[1], {QStringLiteral("Item Type"), QStringLiteral("Item Code"),
                                         QStringLiteral("Item Description")},
                            {90, 85, 138});
    items->addWidget(lstItems);
    auto* buttons = new QHBoxLayout;
    btnAddPlu = addButton(buttons, QStringLiteral("Add PLU"), this, [this] { btnAddPluClick(); });
    btnPulldown = addButton(buttons, QStringLiteral("Add Pulldown"), this, [this] { btnPulldownClick(); });
    btnDelete = addButton(buttons, QStringLiteral("Delete"), this, [this] { btnDeleteClick(); });
    btnUp = addButton(buttons, QStringLiteral("Up"), this, [this] { btnUpClick(); });
    btnDown = addButton(buttons, QStringLiteral("Down"), this, [this] { btnDownClick(); });
    items->addLayout(buttons);
    formIn(columns[1])->addRow(items);

    tblToUse.afterPost = [this](DataTable&) {
        if (!m_writing)
            return;
        // m_writing is set when tblToUseBeforePost has begun a transaction; a post that left the
        // items alone has nothing to commit. It is cleared ahead of the commit, so a commit that
        // throws does not leave it standing.
        m_writing = false;
        m_session->commit();
        m_listChanged = false;
        tblItems.refresh();
    };
    // a group goes with its items
    tblToUse.beforeDelete = [this](DataTable& table) {
        // The number is read before the delete, while the table still stands on the group;
        // afterwards it would belong to another record or to none.
        if (tblItems.isOpen())
            withItemsOf(table.value(kPdNumber).toInt(), [](platform::Table& items) { deleteItems(items); });
    };
    tblToUse.afterDelete = [this](DataTable&) { tblItems.refresh(); };
    // a dropped edit or new group leaves the list of the group shown as stored
    tblToUse.afterCancel = [this](DataTable&) { LoadItemList(); };
    // AllocatedCount is read through `this` at each insert, so the count FormShow finds later is
    // the one that applies.
    tblToUse.refuseInsert = [this](DataTable& table) {
        RefuseRecordPastAllocation(table, AllocatedCount, QStringLiteral("Pulldown Group"));
    };
}

void TfrmEcrPrgCasio8500PulldownGroup::FormShow()
{
    // On a second showing the handler of the first is still connected, and it would load the list
    // while the tables are being set up again.
    tblToUse.afterScroll = nullptr;
    PointAtCasioTable(tblToUse);
    // Without a pulldown program the cast gives null and no items table is named. The name then
    // stays empty on a first showing, the table is not opened and the list shows no items.
    if (auto* pulldown = dynamic_cast<tEcrPrgCasio8500PulldownGroup*>(CurrentEcrPrg.get())) {
        m_itemsTable = pulldown->GetDetailTableName();
        if (!CreateOrRestructureTable(PollingDataPath, pulldown->GetDetailFieldDefs(), pulldown->GetDetailIndexDefs(),
                                      m_itemsTable))
            platform::showMessage(QStringLiteral("Error Opening the Pulldown Group items table"));
        tblItems.setDatabaseName(PollingDataPath);
        tblItems.setTableName(m_itemsTable);
    }
    // One lookup serves two ends: it gives the names shown beside PLU items, and it fills
    // m_pluTable, which "Add PLU" browses.
    m_pluNames = NamesByCode(Casio8500Lookup("tEcrPrgCasio8500Plu", "PLUCode", &m_pluTable));
    AllocatedCount = CurrentEcrPrg ? Casio8500AllocatedCount(*CurrentEcrPrg) : std::nullopt;
    TfrmBaseMaintGridDetail::FormShow();
    grdData->setColumns({kit::GridColumn::text(kPdNumber, QStringLiteral("Group Number"), 12),
                         kit::GridColumn::text(QStringLiteral("Description"), QStringLiteral("Description"), 16),
                         kit::GridColumn::text(QStringLiteral("MinStayDown"), QStringLiteral("Min Stay Down"), 13),
                         kit::GridColumn::text(QStringLiteral("MaxStayDown"), QStringLiteral("Max Stay Down"), 13)});
    btnCopy->hide();
    if (tblToUse.isOpen() && !m_itemsTable.isEmpty()) {
        // Linked before it is opened, so the items cursor starts out on the rows of the current
        // group.
        tblItems.setMasterLink(&tblToUse, {kPdNumber});
        kit::runGuarded([this] { tblItems.open(); });
    }
    LoadItemList();
    // Connected after the explicit load above; from here on each move to another group rebuilds
    // the list.
    tblToUse.afterScroll = [this](DataTable&) { LoadItemList(); };
}

void TfrmEcrPrgCasio8500PulldownGroup::FormClose(TCloseAction& Action)
{
    TfrmBaseMaintGridDetail::FormClose(Action);
    // caNone means the close was refused: the screen stays up and still needs its items.
    if (Action != TCloseAction::caNone)
        tblItems.close();
}

// Rebuilds the list from the stored rows. m_listOf remembers the group number they were read under
// and stays empty when nothing was read; writeItems relies on it to find the rows to replace, even
// after the number has been edited.
void TfrmEcrPrgCasio8500PulldownGroup::LoadItemList()
{
    lstItems->clear();
    m_listOf.reset();
    // a new group's list starts empty: there is nothing to write until an item is added, so a
    // new group nobody filled in stays no change of the user's
    m_listChanged = false;
    if (!tblToUse.isOpen() || tblToUse.state() == State::Insert || tblToUse.isEmpty() || !tblItems.isOpen())
        return;
    m_listOf = tblToUse.value(kPdNumber).toInt();
    tblItems.refresh();
    QHash<qint64, QString> groups;
    for (bool more = tblItems.first(); more; more = tblItems.next()) {
        const int type = tblItems.value(QStringLiteral("ItemType")).toInt();
        if (type == 0)
            continue;
        // The code is taken to a whole number before it becomes text: QString::number on the
        // double 1234567 would give "1.23457e+06".
        const qint64 code = qint64(tblItems.value(QStringLiteral("ItemCode")).toDouble());
        const bool plu = type == tEcrPrgCasio8500PulldownGroup::kPluItem;
        // Group names are looked up when the first pulldown item turns up, so a group holding just
        // PLUs costs no lookup. They are read afresh at each load because groups can be renamed on
        // this very screen.
        if (!plu && groups.isEmpty())
            groups = NamesByCode(Casio8500Lookup("tEcrPrgCasio8500PulldownGroup", "PdNumber"));
        new QTreeWidgetItem(lstItems, {plu ? kPluItem : kPulldownItem, QString::number(code),
                                       plu ? m_pluNames.value(code) : groups.value(code)});
    }
}

void TfrmEcrPrgCasio8500PulldownGroup::listChanged()
{
    // A record being inserted or edited is left in its state. One merely browsed has to enter
    // edit, or there would be no post to carry the list to the table.
    if (tblToUse.state() == State::Browse)
        tblToUse.edit();
    m_listChanged = true;
}

// Serves both add buttons. `caption` is the text of the new row and also decides its item type, so
// it has to be one of the label constants.
void TfrmEcrPrgCasio8500PulldownGroup::addPicked(const QString& table, const QString& codeField, const QString& caption)
{
    // An empty table is accepted when its first group is just being entered; otherwise there is no
    // group to take the item.
    if (!tblToUse.isOpen() || (tblToUse.isEmpty() && tblToUse.state() != State::Insert))
        return;
    TfrmBrowseTable browser(this);
    QVariant code, description;
    try {
        // A missing table name is thrown so that it ends in the same message as a table that fails
        // to open.
        if (table.isEmpty())
            throw platform::TableError(platform::TableError::NotFound, caption);
        browser.setTableName(table);
        browser.qryGrid.open();
        if (platform::dialogService().execDialog(browser) != QDialog::Accepted)
            return;
        code = browser.selectedValue(codeField);
        description = browser.selectedValue(QStringLiteral("Description"));
    } catch (const std::exception&) {
        platform::messageDlg(QStringLiteral("The table does not exist."), platform::MessageKind::Information,
                             platform::MessageButton::Ok);
        return;
    }
    // The dialog can be accepted without giving a code, and then nothing is added.
    if (code.isNull())
        return;
    const int type = caption == kPluItem ? tEcrPrgCasio8500PulldownGroup::kPluItem
                                         : tEcrPrgCasio8500PulldownGroup::kPulldownItem;
    // refused as a send would refuse it: a 41st item, a code of more than four digits
    const QString fault = tEcrPrgCasio8500PulldownGroup::ItemFault(tblToUse.value(kPdNumber).toInt(),
                                                                   lstItems->topLevelItemCount() + 1, type,
                                                                   code.toDouble());
    if (!fault.isEmpty()) {
        platform::messageDlg(fault, platform::MessageKind::Error, platform::MessageButton::Ok);
        return;
    }
    // Called before the row is made: if the record cannot enter edit and throws, the list still
    // shows what is stored.
    listChanged();
    new QTreeWidgetItem(lstItems, {caption, QString::number(qint64(code.toDouble())), description.toString()});
}

void TfrmEcrPrgCasio8500PulldownGroup::btnAddPluClick() { addPicked(m_pluTable, QStringLiteral("PLUCode"), kPluItem); }

void TfrmEcrPrgCasio8500PulldownGroup::btnPulldownClick()
{
    // Pulldown items refer to records of the table being edited, so the browser is opened on this
    // screen's own table.
    addPicked(tblToUse.tableName(), kPdNumber, kPulldownItem);
}

void TfrmEcrPrgCasio8500PulldownGroup::btnDeleteClick()
{
    const int row = selectedRow(lstItems);
    if (row < 0)
        return;
    // takeTopLevelItem hands the item over to the caller, hence the delete. The stored row stays
    // until the group is posted.
    delete lstItems->takeTopLevelItem(row);
    listChanged();
}

void TfrmEcrPrgCasio8500PulldownGroup::moveSelected(int by)
{
    const int row = selectedRow(lstItems);
    const int to = row + by;
    // `row` needs its own test: with nothing selected, -1 moved down gives 0, which looks like a
    // valid target. In a list of three, moving the last row down gives 3 and is refused.
    if (row < 0 || to < 0 || to >= lstItems->topLevelItemCount())
        return;
    listChanged();
    swapRows(lstItems, row, to, 0);
}

void TfrmEcrPrgCasio8500PulldownGroup::btnUpClick() { moveSelected(-1); }
void TfrmEcrPrgCasio8500PulldownGroup::btnDownClick() { moveSelected(1); }

void TfrmEcrPrgCasio8500PulldownGroup::tblToUseNewRecord(DataTable& DataSet)
{
    TfrmBaseMaintGridDetail::tblToUseNewRecord(DataSet);
    // numbered after the last group, as the register numbers them
    const QVariant highest = DataSet.maxOf(kPdNumber);
    // Gaps are not filled: after groups 1, 2 and 5 the next is 6, and an empty table starts at 1.
    DataSet.setValue(kPdNumber, highest.isValid() ? highest.toInt() + 1 : 1);
    DataSet.setValue(QStringLiteral("MinStayDown"), 0);
    DataSet.setValue(QStringLiteral("MaxStayDown"), 0);
    lstItems->clear();
    // Forgetting the group shown before matters: with its number still in m_listOf, posting the
    // new group would delete that group's items.
    m_listOf.reset();
    m_listChanged = false;   // nothing to write until an item is added
}

// The items table's own cursor (a second one on the session would hold the file twice) on
// group `group`'s rows, the master link lifted meanwhile.
void TfrmEcrPrgCasio8500PulldownGroup::withItemsOf(int group, const std::function<void(platform::Table&)>& work)
{
    tblItems.disableControls();
    const auto restore = [this] {
        tblItems.clearFilter();
        tblItems.setMasterLink(&tblToUse, {kPdNumber});
        tblItems.enableControls();
    };
    try {
        // The link has to go first: it holds the cursor to the group the master shows, while
        // `group` may be the number a group had before it was renumbered.
        tblItems.clearMasterLink();
        tblItems.setFilter(platform::Filter::eq(kPdNumber, group));
        work(tblItems.table());
    } catch (...) {
        // The link and the controls are put back on failure too, and the error goes on to the
        // caller, which may have to roll back.
        restore();
        throw;
    }
    restore();
}

// Empties whatever the cursor can see, so it must be called through withItemsOf; without the
// filter it would clear the items of all groups. It goes back to the first row after each removal
// until none is left.
void TfrmEcrPrgCasio8500PulldownGroup::deleteItems(platform::Table& items)
{
    while (items.first())
        items.remove();
}

void TfrmEcrPrgCasio8500PulldownGroup::writeItems(int group)
{
    // Old rows are removed under the number they were read with, and the list is written under the
    // present one. If group 3 becomes 5, the rows of 3 go and the same items are stored for 5. A
    // new group has no m_listOf and removes nothing.
    if (m_listOf)
        withItemsOf(*m_listOf, [](platform::Table& items) { deleteItems(items); });
    withItemsOf(group, [this, group](platform::Table& items) {
        for (int i = 0; i < lstItems->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = lstItems->topLevelItem(i);
            items.append();
            items.setValue(kPdNumber, group);
            // Renumbered from 1 in list order, which is how moves and deletions in the list reach
            // the table.
            items.setValue(QStringLiteral("ListNumber"), i + 1);
            items.setValue(QStringLiteral("ItemType"), row->text(0) == kPluItem
                                                           ? tEcrPrgCasio8500PulldownGroup::kPluItem
                                                           : tEcrPrgCasio8500PulldownGroup::kPulldownItem);
            items.setValue(QStringLiteral("ItemCode"), row->text(1).toDouble());
            items.post();
        }
    });
}

// The group and its items are written in one transaction: it begins here and ends after the
// group's post (committed) or with its failure (rolled back).
void TfrmEcrPrgCasio8500PulldownGroup::tblToUseBeforePost(DataTable& DataSet)
{
    // Both checks come before the transaction begins, so a refused record leaves none open.
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
    const int group = DataSet.value(kPdNumber).toInt();
    // A changed group number alone is reason to write: the stored items would otherwise stay
    // behind under the old one.
    const bool renumbered = m_listOf && *m_listOf != group;
    if ((!m_listChanged && !renumbered) || !tblItems.isOpen() || m_session->inTransaction())
        return;
    m_session->begin();
    // Tells afterPost and tblToUsePostError that there is a transaction of this screen's to end.
    m_writing = true;
    try {
        writeItems(group);
    } catch (...) {
        // Cleared before the rollback, so that a post error handled afterwards does not roll back
        // a second time. The rethrow keeps the group from being posted without its items.
        m_writing = false;
        m_session->rollback();
        throw;
    }
}

void TfrmEcrPrgCasio8500PulldownGroup::tblToUsePostError(DataTable& DataSet, const platform::TableError& E)
{
    // The item rows are undone before the base handles the error. m_listChanged stays set, so the
    // next attempt writes the list again.
    if (m_writing) {
        m_writing = false;
        m_session->rollback();
    }
    TfrmBaseMaintGridDetail::tblToUsePostError(DataSet, E);
}

// --- set menus ----------------------------------------------------------------------------------

namespace {

// The type label of item type `type`.
QString setMenuLabel(int type)
{
    // Types 1 to 3 have to come back unchanged from setMenuType, because the list holds the label
    // and not the number. A new type needs a case in both functions.
    switch (type) {
    case 1: return kPluItem;
    case 2: return kPlu2ndAtItem;
    default: return kPulldownItem;
    }
}

int setMenuType(const QString& label)
{
    if (label == kPluItem)
        return 1;
    return label == kPlu2ndAtItem ? 2 : 3;
}

}  // namespace

TfrmEcrPrgCasio8500SetMenu::TfrmEcrPrgCasio8500SetMenu(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    const QList<QWidget*> columns = addDetailColumns(detailArea(), 2);
    edtTableNumber = addLabelledEdit(columns[0], QStringLiteral("Table Number"), &dsToUse, QStringLiteral("SetTableNumber"));
    wwDBEdit1 = addLabelledEdit(columns[0], QStringLiteral("Description"), &dsToUse, QStringLiteral("Description"));
    cbLinkPlu = addLabelledList(columns[0], QStringLiteral("Link PLU"), &dsToUse, QStringLiteral("LinkPLU"), {});
    cbItemType = new QComboBox(columns[0]);
    // Added in type order, so a type sits at index type - 1; btnEditClick and cbItemTypeCloseUp
    // count on that.
    for (int type = 1; type <= 3; ++type)
        cbItemType->addItem(setMenuLabel(type), type);
    formIn(columns[0])->addRow(QStringLiteral("Item Type"), cbItemType);
    cbItem = new QComboBox(columns[0]);
    cbItem->setMinimumContentsLength(16);
    formIn(columns[0])->addRow(QStringLiteral("Item"), cbItem);
    // `activated` comes from a choice by the user and not from setCurrentIndex, so resetting or
    // presetting the type does not refill the item box.
    connect(cbItemType, &QComboBox::activated, this, [this](int index) { cbItemTypeCloseUp(index); });

    auto* items = new QVBoxLayout;
    lvSetMenu = makeItemList(columns[1], {QStringLiteral("No."), QStringLiteral("Item Type"), QStringLiteral("Item Code"),
                                          QStringLiteral("Item Description")},
                             {33, 100, 75, 150});
    items->addWidget(lvSetMenu);
    auto* buttons = new QHBoxLayout;
    btnAddNew = addButton(buttons, QStringLiteral("Add New"), this, [this] { btnAddNewClick(); });
    btnEdit = addButton(buttons, QStringLiteral("Edit Current"), this, [this] { btnEditClick(); });
    btnDelete = addButton(buttons, QStringLiteral("Delete Current"), this, [this] { btnDeleteClick(); });
    btnUpdate = addButton(buttons, QStringLiteral("Update"), this, [this] { btnUpdateClick(); });
    btnUp = addButton(buttons, QStringLiteral("Up"), this, [this] { btnUpClick(); });
    btnDown = addButton(buttons, QStringLiteral("Down"), this, [this] { btnDownClick(); });
    items->addLayout(buttons);
    formIn(columns[1])->addRow(items);
    resetItemLists();
    // a dropped edit or new set menu leaves the list of the set menu shown as stored
    tblToUse.afterCancel = [this](DataTable&) {
        LoadItemList();
        resetItemLists();
    };
    tblToUse.refuseInsert = [this](DataTable& table) {
        RefuseRecordPastAllocation(table, AllocatedCount, QStringLiteral("Set Menu Table"));
    };
}

void TfrmEcrPrgCasio8500SetMenu::FormShow()
{
    tblToUse.afterScroll = nullptr;
    // Comes before the first LoadItemList, which takes its PLU names from the entries of
    // cbLinkPlu.
    m_plus.fillPluBoxes(QStringLiteral("tEcrPrgCasio8500Plu"), {cbLinkPlu});
    PulldownList = Casio8500Lookup("tEcrPrgCasio8500PulldownGroup", "PdNumber");
    PointAtCasioTable(tblToUse);
    TfrmBaseMaintGridDetail::FormShow();
    QList<kit::GridColumn> grid{
        kit::GridColumn::text(QStringLiteral("SetTableNumber"), QStringLiteral("Table Number"), 12),
        kit::GridColumn::text(QStringLiteral("Description"), QStringLiteral("Description"), 16),
        kit::GridColumn::text(QStringLiteral("LinkPLU"), QStringLiteral("Link PLU"), 10)};
    for (int n = 1; n <= kItems; ++n)
        grid << kit::GridColumn::text(QStringLiteral("ItemType%1").arg(n), QStringLiteral("Item Type %1").arg(n), 11, true)
             << kit::GridColumn::text(QStringLiteral("ItemCode%1").arg(n), QStringLiteral("Item Code %1").arg(n), 11, true);
    grdData->setColumns(grid);
    btnCopy->hide();
    AllocatedCount = CurrentEcrPrg ? Casio8500AllocatedCount(*CurrentEcrPrg) : std::nullopt;
    // Done before afterScroll is connected, so records handled while matching do not each reload
    // the list.
    if (tblToUse.isOpen())
        MatchAllocation(tblToUse, AllocatedCount, GenericAllocationQuestions(),
                        [](DataTable& table, int n) { table.setValue(QStringLiteral("SetTableNumber"), n); });
    LoadItemList();
    tblToUse.afterScroll = [this](DataTable&) {
        LoadItemList();
        resetItemLists();
    };
}

void TfrmEcrPrgCasio8500SetMenu::LoadItemList()
{
    lvSetMenu->clear();
    if (!tblToUse.isOpen() || tblToUse.state() == State::Insert || tblToUse.isEmpty())
        return;
    const QHash<qint64, QString> plus = NamesByCode(cbLinkPlu->items());
    const QHash<qint64, QString> menus = NamesByCode(PulldownList);
    for (int n = 1; n <= kItems; ++n) {
        const int type = tblToUse.value(QStringLiteral("ItemType%1").arg(n)).toInt();
        // Items are stored without gaps, so the first empty type ends the list: with types 1, 3
        // and then null, two rows are shown.
        if (type == 0)
            break;
        const qint64 code = qint64(tblToUse.value(QStringLiteral("ItemCode%1").arg(n)).toDouble());
        // A second-price item gets no description here, and btnUpdateClick leaves it blank too, so
        // a row looks the same before and after a reload.
        const QString description = type == 1 ? plus.value(code) : type == 3 ? menus.value(code) : QString();
        new QTreeWidgetItem(lvSetMenu, {QString::number(n), setMenuLabel(type), QString::number(code), description});
    }
}

void TfrmEcrPrgCasio8500SetMenu::resetItemLists()
{
    // With no choice in either box, btnUpdateClick does nothing until Add New or Edit Current
    // starts another round.
    cbItemType->setCurrentIndex(-1);
    cbItem->setCurrentIndex(-1);
    cbItemType->setEnabled(false);
    cbItem->setEnabled(false);
}

void TfrmEcrPrgCasio8500SetMenu::loadItems(const QStringList& entries)
{
    cbItem->clear();
    for (const QString& entry : entries) {
        // An entry is a name, a tab and a code: "COLA", tab, "1" shows COLA and keeps "1" as its
        // data. The last tab is the one that splits, so a tab inside the name does no harm. An
        // entry without one serves as both.
        const int tab = int(entry.lastIndexOf(QLatin1Char('\t')));
        cbItem->addItem(tab < 0 ? entry : entry.left(tab), tab < 0 ? QVariant(entry) : QVariant(entry.mid(tab + 1)));
    }
    cbItem->setCurrentIndex(-1);
}

void TfrmEcrPrgCasio8500SetMenu::putInEdit()
{
    if (tblToUse.state() == State::Browse)
        tblToUse.edit();
}

void TfrmEcrPrgCasio8500SetMenu::btnAddNewClick()
{
    if (!tblToUse.isOpen() || (tblToUse.isEmpty() && tblToUse.state() != State::Insert))
        return;
    if (lvSetMenu->topLevelItemCount() >= kItems) {
        platform::messageDlg(QStringLiteral("A set menu holds at most %1 items.").arg(kItems), platform::MessageKind::Error,
                             platform::MessageButton::Ok);
        return;
    }
    // No row is made yet. The flag tells btnUpdateClick to append one once type and item have been
    // chosen.
    AddingItem = true;
    cbItemType->setEnabled(true);
    cbItemType->setFocus();
}

// "PLU 2nd @" picks from the PLUs too: it names a PLU's second price.
void TfrmEcrPrgCasio8500SetMenu::cbItemTypeCloseUp(int index)
{
    if (index < 0)
        return;
    // Index 2 is type 3, the pulldown menus.
    loadItems(index == 2 ? PulldownList : cbLinkPlu->items());
    cbItem->setEnabled(true);
}

void TfrmEcrPrgCasio8500SetMenu::btnEditClick()
{
    const int row = selectedRow(lvSetMenu);
    if (row < 0)
        return;
    AddingItem = false;
    const QTreeWidgetItem* item = lvSetMenu->topLevelItem(row);
    const int type = setMenuType(item->text(1));
    cbItemType->setCurrentIndex(type - 1);
    loadItems(type == 3 ? PulldownList : cbLinkPlu->items());
    // Both sides are text, so a code is found when it is spelled the same in the list row and in
    // the entry's data.
    int at = cbItem->findData(item->text(2));
    if (at < 0) {
        // a code its list does not hold is kept as it is
        cbItem->addItem(item->text(3).isEmpty() ? item->text(2) : item->text(3), item->text(2));
        at = cbItem->count() - 1;
    }
    cbItem->setCurrentIndex(at);
    cbItemType->setEnabled(true);
    cbItem->setEnabled(true);
}

void TfrmEcrPrgCasio8500SetMenu::btnUpdateClick()
{
    if (cbItemType->currentIndex() < 0 || cbItem->currentIndex() < 0)
        return;
    const int type = cbItemType->currentData().toInt();
    const QString code = cbItem->currentData().toString();
    const QString description = type == 2 ? QString() : cbItem->currentText();
    if (AddingItem) {
        // The limit is tested again because Add New and Update are separate clicks.
        if (lvSetMenu->topLevelItemCount() >= kItems)
            return;
        new QTreeWidgetItem(lvSetMenu, {QString::number(lvSetMenu->topLevelItemCount() + 1), setMenuLabel(type),
                                        QString::number(qint64(code.toDouble())), description});
    } else {
        const int row = selectedRow(lvSetMenu);
        if (row < 0)
            return;
        QTreeWidgetItem* item = lvSetMenu->topLevelItem(row);
        item->setText(1, setMenuLabel(type));
        item->setText(2, QString::number(qint64(code.toDouble())));
        item->setText(3, description);
    }
    // The list alone has changed so far; the record has to be in edit for a post to store it.
    putInEdit();
    resetItemLists();
}

void TfrmEcrPrgCasio8500SetMenu::btnDeleteClick()
{
    const int row = selectedRow(lvSetMenu);
    if (row < 0)
        return;
    delete lvSetMenu->takeTopLevelItem(row);
    // Deleting the second of 1, 2, 3 leaves 1, 3, which is renumbered to 1, 2 to match the fields
    // the items will be posted to.
    for (int i = 0; i < lvSetMenu->topLevelItemCount(); ++i)
        lvSetMenu->topLevelItem(i)->setText(0, QString::number(i + 1));
    putInEdit();
}

void TfrmEcrPrgCasio8500SetMenu::moveSelected(int by)
{
    const int row = selectedRow(lvSetMenu);
    const int to = row + by;
    if (row < 0 || to < 0 || to >= lvSetMenu->topLevelItemCount())
        return;
    // Exchanging from column 1 on leaves the "No." column in order.
    swapRows(lvSetMenu, row, to, 1);
    putInEdit();
}

void TfrmEcrPrgCasio8500SetMenu::btnUpClick() { moveSelected(-1); }
void TfrmEcrPrgCasio8500SetMenu::btnDownClick() { moveSelected(1); }

void TfrmEcrPrgCasio8500SetMenu::tblToUseNewRecord(DataTable& DataSet)
{
    TfrmBaseMaintGridDetail::tblToUseNewRecord(DataSet);
    const QVariant highest = DataSet.maxOf(QStringLiteral("SetTableNumber"));
    DataSet.setValue(QStringLiteral("SetTableNumber"), highest.isValid() ? highest.toInt() + 1 : 1);
    lvSetMenu->clear();
    edtTableNumber->setFocus();
    resetItemLists();
}

void TfrmEcrPrgCasio8500SetMenu::tblToUseBeforePost(DataTable& DataSet)
{
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    const int count = lvSetMenu->topLevelItemCount();
    // Every field pair is written at each post, whether or not an item was changed, so the list
    // must show the record being posted. Pairs past the end of the list are set to null: with two
    // rows left of three, the third item is cleared instead of reappearing at the next load.
    for (int n = 1; n <= kItems; ++n) {
        const QTreeWidgetItem* item = n <= count ? lvSetMenu->topLevelItem(n - 1) : nullptr;
        DataSet.setValue(QStringLiteral("ItemType%1").arg(n), item ? QVariant(setMenuType(item->text(1))) : QVariant());
        DataSet.setValue(QStringLiteral("ItemCode%1").arg(n), item ? QVariant(item->text(2).toDouble()) : QVariant());
    }
}
