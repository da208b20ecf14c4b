// The "Item Setup" tab of the setup screen.
#include "quickbooks/ui/tqbsetuparea.h"

#include "engine/ecrprg.h"
#include "engine/folders.h"
#include "engine/progress.h"
#include "platform/desktop/dialogservice.h"
#include "platform/drive/owntemporary.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "quickbooks/qbitemsetup.h"
#include "quickbooks/qbtransfers.h"
#include "quickbooks/qbtables.h"
#include "quickbooks/tdmqb.h"
#include "shell/maint/programtable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QScopeGuard>
#include <QVBoxLayout>

// Turns the PLUs polled from a machine into an item list the user completes, then writes that list
// to an IIF file for QuickBooks. Showing the tab opens the register's PLU table in m_registerPlus
// and the item setup table in tblItems, which the grid edits and the buttons work on. The qb
// functions that fill, check or export the item setup run only while tblItems is closed:
// closeItemGrid posts the row being edited and closes, and the handler opens the table again
// afterwards. The account drop-downs serve both the mass update and the account columns of the
// grid.
const QStringList TQBSetupArea::kItemNote{
    QStringLiteral("This step is optional, and only used if you plan on "),
    QStringLiteral("transferring data to QuickBooks to update Inventory Items. "),
    QString(),
    QStringLiteral("You need to fill out ALL fields for the PLUs otherwise the "),
    QStringLiteral("import into QuickBooks will not work."),
};

namespace {

namespace QI = qb::QBItemsColumns;

// An account column edited through a drop-down of the accounts of its kind.
kit::GridColumn accountColumn(QLatin1String field, QComboBox* source)
{
    kit::GridColumn column = kit::GridColumn::text(QString(field), {}, 31);
    column.kind = kit::GridColumn::Kind::Mapped;
    // The callback reads the combo box each time it is called, so a list refilled by
    // fillAccountLists reaches the grid without setting the columns again. It holds the bare
    // pointer, so the box must live as long as the column is used; here both belong to tsItem.
    column.dropDownItems = [source] {
        QStringList items;
        // Entry 0 is the blank one fillAccountLists puts first, so it is skipped. The tab
        // separates the text shown from the value stored, and an account uses its name for both:
        // "Sales" becomes "Sales", a tab, "Sales". A box not filled yet has a count of 0 and gives
        // an empty list.
        for (int i = 1; i < source->count(); ++i)
            items << source->itemText(i) + QLatin1Char('\t') + source->itemText(i);
        return items;
    };
    return column;
}

// Puts the caption in row 0 and the box in row 1 of the given grid column, which leaves row 2 free
// for the check boxes buildItemTab adds.
QComboBox* accountList(QWidget* parent, QGridLayout* into, int column, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    auto* box = new QComboBox(parent);
    label->setBuddy(box);
    into->addWidget(label, 0, column);
    into->addWidget(box, 1, column);
    return box;
}

}  // namespace

// The three account boxes have to be created before the grid's columns are set, because
// accountColumn copies their pointers into its callback.
void TQBSetupArea::buildItemTab()
{
    tsItem = new QWidget(PageControl1);
    auto* page = new QVBoxLayout(tsItem);
    auto* top = new QHBoxLayout;
    auto* lists = new QGridLayout;
    cboIncAcct = accountList(tsItem, lists, 0, QStringLiteral("Income Account"));
    cboCOGSAcct = accountList(tsItem, lists, 1, QStringLiteral("COGS Account"));
    cboAssetAcct = accountList(tsItem, lists, 2, QStringLiteral("Asset Account"));
    cboIncAcct->setObjectName(QStringLiteral("cboIncAcct"));
    cboCOGSAcct->setObjectName(QStringLiteral("cboCOGSAcct"));
    cboAssetAcct->setObjectName(QStringLiteral("cboAssetAcct"));
    chkTaxable = new QCheckBox(QStringLiteral("Items are Taxable"), tsItem);
    chkLeadZeros = new QCheckBox(QStringLiteral("Use Leading Zeros On Numbers"), tsItem);
    lists->addWidget(chkTaxable, 2, 0);
    lists->addWidget(chkLeadZeros, 2, 1);
    top->addLayout(lists, 3);
    auto* fill = new QGroupBox(QStringLiteral(" Update "), tsItem);
    auto* fillRadios = new QVBoxLayout(fill);
    grpFillOptions = new QButtonGroup(fill);
    for (const QString& text : {QStringLiteral("Selected Items"), QStringLiteral("All Items")}) {
        auto* radio = new QRadioButton(text, fill);
        // The id is the number of buttons already in the group, so "Selected Items" gets 0 and
        // "All Items" gets 1. btnUpdateClick tests for id 1, so the order of the texts matters.
        grpFillOptions->addButton(radio, grpFillOptions->buttons().size());
        fillRadios->addWidget(radio);
    }
    grpFillOptions->button(0)->setChecked(true);
    top->addWidget(fill);
    auto* text = new QPlainTextEdit(kItemNote.join(QLatin1Char('\n')), tsItem);
    text->setReadOnly(true);
    text->setMaximumHeight(110);
    top->addWidget(text, 2);
    page->addLayout(top);

    auto* buttons = new QHBoxLayout;
    btnGetItems = new QPushButton(QStringLiteral("Retrieve Polling Items"), tsItem);
    btnUpdate = new QPushButton(QStringLiteral("Update Items"), tsItem);
    btnCreateQBFile = new QPushButton(QStringLiteral("Create File for QuickBooks"), tsItem);
    btnDeleteItems = new QPushButton(QStringLiteral("Delete Selected Item(s)"), tsItem);
    for (QPushButton* button : {btnGetItems, btnUpdate, btnCreateQBFile, btnDeleteItems})
        buttons->addWidget(button);
    buttons->addStretch();
    page->addLayout(buttons);

    grdItems = new kit::DbGrid(tsItem);
    grdItems->setObjectName(QStringLiteral("grdItems"));
    dsItems.setDataSet(&tblItems);
    grdItems->setDataSource(&dsItems);
    // Update and Delete take their rows from this selection through selectedBookmarks().
    grdItems->setMultiSelect(true);
    kit::GridColumn taxable = kit::GridColumn::text(QI::Taxable.name());
    taxable.kind = kit::GridColumn::Kind::CheckBox;
    grdItems->setColumns({kit::GridColumn::text(QI::PLUCode.name(), {}, 10, true),
                          kit::GridColumn::text(QI::Description.name(), {}, 18),
                          kit::GridColumn::text(QI::Price.name(), {}, 10),
                          accountColumn(QI::IncomeAcct.name(), cboIncAcct),
                          accountColumn(QI::COGSAcct.name(), cboCOGSAcct),
                          accountColumn(QI::AssetAcct.name(), cboAssetAcct), taxable});
    page->addWidget(grdItems, 1);
    PageControl1->addTab(tsItem, QStringLiteral("Item Setup"));

    // Qt does not support an exception leaving a slot, so each button's handler runs inside
    // runGuarded.
    connect(btnGetItems, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { btnGetItemsClick(); }); });
    connect(btnUpdate, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { btnUpdateClick(); }); });
    connect(btnCreateQBFile, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { btnCreateQBFileClick(); }); });
    connect(btnDeleteItems, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { btnDeleteItemsClick(); }); });
}

// The steps depend on each other: a machine must be chosen, its polled table must open, and only
// then is the item setup table prepared and shown. A failure returns at that step, so the account
// lists are filled only when the table could be prepared.
void TQBSetupArea::tsItemShow()
{
    if (!CurrentEcrPrg) {
        platform::showMessage(QStringLiteral("In order to complete this step, a machine needs to be selected"));
        return;
    }
    // Dropped before the new table is tried, so that a failed open leaves a null pointer, which
    // btnGetItemsClick takes as nothing to retrieve, and not the table of an earlier machine.
    m_registerPlus.reset();
    qb::TdmQB* dm = qb::TdmQB::instance();
    const QString prgId = dm ? dm->GetMapPrgId(true) : QString();
    // The table is named after the program id and the machine's class, so an id of "12" and a
    // class "Abc" give "12.Abc" in the Polling data folder.
    const QString table = prgId + QLatin1Char('.') + CurrentEcrPrg->ClassName();
    try {
        // Opened through a local pointer and moved into the member only after open() returns, so
        // m_registerPlus is never set to a table that failed to open.
        auto plus = std::make_unique<platform::Table>(dataPath(QStringLiteral("Polling")), table);
        plus->open();
        m_registerPlus = std::move(plus);
        btnGetItems->setEnabled(true);
    } catch (const platform::TableError&) {
        platform::messageDlg(QStringLiteral("An error occurred trying to Access the ") + table + QStringLiteral(".dat") +
                                 QStringLiteral(" table. Please make sure \r\nit exists in Polling."),
                             platform::MessageKind::Warning, platform::MessageButton::Ok);
        btnGetItems->setEnabled(false);
        return;
    }
    // The grid must let go of the item setup table before createItemSetupTable works on it.
    closeItemGrid();
    if (!qb::createItemSetupTable()) {
        platform::showMessage(QStringLiteral("Error opening the Items table"));
        return;
    }
    tblItems.setDatabaseName(qb::moduleFolder());
    tblItems.setTableName(QLatin1String(qb::kItemSetup));
    kit::runGuarded([this] { tblItems.open(); });
    fillAccountLists();
}

// The selection goes first, while the rows it marks are still open. An edit in progress is posted
// so that code reading the table afterwards sees it; if the post throws, the close is not reached
// and the caller's remaining steps are skipped.
void TQBSetupArea::closeItemGrid()
{
    grdItems->unselectAll();
    if (tblItems.isOpen() && tblItems.state() != kit::DataTable::State::Browse)
        tblItems.post();
    tblItems.close();
}

// Sorts the imported accounts into the three boxes by their type code. Clearing the boxes also
// drops the accounts chosen for the mass update, so they have to be picked again each time the tab
// is shown.
void TQBSetupArea::fillAccountLists()
{
    for (QComboBox* box : {cboIncAcct, cboCOGSAcct, cboAssetAcct}) {
        box->clear();
        box->addItem(QString());   // empty: the mass update leaves the account as it is
    }
    // The boxes are emptied before this guarded part, so when the accounts table cannot be read
    // they hold only the blank entry.
    kit::runGuarded([this] {
        namespace A = qb::QBAccountsColumns;
        platform::Table accounts(qb::moduleFolder(), QLatin1String(qb::listTable(qb::Accounts).table));
        accounts.open();
        for (bool more = accounts.first(); more; more = accounts.next()) {
            const QString name = accounts.value(QString(A::AcctName.name())).toString();
            const QString type = accounts.value(QString(A::AcctType.name())).toString();
            // An account goes into one box at most: "EXINC" joins the income accounts, "OCASSET"
            // the asset accounts, and a type not named in this chain is offered nowhere.
            if (type == QLatin1String("INC") || type == QLatin1String("EXINC"))
                cboIncAcct->addItem(name);
            else if (type == QLatin1String("COGS"))
                cboCOGSAcct->addItem(name);
            else if (type == QLatin1String("OASSET") || type == QLatin1String("OCASSET"))
                cboAssetAcct->addItem(name);
        }
    });
}

void TQBSetupArea::btnGetItemsClick()
{
    if (!m_registerPlus)
        return;
    closeItemGrid();
    {
        // The block ends the progress window before the grid is reopened. The window counts to 100
        // and the number reported by retrieveItems is passed on unscaled, so it has to be on the
        // same scale.
        const auto window = progressService().progress(QStringLiteral("Retrieving Items"),
                                                       QStringLiteral("Retrieving Items..."), 100);
        // Guarded apart from the reopening below, so that a retrieval that fails still leads on to
        // showing the table again.
        kit::runGuarded([&] { qb::retrieveItems(*m_registerPlus, [&](int done) { window->setPosition(done); }); });
    }
    kit::runGuarded([this] { tblItems.open(); });
}

// Works in two stages: the chosen accounts and tax flag are first written into the item setup
// rows, then updateQuickBooksItems carries the result into the QuickBooks item list.
void TQBSetupArea::btnUpdateClick()
{
    if (!tblItems.isOpen())
        return;
    // Changes the row the table stands on, so the caller must position it first. With "Sales" as
    // income account, the other boxes blank and the tax box clear, a row gets IncomeAcct "Sales"
    // and Taxable false, and keeps its COGS and asset accounts.
    const auto assign = [this] {
        tblItems.edit();
        const std::pair<QComboBox*, QLatin1String> accounts[] = {
            {cboIncAcct, QI::IncomeAcct.name()}, {cboCOGSAcct, QI::COGSAcct.name()}, {cboAssetAcct, QI::AssetAcct.name()}};
        for (const auto& [box, field] : accounts)
            if (!box->currentText().isEmpty())
                tblItems.setValue(QString(field), box->currentText());
        // The check box has no state for leaving the value alone, so the tax flag is written to
        // each updated row even when all account boxes are blank.
        tblItems.setValue(QString(QI::Taxable.name()), chkTaxable->isChecked());
        tblItems.post();
    };
    bool updated = false;
    {
        const auto window = progressService().progress(QStringLiteral("Updating Items"),
                                                       QStringLiteral("Updating Items..."), 100);
        // every item or none: one sync of the disk, and a value refused half way changes nothing
        updated = AllOrNothing(tblItems, [&] {
            if (grpFillOptions->checkedId() == 1) {
                for (bool more = tblItems.first(); more; more = tblItems.next())
                    assign();
            } else {
                // The list of bookmarks is fetched once, before the first move of the table. A
                // bookmark whose row can no longer be reached is passed over, and with nothing
                // selected no row changes.
                for (const kit::Bookmark& mark : grdItems->selectedBookmarks())
                    if (tblItems.gotoBookmark(mark))
                        assign();
            }
        });
    }
    // Returns before closeItemGrid, so the table stays open and the selection is not cleared here;
    // the user can correct the choice and try again.
    if (!updated) {
        platform::messageDlg(QStringLiteral("The value entered was not correct, please re-do the mass \r\nupdate."),
                             platform::MessageKind::Error, platform::MessageButton::Ok);
        return;
    }
    closeItemGrid();
    kit::runGuarded([this] { qb::updateQuickBooksItems(chkLeadZeros->isChecked()); });
    kit::runGuarded([this] { tblItems.open(); });
}

void TQBSetupArea::btnCreateQBFileClick()
{
    // What a write killed before its file took its name left beside it goes, also when this
    // one stops before it writes (a blank field, No, the file dialog cancelled).
    platform::removeOwnLeftovers();
    if (!tblItems.isOpen())
        return;
    closeItemGrid();
    // Set up after the table is closed, so each later way out, including a return or an exception,
    // shows the items again. The open is guarded because an exception leaving the guard's
    // destructor would end the program.
    const auto reopen = qScopeGuard([this] { kit::runGuarded([this] { tblItems.open(); }); });
    std::optional<QString> blank;
    {
        const auto window = progressService().progress(QStringLiteral("Verifying Items"),
                                                       QStringLiteral("Verifying Items..."), 100);
        // The check sees the grid's last edit because closeItemGrid has posted it. An empty result
        // means no blank field was found; otherwise it holds the field's name for the message.
        blank = qb::firstBlankItemField();
    }
    if (blank) {
        platform::showMessage(QStringLiteral("The field ") + *blank + QStringLiteral(" is blank. Please make changes. "));
        return;
    }
    const std::optional<QString> file = chooseIifFile(QStringLiteral("PLUs to Import.IIF"));
    if (!file)
        return;
    // The file dialog is told not to ask about overwriting, so the question has to be put here,
    // before anything is written.
    if (QFile::exists(*file) &&
        platform::messageDlg(qb::overwriteQuestion(QStringLiteral("The file you are creating already exists. Click "
                                                                  "Yes to overwrite it."),
                                                   *file),
                             platform::MessageKind::Warning, platform::MessageButton::Yes | platform::MessageButton::No,
                             platform::MessageButton::No) != platform::MessageButton::Yes)
        return;
    QString error;
    {
        const auto window = progressService().progress(QStringLiteral("Writing to File"),
                                                       QStringLiteral("Writing to File..."), 100);
        // The file comes before the item list: if it cannot be written, the return skips
        // updateQuickBooksItems and the list is not brought in line with a file that was never
        // made.
        if (!qb::writeItemFile(*file, chkLeadZeros->isChecked(), &error)) {
            platform::showMessage(QStringLiteral("%1 could not be written: %2").arg(*file, error));
            return;
        }
    }
    {
        const auto window = progressService().progress(QStringLiteral("Update Inventory Items"),
                                                       QStringLiteral("Update Inventory Items..."), 100);
        // Uses the same leading zeros setting as the file just written, so that both form the item
        // numbers alike.
        qb::updateQuickBooksItems(chkLeadZeros->isChecked());
    }
    platform::showMessage(QStringLiteral("QuickBooks File Creation Successful (") + *file + QStringLiteral(")."));
}

void TQBSetupArea::btnDeleteItemsClick()
{
    if (!tblItems.isOpen())
        return;
    if (platform::messageDlg(QStringLiteral("This will delete the item(s) selected. Are you sure you wish to \r\nproceed."),
                             platform::MessageKind::Warning, platform::MessageButton::Yes | platform::MessageButton::No) !=
        platform::MessageButton::Yes)
        return;
    // The row ids are copied out of the selection before any row is removed, and handed over as
    // one list so that they can be deleted together.
    QList<qint64> chosen;
    for (const kit::Bookmark& mark : grdItems->selectedBookmarks())
        chosen << mark.rowId;
    // every item chosen or none, whatever stops the write half way
    if (RemoveRowsTold(tblItems, chosen, QStringLiteral("The items"), QStringLiteral("Deleting Items"),
                       QStringLiteral("Deleting Items...")))
        grdItems->unselectAll();
}
