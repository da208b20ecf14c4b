/*
 * Edits menus whose entries sit in fifteen pairs of type and code columns of one row, and shows
 * those entries as a separate detail list. Adding and deleting both read the current row into a
 * list of entries, change that list and write the whole of it back. After the post the item table
 * is emptied and filled again from every menu row, so it holds derived data only. FormShow has to
 * run before these actions, because it names the item table and finds the PLU table that supplies
 * the descriptions.
 */
#include "registers/sharp600/screens/tfrmplumenu.h"

#include "engine/ecrprg.h"
#include "engine/tableschema.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/bulk.h"
#include "platform/table/table.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"
#include "registers/sharp600/programming/plumenu.h"
#include "registers/sharp600/screens/tfrmplutables.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"
#include "shell/maint/tfrmbrowsetable.h"
#include "shell/programstate.h"

#include <QHBoxLayout>
#include <QHash>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kEntries = tEcrPrgSharp600PLUMenu::kEntries;
const QString kNumber = QStringLiteral("Number");
const QString kText = QStringLiteral("Text");

// Places count from 1. Place 3 has its type in "MenuType3" and its code in "PLU3", even when that
// code is the number of a menu.
QString typeColumn(int n) { return QStringLiteral("MenuType%1").arg(n); }
QString codeColumn(int n) { return QStringLiteral("PLU%1").arg(n); }

// An item is the label shown, a tab and the stored value: "MENU\t1" shows MENU for a stored 1.
kit::GridColumn mapped(const QString& field, const QString& title, const QStringList& items)
{
    kit::GridColumn c = kit::GridColumn::text(field, title, 0, true);
    c.kind = kit::GridColumn::Kind::Mapped;
    c.items = items;
    return c;
}

// Code -> name of every row of `table` (none when it cannot be read).
QHash<qint64, QString> namesOf(const QString& table, const QString& codeField, const QString& nameField)
{
    QHash<qint64, QString> names;
    // A missing table gives an empty hash, so the entry list can still be built, with blank
    // descriptions.
    if (table.isEmpty() || !platform::tablefiles::exists(PollingDataPath, table))
        return names;
    platform::Table t(PollingDataPath, table);
    t.open();
    // Codes come as floating-point values and are keyed as whole numbers, 1234.0 as 1234. If a
    // code occurs twice, the later row's name replaces the earlier one.
    for (const QVariantList& row : platform::columnValues(t, {codeField, nameField}))
        if (!row[0].isNull())
            names.insert(qint64(row[0].toDouble()), row[1].toString());
    return names;
}

} // namespace

TfrmEcrPrgSharp600PLUMenu::TfrmEcrPrgSharp600PLUMenu(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel), dsMenuItems(&tblMenuItems)
{
    auto* panels = new QWidget(detailArea());
    auto* row = new QHBoxLayout(panels);
    row->setContentsMargins(0, 0, 0, 0);
    detailArea()->layout()->addWidget(panels);

    auto* menu = new QWidget(panels);
    new QVBoxLayout(menu);
    edtNumber = addLabelledEdit(menu, QStringLiteral("Menu Number"), &dsToUse, kNumber);
    edtNumber->setMaxLength(2);
    edtText = addLabelledEdit(menu, QStringLiteral("Menu Name"), &dsToUse, kText);
    edtText->setMaxLength(16);
    btnPLUSearch = new QPushButton(QStringLiteral("Add PLU"), menu);
    btnPLUSearch->setToolTip(QStringLiteral("PLU List"));
    btnMenuList = new QPushButton(QStringLiteral("Add Menu"), menu);
    btnMenuList->setToolTip(QStringLiteral("Menu List"));
    btnDelete = new QPushButton(QStringLiteral("Delete Item"), menu);
    for (QPushButton* button : {btnPLUSearch, btnMenuList, btnDelete})
        menu->layout()->addWidget(button);
    row->addWidget(menu);

    grdItems = new kit::DbGrid(panels);
    grdItems->setDataSource(&dsMenuItems);
    grdItems->setMultiSelect(true);
    grdItems->setMinimumHeight(160);
    row->addWidget(grdItems, 1);

    // a deleted menu takes its entries with it
    tblToUse.afterDelete = [this](kit::DataTable&) {
        // The rebuild reads the stored menu rows, so it must follow the delete; before it, the
        // deleted menu would still be listed.
        rebuildEntryList();
        enableButtons();
    };
    // The handlers can throw, for instance the BadValue that addEntries passes on, and an
    // exception must not leave a Qt slot.
    connect(btnPLUSearch, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { btnPLUSearchClick(); }); });
    connect(btnMenuList, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { btnMenuListClick(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { btnDeleteClick(); }); });
}

// The entry list lives only while the screen does.
TfrmEcrPrgSharp600PLUMenu::~TfrmEcrPrgSharp600PLUMenu()
{
    // The name is taken first and the table closed before its files are removed. An empty name
    // means FormShow never got as far as naming the table.
    const QString name = tblMenuItems.tableName();
    tblMenuItems.close();
    if (!name.isEmpty())
        platform::tablefiles::remove(PollingDataPath, name);
}

void TfrmEcrPrgSharp600PLUMenu::FormShow()
{
    // A failed lookup does not stop the screen. With m_pluTable empty, PLU entries have no
    // description and "Add PLU" answers that the table does not exist.
    try {
        m_pluTable = ReadProgramLookup(Sharp600ModelClass(QStringLiteral("PLU")), QStringLiteral("PLUCode")).tableName;
    } catch (const std::exception&) {
        m_pluTable.clear();
        platform::showMessage(QStringLiteral("Error Opening the PLU table"));
    }
    PointAtProgramTable(tblToUse);
    // A second FormShow would find the list still open, and its table is about to be created or
    // restructured.
    tblMenuItems.close();
    const QString items = CurrentEcrPrg->GetDetailTableName();
    if (!CreateOrRestructureTable(PollingDataPath, CurrentEcrPrg->GetDetailFieldDefs(), CurrentEcrPrg->GetDetailIndexDefs(),
                                  items))
        throw platform::TableError(platform::TableError::Database, QStringLiteral("Error opening the PLU Menu item list"));
    tblMenuItems.setDatabaseName(PollingDataPath);
    // rebuildEntryList takes the name from tblMenuItems, so it must be set before the first
    // rebuild below.
    tblMenuItems.setTableName(items);
    TfrmBaseMaintGridDetail::FormShow();

    QList<kit::GridColumn> columns{kit::GridColumn::text(kNumber, QStringLiteral("Number")),
                                   kit::GridColumn::text(kText, QStringLiteral("Text"))};
    const QStringList kinds{QStringLiteral("INHIBIT\t0"), QStringLiteral("MENU\t1"), QStringLiteral("PLU\t2")};
    // Two columns for each place after Number and Text: with fifteen places, 2 + 2 * 15 = 32
    // columns.
    for (int n = 1; n <= kEntries; ++n)
        columns << mapped(typeColumn(n), typeColumn(n), kinds) << kit::GridColumn::text(codeColumn(n), codeColumn(n));
    grdData->setColumns(columns);
    SetFieldMask(kNumber, QStringLiteral("#[#]"), true, true, grdData, edtNumber);
    rebuildEntryList();
    // The type map has no item for 0, since rebuildEntryList leaves empty places out of the list.
    grdItems->setColumns({kit::GridColumn::text(QStringLiteral("ItemNum"), QStringLiteral("Item"), 4, true),
                          kit::GridColumn::text(QStringLiteral("Code"), QStringLiteral("Item Code"), 13, true),
                          mapped(QStringLiteral("Type"), QStringLiteral("Item Type"),
                                 {QStringLiteral("Menu\t1"), QStringLiteral("PLU\t2")}),
                          kit::GridColumn::text(QStringLiteral("Description"), {}, 16, true)});
    if (tblToUse.isOpen())
        tblToUse.first();
    enableButtons();
}

QList<TfrmEcrPrgSharp600PLUMenu::Entry> TfrmEcrPrgSharp600PLUMenu::currentEntries()
{
    QList<Entry> entries;
    if (!tblToUse.isOpen() || tblToUse.isEmpty())
        return entries;
    // Empty places are skipped, so places 1, 2 and 4 give three entries. An entry's index plus 1
    // is its ItemNum in the list, which btnDeleteClick relies on.
    for (int n = 1; n <= kEntries; ++n) {
        const int type = tblToUse.value(typeColumn(n)).toInt();
        if (type != 0)
            entries << Entry{type, tblToUse.value(codeColumn(n)).toDouble()};
    }
    return entries;
}

void TfrmEcrPrgSharp600PLUMenu::writeEntries(const QList<Entry>& entries)
{
    // A row already in edit or insert is kept as it is, so its pending changes are posted, or
    // cancelled, together with the entries.
    if (tblToUse.state() == kit::DataTable::State::Browse)
        tblToUse.edit();
    // Places past the end are written as 0. Otherwise a menu cut from three entries to two would
    // keep its old third one.
    for (int n = 1; n <= kEntries; ++n) {
        const bool held = n <= entries.size();
        tblToUse.setValue(typeColumn(n), held ? entries[n - 1].type : 0);
        tblToUse.setValue(codeColumn(n), held ? entries[n - 1].code : 0.0);
    }
    // The exception goes on to the caller, and the list is not rebuilt because the stored rows
    // have not changed.
    try {
        tblToUse.post();
    } catch (...) {
        tblToUse.cancel();   // the menu stays as stored
        throw;
    }
    rebuildEntryList();
}

// The entry list of every menu, in the order of its places; names from the PLU and menu tables.
void TfrmEcrPrgSharp600PLUMenu::rebuildEntryList()
{
    const QString name = tblMenuItems.tableName();
    tblMenuItems.close();
    // Without an open menu table the list stays closed, a state btnDeleteClick checks for.
    if (!tblToUse.isOpen())
        return;
    const QHash<qint64, QString> plus = namesOf(m_pluTable, QStringLiteral("PLUCode"), QStringLiteral("Description"));
    const QHash<qint64, QString> menus = namesOf(tblToUse.tableName(), kNumber, kText);
    // Number is column 0, and place n has its type at 2n - 1 and its code at 2n: place 1 reads
    // columns 1 and 2, place 15 columns 29 and 30.
    QStringList fields{kNumber};
    for (int n = 1; n <= kEntries; ++n)
        fields << typeColumn(n) << codeColumn(n);
    {
        // The block ends the use of both tables and of the transaction before tblMenuItems opens
        // the item table again.
        platform::Table menuRows(PollingDataPath, tblToUse.tableName());
        menuRows.open();
        const QList<QVariantList> rows = platform::columnValues(menuRows, fields);
        platform::Table items(PollingDataPath, name);
        items.open();
        // every menu's entries anew: one write, however many menus
        platform::Transaction transaction = items.session().transaction();
        items.emptyTable();
        for (const QVariantList& menu : rows) {
            // Counts held places only and starts again for each menu: places 1, 2 and 4 become
            // ItemNum 1, 2 and 3.
            int position = 0;
            for (int n = 1; n <= kEntries; ++n) {
                const int type = menu[2 * n - 1].toInt();
                if (type == 0)
                    continue;
                const double code = menu[2 * n].toDouble();
                items.append();
                items.setValue(kNumber, menu[0]);
                items.setValue(QStringLiteral("ItemNum"), ++position);
                items.setValue(QStringLiteral("Code"), code);
                items.setValue(QStringLiteral("Type"), type);
                // Type 2 is looked up among the PLUs, any other type among the menus: type 1 with
                // code 2 gets the Text of menu 2. An unknown code gets an empty description.
                items.setValue(QStringLiteral("Description"), (type == 2 ? plus : menus).value(qint64(code)));
                items.post();
            }
        }
        transaction.commit();
    }
    // The link is set before opening, so that the list shows the entries of the current menu only.
    tblMenuItems.setMasterLink(&tblToUse, {kNumber});
    tblMenuItems.open();
}

void TfrmEcrPrgSharp600PLUMenu::addEntries(const QString& table, int type, const QString& codeField)
{
    if (!tblToUse.isOpen() || tblToUse.isEmpty())
        return;
    // Pending changes are stored before the chooser opens, so a cancel in writeEntries cannot lose
    // a number or name just typed. Being outside the try, a refused post is reported as itself and
    // not as a missing table.
    if (tblToUse.state() != kit::DataTable::State::Browse)
        tblToUse.post();
    QList<Entry> entries = currentEntries();
    try {
        // An empty name is treated as a missing table and ends in the message below.
        if (table.isEmpty())
            throw platform::TableError(platform::TableError::NotFound, codeField);
        TfrmBrowseTable browser(this);
        browser.setTableName(table);
        browser.qryGrid.open();
        browser.grdTable->setMultiSelect(true);
        // Leaving the chooser changes no entries, though the post above stands.
        if (platform::dialogService().execDialog(browser) != QDialog::Accepted)
            return;
        const int code = browser.qryGrid.schema().fieldIndex(codeField);
        bool full = false;
        // With 13 entries and three rows chosen, two are added and the third sets full. With two
        // chosen the menu reaches 15 and no message follows.
        for (const QVariantList& chosen : browser.selectedRows()) {
            if (entries.size() == kEntries) {
                full = true;
                break;
            }
            entries << Entry{type, chosen.value(code).toDouble()};
        }
        // The entries that fitted are stored before the message appears.
        writeEntries(entries);
        if (full)
            platform::showMessage(QStringLiteral("Menu can only hold 15 Items"));
    } catch (const platform::TableError& e) {
        if (e.kind() == platform::TableError::BadValue)
            throw;   // the register cannot hold a chosen code: said as the post says it
        platform::messageDlg(QStringLiteral("The table does not exist."), platform::MessageKind::Information,
                             platform::MessageButton::Ok);
    }
}

void TfrmEcrPrgSharp600PLUMenu::btnPLUSearchClick()
{
    addEntries(m_pluTable, 2, QStringLiteral("PLUCode"));
}

void TfrmEcrPrgSharp600PLUMenu::btnMenuListClick()
{
    // The chooser opens on the screen's own menu table, and the number picked is stored as the
    // entry's code.
    addEntries(tblToUse.tableName(), 1, kNumber);
}

void TfrmEcrPrgSharp600PLUMenu::btnDeleteClick()
{
    if (!tblMenuItems.isOpen() || tblMenuItems.isEmpty())
        return;
    QList<Entry> entries = currentEntries();
    const int position = tblMenuItems.value(QStringLiteral("ItemNum")).toInt();
    // removeAt needs a valid index, so an ItemNum that no longer matches the row is ignored.
    if (position < 1 || position > entries.size())
        return;
    // With places 1, 2 and 4 held, ItemNum 3 removes index 2, which is place 4.
    entries.removeAt(position - 1);
    writeEntries(entries);
    enableButtons();
}

void TfrmEcrPrgSharp600PLUMenu::tblToUseNewRecord(kit::DataTable& DataSet)
{
    TfrmBaseMaintGridDetail::tblToUseNewRecord(DataSet);
    enableButtons();
}

void TfrmEcrPrgSharp600PLUMenu::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    // A throw here stops the post. This also covers the posts of writeEntries, which then cancels
    // the row.
    RefuseRowTheRegisterCannotHold(DataSet);
}

void TfrmEcrPrgSharp600PLUMenu::enableButtons()
{
    // Only the presence of a menu counts. "Delete Item" is therefore enabled for a menu without
    // entries, where btnDeleteClick returns at once.
    const bool any = tblToUse.isOpen() && !tblToUse.isEmpty();
    for (QPushButton* button : {btnPLUSearch, btnMenuList, btnDelete})
        button->setEnabled(any);
}
