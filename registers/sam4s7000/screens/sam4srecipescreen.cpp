#include "registers/sam4s7000/screens/sam4srecipescreen.h"

#include "engine/ecrprg.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "registers/sam4s7000/programming/drawerfiles.h"
#include "shell/kit/datasource.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"
#include "shell/maint/tfrmbrowsetable.h"
#include "shell/programstate.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sam4srecipescreen {

const QString kIngredient = QStringLiteral("Ingredient");
const QString kRecipe = QStringLiteral("Recipe");
const QString kUnknown = QStringLiteral("UNKNOWN");

QString slot(const char* column, int n)
{
    return QLatin1String(column) + QString::number(n);
}

[[noreturn]] void refuse(const QString& message)
{
    throw platform::TableError(platform::TableError::BadValue, message);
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

    lvItems = new QTreeWidget;
    lvItems->setRootIsDecorated(false);
    lvItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvItems->setSelectionMode(QAbstractItemView::SingleSelection);
    lvItems->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    lvItems->setHeaderLabels({QStringLiteral("Quantity"), QStringLiteral("Item Type"), QStringLiteral("Item Code"),
                              QStringLiteral("Description")});
    const int widths[] = {60, 75, 85, 145};
    for (int c = 0; c < 4; ++c)
        lvItems->setColumnWidth(c, widths[c]);
    lvItems->setMinimumWidth(60 + 75 + 85 + 145 + 24);
    lvItems->setMinimumHeight(180);
    grid->addWidget(lvItems, 1, 0);
    // an in-place quantity edit is an edit of the recipe
    connect(lvItems, &QTreeWidget::itemChanged, this, [this] {
        if (!m_loading)
            editRow();
    });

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
    tblToUse.afterScroll = [this](kit::DataTable& t) { tblToUseAfterScroll(t); };
    // a cancelled edit shows the recipe's items as they were
    tblToUse.afterCancel = [this](kit::DataTable& t) { tblToUseAfterScroll(t); };
}

TfrmEcrPrgSam4s7000Recipe::~TfrmEcrPrgSam4s7000Recipe() = default;

void TfrmEcrPrgSam4s7000Recipe::FormShow()
{
    try {
        tEcrPrgSam4s7000Ingredient ingredients;
        m_ingredients = CurrentEcrPrg->Machine().OpenPrgTable(ingredients);
    } catch (const std::exception&) {
        m_ingredients.reset();
    }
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
    m_recipes = std::make_unique<platform::Table>(tblToUse.databaseName(), tblToUse.tableName());
    tblToUse.open();
    TfrmBaseMaintGridDetail::FormShow();
    tblToUse.onNewRecord = nullptr;   // the defaults are the whole table, not a row's
    InsertDefaultsWhenEmpty(tblToUse);
    tblToUse.onNewRecord = [this](kit::DataTable& t) { tblToUseNewRecord(t); };
    m_recipes->open();
    tblToUseAfterScroll(tblToUse);
}

void TfrmEcrPrgSam4s7000Recipe::FormClose(TCloseAction& Action)
{
    TfrmBaseMaintGridDetail::FormClose(Action);
    if (Action != TCloseAction::caNone) {
        m_recipes.reset();
        m_ingredients.reset();
    }
}

void TfrmEcrPrgSam4s7000Recipe::tblToUseNewRecord(kit::DataTable& DataSet)
{
    using namespace sam4srecipescreen;
    TfrmBaseMaintGridDetail::tblToUseNewRecord(DataSet);
    const int number = DataSet.maxOf(QStringLiteral("Number")).toInt() + 1;
    DataSet.setValue(QStringLiteral("Number"), number);
    DataSet.setValue(QStringLiteral("Description"), QStringLiteral("RECIPE #%1").arg(number));
    for (int n = 1; n <= kItems; ++n)
        for (const char* column : {"RecipeType", "IngredNum", "Quantity"})
            DataSet.setValue(slot(column, n), 0);
}

QString TfrmEcrPrgSam4s7000Recipe::nameIn(platform::Table* table, int code)
{
    using namespace sam4srecipescreen;
    if (!table || !table->isOpen())
        return kUnknown;
    table->refresh();
    if (!table->locate({QStringLiteral("Number")}, {code}))
        return kUnknown;
    return table->value(QStringLiteral("Description")).toString();
}

void TfrmEcrPrgSam4s7000Recipe::addEntry(const QString& quantity, bool recipe, int code, const QString& name)
{
    using namespace sam4srecipescreen;
    auto* item = new QTreeWidgetItem(
        QStringList{quantity, recipe ? kRecipe : kIngredient, QString::number(code), name});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    lvItems->addTopLevelItem(item);
}

void TfrmEcrPrgSam4s7000Recipe::tblToUseAfterScroll(kit::DataTable& DataSet)
{
    using namespace sam4srecipescreen;
    m_loading = true;
    lvItems->clear();
    if (DataSet.isOpen() && !DataSet.isEmpty()) {
        for (int n = 1; n <= kItems; ++n) {
            const QVariant number = DataSet.value(slot("IngredNum", n));
            if (number.isNull() || number.toInt() <= 0)
                continue;
            const bool recipe = DataSet.value(slot("RecipeType", n)).toInt() != 0;
            const int code = number.toInt();
            addEntry(QString::number(DataSet.value(slot("Quantity", n)).toDouble(), 'g', 15), recipe, code,
                     nameIn(recipe ? m_recipes.get() : m_ingredients.get(), code));
        }
    }
    m_loading = false;
}

void TfrmEcrPrgSam4s7000Recipe::tblToUseBeforePost(kit::DataTable& DataSet)
{
    using namespace sam4srecipescreen;
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    // the list as it will stand in the slots; a bad entry refuses the post, losing nothing
    struct Item {
        double quantity = 0;
        int type = 0, code = 0;
    };
    QList<Item> items;
    for (int i = 0; i < lvItems->topLevelItemCount() && i < kItems; ++i) {
        const QTreeWidgetItem* entry = lvItems->topLevelItem(i);
        bool quantityOk = false, codeOk = false;
        const double quantity = entry->text(0).trimmed().toDouble(&quantityOk);
        const int code = entry->text(2).toInt(&codeOk);
        if (!quantityOk || !codeOk || quantity < 0)
            refuse(QStringLiteral("Error in ingredient."));
        items << Item{quantity, entry->text(1) == kIngredient ? 0 : 1, code};
    }
    for (int n = 1; n <= kItems; ++n) {
        const Item item = n <= items.size() ? items[n - 1] : Item{};
        DataSet.setValue(slot("Quantity", n), item.quantity);
        DataSet.setValue(slot("RecipeType", n), item.type);
        DataSet.setValue(slot("IngredNum", n), item.code);
    }
    RefuseRowTheRegisterCannotHold(DataSet);
}

void TfrmEcrPrgSam4s7000Recipe::editRow()
{
    if (tblToUse.isOpen() && tblToUse.state() == kit::DataTable::State::Browse)
        tblToUse.edit();
}

void TfrmEcrPrgSam4s7000Recipe::addPicked(platform::Table* table, bool recipe)
{
    if (lvItems->topLevelItemCount() >= kItems) {
        platform::messageDlg(QStringLiteral("Cannot add another item!!  You have reached the twenty item limit."),
                             platform::MessageKind::Error, platform::MessageButton::Ok);
        return;
    }
    editRow();
    std::optional<QVariant> picked;
    try {
        if (!table)
            throw platform::TableError(platform::TableError::NotFound, QString());
        picked = PickFromTable(this, table->name());
    } catch (const std::exception&) {
        platform::messageDlg(QStringLiteral("The table does not exist."), platform::MessageKind::Information,
                             platform::MessageButton::Ok);
        return;
    }
    if (!picked || picked->isNull())
        return;
    const int code = picked->toInt();
    if (recipe && code == tblToUse.value(QStringLiteral("Number")).toInt()) {
        platform::messageDlg(QStringLiteral("You cannot add the current recipe to the recipe items list."),
                             platform::MessageKind::Error, platform::MessageButton::Ok);
        return;
    }
    m_loading = true;
    addEntry(QStringLiteral("1"), recipe, code, nameIn(table, code));
    m_loading = false;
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
    editRow();
    m_loading = true;
    QTreeWidgetItem* moved = lvItems->takeTopLevelItem(row);
    lvItems->insertTopLevelItem(other, moved);
    lvItems->setCurrentItem(moved);
    m_loading = false;
}

void TfrmEcrPrgSam4s7000Recipe::btnUpClick()
{
    const int row = lvItems->indexOfTopLevelItem(lvItems->currentItem());
    if (row > 0)
        swapWith(row, row - 1);
}

void TfrmEcrPrgSam4s7000Recipe::btnDownClick()
{
    const int row = lvItems->indexOfTopLevelItem(lvItems->currentItem());
    if (row >= 0 && row < lvItems->topLevelItemCount() - 1)
        swapWith(row, row + 1);
}

void TfrmEcrPrgSam4s7000Recipe::btnDeleteClick()
{
    QTreeWidgetItem* item = lvItems->currentItem();
    if (!item)
        return;   // nothing chosen, nothing deleted
    editRow();
    delete item;
}
