/*
 * Runs a maintenance screen on which the user edits named maps, the items under each map and, for
 * kinds that have them, one set of settings per map. The constructor wires tables, grids and event
 * hooks; nothing is opened until the first FormShow, which opens the register table, then the map
 * and item tables, then the settings. tblMainMap is the master: its hooks check a name, post the
 * settings, register the map in AutoTransfer and delete dependent rows. The three map tables share
 * one session. Item changes from the buttons pass through changeItems, and FormClose posts what is
 * still being edited and removes incomplete items before the screen goes.
 */
#include "quickbooks/ui/qbmapscreen.h"

#include "engine/ecrprg.h"
#include "engine/folders.h"
#include "engine/tableschema.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/filter.h"
#include "platform/table/tablesession.h"
#include "quickbooks/qbcatalog.h"
#include "quickbooks/qbtables.h"
#include "shell/maint/programtable.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

using platform::MessageButton;
using platform::MessageKind;
using State = kit::DataTable::State;

namespace {

// The field that ties items and settings to their map: it is the master link, the value stamped on
// new rows and the range key when a map is deleted.
const QString kMapNum = QStringLiteral("MapNum");
// Serves both as the column name and, in openMapTables, as the name of the index the map table is
// opened on.
const QString kMapName = QStringLiteral("MapName");

// Insert counts as editing too, so a new row not yet posted is treated like a changed one.
bool editing(const kit::DataTable& table)
{
    return table.state() == State::Edit || table.state() == State::Insert;
}

// Any answer other than Yes counts as a refusal.
bool askYes(const QString& text)
{
    return platform::messageDlg(text, MessageKind::Warning, MessageButton::Yes | MessageButton::No) ==
           MessageButton::Yes;
}

}  // namespace

QbMapScreen::QbMapScreen(QWidget* Owner, QWidget* HostPanel, qb::TdmQB& dm, const qb::MapKind& kind,
                         bool registerGrid)
    : TfrmBaseMaint(Owner, HostPanel),
      dsMainItem(&tblMainMap),
      dsSelected(&tblSelected),
      dsSettings(&tblSettings),
      m_dm(dm),
      m_kind(kind),
      m_session(std::make_shared<platform::TableSession>())
{
    setObjectName(QStringLiteral("QbMapScreen"));
    lblCurrentProgram->setText(QLatin1String(kind.title));
    btnExport->hide();
    btnImport->hide();

    // One connection: a map goes together with its items, settings and transfer row.
    tblMainMap.setSession(m_session);
    tblSelected.setSession(m_session);
    tblSettings.setSession(m_session);
    // Both detail tables follow the current map through MapNum, so loops over tblSelected
    // elsewhere in this class touch the items of one map, not the whole table.
    tblSelected.setMasterLink(&tblMainMap, {kMapNum});
    tblSettings.setMasterLink(&tblMainMap, {kMapNum});

    auto* body = new QWidget(pnlBase);
    auto* columns = new QHBoxLayout(body);
    auto* maps = new QVBoxLayout;
    wwDBGrid1 = new kit::DbGrid(body);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setDataSource(&dsMainItem);
    wwDBGrid1->setColumns({kit::GridColumn::text(kMapName, QStringLiteral("Map Name"), 20)});
    wwDBGrid1->setMaximumWidth(240);
    wwDBNavigator2 = new kit::DbNavigator(body);
    wwDBNavigator2->setDataSource(&dsMainItem);
    maps->addWidget(wwDBGrid1, 1);
    maps->addWidget(wwDBNavigator2);
    columns->addLayout(maps);

    auto* items = new QVBoxLayout;
    settingsArea = new QVBoxLayout;
    items->addLayout(settingsArea);
    lblMapName = new QLabel(body);
    lblMapName->setObjectName(QStringLiteral("lblMapName"));
    QFont bold = lblMapName->font();
    bold.setBold(true);
    lblMapName->setFont(bold);
    items->addWidget(lblMapName);
    grdSelected = new kit::DbGrid(body);
    grdSelected->setDataSource(&dsSelected);
    items->addWidget(grdSelected, 1);
    wwDBNavigator1 = new kit::DbNavigator(body);
    wwDBNavigator1->setDataSource(&dsSelected);
    items->addWidget(wwDBNavigator1);
    columns->addLayout(items, 2);

    buttonArea = new QVBoxLayout;
    // The stretch stays the last entry of the column; addButton relies on that and inserts in
    // front of it.
    buttonArea->addStretch();
    columns->addLayout(buttonArea);
    // Without the register grid the pointer has to be null, because btnAddClick tests it before
    // asking for a selection.
    if (registerGrid) {
        grdAvailPLUs = new kit::DbGrid(body);
        grdAvailPLUs->setObjectName(QStringLiteral("grdAvailPLUs"));
        grdAvailPLUs->setDataSource(&dsToUse);
        grdAvailPLUs->setMultiSelect(true);
        grdAvailPLUs->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grdAvailPLUs->setWidthFitsColumns(true);   // codes and names read whole, not cut to a sliver
        columns->addWidget(grdAvailPLUs, 1);
    }
    pnlBase->layout()->addWidget(body);

    // The register table is read here, never written.
    tblToUse.onNewRecord = [](kit::DataTable& t) { t.cancel(); };
    tblMainMap.onPostError = [this](kit::DataTable& t, const platform::TableError& e) { tblToUsePostError(t, e); };
    tblSelected.onPostError = tblMainMap.onPostError;
    tblSettings.onPostError = tblMainMap.onPostError;
    tblMainMap.onNewRecord = [this](kit::DataTable& t) {
        // m_nextMapNum holds the last number used, so it is raised before being assigned: with 7
        // as the highest stored number, the first new map gets 8.
        if (!numbersItself())
            t.setValue(kMapNum, ++m_nextMapNum);   // a cancelled insert uses its number up
    };
    // A new map starts with a settings row of its own, posted with it (the map's checks read
    // it); a cancelled new map takes it along.
    tblMainMap.afterInsert = [this](kit::DataTable&) {
        // The settings table stays closed when the kind has none or when it could not be created,
        // so each use of it is preceded by this test.
        if (tblSettings.isOpen())
            tblSettings.append();
    };
    tblMainMap.beforeCancel = [this](kit::DataTable&) { dropNewSettings(); };
    tblMainMap.beforePost = [this](kit::DataTable&) { mapPosting(); };
    tblMainMap.afterPost = [this](kit::DataTable&) { mapPosted(); };
    // Leaving a map moves the master link, so a settings row still being edited is posted while
    // its own map is current.
    tblMainMap.beforeScroll = [this](kit::DataTable&) {
        if (editing(tblSettings))
            tblSettings.post();
    };
    tblMainMap.beforeDelete = [this](kit::DataTable&) { mapDeleting(); };
    // mapDeleting removes the dependent rows through separate table objects, so the views on items
    // and settings have to be brought up to date afterwards.
    tblMainMap.afterDelete = [this](kit::DataTable&) {
        dsSelected.resync();
        dsSettings.resync();
    };
    // The map number is copied at the moment the settings row is posted, which ties the row to the
    // map that is current then.
    tblSettings.beforePost = [this](kit::DataTable& t) { t.setValue(kMapNum, tblMainMap.value(kMapNum)); };
    // Edit lock: an existing map keeps its name. Cancelled once the edit has begun, outside
    // the table's own notification.
    connect(&dsMainItem, &kit::DataSource::stateChanged, this, [this] { onMapStateChange(); }, Qt::QueuedConnection);
    connect(&dsMainItem, &kit::DataSource::dataChange, this, [this] { updateItemControls(); });
    connect(&dsMainItem, &kit::DataSource::stateChanged, this, [this] { updateItemControls(); });
    connect(&dsMainItem, &kit::DataSource::recordChanged, this, [this] { updateItemControls(); });
}

QbMapScreen::~QbMapScreen()
{
    // The links refer to tblMainMap. Cutting them in the destructor body, before any member is
    // destroyed, means that no detail table follows a master that is already gone.
    tblSelected.clearMasterLink();
    tblSettings.clearMasterLink();
}

// Buttons made here join m_itemButtons, so updateItemControls enables and disables them together
// with the item grid. The handler runs under kit::runGuarded, as the slot itself catches nothing.
QPushButton* QbMapScreen::addButton(const QString& caption, const QString& hint, std::function<void()> onClick)
{
    auto* button = new QPushButton(caption, this);
    button->setToolTip(hint);
    // Inserting at count minus one keeps the stretch at the bottom and the buttons in call order:
    // with the stretch alone the count is 1 and the button goes to index 0, the next one to index
    // 1.
    buttonArea->insertWidget(buttonArea->count() - 1, button);
    m_itemButtons << button;
    connect(button, &QPushButton::clicked, this, [onClick = std::move(onClick)] { kit::runGuarded(onClick); });
    return button;
}

// The first button works on the selection in the register grid; on a screen built without that
// grid it just reports that nothing is selected.
void QbMapScreen::addItemButtons()
{
    btnAdd = addButton(QStringLiteral("<"), QStringLiteral("Add the selected record(s)"), [this] { btnAddClick(); });
    btnAddAll = addButton(QStringLiteral("<<"), QStringLiteral("Adds all records"), [this] { btnAddAllClick(); });
    btnClear = addButton(QStringLiteral("Clear"),
                         QStringLiteral("This will delete all items associated with the Map Selected."),
                         [this] { btnClearClick(); });
}

kit::DbComboBox* QbMapScreen::addSettingBox(const char* objectName, const QString& caption, const FieldSpec& field)
{
    // The form layout is made with the first box and shared by later ones, so a screen without
    // setting boxes gets no empty form.
    if (!m_settingsForm) {
        m_settingsForm = new QFormLayout;
        settingsArea->addLayout(m_settingsForm);
    }
    auto* box = new kit::DbComboBox(this);
    box->setObjectName(QLatin1String(objectName));
    box->setDataSource(&dsSettings);
    box->setDataField(field.name());
    m_settingsForm->addRow(caption, box);
    return box;
}

kit::GridColumn QbMapScreen::listColumn(const FieldSpec& field, int width, const QStringList& names)
{
    kit::GridColumn column = kit::GridColumn::text(field.name(), QString(), width);
    column.kind = kit::GridColumn::Kind::Mapped;
    // The column can offer just the names passed in, so the caller has to have read the list
    // before building the column.
    column.items = mappedItems(names);
    return column;
}

// An edit of an existing map is cancelled at once, while Insert is let through so that a new map
// can be given its name.
void QbMapScreen::onMapStateChange()
{
    if (tblMainMap.state() == State::Edit)
        tblMainMap.cancel();
}

void QbMapScreen::FormShow()
{
    if (m_shown)
        return;
    // Set before opening, so a failed open is not tried again when the screen is shown a second
    // time. If open throws, m_opened is not assigned, and FormClose does its own work only when
    // that flag is true.
    m_shown = true;
    // A table that cannot be made or opened is shown and the screen stays, empty.
    kit::runGuarded([this] { m_opened = open(); });
    updateItemControls();
}

// Looks at the first field of the map layout, which therefore has to be the map number and has to
// exist. When it is an AutoInc field, the screen assigns no numbers and open skips the search for
// the highest one.
bool QbMapScreen::numbersItself() const
{
    return m_kind.maps->fields.front().type == FieldType::AutoInc;
}

bool QbMapScreen::machineReady()
{
    if (!CurrentEcrPrg) {
        platform::showMessage(QStringLiteral("In order to complete this step, a machine needs to be selected"));
        return false;
    }
    return true;
}

// Returns true once the register, map and item tables are open; missing lists or settings do not
// turn that into false. The register table comes first, so the map tables are not created when
// there is nothing to pick items from.
bool QbMapScreen::open()
{
    if (!machineReady())
        return false;
    qb::ensureModuleFolder();
    const QString className = CurrentEcrPrg->ClassName();
    const QString prgId = m_dm.GetMapPrgId(true);
    tblToUse.setDatabaseName(dataPath(QStringLiteral("Polling")));
    TfrmBaseMaint::FormShow();
    try {
        tblToUse.setTableName(PrgTableName(prgId, className));
        tblToUse.open();
    } catch (const platform::TableError&) {
        // The message names the table as program id, dot, class name and .dat, the two parts
        // PrgTableName was given.
        showRegisterTableMissing(prgId + QLatin1Char('.') + className + QStringLiteral(".dat"));
        return false;
    }
    if (!openMapTables())
        return false;
    // An empty table starts from 0, so its first map becomes number 1.
    if (!numbersItself())
        m_nextMapNum = tblMainMap.isEmpty() ? 0 : tblMainMap.maxOf(kMapNum).toInt();
    tblMainMap.first();
    // The screen stays usable without settings: tblSettings is left closed, setting() then returns
    // empty text and the map hooks pass the table by.
    if (!fillLists() || !m_kind.settings)
        return true;
    const QString settings = qb::mapSettingsTableName(m_dm.state.QBMachineId, className, m_kind);
    if (!CreateOrRestructureTable(qb::moduleFolder(), m_kind.settings->fieldDefs(), m_kind.settings->indexDefs(),
                                  settings)) {
        platform::showMessage(QLatin1String(m_kind.settingsError));
        return true;
    }
    tblSettings.setDatabaseName(qb::moduleFolder());
    tblSettings.setTableName(settings);
    tblSettings.open();
    return true;
}

void QbMapScreen::showRegisterTableMissing(const QString& table)
{
    // The text must not be a null pointer, since its first character is read; an empty text
    // selects the general message below.
    if (*m_kind.noRegisterTable)
        platform::messageDlg(QLatin1String(m_kind.noRegisterTable), MessageKind::Error, MessageButton::Ok);
    else
        platform::messageDlg(QStringLiteral("An error occurred trying to Access the ") + table +
                                 QStringLiteral(" table. Please make sure \r\nit exists in Polling."),
                             MessageKind::Warning, MessageButton::Ok);
}

bool QbMapScreen::openMapTables()
{
    const QString folder = qb::moduleFolder();
    const QString className = CurrentEcrPrg->ClassName();
    const QString maps = qb::mapsTableName(m_dm.state.QBMachineId, className);
    const QString items = qb::mapItemsTableName(m_dm.state.QBMachineId, className);
    // A failure here is reported but does not stop the method. Whether the screen can work is
    // decided by the opening of the tables at the end.
    if (!CreateOrRestructureTable(folder, m_kind.maps->fieldDefs(), m_kind.maps->indexDefs(), maps))
        platform::showMessage(QLatin1String(m_kind.mapsError));
    if (!CreateOrRestructureTable(folder, m_kind.items->fieldDefs(), m_kind.items->indexDefs(), items))
        platform::showMessage(QLatin1String(m_kind.itemsError));
    if (!CreateOrRestructureTable(reportPath(QStringLiteral("Polling")), qb::AutoTransferColumns::kLayout.fieldDefs(),
                                  qb::AutoTransferColumns::kLayout.indexDefs(), QLatin1String(qb::kAutoTransfer)))
        platform::showMessage(QStringLiteral("Error Opening the Autotransfer table"));
    // The table names are put into the shared state before the tables are opened, so they are set
    // there even if the opening fails.
    m_dm.state.QBMapTableName = maps;
    m_dm.state.QBMapItemsTableName = items;
    // The result is that of the guarded opening, and open gives up when it is false.
    return kit::runGuarded([&] {
        tblSelected.setDatabaseName(folder);
        tblSelected.setTableName(items);
        tblSelected.open();
        tblMainMap.setDatabaseName(folder);
        tblMainMap.setTableName(maps);
        tblMainMap.setIndexName(kMapName);
        tblMainMap.open();
    });
}

void QbMapScreen::updateItemControls()
{
    // A map being inserted has no items yet: nothing to show or add to until it is posted.
    const bool any = tblMainMap.isOpen() && !tblMainMap.isEmpty() && tblMainMap.state() != State::Insert;
    grdSelected->setEnabled(any);
    wwDBNavigator1->setEnabled(any);
    for (QPushButton* button : m_itemButtons)
        button->setEnabled(any);
    lblMapName->setText(tblMainMap.isOpen() ? tblMainMap.value(kMapName).toString() : QString());
}

// Runs before a map is stored, and a throw from here refuses the post. The checks come first and
// the settings are posted last, so a map refused by them leaves its settings row still open for
// correction.
void QbMapScreen::mapPosting()
{
    if (tblMainMap.value(kMapName).toString().trimmed().isEmpty())
        throw platform::TableError(platform::TableError::RequiredMissing, QStringLiteral("Please Specify a Map Name"),
                                   kMapName);
    if (nameTaken(tblMainMap.value(kMapName).toString()))
        throw platform::TableError(platform::TableError::KeyViolation,
                                   QStringLiteral("A map named %1 exists already").arg(tblMainMap.value(kMapName).toString()),
                                   kMapName);
    checkMapPost();
    if (tblSettings.isOpen() && editing(tblSettings))
        tblSettings.post();
}

// Acts for a new map only; cancelling an edit of an existing map leaves its settings alone. The
// row is usually still being typed and is cancelled. If mapPosting had already posted it and the
// map's own post then failed, it is a stored row, found by its equal MapNum, and has to be
// removed.
void QbMapScreen::dropNewSettings()
{
    if (tblMainMap.state() != State::Insert || !tblSettings.isOpen())
        return;
    if (editing(tblSettings))
        tblSettings.cancel();
    else if (!tblSettings.isEmpty() && tblSettings.value(kMapNum) == tblMainMap.value(kMapNum))
        tblSettings.remove();
}

void QbMapScreen::mapPosted()
{
    registerMap(tblMainMap.value(kMapName).toString());
    updateItemControls();
}

// Moves `rows` (AutoTransfer) to the row of map `name` of this type and machine, the names
// compared ignoring the case of every letter; false when there is none.
bool QbMapScreen::locateTransferRow(platform::Table& rows, const QString& name) const
{
    namespace at = qb::AutoTransferColumns;
    // The filter narrows the rows to the map type; name and machine are compared row by row
    // because the comparison has to ignore case. On success the cursor stays on the row found,
    // which mapDeleting relies on for its remove.
    rows.setFilter(platform::Filter::eq(at::MapType.name(), m_kind.type));
    for (bool more = rows.first(); more; more = rows.next())
        if (qb::sameMapName(rows.value(at::MapName.name()).toString(), name) &&
            qb::sameMapName(rows.value(at::MachineId.name()).toString(), m_dm.state.QBMachineId))
            return true;
    return false;
}

// Whether another map of the table is named `name`, ignoring the case of every letter (the
// table's own index folds ASCII letters only).
bool QbMapScreen::nameTaken(const QString& name) const
{
    // A table object of its own does the scan, so the cursor and the pending edit of tblMainMap
    // are not disturbed.
    platform::Table maps(m_session, tblMainMap.databaseName(), tblMainMap.tableName());
    maps.open();
    // A stored map skips its own row, or it would clash with its own name. A map being inserted
    // has no row to skip and uses -1. With "Sales" stored, a new "SALES" is refused.
    const qint64 own = tblMainMap.state() == State::Insert ? -1 : tblMainMap.rowId();
    for (bool more = maps.first(); more; more = maps.next())
        if (maps.rowId() != own && qb::sameMapName(maps.value(kMapName).toString(), name))
            return true;
    return false;
}

// The map's row in AutoTransfer, added when missing; Include stays off until the user sets it.
void QbMapScreen::registerMap(const QString& name)
{
    namespace at = qb::AutoTransferColumns;
    platform::Table rows(m_session, reportPath(QStringLiteral("Polling")), QLatin1String(qb::kAutoTransfer));
    rows.open();
    // An existing row is left as it is, so repeated calls, after a post and again on closing, add
    // no duplicates and do not reset the user's Include.
    if (locateTransferRow(rows, name))
        return;
    rows.append();
    rows.setValue(at::MapName.name(), name);
    rows.setValue(at::MapType.name(), m_kind.type);
    rows.setValue(at::MachineId.name(), m_dm.state.QBMachineId);
    rows.setValue(at::ModelName.name(), m_dm.state.QBModelName);
    rows.setValue(at::ReportName.name(), qb::reportClass(m_dm.state.QBModelName, m_dm.state.QBRomVersion, m_kind.type));
    rows.setValue(at::Include.name(), false);
    rows.post();
}

// In the delete's own transaction: the map's transfer row, items and settings.
void QbMapScreen::mapDeleting()
{
    // Read while the map is still the current row; it selects the details to delete below.
    const QVariant number = tblMainMap.value(kMapNum);
    {
        platform::Table rows(m_session, reportPath(QStringLiteral("Polling")), QLatin1String(qb::kAutoTransfer));
        rows.open();
        if (locateTransferRow(rows, tblMainMap.value(kMapName).toString()))
            rows.remove();
    }
    for (kit::DataTable* detail : {&tblSelected, &tblSettings}) {
        if (!detail->isOpen())
            continue;
        // The details go through separate table objects on the same session, so the deletion
        // neither moves the visible tables nor leaves the connection of the map's own delete.
        platform::Table rows(m_session, detail->databaseName(), detail->tableName());
        rows.open();
        // Equal lower and upper bounds leave just this map's rows: for map 3 the range runs from 3
        // to 3.
        rows.setRange({number}, {number});
        // Going back to the first row after each removal ends the loop when the range is empty,
        // without depending on where remove leaves the cursor.
        while (rows.first())
            rows.remove();
    }
}

QString QbMapScreen::setting(const FieldSpec& field) const
{
    return tblSettings.isOpen() ? tblSettings.value(field.name()).toString() : QString();
}

// Searches the current map's items, ignoring case in the key. A hit moves the cursor of
// tblSelected, so callers must not count on its position afterwards.
bool QbMapScreen::hasItem(const QVariant& key)
{
    return tblSelected.locate({QLatin1String(m_kind.itemKey)}, {key}, platform::LocateOption::CaseInsensitive);
}

// The caller places tblToUse on the row to copy first. If copying or posting throws, the new row
// can remain in insert state; btnAddAllClick cancels it before going on.
void QbMapScreen::appendItem()
{
    tblSelected.append();
    tblSelected.setValue(kMapNum, tblMainMap.value(kMapNum));
    copyRegisterRow(tblSelected);
    tblSelected.post();
}

void QbMapScreen::afterItemsChanged()
{
    tblSelected.refresh();
}

// Hands the work and a description to AllOrNothingTold and passes its result back; FormClose keeps
// the screen open when that result is false.
bool QbMapScreen::changeItems(const std::function<void()>& work)
{
    return AllOrNothingTold(tblSelected, work, QStringLiteral("The map's items"));
}

void QbMapScreen::btnAddClick()
{
    const QList<kit::Bookmark> chosen = grdAvailPLUs ? grdAvailPLUs->selectedBookmarks() : QList<kit::Bookmark>{};
    if (chosen.isEmpty()) {
        platform::messageDlg(QStringLiteral("You have not made any selections. Please select some items \r\nand try again."),
                             MessageKind::Warning, MessageButton::Ok);
        return;
    }
    addingItems(true);
    // The guard switches the adding mode off on every way out, including an exception, so the
    // screen cannot be left in it.
    const auto done = qScopeGuard([this] { addingItems(false); });
    changeItems([&] {
        // hasItem also sees the rows added earlier in this loop, so two selected rows with the
        // same key give one item. Unlike in btnAddAllClick, a row that is refused is not caught
        // here, and its error leaves the work function.
        for (const kit::Bookmark& mark : chosen)
            if (tblToUse.gotoBookmark(mark) && !hasItem(registerKey()))
                appendItem();
    });
    afterItemsChanged();
}

// Every register row in table order; a row that cannot be added is named at the end and the
// others still are.
void QbMapScreen::btnAddAllClick()
{
    addingItems(true);
    const auto done = qScopeGuard([this] { addingItems(false); });
    QStringList refused;
    changeItems([&] {
        for (bool more = tblToUse.first(); more; more = tblToUse.next()) {
            if (hasItem(registerKey()))
                continue;
            try {
                appendItem();
            } catch (const platform::TableError& e) {
                // The refused row has to be given up before the next append, or the table would
                // still be holding it when the following register row comes.
                if (editing(tblSelected))
                    tblSelected.cancel();
                refused << e.message();
            }
        }
    });
    // Refreshed before the refusals are shown, so the grid already holds the added items while the
    // message is open.
    afterItemsChanged();
    if (!refused.isEmpty())
        platform::messageDlg(refused.join(QLatin1Char('\n')), MessageKind::Error, MessageButton::Ok);
}

void QbMapScreen::btnClearClick()
{
    if (!askYes(QStringLiteral("This will clear out ALL the items for the Map Selected, are you sure \r\nyou wish to proceed?")))
        return;
    changeItems([this] {
        // Each removal brings another row to the front, so asking for the first row until there is
        // none empties the current map.
        while (tblSelected.first())
            tblSelected.remove();
    });
}

// Judges the row tblSelected stands on. A field counts as missing when its text is empty, so 0 or
// a blank space passes; a kind without required fields has no incomplete items.
bool QbMapScreen::isIncomplete() const
{
    for (const QString& field : m_kind.requiredItemFields)
        if (tblSelected.value(field).toString().isEmpty())
            return true;
    return false;
}

bool QbMapScreen::deleteIncompleteItems()
{
    return changeItems([this] {
        bool more = tblSelected.first();
        while (more) {
            if (isIncomplete()) {
                tblSelected.remove();
                // After a removal the next row already sits under the cursor. With two incomplete
                // rows in succession, calling next() here would skip the second, so the loop only
                // asks whether the end was reached.
                more = !tblSelected.eof();
            } else {
                more = tblSelected.next();
            }
        }
    });
}

// Goes through the whole AutoTransfer table, whatever the map type or machine. The removals are
// made in one transaction, or join one already running, and the loop treats the cursor after a
// removal as deleteIncompleteItems does.
void QbMapScreen::dropUnnamedTransferRows()
{
    platform::Table rows(m_session, reportPath(QStringLiteral("Polling")), QLatin1String(qb::kAutoTransfer));
    rows.open();
    platform::Transaction write = m_session->transactionOrJoin();
    bool more = rows.first();
    while (more) {
        if (rows.value(qb::AutoTransferColumns::MapName.name()).toString().isEmpty()) {
            rows.remove();
            more = !rows.eof();
        } else {
            more = rows.next();
        }
    }
    write.commit();
}

void QbMapScreen::FormClose(TCloseAction& Action)
{
    TfrmBaseMaint::FormClose(Action);
    // A close already refused by the base class stays refused, and a screen that never opened has
    // nothing to post or tidy.
    if (Action == TCloseAction::caNone || !m_opened)
        return;
    // What is being typed is kept, or the screen stays with the refusal shown.
    for (kit::DataTable* table : {&tblMainMap, &tblSettings, &tblSelected}) {
        if (!table->isOpen() || !editing(*table))
            continue;
        try {
            table->post();
        } catch (const platform::TableError&) {
            Action = TCloseAction::caNone;
            return;
        }
    }
    if (tblSelected.isOpen()) {
        bool incomplete = false;
        // The scan stops soon after the first incomplete item and covers the current map. Where it
        // leaves the cursor does not matter, since deleteIncompleteItems starts again from the
        // first row.
        for (bool more = tblSelected.first(); more && !incomplete; more = tblSelected.next())
            incomplete = isIncomplete();
        if (incomplete) {
            // Answering No skips the deletion and keeps the screen open, and so does a deletion
            // that fails.
            if (!askYes(QStringLiteral("There are records that contain incomplete data. \r\nContinuing will delete these "
                                       "records. \r\nAre you sure you want to proceed?"))
                || !deleteIncompleteItems())
                Action = TCloseAction::caNone;
        }
        // Gives the current map its transfer row if it has none yet, for example a map stored
        // before such rows were kept.
        if (!tblMainMap.isEmpty())
            registerMap(tblMainMap.value(kMapName).toString());
    }
    dropUnnamedTransferRows();
}

// An empty filterField takes the name from each row; otherwise the row's value must match one of
// types exactly, so an empty types list yields no names. Names come in table order, with
// duplicates kept.
QStringList QbMapScreen::listNames(const char* table, const QString& nameField, const QString& filterField,
                                   const QStringList& types)
{
    platform::Table rows(qb::moduleFolder(), QLatin1String(table));
    rows.open();
    QStringList names;
    for (bool more = rows.first(); more; more = rows.next())
        if (filterField.isEmpty() || types.contains(rows.value(filterField).toString()))
            names << rows.value(nameField).toString();
    return names;
}

// A mapped column takes entries of two texts parted by a tab. Both halves are the name itself, so
// "Sales" becomes Sales, tab, Sales, and the list shows the same text that is stored.
QStringList QbMapScreen::mappedItems(const QStringList& names)
{
    QStringList items;
    for (const QString& name : names)
        items << name + QLatin1Char('\t') + name;
    return items;
}
