// The condiment, link PLU and mix-and-match screens offscreen: the model's own PLUs in the
// boxes, a pick from the PLU table, the PC-only description in light blue and the rows the
// register cannot hold refused at the post.
#include "registers/sharp600/screens/tfrmplutables.h"

#include "registers/sharp600/programming/plu.h"
#include "registers/sharp600/programming/plutables.h"
#include "registers/sharp600/testing/sharp600filebed.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/modalboxes.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/maint/testing/typedboxes.h"
#include "shell/maint/tfrmbrowsetable.h"

#include <QLineEdit>

namespace plutablescreentest {

class PluTableScreenTest : public Sharp600FileBed {
protected:
    void SetUp() override
    {
        Sharp600FileBed::SetUp();
        const QStringList columns{"PLUCode", "Type", "PluIndex", "Description"};
        tEcrPrgSharp600PLU plu600;
        tableOf(plu600, columns, {{11.0, 0, 1, "FRIES"}});
        tEcrPrgSharp700PLU plu700;
        tableOf(plu700, columns, {{1234567890123.0, 1, 1, "KETCHUP"}, {22.0, 0, 2, "MAYO"}});
    }

    template <class Screen>
    std::unique_ptr<Screen> show(std::unique_ptr<tEcrPrg> prg)
    {
        CurrentEcrPrg = std::move(prg);
        auto screen = std::make_unique<Screen>(nullptr, nullptr);
        screen->resize(900, 500);
        screen->show();
        return screen;
    }

    // The browse's answer: the row `row` chosen, or the dialog cancelled (-1).
    void pickRow(int row)
    {
        box->dialogs.answerDialog([row](QDialog& dialog) {
            auto& browser = static_cast<TfrmBrowseTable&>(dialog);
            if (row < 0)
                return int(QDialog::Rejected);
            browser.grdTable->gotoRow(row);
            return int(QDialog::Accepted);
        });
    }

    static bool lightBlue(const QWidget* edit) { return edit->palette().color(QPalette::Base) == QColor(185, 185, 255); }

    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
};

} // namespace plutablescreentest

using namespace plutablescreentest;

TEST_F(PluTableScreenTest, ASharp700CondimentScreenListsThe700sPlusAndPicksFromThem)
{
    auto screen = show<TfrmEcrPrgSharp600CondTbl>(std::make_unique<tEcrPrgSharp700CondTbl>());
    EXPECT_TRUE(screen->tblToUse.tableName().contains("tEcrPrgSharp700CondTbl"));
    ASSERT_EQ(screen->cbPLU.size(), 15);
    EXPECT_EQ(screen->cbPLU[14]->items(), (QStringList{"MAYO\t22", "KETCHUP\t1234567890123"}));
    EXPECT_TRUE(lightBlue(screen->edtDescription));

    kit::DataTable& table = screen->tblToUse;
    table.append();
    table.setValue("TableNumber", 4);
    pickRow(1);   // the browse lists the PLUs by code: MAYO, KETCHUP
    screen->cbPLUDropDown(3);
    EXPECT_EQ(table.value("PLU3").toDouble(), 1234567890123.0);
    pickRow(-1);
    screen->cbPLUDropDown(4);
    EXPECT_EQ(table.value("PLU4").toDouble(), 0.0) << "a cancelled pick stores nothing";
    table.post();
    EXPECT_EQ(screen->cbPLU[2]->currentText(), "KETCHUP");

    table.edit();
    table.setValue("Repeat", 100);
    try {
        table.post();
        ADD_FAILURE() << "a repeat of 100 was posted";
    } catch (const platform::TableError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("Repeat 100 does not fit")) << e.what();
    }
    table.cancel();
    EXPECT_EQ(rowsOf(*CurrentEcrPrg, {"TableNumber", "PLU3", "Repeat"}), (Rows{{4, 1234567890123.0, 0}}));
}

TEST_F(PluTableScreenTest, LinkScreenBindsItsFiveBoxesAndPicks)
{
    auto screen = show<TfrmEcrPrgSharp600LinkPLU>(std::make_unique<tEcrPrgSharp600LinkPlu>());
    EXPECT_EQ(screen->cbxLinkPLU5->dataField(), "LinkPlu5");
    EXPECT_EQ(screen->cbxLinkPLU1->items(), QStringList{"FRIES\t11"});
    EXPECT_TRUE(lightBlue(screen->edtDescription));
    kit::DataTable& table = screen->tblToUse;
    table.append();
    table.setValue("TableNumber", 7);
    table.setValue("Description", "MEAL");
    table.post();
    pickRow(0);
    screen->cbPLUDropDown(2);   // a browsed row goes into edit
    EXPECT_EQ(table.state(), kit::DataTable::State::Edit);
    table.post();
    EXPECT_EQ(rowsOf(*CurrentEcrPrg, {"TableNumber", "Description", "LinkPlu2"}), (Rows{{7, "MEAL", 11.0}}));
}

TEST_F(PluTableScreenTest, MixAndMatchRefusesAnAmountTheRegisterCannotHold)
{
    auto screen = show<TfrmEcrPrgSharp600MixMatch>(std::make_unique<tEcrPrgSharp600MixMatch>());
    EXPECT_TRUE(lightBlue(screen->edtDescription));
    EXPECT_EQ(screen->edtAdjustAmount->dataField(), "AdjustAmount");
    kit::DataTable& table = screen->tblToUse;
    table.append();
    table.setValue("TableNumber", 1);
    table.setValue("AdjustAmount", -0.5);
    EXPECT_THROW(table.post(), platform::TableError);
    table.setValue("AdjustAmount", 999999.99);
    table.post();
    EXPECT_EQ(rowsOf(*CurrentEcrPrg, {"TableNumber", "AdjustAmount"}), (Rows{{1, 999999.99}}));
}

// A new mix and match whose amount is typed below 0, or past the eight characters of its box,
// and posted with the check mark: one box naming the amount's box, the new row stays open with
// what was typed, nothing is stored; the largest amount the box takes is then stored.
TEST_F(PluTableScreenTest, AnAmountTypedIntoAMixAndMatchThatItsBoxCannotTakeIsRefusedNamingTheBox)
{
    auto screen = show<TfrmEcrPrgSharp600MixMatch>(std::make_unique<tEcrPrgSharp600MixMatch>());
    kit::DataTable& table = screen->tblToUse;
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, screen.get());
    kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Insert));
    ASSERT_EQ(table.state(), kit::DataTable::State::Insert);
    kit::testing::TypeOver(screen->edtTableNumber, "1");
    const struct {
        const char* typed;
        const char* says;
    } refused[] = {
        {"-0.5", R"("Adjust Amount": "-0.5" is below 0.00, the least the register takes)"},
        {"999999.99", "\"999999.99\" is longer than the 8 characters of field \"Adjust Amount\""},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed);
        kit::testing::TypeOver(screen->edtAdjustAmount, r.typed);
        box->dialogs.messages.clear();
        kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
        desktop.settle();
        EXPECT_EQ(box->dialogs.messageTexts(), QStringList{r.says});
        EXPECT_EQ(table.state(), kit::DataTable::State::Insert);
        EXPECT_EQ(screen->edtAdjustAmount->text(), r.typed);
        EXPECT_TRUE(screen->edtAdjustAmount->hasFocus());
        EXPECT_EQ(rowsOf(*CurrentEcrPrg, {"TableNumber"}), Rows{}) << "nothing stored";
    }
    box->dialogs.messages.clear();
    kit::testing::TypeOver(screen->edtAdjustAmount, "99999.99");
    kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
    desktop.settle();
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{});
    EXPECT_EQ(rowsOf(*CurrentEcrPrg, {"TableNumber", "AdjustAmount"}), (Rows{{1, 99999.99}}));
}

// A thirteen-digit code shows whole in the condiment and link screens' boxes and grids.
TEST_F(PluTableScreenTest, ALongPluCodeShowsWholeInTheBoxesAndTheGrid)
{
    tEcrPrgSharp600CondTbl cond;
    tableOf(cond, {"TableNumber", "PLU1"}, {{1, 4567890123456.0}});
    tEcrPrgSharp600LinkPlu link;
    tableOf(link, {"TableNumber", "LinkPlu1"}, {{1, 4567890123456.0}});
    const auto expectWhole = [](kit::DbComboBox* box, kit::DbGrid* grid, const QString& field) {
        const QString code = "4567890123456";
        ASSERT_EQ(box->currentText(), code);
        EXPECT_GE(box->lineEdit()->width(), box->lineEdit()->fontMetrics().horizontalAdvance(code));
        const int column = grid->tableModel()->columnOf(field);
        ASSERT_GE(column, 0);
        ASSERT_EQ(grid->tableModel()->index(0, column).data().toString(), code);
        EXPECT_GE(grid->columnWidth(column), grid->fontMetrics().horizontalAdvance(code) + 8);
    };
    {
        auto screen = show<TfrmEcrPrgSharp600CondTbl>(std::make_unique<tEcrPrgSharp600CondTbl>());
        expectWhole(screen->cbPLU[0], screen->grdData, "PLU1");
    }
    auto screen = show<TfrmEcrPrgSharp600LinkPLU>(std::make_unique<tEcrPrgSharp600LinkPlu>());
    expectWhole(screen->cbxLinkPLU1, screen->grdData, "LinkPlu1");
}

// A PLU typed into a box of the condiment table or the link PLU table is kept as typed, the
// table file holding it ("+1" is 1), or refused as the box is left, naming the box and quoting
// the text: "1.5" is not taken as left to be refused at the check mark in other words.
TEST_F(PluTableScreenTest, APluTypedIntoATableBoxIsKeptAsTypedOrRefusedAsItIsLeft)
{
    const std::vector<maint::testing::BoxCase> cases =
        maint::testing::MistypedCases({"+1", ""}, {{"-1", false}, {"0", true}, {"11", true}});
    const auto typeInto = [&](TfrmBaseMaintGrid& screen, QWidget* plu, const QString& caption, const QString& field) {
        screen.tblToUse.append();
        screen.tblToUse.setValue("TableNumber", 3);
        screen.tblToUse.post();
        maint::testing::ExpectEachStoredOrRefusedOn(screen, box->dialogs, plu, caption, cases, [this, field] {
            return rowsOf(*CurrentEcrPrg, {field}).value(0).value(0);
        });
    };
    {
        auto condiments = show<TfrmEcrPrgSharp600CondTbl>(std::make_unique<tEcrPrgSharp600CondTbl>());
        typeInto(*condiments, condiments->cbPLU[2], "PLU 3", "PLU3");
    }
    auto links = show<TfrmEcrPrgSharp600LinkPLU>(std::make_unique<tEcrPrgSharp600LinkPlu>());
    typeInto(*links, links->cbxLinkPLU2, "Link PLU 2", "LinkPlu2");
}
