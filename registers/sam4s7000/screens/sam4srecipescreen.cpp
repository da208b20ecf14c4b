/*
 * Edits a recipe's items as a list, although they are stored in one table row as numbered slots:
 * Quantity1, RecipeType1, IngredNum1 and so on up to kItems. tblToUseAfterScroll fills the list
 * from the slots, the buttons put the row into edit and change only the list, and writeItems
 * carries the list back, both at the post and while a quantity is checked. Two lookup tables, the
 * ingredients and a second handle on the recipes, supply names and picks; FormShow opens them and
 * FormClose releases them.
 */
#include "registers/sam4s7000/screens/sam4srecipescreen.h"

#include "engine/ecrprg.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "platform/text/messagetext.h"
#include "registers/sam4s7000/programming/drawerfiles.h"
#include "shell/kit/datasource.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/kit/fieldcaption.h"
#include "shell/kit/fieldformat.h"
#include "shell/kit/formgrid.h"
#include "shell/kit/numberreader.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"
#include "shell/maint/tfrmbrowsetable.h"
#include "shell/programstate.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace sam4srecipescreen {

const QString kIngredient = QStringLiteral("Ingredient");
const QString kRecipe = QStringLiteral("Recipe");
const QString kUnknown = QStringLiteral("UNKNOWN");
const QString kQuantity = QStringLiteral("Quantity");

// Slots count from 1 and list rows from 0, so row 2 belongs to slot("Quantity", 3), which is
// "Quantity3".
QString slot(const char* column, int n)
{
    return QLatin1String(column) + QString::number(n);
}

// What the quantity of item `n` takes: its slot's decimals and range in the register's record.
kit::NumberRule quantityRule(int n)
{
    // The rule comes from the current programming file. The fixed rule below it serves when there
    // is no such file or it has no rule for the slot.
    const std::optional<platform::NumberRule> rule = CurrentEcrPrg ? CurrentEcrPrg->TypedNumberRule(slot("Quantity", n)) : std::nullopt;
    return rule.value_or(kit::numberRule(3, 0, 999999));
}

// A cell the user sees but does not type in: the item's type, code and name come from its pick.
QTableWidgetItem* shownOnly(const QString& text, const QVariant& value = {})
{
    // The flags leave out ItemIsEditable, which is what keeps the cell closed to typing. The value
    // kept under Qt::UserRole is what writeItems stores, so the shown text can be a word such as
    // "Recipe" while the slot gets 1.
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (value.isValid())
        item->setData(Qt::UserRole, value);
    return item;
}

bool editing(const kit::DataTable& table)
{
    // True in any open state but Browse, so a newly inserted recipe counts as being edited too.
    return table.isOpen() && table.state() != kit::DataTable::State::Browse;
}

}  // namespace sam4srecipescreen

TfrmEcrPrgSam4s7000Recipe::TfrmEcrPrgSam4s7000Recipe(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    using namespace sam4srecipescreen;
    setWindowTitle(QStringLiteral("Recipe Table"));
    auto* body = new QWidget;
    detailArea()->layout()->addWidget(body);
    auto* grid = new QGridLayout(body);
    auto* fields = new QWidget;
    new QVBoxLayout(fields);
    addLabelledEdit(fields, QStringLiteral("Recipe Number"), &dsToUse, QStringLiteral("Number"));
    addLabelledEdit(fields, QStringLiteral("Description"), &dsToUse, QStringLiteral("Description"));
    grid->addWidget(fields, 0, 0, 1, 3, Qt::AlignLeft);

    // a list of whole rows, as a report-style list view shows it
    lvItems = new QTableWidget(0, 4);
    lvItems->verticalHeader()->hide();
    lvItems->setShowGrid(false);
    lvItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvItems->setSelectionMode(QAbstractItemView::SingleSelection);
    lvItems->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    lvItems->setHorizontalHeaderLabels({kQuantity, QStringLiteral("Item Type"), QStringLiteral("Item Code"),
                                        QStringLiteral("Description")});
    // In the order of the header labels above. The minimum width further down repeats these four
    // numbers, so both places have to change together.
    const int widths[] = {60, 75, 85, 145};
    for (int c = 0; c < 4; ++c)
        lvItems->setColumnWidth(c, widths[c]);
    lvItems->setMinimumWidth(60 + 75 + 85 + 145 + 24);
    lvItems->setMinimumHeight(180);
    grid->addWidget(lvItems, 1, 0);
    // a key typed on an item goes to its quantity, the one cell the user types in
    connect(lvItems->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& at) {
        // Moving the current cell fires this signal again, but then the column is already
        // QuantityColumn, so it stops after one extra round.
        if (at.isValid() && at.column() != QuantityColumn)
            lvItems->setCurrentIndex(at.siblingAtColumn(QuantityColumn));
    });
    m_items = new kit::FormGrid(lvItems, &dsToUse);
    m_items->rowCaption = [this](int row) { return itemCaption(row); };
    // Checks a quantity before it reaches the cell: writeItems takes the typed text in place of
    // the row's old one, and writes the slots while doing so. A fault in another item is not
    // reported over this cell; the post finds it through take.
    m_items->refusalOf = [this](int row, int column, const QString& text) {
        if (column != QuantityColumn || !editing(tblToUse))
            return QString();   // nothing typed yet
        const std::optional<ItemFault> fault = writeItems(row, text);
        return fault && fault->row == row ? m_items->aboutCell(row, column, fault->message) : QString();
    };
    // the post writes the list into the slots, or is refused over the item the register
    // cannot hold
    m_items->take = [this] {
        if (const std::optional<ItemFault> fault = writeItems())
            m_items->refuseCell(fault->row, fault->column, fault->message);
    };

    auto* arrows = new QVBoxLayout;
    btnUp = new QPushButton(QStringLiteral("Up"));
    btnDown = new QPushButton(QStringLiteral("Down"));
    arrows->addWidget(btnUp);
    arrows->addWidget(btnDown);
    arrows->addStretch();
    grid->addLayout(arrows, 1, 1);
    auto* actions = new QVBoxLayout;
    btnRecipe = new QPushButton(QStringLiteral("Add Recipe"));
    btnIngredient = new QPushButton(QStringLiteral("Add Ingredient"));
    btnDelete = new QPushButton(QStringLiteral("Delete"));
    for (QPushButton* b : {btnRecipe, btnIngredient, btnDelete})
        actions->addWidget(b);
    actions->addStretch();
    grid->addLayout(actions, 1, 2);
    grid->setColumnStretch(3, 1);
    connect(btnUp, &QPushButton::clicked, this, [this] { btnUpClick(); });
    connect(btnDown, &QPushButton::clicked, this, [this] { btnDownClick(); });
    connect(btnRecipe, &QPushButton::clicked, this, [this] { btnRecipeClick(); });
    connect(btnIngredient, &QPushButton::clicked, this, [this] { btnIngredientClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });

    grdData->setColumns({kit::GridColumn::text(QStringLiteral("Number"), QStringLiteral("Number"), 8),
                         kit::GridColumn::text(QStringLiteral("Description"), QStringLiteral("Description"), 16)});
    // The list holds no link to the table row, so it has to be rebuilt whenever the current recipe
    // changes.
    tblToUse.afterScroll = [this](kit::DataTable& t) { tblToUseAfterScroll(t); };
    // a cancelled edit shows the recipe's items as they were
    tblToUse.afterCancel = [this](kit::DataTable& t) { tblToUseAfterScroll(t); };
}

// Defined here because releasing the held tables needs the complete platform::Table, which this
// source file includes.
TfrmEcrPrgSam4s7000Recipe::~TfrmEcrPrgSam4s7000Recipe() = default;

// The two tables are treated differently. Without the ingredients the screen still opens, with
// ingredient names shown as UNKNOWN; without the recipe table there is nothing to edit and the
// opening stops. CurrentEcrPrg has to be set by then.
void TfrmEcrPrgSam4s7000Recipe::FormShow()
{
    try {
        tEcrPrgSam4s7000Ingredient ingredients;
        m_ingredients = CurrentEcrPrg->Machine().OpenPrgTable(ingredients);
    } catch (const std::exception&) {
        m_ingredients.reset();
    }
    // Catches a table that came back closed or not at all, as well as the exception above, so that
    // later code has to test for one thing only: a null pointer.
    if (!m_ingredients || !m_ingredients->isOpen()) {
        m_ingredients.reset();
        platform::showMessage(QStringLiteral("Error Opening the Ingredient Table"));
    }
    try {
        PointAtProgramTable(tblToUse);
    } catch (const platform::TableError&) {
        platform::showMessage(QStringLiteral("Error Opening the Recipe Table"));
        return;
    }
    // A second handle on the table being edited. nameIn moves its table to the row it looks up,
    // and doing that on tblToUse would leave the recipe the user is working on. The names come
    // from tblToUse, so this follows PointAtProgramTable.
    m_recipes = std::make_unique<platform::Table>(tblToUse.databaseName(), tblToUse.tableName());
    tblToUse.open();
    TfrmBaseMaintGridDetail::FormShow();
    tblToUse.onNewRecord = nullptr;   // the defaults are the whole table, not a row's
    InsertDefaultsWhenEmpty(tblToUse);
    // Put back once the defaults are in, so that only recipes the user adds are numbered by
    // tblToUseNewRecord.
    tblToUse.onNewRecord = [this](kit::DataTable& t) { tblToUseNewRecord(t); };
    m_recipes->open();
    // Fills the list again now that m_recipes is open: a list filled earlier in this method would
    // show UNKNOWN for items that are recipes.
    tblToUseAfterScroll(tblToUse);
}

void TfrmEcrPrgSam4s7000Recipe::FormClose(TCloseAction& Action)
{
    TfrmBaseMaintGridDetail::FormClose(Action);
    // The base class can refuse the close by setting caNone. The screen then stays in use and
    // still needs both tables.
    if (Action != TCloseAction::caNone) {
        m_recipes.reset();
        m_ingredients.reset();
    }
}

void TfrmEcrPrgSam4s7000Recipe::tblToUseNewRecord(kit::DataTable& DataSet)
{
    using namespace sam4srecipescreen;
    TfrmBaseMaintGridDetail::tblToUseNewRecord(DataSet);
    // One above the highest number, so gaps are not filled: after 1, 2 and 5 comes 6, described as
    // "RECIPE #6". A null maximum reads as 0 and gives 1.
    const int number = DataSet.maxOf(QStringLiteral("Number")).toInt() + 1;
    DataSet.setValue(QStringLiteral("Number"), number);
    DataSet.setValue(QStringLiteral("Description"), QStringLiteral("RECIPE #%1").arg(number));
    // Zero in IngredNum marks a slot as empty, so the new recipe starts with an empty list.
    for (int n = 1; n <= kItems; ++n)
        for (const char* column : {"RecipeType", "IngredNum", "Quantity"})
            DataSet.setValue(slot(column, n), 0);
}

QString TfrmEcrPrgSam4s7000Recipe::nameIn(platform::Table* table, int code)
{
    using namespace sam4srecipescreen;
    if (!table || !table->isOpen())
        return kUnknown;
    // Refreshed before the search so that rows posted through another handle, such as a recipe
    // just added in tblToUse, can be found.
    table->refresh();
    if (!table->locate({QStringLiteral("Number")}, {code}))
        return kUnknown;
    return table->value(QStringLiteral("Description")).toString();
}

// Appends to the list only; the table row is not touched until writeItems runs. All four cells are
// set because writeItems and swapWith rely on them, and writeItems reads the cells without testing
// for null.
void TfrmEcrPrgSam4s7000Recipe::addEntry(const QString& quantity, bool recipe, int code, const QString& name)
{
    using namespace sam4srecipescreen;
    const int row = lvItems->rowCount();
    lvItems->insertRow(row);
    lvItems->setItem(row, QuantityColumn, new QTableWidgetItem(quantity));
    lvItems->setItem(row, TypeColumn, shownOnly(recipe ? kRecipe : kIngredient, int(recipe)));
    lvItems->setItem(row, CodeColumn, shownOnly(QString::number(code), code));
    lvItems->setItem(row, NameColumn, shownOnly(name));
}

void TfrmEcrPrgSam4s7000Recipe::tblToUseAfterScroll(kit::DataTable& DataSet)
{
    using namespace sam4srecipescreen;
    lvItems->setRowCount(0);
    if (!DataSet.isOpen() || DataSet.isEmpty())
        return;
    for (int n = 1; n <= kItems; ++n) {
        const QVariant number = DataSet.value(slot("IngredNum", n));
        // Empty slots are skipped, so gaps close up: items in slots 1 and 3 become rows 0 and 1,
        // and the next writeItems stores them in slots 1 and 2.
        if (number.isNull() || number.toInt() <= 0)
            continue;
        const bool recipe = DataSet.value(slot("RecipeType", n)).toInt() != 0;
        const int code = number.toInt();
        addEntry(kit::displayText(DataSet.fieldDef(slot("Quantity", n)), DataSet.value(slot("Quantity", n))), recipe,
                 code, nameIn(recipe ? m_recipes.get() : m_ingredients.get(), code));
    }
}

// The list as it will stand in the slots, the register's own check of them included: a bad
// entry refuses the post (taken first, by the form grid) and loses nothing.
void TfrmEcrPrgSam4s7000Recipe::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    // Covers the rest of the row. writeItems makes the same check but reports only faults that
    // name an item slot.
    RefuseRowTheRegisterCannotHold(DataSet);
}

// Writes the whole list into the slots and returns the first fault, or nothing when the register
// can hold the items. For row `at` the text in `typed` is used instead of the cell's. After a
// fault the slots before it are already written; the next call writes them all again from the
// list.
std::optional<TfrmEcrPrgSam4s7000Recipe::ItemFault> TfrmEcrPrgSam4s7000Recipe::writeItems(int at, const QString& typed)
{
    using namespace sam4srecipescreen;
    const int count = std::min(lvItems->rowCount(), kItems);
    // Runs over all slots and not just the filled ones: with three items, slots 4 and up are set
    // to zero, so an item taken off the list does not linger in the table.
    for (int n = 1; n <= kItems; ++n) {
        const int row = n - 1;
        const bool held = row < count;
        QVariant quantity = 0.0;
        if (held) {
            // read as every number typed is, against what the register's slot holds: plain
            // digits, one point, never "2,5", and 1000 refused in the slot's own range
            const QString text = (row == at ? typed : lvItems->item(row, QuantityColumn)->text()).trimmed();
            const kit::TypedNumber read = kit::readNumber(text, quantityRule(n), QString());
            if (!read.read())
                return ItemFault{row, QuantityColumn, read.refusal};
            quantity = read.value();
        }
        try {
            tblToUse.setValue(slot("Quantity", n), quantity);
            tblToUse.setValue(slot("RecipeType", n), held ? lvItems->item(row, TypeColumn)->data(Qt::UserRole) : 0);
            tblToUse.setValue(slot("IngredNum", n), held ? lvItems->item(row, CodeColumn)->data(Qt::UserRole) : 0);
        } catch (const platform::TableError& e) {
            // A refusal that names an item slot becomes a fault shown at its cell. One about any
            // other field is thrown on unchanged.
            if (std::optional<ItemFault> fault = faultOf(e.field(), e.message()))
                return fault;
            throw;
        }
    }
    try {
        RefuseRowTheRegisterCannotHold(tblToUse);
    } catch (const platform::TableError& e) {
        // the register's check names the slot's column first ("Quantity3: ...")
        static const QRegularExpression kSlot(QStringLiteral("^(Quantity|RecipeType|IngredNum)\\d+"));
        // The pattern is tied to the start of the message only, so "Quantity3: ..." yields
        // "Quantity3". faultOf needs exactly such a bare field name.
        if (const QRegularExpressionMatch m = kSlot.match(e.message()); m.hasMatch())
            return faultOf(m.captured(), e.message());
        // anything else of the row is the post's to refuse
    }
    return std::nullopt;
}

std::optional<TfrmEcrPrgSam4s7000Recipe::ItemFault> TfrmEcrPrgSam4s7000Recipe::faultOf(const QString& field,
                                                                                      const QString& message) const
{
    // Anchored at both ends, so nothing but a full slot name counts. "IngredNum12" gives row 11
    // and the code column.
    static const QRegularExpression kSlot(QStringLiteral("^(Quantity|RecipeType|IngredNum)(\\d+)$"));
    const QRegularExpressionMatch m = kSlot.match(field);
    if (!m.hasMatch())
        return std::nullopt;
    // The last branch can only be IngredNum, as the pattern allows no fourth name. A new slot
    // column has to be added in both places, and in the pattern in writeItems.
    const int column = m.captured(1) == QLatin1String("Quantity")     ? QuantityColumn
                       : m.captured(1) == QLatin1String("RecipeType") ? TypeColumn
                                                                      : CodeColumn;
    const QString title = lvItems->horizontalHeaderItem(column)->text();
    // The slot number becomes a list row by taking off 1. The column's title goes along so that
    // the message can use the word the user sees in the header.
    return ItemFault{m.captured(2).toInt() - 1, column, kit::namedByColumnTitle(message, field, title)};
}

// An item as the user knows it: its place in the list and its name.
QString TfrmEcrPrgSam4s7000Recipe::itemCaption(int row) const
{
    const QTableWidgetItem* name = lvItems->item(row, NameColumn);
    return QStringLiteral("Item %1 (%2)").arg(row + 1).arg(name ? name->text() : QString());
}

int TfrmEcrPrgSam4s7000Recipe::chosenItem() const
{
    // -1 stands for no current item, and the button handlers test for it.
    return lvItems->currentIndex().isValid() ? lvItems->currentRow() : -1;
}

void TfrmEcrPrgSam4s7000Recipe::editRow()
{
    // Acts only from Browse. A recipe already being edited or inserted stays in its state, so the
    // buttons can call this each time.
    if (tblToUse.isOpen() && tblToUse.state() == kit::DataTable::State::Browse)
        tblToUse.edit();
}

void TfrmEcrPrgSam4s7000Recipe::addPicked(platform::Table* table, bool recipe)
{
    // Tested before the table is opened for picking, since an item beyond kItems would have no
    // slot to go to.
    if (lvItems->rowCount() >= kItems) {
        platform::messageDlg(QStringLiteral("Cannot add another item!!  You have reached the twenty item limit."),
                             platform::MessageKind::Error, platform::MessageButton::Ok);
        return;
    }
    editRow();
    std::optional<QVariant> picked;
    try {
        // A lookup table that FormShow could not open is null here. Throwing sends it to the same
        // message as a pick that fails.
        if (!table)
            throw platform::TableError(platform::TableError::NotFound, QString());
        picked = PickFromTable(this, table->name());
    } catch (const std::exception&) {
        platform::messageDlg(QStringLiteral("The table does not exist."), platform::MessageKind::Information,
                             platform::MessageButton::Ok);
        return;
    }
    // Nothing picked: the list stays as it was.
    if (!picked || picked->isNull())
        return;
    const int code = picked->toInt();
    // Only recipes are compared, since ingredients have numbers of their own: recipe 5 cannot
    // contain recipe 5, but it can contain ingredient 5.
    if (recipe && code == tblToUse.value(QStringLiteral("Number")).toInt()) {
        platform::messageDlg(QStringLiteral("You cannot add the current recipe to the recipe items list."),
                             platform::MessageKind::Error, platform::MessageButton::Ok);
        return;
    }
    // A picked item starts with quantity 1, which the user can then change in the list.
    addEntry(QStringLiteral("1"), recipe, code, nameIn(table, code));
}

void TfrmEcrPrgSam4s7000Recipe::btnIngredientClick()
{
    addPicked(m_ingredients.get(), false);
}

void TfrmEcrPrgSam4s7000Recipe::btnRecipeClick()
{
    addPicked(m_recipes.get(), true);
}

void TfrmEcrPrgSam4s7000Recipe::swapWith(int row, int other)
{
    // The row goes into edit before the list changes, so that the new order can be posted, or
    // cancelled, which rebuilds the list from the slots.
    editRow();
    for (int column = 0; column < lvItems->columnCount(); ++column) {
        // takeItem hands the cell over without deleting it, whereas setItem deletes the cell it
        // replaces. Both cells are therefore taken out before either place is filled again.
        QTableWidgetItem* moved = lvItems->takeItem(row, column);
        lvItems->setItem(row, column, lvItems->takeItem(other, column));
        lvItems->setItem(other, column, moved);
    }
    // The selection follows the moved item, so pressing Up or Down again moves the same item
    // further.
    lvItems->setCurrentCell(other, QuantityColumn);
}

void TfrmEcrPrgSam4s7000Recipe::btnUpClick()
{
    const int row = chosenItem();
    // Leaves out both the first item and -1, the answer for no chosen item.
    if (row > 0)
        swapWith(row, row - 1);
}

void TfrmEcrPrgSam4s7000Recipe::btnDownClick()
{
    const int row = chosenItem();
    // The last item has no row below it to change places with.
    if (row >= 0 && row < lvItems->rowCount() - 1)
        swapWith(row, row + 1);
}

void TfrmEcrPrgSam4s7000Recipe::btnDeleteClick()
{
    const int row = chosenItem();
    if (row < 0)
        return;   // nothing chosen, nothing deleted
    editRow();
    // The rows below move up. With three items, deleting the second puts the third into slot 2 at
    // the next writeItems, and slot 3 becomes zero.
    lvItems->removeRow(row);
}
