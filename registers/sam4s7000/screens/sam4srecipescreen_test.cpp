// The recipe screen opened from the Maintain page in the main window: a recipe's filled slots
// shown as its item list, items added by picking, the list written back into the slots in
// order when the row is posted (also by moving to another recipe), the limits and refusals,
// and the recipe sent to the simulated register; and, as a user meets it, a quantity typed in
// place taken or refused with the recipe however it is left, naming the item and "Quantity".
#include "registers/sam4s7000/screens/sam4srecipescreen.h"

#include "platform/testing/userinput.h"
#include "registers/sam4s7000/programming/drawerfiles.h"
#include "registers/sam4s7000/programming/listfiles.h"
#include "registers/sam4s7000/testing/sam4sscreenbed.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/modalboxes.h"
#include "shell/maint/tfrmbrowsetable.h"
#include "shell/screenhost.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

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

    static QStringList entries(QTableWidget* list)
    {
        QStringList out;
        for (int row = 0; row < list->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < list->columnCount(); ++column)
                cells << list->item(row, column)->text();
            out << cells.join('|');
        }
        return out;
    }

    // `text` typed over item `row`'s quantity, the cell left open: the click lands on its name.
    static void typeQuantity(TfrmEcrPrgSam4s7000Recipe& s, int row, const QString& text)
    {
        kit::testing::TypeIntoCell(s.lvItems, s.lvItems->model()->index(row, 3), text);
    }

    static QLineEdit* openCell(TfrmEcrPrgSam4s7000Recipe& s) { return kit::testing::OpenCell(s.lvItems); }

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

    // Slot `n` of recipe `number` holding quantity `quantity` again, as stored before a test's step.
    void putBack(int number, int n, double quantity)
    {
        auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("Recipe Table", "tEcrPrgSam4s7000Recipe");
        ASSERT_TRUE(table && table->locate({"Number"}, {number}));
        table->edit();
        table->setValue(QStringLiteral("Quantity%1").arg(n), quantity);
        table->post();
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
    screen->lvItems->setCurrentCell(3, 0);
    QTest::mouseClick(screen->btnUp, Qt::LeftButton);
    EXPECT_EQ(table.state(), kit::DataTable::State::Edit);
    table.next();
    EXPECT_EQ(slotValues(1, 5), (QStringList{"0:2:2.5", "1:2:1", "0:1:1", "0:99:0.125", "0:0:0"}))
        << "leaving the recipe posted its list into slots 1 to 4";

    // on DOUGH: itself refused, then twenty items and no more, then a cancel
    pickRow(1);
    QTest::mouseClick(screen->btnRecipe, Qt::LeftButton);
    EXPECT_EQ(shown(), "You cannot add the current recipe to the recipe items list.");
    EXPECT_EQ(screen->lvItems->rowCount(), 0);
    for (int i = 0; i < 20; ++i) {
        pickRow(i % 3);
        QTest::mouseClick(screen->btnIngredient, Qt::LeftButton);
    }
    EXPECT_EQ(screen->lvItems->rowCount(), 20);
    QTest::mouseClick(screen->btnIngredient, Qt::LeftButton);
    EXPECT_EQ(shown(), "Cannot add another item!!  You have reached the twenty item limit.");
    table.cancel();
    EXPECT_EQ(screen->lvItems->rowCount(), 0) << "a cancel posts nothing";
    EXPECT_EQ(slotValues(2, 1), (QStringList{"0:0:0"}));

    // a quantity typed over that is no number refuses the post; the item stays
    table.first();
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    typeQuantity(*screen, 0, "2,5kg");
    EXPECT_EQ(table.state(), kit::DataTable::State::Edit) << "an in-place edit is an edit of the row";
    EXPECT_THROW(table.post(), kit::PostAborted);
    desktop.settle();
    EXPECT_EQ(shown(), "Item 1 (SUGAR): \"Quantity\": \"2,5kg\" is not a number such as 12.50");
    kit::testing::ChooseAllTyped();
    platform::testing::userKeyClicks(QApplication::focusWidget(), "0.75");
    screen->lvItems->setCurrentCell(2, 0);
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

// Item 1's quantity typed in place and never left by Enter puts the recipe into edit at the
// first key (✓ and ✗ offered); ✓, Ctrl+F4, the status bar's Close, the navigator and a click on
// another recipe then store it, or refuse a quantity the register cannot hold in one box
// naming the item and "Quantity", the screen, the recipe and the text typed kept and nothing
// stored; ✗ then gives the item back as stored. Only the quantity takes typing: a key on the
// item's other cells goes to its quantity.
TEST_F(Sam4sRecipeScreenTest, AQuantityTypedIsTakenOrRefusedWithTheRecipeHoweverItIsLeft)
{
    using Nav = kit::DbNavigator;
    auto form = window();
    const QList<maint::testing::WayOutOfARecord> ways = maint::testing::WaysOutOfARecord(*form);
    const struct {
        const char* typed;
        double stored;
        const char* refusal;
    } quantities[] = {
        {"3.25", 3.25, nullptr},
        {"1.5x", 2.5, "Item 1 (SUGAR): \"Quantity\": \"1.5x\" is not a number such as 12.50"},
        {"1.2345", 2.5, "Item 1 (SUGAR): \"Quantity\": \"1.2345\" has more decimals than the register keeps (3)"},
        // the slot's own range, in its words: never "1000000 has more digits than the field's 6"
        {"1000", 2.5, "Item 1 (SUGAR): \"Quantity\": \"1000\" is above 999.999, the most the register takes"},
        {"999.999", 999.999, nullptr},
    };
    for (const auto& w : ways)
        for (const auto& q : quantities) {
            SCOPED_TRACE(std::string(w.how) + ", " + q.typed);
            auto* s = open<TfrmEcrPrgSam4s7000Recipe>(*form, "Recipe Table");
            ASSERT_NE(s, nullptr);
            const QPointer<TfrmEcrPrgSam4s7000Recipe> shownScreen(s);
            const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
            ASSERT_EQ(s->tblToUse.value("Number").toInt(), 1);
            typeQuantity(*s, 0, QString::fromLatin1(q.typed));
            EXPECT_TRUE(s->wwDBNavigator1->button(Nav::Post)->isEnabled()) << "the recipe is in edit at the first key";
            EXPECT_TRUE(s->wwDBNavigator1->button(Nav::Cancel)->isEnabled());
            box->dialogs.messages.clear();
            w.leave(*s);
            desktop.settle();
            EXPECT_EQ(box->dialogs.messageTexts(), q.refusal ? QStringList{QString::fromUtf8(q.refusal)} : QStringList{});
            EXPECT_EQ(slotValues(1, 1), QStringList{QStringLiteral("0:2:%1").arg(q.stored)});
            if (q.refusal) {
                ASSERT_TRUE(shownScreen && s->isVisible()) << "the screen stays";
                EXPECT_EQ(s->tblToUse.value("Number").toInt(), 1) << "the recipe stays";
                EXPECT_NE(s->tblToUse.state(), kit::DataTable::State::Browse);
                EXPECT_TRUE(platform::testing::userWaitFor([&] { return openCell(*s) && openCell(*s)->text() == q.typed; }))
                    << "the cell holds what was typed";
                platform::testing::userClick(s->wwDBNavigator1->button(Nav::Cancel));
                EXPECT_EQ(s->lvItems->item(0, 0)->text(), "2.5") << "✗ gives the item back";
                EXPECT_EQ(box->dialogs.messageTexts().size(), 1) << "one box, no more";
            } else if (w.movesOn) {
                EXPECT_EQ(s->tblToUse.value("Number").toInt(), 2);
            }
            if (form->screenHost().current())
                ASSERT_TRUE(form->screenHost().closeCurrent());
            putBack(1, 1, 2.5);
        }

    // the item's type, code and name take no typing: a key there types its quantity
    auto* s = open<TfrmEcrPrgSam4s7000Recipe>(*form, "Recipe Table");
    ASSERT_NE(s, nullptr);
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    for (int column = 1; column < s->lvItems->columnCount(); ++column)
        EXPECT_FALSE(s->lvItems->item(0, column)->flags() & Qt::ItemIsEditable) << column;
    QTableWidget* list = s->lvItems;
    platform::testing::userClick(list->viewport(), list->visualItemRect(list->item(0, 1)).center());
    platform::testing::userKeyClicks(list, "4");
    ASSERT_NE(openCell(*s), nullptr);
    EXPECT_EQ(s->lvItems->currentColumn(), 0);
    EXPECT_EQ(openCell(*s)->text(), "4");
    platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
    platform::testing::userClick(s->wwDBNavigator1->button(Nav::Cancel));
    EXPECT_EQ(entries(s->lvItems).first(), "2.5|Ingredient|2|SUGAR");
    ASSERT_TRUE(form->screenHost().closeCurrent());
}

// A quantity the register cannot hold, left for another item by an arrow key, Tab or a click
// on another item or button: one box naming it, the user kept in its cell with what he typed,
// nothing moved or pressed; mended, the same move goes on.
TEST_F(Sam4sRecipeScreenTest, AQuantityRefusedAsItsCellIsLeftKeepsTheUserInIt)
{
    auto form = window();
    auto* s = open<TfrmEcrPrgSam4s7000Recipe>(*form, "Recipe Table");
    ASSERT_NE(s, nullptr);
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    QTableWidget* list = s->lvItems;
    const struct {
        const char* how;
        std::function<void()> leave;
        std::function<bool()> went;
    } ways[] = {
        {"Down", [] { platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Down); },
         [&] { return list->currentRow() == 1 && !openCell(*s); }},
        {"Tab", [] { platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Tab); },
         [&] { return !openCell(*s); }},
        {"a click on the next item",
         [&] { platform::testing::userClick(list->viewport(), list->visualItemRect(list->item(1, 3)).center()); },
         [&] { return list->currentRow() == 1 && !openCell(*s); }},
        {"a click on Down", [&] { platform::testing::userClick(s->btnDown); },
         [&] { return list->item(1, 3)->text() == "SUGAR"; }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.how);
        typeQuantity(*s, 0, "7..5");
        box->dialogs.messages.clear();
        w.leave();
        desktop.settle();
        EXPECT_EQ(box->dialogs.messageTexts(),
                  QStringList{"Item 1 (SUGAR): \"Quantity\": \"7..5\" is not a number such as 12.50"});
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_EQ(list->item(0, 3)->text(), "SUGAR") << "nothing moved";
        ASSERT_NE(openCell(*s), nullptr) << "the user stays in the cell";
        EXPECT_EQ(openCell(*s)->text(), "7..5");
        EXPECT_EQ(QApplication::focusWidget(), openCell(*s));

        kit::testing::ChooseAllTyped();
        platform::testing::userKeyClicks(QApplication::focusWidget(), "7.5");
        w.leave();
        desktop.settle();
        EXPECT_EQ(box->dialogs.messageTexts().size(), 1) << "no box once mended";
        EXPECT_TRUE(platform::testing::userWaitFor(w.went)) << "the mended move goes on";
        platform::testing::userClick(s->wwDBNavigator1->button(kit::DbNavigator::Cancel));
    }
    EXPECT_EQ(slotValues(1, 1), QStringList{"0:2:2.5"});
    ASSERT_TRUE(form->screenHost().closeCurrent());
}
