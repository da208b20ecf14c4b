#pragma once
// "Recipe Table": a recipe's number, name and up to 20 items, each a quantity of an ingredient
// or of another recipe. The items show as a list (quantity, "Ingredient" or "Recipe", code and
// the item's name, "UNKNOWN" when its table lacks it); ingredients and recipes are added by
// picking them from their tables, moved up and down and deleted, and the quantity is edited in
// place. The list is the recipe's slots in order: a post writes entry n into slot n and empties
// the slots after the last. Every change to the list, an in-place quantity too, puts the row in
// edit, so moving to another recipe posts it; a quantity that is no number refuses the post
// ("Error in ingredient.") rather than losing the item. A recipe added on the grid takes the
// number after the highest, "RECIPE #<n>" and empty slots.
#include "shell/maint/tfrmbasemaintgriddetail.h"

#include <memory>

class QPushButton;
class QTreeWidget;
namespace platform { class Table; }

class TfrmEcrPrgSam4s7000Recipe : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    static constexpr int kItems = 20;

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

    QTreeWidget* lvItems;
    QPushButton* btnUp;
    QPushButton* btnDown;
    QPushButton* btnRecipe;       // "Add Recipe"
    QPushButton* btnIngredient;   // "Add Ingredient"
    QPushButton* btnDelete;       // "Delete"

private:
    // An entry of the list: quantity text, type text, code and name.
    void addEntry(const QString& quantity, bool recipe, int code, const QString& name);
    // The name of `code` in `table`, "UNKNOWN" when it holds none.
    static QString nameIn(platform::Table* table, int code);
    // A pick from `table` appended as an entry of quantity 1.
    void addPicked(platform::Table* table, bool recipe);
    void editRow();
    void swapWith(int row, int other);

    std::unique_ptr<platform::Table> m_ingredients;
    std::unique_ptr<platform::Table> m_recipes;   // the screen's own table, a second cursor
    bool m_loading = false;
};
