// The Sam4s 7000's PLU screen opened from the Maintain page in the real main window
// offscreen: its pages and lists, a PLU typed and posted, a value the register cannot hold
// refused naming its field, the data check's first bad field and range, Mass Create from a
// template numbered on from the last PLU, and Mass Update of exactly the rows selected.
#include "registers/sam4s7000/screens/tfrmplu.h"

#include "engine/testing/recordgolden.h"
#include "registers/sam4s7000/programming/plu.h"
#include "registers/sam4s7000/programming/plustatusgroup.h"
#include "registers/sam4s7000/programming/plutemplate.h"
#include "registers/sam4s7000/testing/sam4sscreenbed.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/kit/tabcontrol.h"
#include "shell/kit/testing/boundcontrol.h"
#include "shell/maint/testing/massdelete.h"
#include "shell/maint/testing/plutypednumbers.h"
#include "shell/maint/tfrmmassupdate.h"
#include "shell/maint/tplumasscreate.h"
#include "shell/maint/testing/plupricerefusal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace sam4spluscreentest {

const QStringList kPluColumns{"Number",      "PLUCode",     "Description", "Group1",      "StatusGroup", "LinkWLU",
                              "Count",       "RecipeTable", "Inactive",    "Preset",      "Override",    "Price1",
                              "PriceLevel1", "Price2",      "PriceLevel2", "Price3",      "PriceLevel3", "Price4",
                              "PriceLevel4", "Stock",       "MinStock"};

// A PLU every test passes: number and code `number`, "ITEM", price 1.00 at level 1.
QVariantList goodPlu(int number, double code, const ColumnValues& changes = {})
{
    QVariantList row{number, code, "ITEM", 1, 1, 0, 0, 0, false, true, false, 1.0, 1, 0.0, 2, 0.0, 3, 0.0, 4, 0.0, 0.0};
    for (const auto& [column, value] : changes)
        row[kPluColumns.indexOf(column)] = value;
    return row;
}

class Sam4sPluScreenTest : public Sam4sScreenBed {
protected:
    // The PLU screen of REG1 (ROM 3) as a click on "PLU" opens it, over `plus` when given.
    TfrmEcrPrgSam4s7000PLU* openPlu(const Rows& plus = {})
    {
        form = window(3);
        if (!plus.isEmpty()) {
            tEcrPrgSam4s7000PLU plu;
            plu.SetMachine(tMachineContext::Of("REG1"));
            FilePrgTable(plu, dataFolder(), kPluColumns, plus);
        }
        return open<TfrmEcrPrgSam4s7000PLU>(*form, QStringLiteral("PLU"));
    }

    Rows plus(const QStringList& columns)
    {
        tEcrPrgSam4s7000PLU plu;
        plu.SetMachine(tMachineContext::Of("REG1"));
        return ReadRows(*plu.Machine().OpenPrgTable(plu), columns);
    }

    QString lastMessage() const
    {
        const QStringList texts = box->dialogs.messageTexts();
        return texts.isEmpty() ? QString() : texts.last();
    }

    // Ctrl-clicks on the grid rows `rows`, after a plain click on the first.
    static void clickRows(kit::DbGrid* grid, const QList<int>& rows)
    {
        for (int i = 0; i < rows.size(); ++i) {
            const QRect cell = grid->visualRect(grid->tableModel()->index(rows[i], 1));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                              cell.center());
        }
    }

    std::unique_ptr<TfrmMainMenu> form;
};

}  // namespace sam4spluscreentest

using namespace sam4spluscreentest;

TEST_F(Sam4sPluScreenTest, OpensWithItsPagesAndListsAndPostsWhatIsTyped)
{
    {
        selectMachineAs("REG1", kSam4sMfg, 0, 3);
        tEcrPrgSam4s7000PLUStatusGroup groups;
        groups.SetMachine(tMachineContext::Of("REG1"));
        FilePrgTable(groups, dataFolder(), {"DeptNumber", "Description"}, {{1, "FOOD"}, {2, "BEER"}});
    }
    auto* screen = openPlu();
    ASSERT_NE(screen, nullptr);
    QStringList tabs;
    for (int i = 0; i < screen->tcPages->tabs()->count(); ++i)
        tabs << screen->tcPages->tabs()->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Polling 1", "Polling 2", "General", "Current Status", "Reorder", "History"}));
    EXPECT_EQ(screen->cbStatusGroup->items(), (QStringList{"N/A\t0", "FOOD\t1", "BEER\t2"}));
    EXPECT_EQ(screen->cbRecipeTable->items(), QStringList{"N/A\t0"}) << "the recipe table is made, empty";
    EXPECT_EQ(screen->cbGroup->items().first(), "N/A\t0");
    EXPECT_FALSE(box->dialogs.messageTexts().join('\n').contains("Error Opening")) << lastMessage().toStdString();

    // a new PLU: its defaults, then a description typed over them and the navigator's post
    screen->wwDBNavigator1->button(kit::DbNavigator::Insert)->click();
    screen->edtDescription->setFocus();
    screen->edtDescription->selectAll();
    QTest::keyClicks(screen->edtDescription, "COFFEE");
    screen->wwDBNavigator1->button(kit::DbNavigator::Post)->click();
    EXPECT_EQ(plus({"Number", "PLUCode", "Description", "StatusGroup", "PriceLevel2"}),
              (Rows{{1.0, 1.0, "COFFEE", 1, 2}}));

    // a status group of five digits does not fit the record's two bytes: the post is refused
    // naming the field as the screen shows it, and the row stays in the table as it was
    kit::DataTable& table = screen->tblToUse;
    const int said = int(box->dialogs.messageTexts().size());
    kit::runGuarded([&] {
        table.edit();
        table.setValue("StatusGroup", 10000);
        table.post();
    });
    ASSERT_NE(table.state(), kit::DataTable::State::Browse) << "posted";
    table.cancel();
    ASSERT_GT(box->dialogs.messageTexts().size(), said);
    EXPECT_TRUE(lastMessage().contains("\"Status Group\"")) << lastMessage().toStdString();
    EXPECT_EQ(plus({"StatusGroup"}), (Rows{{1}}));
}

// A price its box refuses typed into the first PLU's box: the wheel over the page tabs and a
// click on a tab meet its refusal first and turn no page; once Esc gave the price back, they
// turn the page.
TEST_F(Sam4sPluScreenTest, APriceRefusedTurnsNoPageHoweverThePageIsTurned)
{
    auto* screen = openPlu({goodPlu(1, 1), goodPlu(2, 2)});
    ASSERT_NE(screen, nullptr);
    maint::testing::ExpectAPriceRefusedTurnsNoPageHoweverThePageIsTurned(
        *screen, box->dialogs, R"("Price 1": "12,50" is not an amount such as 12.50)", [&] { return plus({"Number", "Price1", "DtModified"}); });
}

// "Inactive" ticked and given back with Esc, the PLU then left with the check mark or a
// click on another row: it is stored as it was, its modification time too, so a send of the
// changes only leaves it out.
// A code and a price typed as a shop owner types them: the boxes take the register's form, so a
// code of 21 digits and a price finer than its cents are refused naming their boxes, never
// stored as another number; a price of cents is kept as typed.
// The box of `screen` bound to `field`.
kit::DbEdit* boxOf(QWidget* screen, const char* field)
{
    for (kit::DbEdit* box : screen->findChildren<kit::DbEdit*>())
        if (box->dataField() == QLatin1String(field))
            return box;
    return nullptr;
}

TEST_F(Sam4sPluScreenTest, ANumberTypedIsKeptAsTypedOrRefusedNamingItsBox)
{
    auto* screen = openPlu({goodPlu(1, 1), goodPlu(2, 2)});
    ASSERT_NE(screen, nullptr);
    maint::testing::ExpectTypedNumbersKeptAsTypedOrRefused(
        *screen, box->dialogs,
        {{screen->edtPLUCode, "PLUCode", "123456789012345678901",
          {R"("PLU Code": "123456789012345678901" is above 99999999999999, the most the register takes)"}},
         {screen->edtPrice1, "Price1", "2.255", {R"("Price 1": "2.255" has more decimals than the register keeps (2))"}},
         {screen->edtPrice1, "Price1", "2.25", {}}},
        [&] { return plus({"PLUCode", "Price1"}); });
}

// The prices after the first and their levels take what the register's pairs take: a price
// below 0 or a level past 99 is refused naming its box, quoting what was typed.
TEST_F(Sam4sPluScreenTest, APriceOrLevelOfAPairIsReadAsTheRegisterTakesIt)
{
    auto* screen = openPlu({goodPlu(1, 1), goodPlu(2, 2)});
    ASSERT_NE(screen, nullptr);
    maint::testing::ExpectTypedNumbersKeptAsTypedOrRefused(
        *screen, box->dialogs,
        {{boxOf(screen, "Price2"), "Price2", "-0.5", {R"("Price 2": "-0.5" is below 0.00, the least the register takes)"}},
         {boxOf(screen, "PriceLevel3"), "PriceLevel3", "100",
          {R"("Price Level 3": "100" is above 99, the most the register takes)"}}},
        [&] { return plus({"PLUCode", "Price2", "PriceLevel3"}); });
}

// PLUs chosen on the grid and deleted by Mass Delete go in one write, counted once for the
// next changes-only send; a write another program's read keeps from ending leaves every PLU.
TEST_F(Sam4sPluScreenTest, PlusChosenOnTheGridGoInOneWriteOrNoneOfThem)
{
    auto* screen = openPlu({goodPlu(1, 1), goodPlu(2, 2), goodPlu(3, 3), goodPlu(4, 4), goodPlu(5, 5), goodPlu(6, 6)});
    ASSERT_NE(screen, nullptr);
    maint::testing::ExpectRowsChosenOnTheGridGoInOneWriteOrNoneOfThem(*screen, box->dialogs, "REG1", "PLUCode");
}

TEST_F(Sam4sPluScreenTest, InactiveGivenBackWithEscIsStoredAsItWas)
{
    auto* screen = openPlu({goodPlu(1, 1), goodPlu(2, 2)});
    ASSERT_NE(screen, nullptr);
    auto* inactive = kit::testing::BoundControl<kit::DbCheckBox>(screen, "Inactive");
    ASSERT_NE(inactive, nullptr);
    const Rows stored = plus({"Number", "Inactive", "DtModified"});
    const struct {
        const char* how;
        std::function<void()> leave;
    } leavings[] = {
        {"the check mark", [&] { QTest::mouseClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post), Qt::LeftButton); }},
        {"a click on another row", [&] { clickRows(screen->grdData, {1}); }},
    };
    QApplication::setActiveWindow(screen->window());
    for (const auto& l : leavings) {
        SCOPED_TRACE(l.how);
        clickRows(screen->grdData, {0});
        inactive->setFocus();
        QTest::keyClick(inactive, Qt::Key_Space);
        EXPECT_TRUE(inactive->isChecked());
        QTest::keyClick(inactive, Qt::Key_Escape);
        EXPECT_FALSE(inactive->isChecked());
        l.leave();
        EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Browse);
        EXPECT_EQ(plus({"Number", "Inactive", "DtModified"}), stored);
    }
}

TEST_F(Sam4sPluScreenTest, TheDataCheckNamesTheFirstBadFieldAndItsRange)
{
    const struct {
        const char* name;
        QVariantList row;
        const char* said;   // "": the check passes
    } cases[] = {
        {"status group 0", goodPlu(1, 1, {{"StatusGroup", 0}}), "\"1 to 9,999\" for field \"Status Group\""},
        {"code 0 before status group 0", goodPlu(1, 0, {{"StatusGroup", 0}}), "\"0 to 99,999,999,999,999\" for field \"PLU Code\""},
        {"price 999,999.99", goodPlu(1, 1, {{"Price1", 999999.99}}), ""},
        {"price 1,000,000.00", goodPlu(1, 1, {{"Price1", 1000000.0}}), "\"0 to 999,999.00\" for field \"Price 1\""},
        {"price level 21", goodPlu(1, 1, {{"PriceLevel3", 21}}), "\"0 to 20\""},
        {"stock -1,000,000", goodPlu(1, 1, {{"Stock", -1000000.0}}), "\"-999,999.99 to 999,999.99\""},
        {"no preset", goodPlu(1, 1, {{"Preset", QVariant()}}), "Preset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* screen = openPlu({c.row});
        ASSERT_NE(screen, nullptr);
        const int said = int(box->dialogs.messageTexts().size());
        const bool passed = screen->DataCheck();
        EXPECT_EQ(passed, QString::fromLatin1(c.said).isEmpty());
        if (!passed) {
            ASSERT_GT(box->dialogs.messageTexts().size(), said);
            EXPECT_TRUE(lastMessage().contains(QLatin1String(c.said))) << lastMessage().toStdString();
        }
        form->close();
    }
}

TEST_F(Sam4sPluScreenTest, MassCreateNumbersOnFromTheLastPluAndSkipsACodeInUse)
{
    auto* screen = openPlu({goodPlu(40, 43), goodPlu(41, 41)});
    ASSERT_NE(screen, nullptr);
    tEcrPrgSam4s7000PLUTemplate templates;
    templates.SetMachine(tMachineContext::Of("REG1"));
    FilePrgTable(templates, dataFolder(), {"Number", "TemplateCode", "Description", "StatusGroup", "Price1", "Preset"},
                 {{1, 1, "SODA", 2, 1.25, false}});
    QString startShown;
    box->dialogs.answerDialog([&](QDialog& dialog) {
        auto& mass = static_cast<TPLUMassCreate&>(dialog);
        mass.show();
        startShown = mass.edtStart->isEnabled() ? QStringLiteral("typed") : mass.edtStart->text();
        mass.cboTemplates->setCurrentIndex(0);
        mass.edtCount->setText("3");
        mass.btnOK->click();
        return mass.isVisible() ? int(QDialog::Rejected) : mass.result();
    });
    screen->MassCreate1->trigger();
    EXPECT_EQ(startShown, "N/A");
    EXPECT_EQ(lastMessage(), "Item(s) 43, already exists, and were skipped.");
    EXPECT_EQ(plus({"Number", "PLUCode", "Description", "StatusGroup", "Price1", "Preset"}),
              (Rows{{40.0, 43.0, "ITEM", 1, 1.0, true},
                    {41.0, 41.0, "ITEM", 1, 1.0, true},
                    {42.0, 42.0, "SODA", 2, 1.25, false},
                    {43.0, 44.0, "SODA", 2, 1.25, false}}));
}

TEST_F(Sam4sPluScreenTest, MassUpdateChangesExactlyTheRowsClicked)
{
    auto* screen = openPlu({goodPlu(1, 1, {{"Price1", 2.0}}), goodPlu(2, 2, {{"Price1", 2.0}}),
                            goodPlu(3, 3, {{"Price1", 2.0}})});
    ASSERT_NE(screen, nullptr);
    const auto answer = [this](const QString& field, int way, const QString& value) {
        box->dialogs.answerDialog([=](QDialog& dialog) {
            auto& update = static_cast<TfrmMassUpdate2&>(dialog);
            update.show();
            update.chooseField(field);
            update.cboChangeUnit->setCurrentIndex(way);
            if (update.valueListed())
                update.edtValue->setCurrentIndex(update.edtValue->findText(value));
            else
                update.edtValue->setEditText(value);
            update.btnOK->click();
            return update.result();
        });
    };
    clickRows(screen->grdData, {1});
    answer("Price1", TfrmMassUpdate::UseEnteredValue, "1.5");
    screen->MassUpdate1->trigger();   // one row: that row

    // a price finer than the register keeps is refused in the dialog, once, naming "Value"
    for (const char* typed : {"1.005", "2.345"}) {
        SCOPED_TRACE(typed);
        const qsizetype said = box->dialogs.messages.size();
        clickRows(screen->grdData, {0, 2});
        answer("Price1", TfrmMassUpdate::UseEnteredValue, QString::fromLatin1(typed));
        screen->MassUpdate1->trigger();
        ASSERT_EQ(box->dialogs.messages.size(), said + 1);
        EXPECT_TRUE(box->dialogs.messageTexts().last().startsWith(QStringLiteral("\"Value\": \"%1\"").arg(typed)))
            << box->dialogs.messageTexts().last().toStdString();
    }

    clickRows(screen->grdData, {0, 2});
    answer("Price1", TfrmMassUpdate::AddPercent, "10");
    screen->MassUpdate1->trigger();
    clickRows(screen->grdData, {0, 2});
    answer("Inactive", TfrmMassUpdate::UseEnteredValue, "True");
    screen->MassUpdate1->trigger();
    EXPECT_EQ(plus({"Number", "Price1", "Inactive"}), (Rows{{1.0, 2.2, true}, {2.0, 1.5, false}, {3.0, 2.2, true}}));
}
