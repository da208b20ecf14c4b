#pragma once
// "Recipe Table": a recipe's number, name and up to 20 items, each a quantity of an ingredient
// or of another recipe. The items show as a list (quantity, "Ingredient" or "Recipe", code and
// the item's name, "UNKNOWN" when its table lacks it); ingredients and recipes are added by
// picking them from their tables, moved up and down and deleted, and the quantity, the only
// cell the user types, is edited in place. The list is the recipe's form grid (kit::FormGrid):
// the first key typed into a quantity makes the recipe one being edited, a quantity the
// register cannot hold is refused as its cell is left and by every post, naming the item and
// "Quantity", and a post writes entry n into slot n and empties the slots after the last. A
// recipe added on the grid takes the number after the highest, "RECIPE #<n>" and empty slots.
#include "shell/maint/tfrmbasemaintgriddetail.h"

#include <memory>
#include <optional>

class QPushButton;
class QTableWidget;
namespace kit { class FormGrid; }
namespace platform { class Table; }

class TfrmEcrPrgSam4s7000Recipe : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    static constexpr int kItems = 20;
    enum ItemColumn { QuantityColumn, TypeColumn, CodeColumn, NameColumn };

    TfrmEcrPrgSam4s7000Recipe(QWidget* Owner, QWidget* HostPanel);
    ~TfrmEcrPrgSam4s7000Recipe() override;
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    void tblToUseAfterScroll(kit::DataTable& DataSet);
    void btnUpClick();
    void btnDownClick();
    void btnIngredientClick();
    void btnRecipeClick();
    void btnDeleteClick();

    QTableWidget* lvItems;
    QPushButton* btnUp;
    QPushButton* btnDown;
    QPushButton* btnRecipe;       // "Add Recipe"
    QPushButton* btnIngredient;   // "Add Ingredient"
    QPushButton* btnDelete;       // "Delete"

private:
    // What the register cannot hold of the list, at the item and column the user sees it.
    struct ItemFault {
        int row;
        int column;
        QString message;
    };

    // An entry of the list: quantity text, type, code and name.
    void addEntry(const QString& quantity, bool recipe, int code, const QString& name);
    // The name of `code` in `table`, "UNKNOWN" when it holds none.
    static QString nameIn(platform::Table* table, int code);
    // A pick from `table` appended as an entry of quantity 1.
    void addPicked(platform::Table* table, bool recipe);
    void editRow();
    void swapWith(int row, int other);
    int chosenItem() const;
    QString itemCaption(int row) const;
    // Writes the list into the slots of the record being edited, `typed` standing for the
    // quantity of item `at` (-1: none), and checks them as the register holds them.
    std::optional<ItemFault> writeItems(int at = -1, const QString& typed = {});
    // The fault a refusal of slot column `field` is, when it is one of an item's.
    std::optional<ItemFault> faultOf(const QString& field, const QString& message) const;

    kit::FormGrid* m_items;
    std::unique_ptr<platform::Table> m_ingredients;
    std::unique_ptr<platform::Table> m_recipes;   // the screen's own table, a second cursor
};
