/*
 * Edits WLUs and the lines belonging to each as a master and detail pair of tables on one shared
 * session. FormShow finds the lookup tables, reads how many WLUs and lines the register is
 * allocated, then opens the WLUs before their lines. Those two limits feed the insert refusals,
 * the rules for typed numbers and the renumbering. The three menu buttons differ in the table,
 * codes and filter they offer, and all end in pickItems, which stores pending edits before it adds
 * the chosen lines as one write.
 */
#include "registers/sam4s7000/screens/tfrmwlu.h"

#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/tableschema.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/filter.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "registers/sam4s7000/programming/memallocation.h"
#include "shell/kit/numberreader.h"
#include "registers/sam4s7000/programming/wlu.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/formgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"
#include "shell/maint/tfrmbrowsetable.h"
#include "shell/programstate.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using kit::GridColumn;

namespace sam4swluscreen {

const QString kWluNumber = QStringLiteral("WluNumber");
const QString kItemNumber = QStringLiteral("ItemNumber");
const QString kItemType = QStringLiteral("ItemType");
const QString kItemCode = QStringLiteral("ItemCode");

// The values stored in ItemType. They must match the numbers after the tab in the Item Type lists
// of the constructor and of itemTypes.
constexpr int kPlu = 0, kCondiment = 1, kFunction = 2;

// The machine's table of `className`, made when it was never received; empty when the file is
// not one this program has (no message: nothing the user can mend), or `error` shown when its
// table cannot be made.
QString lookupTable(const QString& className, const QString& error)
{
    if (!EcrPrgClasses().create(className))
        return {};
    try {
        return PrepareProgramTable(className);
    } catch (const std::exception&) {
        platform::showMessage(error);
        return {};
    }
}

QPushButton* stripButton(const QString& text, QWidget* parent, QHBoxLayout* strip)
{
    auto* b = new QPushButton(text, parent);
    strip->addWidget(b);
    return b;
}

GridColumn checkBox(const QString& field)
{
    GridColumn c = GridColumn::text(field);
    c.kind = GridColumn::Kind::CheckBox;
    return c;
}

// True while a row is being inserted or changed and is not yet posted. A closed table counts as
// not editing, so callers need no test of their own.
bool editing(const kit::DataTable& t)
{
    return t.isOpen() && t.state() != kit::DataTable::State::Browse;
}

}  // namespace sam4swluscreen

using namespace sam4swluscreen;

// Builds and wires the screen before any table is named or any limit read. The lambdas below
// therefore look up WluAllocation and LinesPerWlu when they are called; a value copied here would
// miss what FormShow reads later.
TfrmEcrPrgSam4s7000Wlu::TfrmEcrPrgSam4s7000Wlu(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel), dsWluItems(&tblWluItems),
      m_session(std::make_shared<platform::TableSession>())
{
    setWindowTitle(QStringLiteral("WLU"));
    // one connection: a WLU deleted goes with its lines, or neither goes
    tblToUse.setSession(m_session);
    tblWluItems.setSession(m_session);

    const QList<QWidget*> columns = addDetailColumns(detailArea(), 3);
    edtWluNumber = addLabelledEdit(columns[0], QStringLiteral("WLU Number"), &dsToUse, kWluNumber);
    edtWluNumber->setMaxLength(2);
    // the register's 12 characters, so that nothing typed is cut on the way
    edtDescription =
        addLabelledEdit(columns[0], QStringLiteral("Description"), &dsToUse, QStringLiteral("Description"));
    edtDescription->setMaxLength(12);
    cboLinkWLU = addLabelledList(columns[0], QStringLiteral("Linked WLU"), &dsToUse, QStringLiteral("LinkedWlu"), {});
    cboLinkWLU->setFreeText(true);
    // a linked WLU is one the register holds: none (0) or one of the WLUs it is allocated
    cboLinkWLU->link().ownNumberRule = [this] {
        // Zero is inside the range because it means no link: with 20 WLUs allocated, 0 to 20 are
        // taken and 21 is refused.
        return std::optional(kit::numberRule(0, 0, WluAllocation,
                                             QStringLiteral("from 0 to %1, the WLUs the register is allocated").arg(WluAllocation)));
    };
    cbSortOrder = addLabelledList(columns[0], QStringLiteral("Sort Order"), &dsToUse, QStringLiteral("SortOrder"),
                                  {QStringLiteral("As Programmed\t0"), QStringLiteral("Alphabetical Order\t1"),
                                   QStringLiteral("Numeric Order\t2")});
    edtItemCount = addLabelledEdit(columns[0], QStringLiteral("Item Count"), &dsToUse, QStringLiteral("ItemCount"));
    edtItemCount->setMaxLength(2);
    edtCondChoices = addLabelledEdit(columns[0], QStringLiteral("Num Item Choices"), &dsToUse,
                                     QStringLiteral("CondChoices"));
    edtCondChoices->setMaxLength(2);
    cbxAllowPlu = addFieldCheckBox(columns[1], QStringLiteral("PLU"), &dsToUse, QStringLiteral("AllowPlu"));
    cbxAllowCondiment = addFieldCheckBox(columns[1], QStringLiteral("Condiment"), &dsToUse,
                                         QStringLiteral("AllowCondiment"));
    cbxAllowFunction = addFieldCheckBox(columns[1], QStringLiteral("Function Key"), &dsToUse,
                                        QStringLiteral("AllowFunction"));
    chkExitTable =
        addFieldCheckBox(columns[1], QStringLiteral("Exit From Table"), &dsToUse, QStringLiteral("ExitTable"));
    chkCondMultiply = addFieldCheckBox(columns[1], QStringLiteral("Condiment Multiplication"), &dsToUse,
                                       QStringLiteral("CondMultiply"));
    // toggled fires for a change made by code as well as for a click, so the menu buttons also
    // follow the boxes when another WLU is shown in them.
    for (kit::DbCheckBox* allow : {cbxAllowPlu, cbxAllowCondiment, cbxAllowFunction})
        connect(allow, &QCheckBox::toggled, this, [this] { setSearchButtons(); });

    // the lines, on the right
    auto* lines = columns[2];
    auto* strip = new QHBoxLayout;
    lines->layout()->addItem(strip);
    btnPLUSearch = stripButton(QStringLiteral("PLU Menu"), lines, strip);
    btnCondimentSearch = stripButton(QStringLiteral("Condiment Menu"), lines, strip);
    btnFunctionSearch = stripButton(QStringLiteral("Function Key Menu"), lines, strip);
    auto* transfer = new QHBoxLayout;
    lines->layout()->addItem(transfer);
    btnExportItems = stripButton(QStringLiteral("Export to text file"), lines, transfer);
    btnImportItems = stripButton(QStringLiteral("Import from text file"), lines, transfer);
    navWluItems = new kit::DbNavigator(lines);
    navWluItems->setDataSource(&dsWluItems);
    lines->layout()->addWidget(navWluItems);
    grdWluItems = new kit::DbGrid(lines);
    grdWluItems->setDataSource(&dsWluItems);
    grdWluItems->setMinimumHeight(160);
    // a line typed in goes with the WLU: its ✓, ✗, Ctrl+F4 and Close take or drop it too
    auto* linesOfWlu = new kit::FormGrid(grdWluItems, &dsToUse);
    // a refusal names the line by its number, as the lines grid shows it
    linesOfWlu->rowCaption = [this](int row) {
        return QStringLiteral("Line %1").arg(grdWluItems->tableModel()->value(row, kItemNumber).toInt());
    };
    lines->layout()->addWidget(grdWluItems);
    GridColumn type = GridColumn::text(kItemType, QStringLiteral("Item Type"));
    type.kind = GridColumn::Kind::Mapped;
    // The mapping keeps all three kinds, so a stored line still shows its kind by name after that
    // kind has been switched off for the WLU. Just the drop-down is narrowed to the allowed kinds.
    type.items = {QStringLiteral("PLU\t0"), QStringLiteral("Condiment\t1"), QStringLiteral("Function\t2")};
    type.dropDownItems = [this] { return itemTypes(); };
    // widths that show a line whole in the lines' third of the screen: a two-digit line
    // number, and a PLU's fourteen digits in the room of thirteen capitals
    grdWluItems->setColumns({GridColumn::text(kItemNumber, QStringLiteral("Number"), 2), type,
                             GridColumn::text(kItemCode, QStringLiteral("Item Code"), 13)});

    // Both refusals read their limit at the moment of the insert. A limit of 0, as left by a
    // failed read of the allocation, lets no row in.
    tblToUse.refuseInsert = [this](kit::DataTable& DataSet) {
        RefuseRecordPast(DataSet, WluAllocation, QStringLiteral("You are only allocated for %1 WLUs").arg(WluAllocation));
    };
    tblWluItems.refuseInsert = [this](kit::DataTable& items) {
        RefuseRecordPast(items, LinesPerWlu, QStringLiteral("You are only allocated for %1 lines per WLU").arg(LinesPerWlu));
    };
    tblWluItems.onNewRecord = [this](kit::DataTable& items) { tblWluItemsNewRecord(items); };
    // a line's number and code are typed as whole digits, as the register holds them: a line
    // of those the WLU holds, a code of its kind's digits (a send rounds none)
    tblWluItems.typedNumberRule = [this](const QString& field) -> std::optional<platform::NumberRule> {
        // The rule for a code depends on the kind already set in the same line, so the type is
        // read from the current row each time.
        if (field.compare(kItemCode, Qt::CaseInsensitive) == 0)
            return tEcrPrgSam4s7000Wlu::LineCodeRule(tblWluItems.value(kItemType).toLongLong());
        // The upper end is held at 1 or more, as an allocation of 0 would otherwise give the
        // impossible range 1 to 0.
        if (field.compare(kItemNumber, Qt::CaseInsensitive) == 0)
            return platform::numberRule(0, 1, std::max(1, LinesPerWlu));
        return std::nullopt;
    };
    // The lines go while their WLU still exists, because the master link selects them by its
    // number. Each removal shortens the set, so the loop returns to the first line until none is
    // left; stepping on with next could skip some.
    tblToUse.beforeDelete = [this](kit::DataTable&) {
        while (tblWluItems.first())
            tblWluItems.remove();
    };
    // A post may have added a WLU, which makes the list of numbers to link to one longer.
    tblToUse.afterPost = [this](kit::DataTable&) { fillLinkedWlus(); };
    connect(btnPLUSearch, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { btnPLUSearchClick(); }); });
    connect(btnCondimentSearch, &QPushButton::clicked, this,
            [this] { kit::runGuarded([this] { btnCondimentSearchClick(); }); });
    connect(btnFunctionSearch, &QPushButton::clicked, this,
            [this] { kit::runGuarded([this] { btnFunctionSearchClick(); }); });
    connect(btnExportItems, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { WLUItemExportClick(); }); });
    connect(btnImportItems, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { WLUItemImportClick(); }); });
}

void TfrmEcrPrgSam4s7000Wlu::FormShow()
{
    // Set early because the error paths below return before the second call at the end, which then
    // goes by the WLU actually shown.
    setSearchButtons();
    m_functionKeyTable = lookupTable(QStringLiteral("tEcrPrgSam4s7000FunctionKeys"),
                                     QStringLiteral("Error Opening the Function Key table"));
    m_pluTable = lookupTable(QStringLiteral("tEcrPrgSam4s7000PLU"), QStringLiteral("Error Opening the PLU table"));
    m_statusGroupTable = lookupTable(QStringLiteral("tEcrPrgSam4s7000PLUStatusGroup"),
                                     QStringLiteral("Error Opening the PLU Status Group table"));
    // Must come before the tables open, so that the limits are in place when the first insert or
    // typed number is tested.
    readAllocation();

    try {
        PointAtProgramTable(tblToUse);
    } catch (const std::exception&) {
        platform::showMessage(QStringLiteral("Error opening the Sam4s 7000 WLU table"));
        return;
    }
    tEcrPrg& wlu = *CurrentEcrPrg;
    const QString items = wlu.GetDetailTableName();
    // The lines table is made, or brought to the present field layout, before it is named to the
    // grid's table. On failure the method returns with neither table opened here.
    if (!CreateOrRestructureTable(PollingDataPath, wlu.GetDetailFieldDefs(), wlu.GetDetailIndexDefs(), items)) {
        platform::showMessage(QStringLiteral("Error opening the Sam4s 7000 WLU Items table"));
        return;
    }
    // Closed first because the folder, name and master link are about to change, and this method
    // may run on a table still open from an earlier showing.
    tblWluItems.close();
    tblWluItems.setDatabaseName(PollingDataPath);
    tblWluItems.setTableName(items);
    tblWluItems.setMasterLink(&tblToUse, {kWluNumber});

    grdData->setColumns({GridColumn::text(kWluNumber, QStringLiteral("Wlu Number")),
                         GridColumn::text(QStringLiteral("Description")),
                         GridColumn::text(QStringLiteral("LinkedWlu"), QStringLiteral("Linked Wlu")),
                         GridColumn::text(QStringLiteral("CondChoices"), QStringLiteral("Num Items Chosen")),
                         GridColumn::text(QStringLiteral("ItemCount"), QStringLiteral("Item Count")),
                         checkBox(QStringLiteral("AllowCondiment")), checkBox(QStringLiteral("AllowPlu")),
                         checkBox(QStringLiteral("AllowFunction")), checkBox(QStringLiteral("CondMultiply")),
                         checkBox(QStringLiteral("ExitTable")), GridColumn::text(QStringLiteral("SortOrder"))});
    tblToUse.open();
    TfrmBaseMaintGridDetail::FormShow();
    // Opened after the WLUs, since the link takes the current WluNumber to choose which lines to
    // show.
    tblWluItems.open();
    fillLinkedWlus();
    setSearchButtons();
}

void TfrmEcrPrgSam4s7000Wlu::FormClose(TCloseAction& Action)
{
    // A line still being typed is stored before its table closes. If the post throws, the close
    // and the inherited FormClose are not reached.
    if (editing(tblWluItems))
        tblWluItems.post();
    tblWluItems.close();
    TfrmBaseMaintGridDetail::FormClose(Action);
}

void TfrmEcrPrgSam4s7000Wlu::readAllocation()
{
    // Cleared first so that a failed read cannot leave the limits of an earlier showing in force.
    LinesPerWlu = 0;
    WluAllocation = 0;
    try {
        std::unique_ptr<platform::Table> alloc =
            CurrentEcrPrg->OpenPrgTable(std::make_unique<tEcrPrgSam4s7000MemAllocation>());
        // A missing table and one that did not open are sent to the same handler as a read error,
        // so the user gets one message for all three. An allocation table without a row is
        // different: both limits stay 0 and nothing is said.
        if (!alloc || !alloc->isOpen())
            throw platform::TableError(platform::TableError::NotFound, QString());
        if (alloc->first()) {
            LinesPerWlu = alloc->value(QStringLiteral("LinesWLU")).toInt();
            WluAllocation = alloc->value(QStringLiteral("WLU")).toInt();
        }
    } catch (const std::exception&) {
        // both stay 0: no WLU can be added
        platform::showMessage(QStringLiteral("Error Opening the Memory Allocation table"));
    }
}

void TfrmEcrPrgSam4s7000Wlu::tblToUseNewRecord(kit::DataTable& DataSet)
{
    // Taken before the inherited handler runs, so a copied WLU is recognised whatever that handler
    // does to the flag. Defaults would overwrite the values just copied.
    const bool copying = CopyingRecord;
    TfrmBaseMaintGridDetail::tblToUseNewRecord(DataSet);
    // the file gives a new WLU its number and settings row by row
    if (!copying && CurrentEcrPrg && !CurrentEcrPrg->DefaultsPerRecord())
        CurrentEcrPrg->InsertDefaults(DataSet.table());
}

void TfrmEcrPrgSam4s7000Wlu::tblToUseBeforePost(kit::DataTable& DataSet)
{
    // The register's test comes last, so it judges the row as the inherited handler leaves it,
    // just before it is stored.
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

void TfrmEcrPrgSam4s7000Wlu::tblWluItemsNewRecord(kit::DataTable& Items)
{
    Items.setValue(kWluNumber, tblToUse.value(kWluNumber));
    Items.setValue(kItemNumber, Items.recordCount() + 1);
}

void TfrmEcrPrgSam4s7000Wlu::setSearchButtons()
{
    btnPLUSearch->setEnabled(cbxAllowPlu->isChecked());
    btnCondimentSearch->setEnabled(cbxAllowCondiment->isChecked());
    btnFunctionSearch->setEnabled(cbxAllowFunction->isChecked());
}

QStringList TfrmEcrPrgSam4s7000Wlu::itemTypes() const
{
    QStringList types;
    if (cbxAllowPlu->isChecked())
        types << QStringLiteral("PLU\t0");
    if (cbxAllowCondiment->isChecked())
        types << QStringLiteral("Condiment\t1");
    if (cbxAllowFunction->isChecked())
        types << QStringLiteral("Function\t2");
    return types;
}

void TfrmEcrPrgSam4s7000Wlu::fillLinkedWlus()
{
    QStringList numbers;
    const int count = tblToUse.isOpen() ? tblToUse.recordCount() : 0;
    // The list offers 1 to the number of WLUs stored, so three WLUs give 1, 2 and 3. A higher
    // number can still be typed, up to the allocation. With the table closed the list is empty.
    for (int n = 1; n <= count; ++n)
        numbers << QString::number(n);
    cboLinkWLU->setItems(numbers);
}

void TfrmEcrPrgSam4s7000Wlu::btnPLUSearchClick()
{
    // PLUs and condiments both carry a PLU code, so a code counts as present under either kind:
    // PLU 101 already listed as a condiment is not added a second time.
    pickItems({m_pluTable, QStringLiteral("PLUCode"), kPlu, {kPlu, kCondiment}}, platform::Filter());
}

// The PLUs whose status group is marked Condiment.
void TfrmEcrPrgSam4s7000Wlu::btnCondimentSearchClick()
{
    QVariantList condiments;
    try {
        // An empty name means FormShow found no such table; throwing here leads to the same
        // message as a table that fails to open.
        if (m_statusGroupTable.isEmpty())
            throw platform::TableError(platform::TableError::NotFound, QString());
        platform::Table groups(PollingDataPath, m_statusGroupTable);
        groups.open();
        for (bool more = groups.first(); more; more = groups.next())
            if (groups.value(QStringLiteral("Condiment")).toBool())
                condiments << groups.value(QStringLiteral("DeptNumber"));
    } catch (const std::exception&) {
        platform::messageDlg(QStringLiteral("The table does not exist."), platform::MessageKind::Information,
                             platform::MessageButton::Ok);
        return;
    }
    // With no group marked, the filter must match nothing. A default Filter, as the other two
    // buttons pass, would offer the whole PLU table instead.
    const platform::Filter offered = condiments.isEmpty()
                                         ? platform::Filter::isNull(QStringLiteral("PLUCode"))   // none
                                         : platform::Filter::in(QStringLiteral("StatusGroup"), condiments);
    pickItems({m_pluTable, QStringLiteral("PLUCode"), kCondiment, {kPlu, kCondiment}}, offered);
}

void TfrmEcrPrgSam4s7000Wlu::btnFunctionSearchClick()
{
    // Function keys are numbered apart from PLUs, so just function lines count as duplicates; a
    // PLU line with the same number does not block the key.
    pickItems({m_functionKeyTable, QStringLiteral("KeyNum"), kFunction, {kFunction}}, platform::Filter());
}

// The lines chosen are one write: a line past the allocation (or anything else refusing one)
// adds none of them, said once after the write is undone.
void TfrmEcrPrgSam4s7000Wlu::pickItems(const Picker& picker, const platform::Filter& offered)
{
    // Lines need a WLU to belong to, so with no current WLU the dialog is not even opened.
    if (!tblToUse.isOpen() || tblToUse.isEmpty() || !tblWluItems.isOpen())
        return;
    QList<double> chosen;
    try {
        if (picker.table.isEmpty())
            throw platform::TableError(platform::TableError::NotFound, QString());
        TfrmBrowseTable browser(this);
        browser.setTableName(picker.table);   // named as a table, never as SQL text
        // Set before the open, so the browser never shows rows outside the offer.
        browser.qryGrid.setFilter(offered);
        browser.qryGrid.open();
        browser.grdTable->setMultiSelect(true);
        // Cancel leaves here, before anything is posted, so a WLU or line being edited stays as it
        // was.
        if (platform::dialogService().execDialog(browser) != QDialog::Accepted)
            return;
        // Selected rows arrive as plain value lists, so the code is found by its column's
        // position. A table lacking that column ends in the same message as a missing table.
        const int code = browser.qryGrid.schema().fieldIndex(picker.codeColumn);
        if (code < 0)
            throw platform::TableError(platform::TableError::NotFound, picker.codeColumn);
        for (const QVariantList& row : browser.selectedRows())
            chosen << row.value(code).toDouble();
    } catch (const std::exception&) {
        platform::messageDlg(QStringLiteral("The table does not exist."), platform::MessageKind::Information,
                             platform::MessageButton::Ok);
        return;
    }
    // the lines belong to a stored WLU
    if (!kit::runGuarded([this] {
            // The WLU is posted before its line, so the line's master exists. If either post is
            // refused, nothing chosen is added. Storing the open line also matters because the
            // search below moves through the lines.
            if (editing(tblToUse))
                tblToUse.post();
            if (editing(tblWluItems))
                tblWluItems.post();
        }))
        return;
    AllOrNothingTold(tblWluItems, [&] {
        for (const double code : chosen) {
            bool present = false;
            // The search starts over for each code, so it also finds lines added a moment ago, and
            // a code chosen twice is added once. Comparing as double is exact here: whole numbers
            // of 14 digits are well below 2 to the power 53.
            for (bool more = tblWluItems.first(); more && !present; more = tblWluItems.next())
                present = tblWluItems.value(kItemCode).toDouble() == code &&
                          picker.presentTypes.contains(tblWluItems.value(kItemType).toInt());
            if (present)
                continue;
            // Gaps are closed before the append, because the new line takes its number from the
            // line count.
            renumberLines();
            tblWluItems.append();   // refused past the lines the register holds
            tblWluItems.setValue(kItemType, picker.type);
            tblWluItems.setValue(kItemCode, code);
            tblWluItems.post();
        }
    }, QStringLiteral("The WLU's lines"));
}

// Lines 1 to LinesPerWlu numbered 1, 2, 3 ... in their order, closing the gaps.
void TfrmEcrPrgSam4s7000Wlu::renumberLines()
{
    int next = 1;
    for (int line = 1; line <= LinesPerWlu; ++line) {
        if (!tblWluItems.locate({kItemNumber}, {double(line)}))
            continue;
        if (line != next) {
            tblWluItems.edit();
            tblWluItems.setValue(kItemNumber, next);
            tblWluItems.post();
        }
        ++next;
    }
}

void TfrmEcrPrgSam4s7000Wlu::WLUItemExportClick()
{
    ExportItems(tblWluItems);
}

// Both tables are closed while the dialog runs and opened again whatever it did, on the WLU
// and line the screen stood on.
void TfrmEcrPrgSam4s7000Wlu::WLUItemImportClick()
{
    ImportItems(tblWluItems);
}
