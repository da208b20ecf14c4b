/*
 * Runs what the PLU and template screens share: showing the classes, keeping each row's class
 * descriptions and stamp in step, and checking the data before a close. Showing the screen loads
 * the class table into the three boxes, and from then on descriptions are looked up in those
 * lists, not in the table. A class number reaches the row through a box, its browser or the grid,
 * and leaving that control writes the matching description beside it. Each post that writes clears
 * Unchanged, which decides at close whether the derived screen's DataCheck runs. The duplicate
 * search reads the whole table in key order and then narrows it with a filter.
 */
#include "shell/maint/tfrmbaseplu.h"

#include "shell/maint/tfrminvtitems.h"

#include "engine/classification.h"
#include "engine/folders.h"
#include "engine/miscpreferences.h"
#include "engine/progress.h"
#include "platform/desktop/dialogservice.h"
#include "platform/legacy/bgrcolor.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/viewwindow.h"
#include "shell/maint/tfrmbasesmall.h"
#include "shell/maint/tfrmbrowsetable.h"
#include "shell/programstate.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QMap>
#include <algorithm>

using kit::DataTable;
using State = DataTable::State;

// Shared by all PLU screens of the process: openClassTable writes it, and the class browser builds
// its query from it.
QString ClassTableName;

namespace {

// Goes through legacy::fromBgr before it reaches a palette, so it must not be handed to Qt as an
// RGB value.
constexpr quint32 kClassColour = 0xFFB9B9;
const QString kPluCode = QStringLiteral("PLUCode");
const QString kType = QStringLiteral("Type");

// The Sharp-style PLU layout the base grid shows of a table's fields.
const char* const kBaseColumns[] = {
    "PLUCode", "Description", "DeptNumber", "Price1", "Price2", "AmtEntryType", "Sign", "CommissionGroup",
    "BaseQuantity", "StockQuantity", "Taxable1", "Taxable2", "Taxable3", "Taxable4", "FoodStamp", "ScaleEntry",
    "TareTable", "AgeLimit", "MixMatchTable", "LinkPlu", "SetPlu", "DateModified", "DateDeleted", "DateAdded",
    "UserGroup1", "UserGroup2", "UserGroup3", "Changed", "OnSale", "SalePrice"};

QString userGroup(int n)
{
    return QStringLiteral("UserGroup%1").arg(n);
}

// The keys (code, or code and type) that come more than once in `sorted`, rows ordered by
// their key. The bar moves with the rows.
QList<QVariantList> repeatedKeys(const QVector<QVariantList>& sorted, bool typed, IProgress& progress)
{
    // Only neighbours are compared, so `sorted` must really be in key order. A key is added once
    // however often it repeats: for codes 5, 5, 5 the first pair adds 5 and the second finds it
    // already last in `keys`.
    QList<QVariantList> keys;
    // Moves the bar about a hundred times at most for large tables: 1000 rows give a stride of 10.
    // Below 200 rows the stride is 1, and the lower bound keeps the modulo from dividing by zero.
    const int stride = std::max(1, int(sorted.size() / 100));
    auto same = [typed](const QVariantList& a, const QVariantList& b) {
        return a[0].toDouble() == b[0].toDouble() && (!typed || a[1].toInt() == b[1].toInt());
    };
    for (int i = 0; i + 1 < sorted.size(); ++i) {
        if (same(sorted[i], sorted[i + 1]) && (keys.isEmpty() || !same(keys.last(), sorted[i])))
            keys << sorted[i];
        if (i % stride == 0)
            progress.setPosition(i + 1);
    }
    // The loop ends one row short, having no neighbour for the last one, so the bar is brought to
    // its end here.
    progress.setPosition(int(sorted.size()));
    return keys;
}

// Only the rows of `keys`: one set test per type, the codes bound as one value, so any
// number of duplicates makes a short statement.
platform::Filter duplicatesFilter(const QList<QVariantList>& keys, bool typed)
{
    // Keys (5, 1), (7, 1) and (5, 2) become type 1 with codes 5 and 7, and type 2 with code 5. An
    // untyped table gathers all its codes under 0, and that 0 never reaches the filter.
    QMap<int, QVariantList> codesByType;
    for (const QVariantList& key : keys)
        codesByType[typed ? key[1].toInt() : 0] << key[0];
    QList<platform::Filter> terms;
    for (auto it = codesByType.cbegin(); it != codesByType.cend(); ++it) {
        const platform::Filter codes = platform::Filter::in(kPluCode, it.value());
        terms << (typed ? platform::Filter::eq(kType, it.key()) && codes : codes);
    }
    return platform::Filter::anyOf(terms);
}

}  // namespace

// Builds the first page and ties the handlers to the table, its data source and the grid. Slots
// that may write to the row run inside runGuarded.
TfrmBasePLU::TfrmBasePLU(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaintGridDetailTC(Owner, HostPanel)
{
    pnlPage0 = new QWidget(tcPages->clientArea());
    tcPages->clientArea()->layout()->addWidget(pnlPage0);
    auto* form = new QFormLayout(pnlPage0);
    edtPLUCode = addLabelledEdit(form, QStringLiteral("PLU Code"), &dsToUse, kPluCode);
    edtDescription = addLabelledEdit(form, QStringLiteral("Description"), &dsToUse, QStringLiteral("Description"));
    edtPrice1 = addLabelledEdit(form, QStringLiteral("Price"), &dsToUse, QStringLiteral("Price1"));
    // Lets the loop fill three separately named members; box n goes into slot n - 1 and edits
    // UserGroup n.
    kit::DbComboBox** boxes[] = {&cbClass1, &cbClass2, &cbClass3};
    for (int n = 1; n <= 3; ++n) {
        auto* box = new kit::DbComboBox(pnlPage0);
        box->setObjectName(QStringLiteral("cbClass%1").arg(n));
        box->setDataSource(&dsToUse);
        box->setDataField(userGroup(n));
        box->setEllipsis(true);
        form->addRow(new QLabel(QStringLiteral("Class %1").arg(n), pnlPage0), box);
        connect(box, &kit::DbComboBox::ellipsisClicked, this, [this, box] { cbClass1DropDown(box); });
        connect(box, &QComboBox::activated, this, [this, n] { kit::runGuarded([&] { cbClassExit(n); }); });
        box->installEventFilter(this);   // leaving it is its exit
        *boxes[n - 1] = box;
    }

    // Only a row written needs the close's check: an edit dropped with Esc, or a row left as
    // it was, writes nothing (and runs no afterPost), so the screen stays as it was shown.
    tblToUse.afterPost = [this](DataTable&) { Unchanged = false; };
    connect(&dsToUse, &kit::DataSource::stateChanged, this, [this] { dsToUseStateChange(); });
    connect(grdData, &kit::DbGrid::colExit, this, [this] { kit::runGuarded([this] { grdDataColExit(); }); });
}

QList<kit::GridColumn> TfrmBasePLU::PluGridColumns(std::span<const char* const> order,
                                                   std::span<const char* const> checkBoxes) const
{
    // Fields the table lacks are passed over, so one list can serve tables of different layouts,
    // and the result keeps the order of `order`. For example, UserGroup2 is titled "Class 2" and
    // UserGroup2Desc "Class 2 Description". The latter is read-only because its text is derived
    // from the class number.
    QList<kit::GridColumn> columns;
    for (const char* name : order) {
        const QString field = QLatin1String(name);
        if (!tblToUse.hasField(field))
            continue;
        kit::GridColumn c = kit::GridColumn::text(field);
        if (field == QLatin1String("TemplateCode"))
            c.title = QStringLiteral("Template Number");
        for (int n = 1; n <= 3; ++n) {
            if (field == userGroup(n))
                c.title = QStringLiteral("Class %1").arg(n);
            if (field == userGroup(n) + QLatin1String("Desc")) {
                c.title = QStringLiteral("Class %1 Description").arg(n);
                c.readOnly = true;
            }
        }
        for (const char* box : checkBoxes)
            if (field == QLatin1String(box))
                c.kind = kit::GridColumn::Kind::CheckBox;
        columns << c;
    }
    return columns;
}

void TfrmBasePLU::ShowPollingPage(int index, QWidget* secondPage, TfrmInvtItems* inventory)
{
    // A negative index counts as the first page. The inventory view is given its page even while
    // hidden: index 2 shows it at page 1, while index 0 hides it and passes -1.
    pnlPage0->setVisible(index <= 0);
    secondPage->setVisible(index == 1);
    if (inventory) {
        inventory->setVisible(index >= 2);
        inventory->showPage(index - 1);
    }
}

kit::DbComboBox* TfrmBasePLU::classBox(int n) const
{
    // Callers use the result without a null test, so they must keep n within 1 to 3.
    return n == 1 ? cbClass1 : n == 2 ? cbClass2 : n == 3 ? cbClass3 : nullptr;
}

void TfrmBasePLU::FormShow()
{
    // Each show starts a new count of changes, so posts made during an earlier show no longer call
    // for a check.
    Unchanged = true;
    openClassTable();
    fillClassBoxes();
    for (int n = 1; n <= 3; ++n) {
        QPalette p = classBox(n)->palette();
        p.setColor(QPalette::Base, platform::legacy::fromBgr(kClassColour));
        p.setColor(QPalette::Button, platform::legacy::fromBgr(kClassColour));
        classBox(n)->setPalette(p);
    }
    TfrmBaseMaintGridDetailTC::FormShow();
    // A derived screen that has set its own columns by now keeps them; the standard layout fills
    // in only for an empty grid.
    if (tblToUse.isOpen() && grdData->tableModel()->columns().isEmpty()) {
        QList<kit::GridColumn> columns;
        for (const char* field : kBaseColumns)
            if (tblToUse.hasField(QLatin1String(field)))
                columns << kit::GridColumn::text(QLatin1String(field));
        grdData->setColumns(columns);
    }
}

// The class table is created or brought up to date in the Polling data folder; a failure
// leaves the boxes empty and the screen usable.
void TfrmBasePLU::openClassTable()
{
    // A screen shown again keeps the table it opened the first time; only the boxes are filled
    // anew.
    if (tblClass.isOpen())
        return;
    const tClassification classes;
    // The class table goes beside the PLU table when that has a folder of its own, and otherwise
    // into the Polling folder.
    const QString folder = tblToUse.databaseName().isEmpty() ? PollingDataPath : tblToUse.databaseName();
    try {
        // A false result is turned into an exception so that a failed create and a failed open
        // both end in the one message below.
        if (!CreateOrRestructureTable(folder, classes.GetFieldDefs(), classes.GetIndexDefs(), QStringLiteral("Class")))
            throw platform::TableError(platform::TableError::NotFound, LastTableError());
        ClassTableName = QStringLiteral("Class.dat");
        tblClass.setDatabaseName(folder);
        tblClass.setTableName(ClassTableName);
        tblClass.open();
    } catch (const std::exception&) {
        platform::showMessage(QStringLiteral("Error Opening the Class table"));
    }
}

void TfrmBasePLU::fillClassBoxes()
{
    QStringList items;
    if (tblClass.isOpen()) {
        for (bool more = tblClass.first(); more; more = tblClass.next())
            items << tblClass.value(QStringLiteral("Description")).toString() + QLatin1Char('\t')
                         + tblClass.value(QStringLiteral("ClassNumber")).toString();
    }
    // Sorts by the text before the tab only; the stable sort leaves classes of the same
    // description in table order. QString's comparison is case-sensitive, so "apple" comes after
    // "Bakery".
    std::stable_sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
        return a.section(QLatin1Char('\t'), 0, 0) < b.section(QLatin1Char('\t'), 0, 0);
    });
    for (int n = 1; n <= 3; ++n)
        classBox(n)->setItems(items);
}

QString TfrmBasePLU::groupDescription(int n) const
{
    // The number comes from the table's current row, not from what the box shows, so a pending
    // choice must be in the row before this is called.
    return classBox(n)->textOf(tblToUse.value(userGroup(n)));
}

bool TfrmBasePLU::refreshGroupDescriptions(const QList<int>& groups)
{
    // Leaves the row in edit without posting; the caller decides on the post. Edit is asked for
    // only when a description differs, so passing over an up-to-date row does not turn it into a
    // changed one. A null description equals an empty one here.
    bool wrote = false;
    for (int n : groups) {
        const QString field = userGroup(n) + QStringLiteral("Desc");
        if (!tblToUse.hasField(field))
            continue;
        const QString text = groupDescription(n);
        if (tblToUse.value(field).toString() == text)
            continue;
        // When the row cannot be edited the remaining groups are given up, but a description
        // already written is still reported.
        if (!dsToUse.edit())
            return wrote;
        tblToUse.setValue(field, text);
        wrote = true;
    }
    return wrote;
}

void TfrmBasePLU::cbClassExit(int n)
{
    if (tblToUse.isOpen())
        refreshGroupDescriptions({n});
}

// Leaving a column brings the three descriptions up to date. A row the user is editing is
// posted when he leaves it; a browsed row whose descriptions were stale is posted now.
void TfrmBasePLU::grdDataColExit()
{
    // Without a current row there is nothing to describe.
    if (!tblToUse.isOpen() || tblToUse.rowId() < 0)
        return;
    // Must be read before the refresh, which itself puts a browsed row into edit; read afterwards,
    // the row would look like one the user is typing in and would stay unposted.
    const bool browsing = tblToUse.state() == State::Browse;
    if (refreshGroupDescriptions({1, 2, 3}) && browsing)
        tblToUse.post();
}

void TfrmBasePLU::cbClass1DropDown(kit::DbComboBox* Sender)
{
    // Lets the user pick a class from the whole table and stores it through the box that asked.
    // The row is left in edit, so the pick is saved only with the row's next post.
    TfrmBrowseTable browser(this);
    try {
        browser.setQuery(QStringLiteral("SELECT * FROM [") + ClassTableName + QLatin1Char(']'));
        if (!browser.qryGrid.isOpen()) {
            if (!browser.qryGrid.exists())
                throw platform::TableError(platform::TableError::NotFound, ClassTableName);
            browser.qryGrid.open();
        }
        if (platform::dialogService().execDialog(browser) != QDialog::Accepted)
            return;
        const QVariant number = browser.selectedValue(0);
        // A row already being edited or inserted keeps its state and whatever was typed before the
        // pick.
        if (tblToUse.state() != State::Edit && tblToUse.state() != State::Insert)
            tblToUse.edit();
        Sender->chooseValue(number);
        // Finds the group number of the box so that its description is written at once, without
        // waiting for the focus to leave.
        for (int n = 1; n <= 3; ++n)
            if (classBox(n) == Sender)
                cbClassExit(n);
    } catch (const std::exception&) {
        platform::messageDlg(QStringLiteral("The table does not exist."), platform::MessageKind::Information,
                             platform::MessageButton::Ok);
    }
}

// A class box losing the focus is its exit.
bool TfrmBasePLU::eventFilter(QObject* watched, QEvent* event)
{
    if (kit::leavesControl(event))
        for (int n = 1; n <= 3; ++n)
            if (watched == classBox(n)) {
                // The flush has to come first: cbClassExit reads the class number from the row,
                // and would otherwise describe the class held before the choice.
                classBox(n)->link().flush();
                kit::runGuarded([&] { cbClassExit(n); });
            }
    return TfrmBaseMaintGridDetailTC::eventFilter(watched, event);
}

void TfrmBasePLU::tblToUseBeforePost(DataTable& DataSet)
{
    TfrmBaseMaintGridDetailTC::tblToUseBeforePost(DataSet);
    // An edited row has just been stamped by every screen's own check; a new row is stamped here.
    if (DataSet.state() != State::Edit && DataSet.hasField(QStringLiteral("DtModified")))
        DataSet.setValue(QStringLiteral("DtModified"), QDateTime::currentDateTime());
    // Written last, so the kept stamp wins over the one set above or by the base class.
    if (m_keepStamp)
        DataSet.setValue(QStringLiteral("DtModified"), m_keptStamp);
}

void TfrmBasePLU::dsToUseStateChange()
{
    // Several rows can be selected except while a new row is being inserted.
    grdData->setMultiSelect(tblToUse.state() != State::Insert);
}

bool TfrmBasePLU::FindDuplicates()
{
    // A filter left by an earlier search would hide rows, so the search starts from the full
    // table.
    tblToUse.clearFilter();
    // The table's indexes decide what a duplicate is. With codes and types (5, 1), (5, 1), (5, 2),
    // a typed table has two duplicate rows and an untyped one three.
    bool typed = false;
    for (const platform::IndexDef& index : tblToUse.schema().indexes)
        typed = typed || index.fields.join(QLatin1Char(';')).contains(kType);
    // Where such an index exists, the filtered grid shows equal codes next to each other. The
    // search itself does not depend on it, since readSorted is given its own key fields.
    if (const platform::IndexDef* index = sortIndexFor(kPluCode))
        tblToUse.setIndexName(index->name);
    if (tblToUse.isEmpty())
        return false;

    const int count = tblToUse.recordCount();
    QList<QVariantList> keys;
    {
        // Lives only in this block, so the progress object is gone before the message box opens.
        const std::unique_ptr<IProgress> progress = progressService().progress(
            QStringLiteral("Duplicate Search"), QStringLiteral("Searching for Duplicate PLU's"), count);
        const QStringList fields = typed ? QStringList{kPluCode, kType} : QStringList{kPluCode};
        keys = repeatedKeys(kit::ViewWindow(tblToUse).readSorted(fields), typed, *progress);
    }
    const bool found = !keys.isEmpty() && count > 1;
    if (found) {
        platform::messageDlg(
            QStringLiteral("Duplicates found.  Click OK to display items and their duplicates.  Please remove the duplicates."),
            platform::MessageKind::Error, platform::MessageButton::Ok);
        tblToUse.setFilter(duplicatesFilter(keys, typed));
    }
    tblToUse.first();
    return found;
}

void TfrmBasePLU::FormClose(TCloseAction& Action)
{
    // Comes before the test of Unchanged because this post may be the one that clears it. The row
    // being typed is then part of the checked data, and a refused post ends the close here.
    TfrmBaseMaint::FormClose(Action);   // posts what was being typed
    if (Action == TCloseAction::caNone)
        return;
    bool check = true;
    try {
        const MiscPreferences prefs = MiscPreferences::Read();
        check = IsTemplateTable() ? prefs.PLUTemplateTable : prefs.PLUTable;
    } catch (const std::exception&) {
        check = true;   // an unreadable settings file checks, as the default does
    }
    // The order matters: DataCheck may move the table, show messages and set a filter, so it runs
    // only when the setting asks for it and a row was written.
    if (check && !Unchanged && !DataCheck()) {
        Action = TCloseAction::caNone;
        return;
    }
    TfrmBaseMaintGridDetailTC::FormClose(Action);
    // Closed only when the screen really goes; one that stays open still needs its class table.
    if (Action != TCloseAction::caNone)
        tblClass.close();
}

void TfrmBasePLU::BindTemplateCode(std::function<void()> afterDelete)
{
    edtPLUCode->setDataField(QStringLiteral("TemplateCode"));
    setFieldCaption(edtPLUCode, QStringLiteral("Template Number"));   // wherever a screen's columns put it
    // Takes the place of any afterDelete handler set before. The function is called without a
    // test, so it must not be empty.
    tblToUse.afterDelete = [afterDelete = std::move(afterDelete)](DataTable&) { afterDelete(); };
}

int TfrmBasePLU::NextTemplateNumber()
{
    // Moves the table to its last row in the current order and does not return. A last code of 12
    // gives 13, which is one above the highest only when the order runs by TemplateCode.
    return tblToUse.isOpen() && tblToUse.last() ? tblToUse.value(QStringLiteral("TemplateCode")).toInt() + 1 : 1;
}
