// The recipe screen opened from the Maintain page in the main window offscreen: a recipe's
// filled slots shown as its item list, items added by picking, the list written back into the
// slots in order when the row is posted (also by moving to another recipe), the limits and
// refusals, and the recipe sent to the simulated register.
#include "registers/sam4s7000/screens/sam4srecipescreen.h"

#include "registers/sam4s7000/programming/drawerfiles.h"
#include "registers/sam4s7000/programming/listfiles.h"
#include "registers/sam4s7000/testing/sam4sscreenbed.h"
#include "shell/kit/dbgrid.h"
#include "shell/maint/tfrmbrowsetable.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace sam4srecipescreentest {

class Sam4sRecipeScreenTest : public Sam4sScreenBed {
protected:
    void SetUp() override
    {
        Sam4sScreenBed::SetUp();
        selectMachineAs("REG1", kSam4sMfg, 0, 3);
        tEcrPrgSam4s7000Ingredient ingredients;
        auto table = tMachineContext::Of("REG1").OpenPrgTable(ingredients);
        for (const auto& [number, name] : {std::pair{1, "FLOUR"}, {2, "SUGAR"}, {3, "EGGS"}}) {
            table->append();
            table->setValue("Number", number);
            table->setValue("Description", name);
            table->setValue("Cost", 0.0);
            table->post();
        }
        tEcrPrgSam4s7000Recipe recipes;
        auto own = tMachineContext::Of("REG1").OpenPrgTable(recipes);
        for (const auto& [number, name] : {std::pair{1, "CAKE"}, {2, "DOUGH"}}) {
            own->append();
            own->setValue("Number", number);
            own->setValue("Description", name);
            for (int n = 1; n <= 20; ++n)
                for (const char* column : {"RecipeType", "IngredNum", "Quantity"})
                    own->setValue(QLatin1String(column) + QString::number(n), 0);
            if (number == 1) {
                // slots 1, 3 and 7 filled; 7 names an ingredient the table lacks
                own->setValue("IngredNum1", 2);
                own->setValue("Quantity1", 2.5);
                own->setValue("RecipeType3", 1);
                own->setValue("IngredNum3", 2);
                own->setValue("Quantity3", 1.0);
                own->setValue("IngredNum7", 99);
                own->setValue("Quantity7", 0.125);
            }
            own->post();
        }
    }

    // The browse's answer: row `row` chosen.
    void pickRow(int row)
    {
        box->dialogs.answerDialog([row](QDialog& dialog) {
            static_cast<TfrmBrowseTable&>(dialog).grdTable->gotoRow(row);
            return int(QDialog::Accepted);
        });
    }

    static QStringList entries(QTreeWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            out << QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join('|');
        }
        return out;
    }

    std::string shown()
    {
        const QStringList texts = box->dialogs.messageTexts().mid(seen);
        seen += int(texts.size());
        return texts.join('\n').toStdString();
    }

    // Slots 1 to `upTo` of recipe `number` as "type:code:quantity".
    QStringList slotValues(int number, int upTo)
    {
        auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("Recipe Table", "tEcrPrgSam4s7000Recipe");
        EXPECT_TRUE(table && table->locate({"Number"}, {number}));
        QStringList out;
        for (int n = 1; n <= upTo; ++n)
            out << QStringLiteral("%1:%2:%3")
                       .arg(table->value(QStringLiteral("RecipeType%1").arg(n)).toInt())
                       .arg(table->value(QStringLiteral("IngredNum%1").arg(n)).toInt())
                       .arg(table->value(QStringLiteral("Quantity%1").arg(n)).toDouble());
        return out;
    }

    int seen = 0;
};

}  // namespace sam4srecipescreentest

using namespace sam4srecipescreentest;

TEST_F(Sam4sRecipeScreenTest, TheItemListIsTheFilledSlotsAndGoesBackInOrder)
{
    auto form = window();
    shown();
    auto* screen = open<TfrmEcrPrgSam4s7000Recipe>(*form, "Recipe Table");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    ASSERT_EQ(table.recordCount(), 2) << "a table with rows gets no defaults";
    table.first();
    EXPECT_EQ(entries(screen->lvItems), (QStringList{"2.5|Ingredient|2|SUGAR", "1|Recipe|2|DOUGH",
                                                     "0.125|Ingredient|99|UNKNOWN"}));

    pickRow(0);
    QTest::mouseClick(screen->btnIngredient, Qt::LeftButton);
    EXPECT_EQ(entries(screen->lvItems).last(), "1|Ingredient|1|FLOUR");
    screen->lvItems->setCurrentItem(screen->lvItems->topLevelItem(3));
    QTest::mouseClick(screen->btnUp, Qt::LeftButton);
    EXPECT_EQ(table.state(), kit::DataTable::State::Edit);
    table.next();
    EXPECT_EQ(slotValues(1, 5), (QStringList{"0:2:2.5", "1:2:1", "0:1:1", "0:99:0.125", "0:0:0"}))
        << "leaving the recipe posted its list into slots 1 to 4";

    // on DOUGH: itself refused, then twenty items and no more, then a cancel
    pickRow(1);
    QTest::mouseClick(screen->btnRecipe, Qt::LeftButton);
    EXPECT_EQ(shown(), "You cannot add the current recipe to the recipe items list.");
    EXPECT_EQ(screen->lvItems->topLevelItemCount(), 0);
    for (int i = 0; i < 20; ++i) {
        pickRow(i % 3);
        QTest::mouseClick(screen->btnIngredient, Qt::LeftButton);
    }
    EXPECT_EQ(screen->lvItems->topLevelItemCount(), 20);
    QTest::mouseClick(screen->btnIngredient, Qt::LeftButton);
    EXPECT_EQ(shown(), "Cannot add another item!!  You have reached the twenty item limit.");
    table.cancel();
    EXPECT_EQ(screen->lvItems->topLevelItemCount(), 0) << "a cancel posts nothing";
    EXPECT_EQ(slotValues(2, 1), (QStringList{"0:0:0"}));

    // a quantity typed over that is no number refuses the post; the item stays
    table.first();
    screen->lvItems->topLevelItem(0)->setText(0, "2,5kg");
    EXPECT_EQ(table.state(), kit::DataTable::State::Edit) << "an in-place edit is an edit of the row";
    EXPECT_THROW(table.post(), platform::TableError);
    EXPECT_EQ(shown(), "Error in ingredient.");
    screen->lvItems->topLevelItem(0)->setText(0, "0.75");
    screen->lvItems->setCurrentItem(screen->lvItems->topLevelItem(2));
    QTest::mouseClick(screen->btnDelete, Qt::LeftButton);
    table.post();
    EXPECT_EQ(slotValues(1, 4), (QStringList{"0:2:0.75", "1:2:1", "0:99:0.125", "0:0:0"}));
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();

    const QList<QByteArray> sent = sentToRegister<tEcrPrgSam4s7000Recipe>(60);
    ASSERT_EQ(sent.size(), 1);
    const QByteArray cake = QByteArray::fromHex("43414B450000000000000000" "000002000750" "400002001000" "000099000125") +
                            QByteArray(17 * 6, '\0');
    EXPECT_EQ(sent[0].mid(0, 5 + 132).toHex(' '), (QByteArray::fromHex("3C00000100") + cake).toHex(' '));
}
