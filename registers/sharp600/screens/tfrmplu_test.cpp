// The Sharp 600 and 700 PLU screen offscreen: the corrections before a post, its refusals,
// the numbering of new rows and copies, the look-up browse, the exit checks, the data check's
// rules, and the mass create and update.
#include "registers/sharp600/screens/tfrmplu.h"
#include "registers/sharp600/screens/tfrmplutemplate.h"

#include "platform/testing/userinput.h"
#include "registers/sharp600/programming/plu.h"
#include "registers/sharp600/programming/plusale.h"
#include "registers/sharp600/programming/plutables.h"
#include "registers/sharp600/testing/sharp600filebed.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/modalboxes.h"
#include "shell/maint/testing/gridpick.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/maint/testing/massdelete.h"
#include "shell/maint/testing/plupricerefusal.h"
#include "shell/maint/testing/plutypednumbers.h"
#include "shell/maint/tfrmbrowsetable.h"
#include "shell/maint/tfrmmassupdate.h"
#include "shell/maint/tplumasscreate.h"
#include "shell/report/report.h"
#include "shell/report/screengrids.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

namespace sharp600pluscreentest {

// Every column a rule tests, with a value that passes.
const QList<QPair<QString, QVariant>> kGoodValues = [] {
    QList<QPair<QString, QVariant>> v{{"Type", 0}, {"DeptNumber", 1}, {"AmtEntryType", 2}, {"Description", "ITEM"}};
    for (const char* zero : {"Sign", "CommissionGroup", "ScaleEntry", "TareTable", "PriceShift", "CondimentType",
                             "CondimentEntry", "LinkPLU", "SetLinkTable", "MixMatchTable", "BaseQuantity", "Group1",
                             "Group2", "Group3", "PriorityGroup", "OutputKP1", "OutputKP2", "OutputKP3", "AgeLimit",
                             "KeyData", "ZeroPrice1", "ZeroPrice2", "ZeroPrice3", "ZeroPrice4", "ZeroPrice5", "ZeroPrice6"})
        v << qMakePair(QString::fromLatin1(zero), QVariant(0));
    for (int n = 1; n <= 6; ++n)
        v << qMakePair(QStringLiteral("Price%1").arg(n), QVariant(0.0));
    for (const char* flag : {"RepeatRound", "RecordDelete", "Taxable1", "Taxable2", "Taxable3", "Taxable4", "FoodStamp",
                             "ModifiedOutput", "PrintRecpt", "GroupDiscount1", "GroupDiscount2", "GroupDiscount3"})
        v << qMakePair(QString::fromLatin1(flag), QVariant(false));
    return v;
}();

class Sharp600PluScreenTest : public Sharp600FileBed {
protected:
    // Good PLU rows of `codes` (index n for the n-th), `changes` applied to every row given.
    void fill(tEcrPrg& prg, const QList<double>& codes, const QList<QPair<QString, QVariant>>& changes = {},
              const QString& codeColumn = QStringLiteral("PLUCode"))
    {
        QStringList columns{codeColumn, "PluIndex"};
        for (const auto& [column, value] : kGoodValues)
            columns << column;
        Rows rows;
        for (int i = 0; i < codes.size(); ++i) {
            QVariantList row{codes[i], i + 1};
            for (const auto& [column, value] : kGoodValues) {
                QVariant v = value;
                for (const auto& [changed, to] : changes)
                    if (changed == column)
                        v = to;
                row << v;
            }
            rows << row;
        }
        tableOf(prg, columns, rows);
    }

    std::unique_ptr<TfrmEcrPrgSharp600PLU> open(std::unique_ptr<tEcrPrg> prg = std::make_unique<tEcrPrgSharp600PLU>())
    {
        CurrentEcrPrg = std::move(prg);
        auto screen = std::make_unique<TfrmEcrPrgSharp600PLU>(nullptr, nullptr);
        screen->resize(1000, 700);
        screen->show();
        return screen;
    }

    Rows rows(const QStringList& columns) { return rowsOf(*CurrentEcrPrg, columns); }

    // PLU 1 COFFEE, PLU 20 CAKE and EAN 4006381333931 WATER 0.5L.
    void fillTwoPlusAndAnEan(tEcrPrg& prg)
    {
        fill(prg, {1, 20, 4006381333931.0});
        platform::Table t(dataFolder(), prg.GetTableName());
        t.open();
        for (const auto& [code, name] : {std::pair{1.0, "COFFEE"}, {20.0, "CAKE"}, {4006381333931.0, "WATER 0.5L"}}) {
            ASSERT_TRUE(t.locate({"PLUCode"}, {code}));
            t.edit();
            t.setValue("Description", name);
            t.setValue("Type", code > 99999 ? 1 : 0);
            t.post();
        }
    }

    QString lastMessage() const
    {
        const QStringList texts = box->dialogs.messageTexts();
        return texts.isEmpty() ? QString() : texts.last();
    }

    void select(kit::DbGrid* grid, const QList<int>& rowsToSelect)
    {
        grid->unselectAll();
        for (int row : rowsToSelect)
            grid->selectionModel()->select(grid->tableModel()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
};

} // namespace sharp600pluscreentest

using namespace sharp600pluscreentest;

// What a post of the row corrects, keeps or leaves the file to refuse.
TEST_F(Sharp600PluScreenTest, ThePostCorrectsWhatTheRecordCannotTakeBeforeTheFileChecksIt)
{
    tEcrPrgSharp600PLU prg;
    fill(prg, {5});
    auto screen = open();
    kit::DataTable& table = screen->tblToUse;
    const struct {
        const char* field;
        QVariant value;
        QVariant stored;        // null: the post is refused
        const char* message;    // said first, or why the post is refused; empty: nothing
    } cases[] = {
        {"Type", 7, 0, "Type must be within the range of 0 and 4"},
        {"Type", -1, -1, ""},
        {"Sign", 3, 0, "Sign must be within the range of 0 and 1"},
        {"TareTable", 7, 7, ""},
        {"TareTable", 12, 0, "Tare Table must be within the range of 0 and 9"},
        {"PriceShift", 5, 0, "Price Shift must be within the range of 0 and 4"},
        {"LinkPLU", 5, 0, "Menu Type must be within the range of 0 and 4"},
        {"AmtEntryType", 6, 2, "Entry Type must be within the range of 0 and 4"},
        {"AmtEntryType", 4, QVariant(), "\"Entry Type\" 4 is not between 0 and 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.toString().toStdString());
        const int said = int(box->dialogs.messageTexts().size());
        table.first();
        table.edit();
        table.setValue(c.field, c.value);
        if (c.stored.isNull()) {
            EXPECT_THROW(table.post(), platform::TableError) << "the file's record holds 0 to 3";
            table.cancel();
        } else {
            table.post();
            EXPECT_EQ(table.value(c.field).toInt(), c.stored.toInt());
        }
        const QStringList texts = box->dialogs.messageTexts().mid(said);
        EXPECT_EQ(texts, *c.message ? QStringList{c.message} : QStringList{});
        table.edit();
        table.setValue(c.field, c.field == QLatin1String("AmtEntryType") ? 2 : 0);
        table.post();
    }
}

// A value the register cannot hold, typed on the second page and posted with the navigator,
// is refused naming the box beside it ("Min Stock", not "MinimumStock"); the row stays in
// edit with the box in focus.
TEST_F(Sharp600PluScreenTest, ARefusalPostedFromTheNavigatorNamesTheBoxAsShown)
{
    tEcrPrgSharp600PLU prg;
    fill(prg, {5});
    auto screen = open();
    platform::testing::userActivate(screen.get());
    QTabBar* tabs = screen->tcPages->tabs();
    platform::testing::userClick(tabs, tabs->tabRect(1).center());
    kit::DbEdit* minimum = nullptr;
    for (kit::DbEdit* edit : screen->findChildren<kit::DbEdit*>())
        if (edit->dataField() == "MinimumStock")
            minimum = edit;
    ASSERT_TRUE(minimum && minimum->isVisible());
    kit::testing::TypeOver(minimum, "99999999");
    platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
    EXPECT_EQ(lastMessage(), R"("Min Stock": "99999999" is above 9999999.9, the most the register takes)");
    EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Edit);
    EXPECT_TRUE(minimum->hasFocus());
    EXPECT_TRUE(rows({"MinimumStock"}).value(0).value(0).isNull()) << "nothing stored";
}

// The Sharp 700's PLU/UPC as a user works it: "+", 5 typed, a click on WATER 0.5L. PLU 5 is
// stored and sorted first; the row highlighted, the row mark and the form are all on WATER
// 0.5L, the record "-" then deletes. A "+" nobody filled in and left by a click is dropped.
TEST_F(Sharp600PluScreenTest, TheRowClickedIsTheRecordShownAndDeletedWhenANewPluSortsAboveIt)
{
    tEcrPrgSharp700PLU prg;
    fillTwoPlusAndAnEan(prg);
    auto screen = open(std::make_unique<tEcrPrgSharp700PLU>());
    kit::DbGrid* grid = screen->grdData;
    kit::testing::boxesTakeTheFocus(box->dialogs);
    platform::testing::userActivate(screen.get());
    const auto rowOf = [&](const char* name) { return maint::testing::GridRowWhere(grid, "Description", name); };
    kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Insert));
    ASSERT_EQ(screen->tblToUse.state(), kit::DataTable::State::Insert);
    platform::testing::userKeyClicks(QApplication::focusWidget(), "5");
    maint::testing::ClickGridRows(grid, {rowOf("WATER 0.5L")});   // in the column the cursor is in
    EXPECT_EQ(rows({"PLUCode"}), (Rows{{1.0}, {5.0}, {20.0}, {4006381333931.0}}));
    const int row = grid->tableModel()->currentRow();
    EXPECT_EQ(row, rowOf("WATER 0.5L"));
    EXPECT_EQ(maint::testing::HighlightedGridRows(grid), QList<int>{row}) << "another row is highlighted";
    EXPECT_EQ(grid->currentIndex().row(), row);
    EXPECT_EQ(screen->edtPLUCode->text(), "4006381333931");
    EXPECT_EQ(screen->edtDescription->text(), "WATER 0.5L");

    box->dialogs.answerMessage(platform::MessageButton::Yes);
    kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Delete));
    EXPECT_EQ(rows({"PLUCode"}), (Rows{{1.0}, {5.0}, {20.0}}));

    kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Insert));
    maint::testing::ClickGridCell(grid, rowOf("CAKE"), "Description");
    EXPECT_EQ(rows({"PLUCode"}), (Rows{{1.0}, {5.0}, {20.0}})) << "a PLU nobody filled in was stored";
    EXPECT_EQ(screen->tblToUse.value("Description"), "CAKE");
}

// A code its type cannot hold, typed and posted with the check mark: one box, naming the
// field and the codes the type takes. The refusal's own box taking the focus is no leaving of
// the code's box, so nothing more is said; the box keeps what was typed, the record its code.
TEST_F(Sharp600PluScreenTest, ACodeItsTypeCannotHoldIsRefusedInOneBoxByTheCheckMark)
{
    tEcrPrgSharp600PLU prg;
    fill(prg, {5});
    auto screen = open();
    kit::testing::boxesTakeTheFocus(box->dialogs);
    platform::testing::userActivate(screen.get());
    kit::testing::TypeOver(screen->edtPLUCode, "123456");
    const int said = int(box->dialogs.messageTexts().size());
    platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
    EXPECT_EQ(box->dialogs.messageTexts().mid(said),
              QStringList{R"("PLU Code": "123456" is above 99999, the most the register takes)"});
    EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Edit);
    EXPECT_EQ(screen->tblToUse.value("PLUCode").toDouble(), 5.0) << "the record keeps its code";
    EXPECT_EQ(screen->edtPLUCode->text(), "123456") << "the box keeps what was typed";
    EXPECT_TRUE(screen->edtPLUCode->hasFocus());
    EXPECT_EQ(rows({"PLUCode"}), (Rows{{5.0}})) << "nothing stored";
}

// A code and a price typed as a shop owner types them: a code of 21 digits is refused naming
// "PLU Code", a price to the tenth of a cent naming its box, never cut to cents unseen; a code
// of the five digits a PLU takes is kept as typed.
TEST_F(Sharp600PluScreenTest, ANumberTypedIsKeptAsTypedOrRefusedNamingItsBox)
{
    tEcrPrgSharp600PLU prg;
    fill(prg, {5});
    auto screen = open();
    maint::testing::ExpectTypedNumbersKeptAsTypedOrRefused(
        *screen, box->dialogs,
        {{screen->edtPLUCode, "PLUCode", "123456789012345678901",
          {R"("PLU Code": "123456789012345678901" is above 99999, the most the register takes)"}},
         {screen->edtPrice1, "Price1", "2.255", {R"("Level 1 Price": "2.255" has more decimals than the register keeps (2))"}},
         {screen->edtPLUCode, "PLUCode", "12345", {}}},
        [&] { return rows({"PLUCode", "Price1"}); });
}

// "+", a code its type cannot hold typed into "PLU Code", then another row's cell, its mark
// or a column title clicked: one box naming the box, and the new PLU stays open on its code
// with what was typed, nothing stored, however the desktop gives the focus back after the
// box (at once, late, or to another window first). The check mark then refuses it once more,
// and ✗ takes the PLU back. The same on a 700.
TEST_F(Sharp600PluScreenTest, ACodeRefusedAsItsBoxIsLeftByAClickKeepsTheNewPluOpen)
{
    for (const bool seven : {false, true}) {
        SCOPED_TRACE(seven ? "Sharp 700" : "Sharp 600");
        std::unique_ptr<tEcrPrg> prg = seven ? std::make_unique<tEcrPrgSharp700PLU>() : std::make_unique<tEcrPrgSharp600PLU>();
        fill(*prg, {5, 7});
        auto screen = open(std::move(prg));
        for (const kit::testing::FocusAfterBox after : kit::testing::kEveryFocusAfterBox)
            for (const auto& [how, click] : maint::testing::ClicksOnGridRow(screen->grdData, 0, "Description")) {
                SCOPED_TRACE(std::string(how) + ", " + kit::testing::describe(after));
                const kit::testing::DesktopBoxes desktop(box->dialogs, after, screen.get());
                platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Insert));
                ASSERT_EQ(screen->tblToUse.state(), kit::DataTable::State::Insert);
                kit::testing::TypeOver(screen->edtPLUCode, "123456");
                box->dialogs.messages.clear();
                click();
                desktop.settle();
                EXPECT_EQ(box->dialogs.messageTexts(),
                          QStringList{R"("PLU Code": "123456" is above 99999, the most the register takes)"});
                EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Insert);
                EXPECT_EQ(screen->edtPLUCode->text(), "123456");
                EXPECT_TRUE(screen->edtPLUCode->hasFocus());
                EXPECT_EQ(rows({"PLUCode"}), (Rows{{5.0}, {7.0}})) << "nothing stored";

                box->dialogs.messages.clear();
                platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
                EXPECT_EQ(box->dialogs.messageTexts(),
                          QStringList{R"("PLU Code": "123456" is above 99999, the most the register takes)"});
                desktop.settle();
                platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
                EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Browse);
                EXPECT_EQ(rows({"PLUCode"}), (Rows{{5.0}, {7.0}}));
            }
        screen.reset();
    }
}

// A Level 1 price that is no amount ("12,50"), left by a click on another row's cell, its
// mark or a column title: the box's refusal is told once, the user stays on his PLU with what
// he typed, and nothing is stored, however the desktop gives the focus back after the box.
TEST_F(Sharp600PluScreenTest, ALevel1PriceRefusedAsItsBoxIsLeftByAClickIsOneBox)
{
    for (const bool seven : {false, true}) {
        SCOPED_TRACE(seven ? "Sharp 700" : "Sharp 600");
        std::unique_ptr<tEcrPrg> prg = seven ? std::make_unique<tEcrPrgSharp700PLU>() : std::make_unique<tEcrPrgSharp600PLU>();
        fill(*prg, {5, 7});
        auto screen = open(std::move(prg));
        const Rows stored = rows({"PLUCode", "Price1"});
        for (const kit::testing::FocusAfterBox after : kit::testing::kEveryFocusAfterBox)
            for (const auto& [how, click] : maint::testing::ClicksOnGridRow(screen->grdData, 1, "Description")) {
                SCOPED_TRACE(std::string(how) + ", " + kit::testing::describe(after));
                const kit::testing::DesktopBoxes desktop(box->dialogs, after, screen.get());
                maint::testing::ClickGridCell(screen->grdData, 0, "Description");
                kit::testing::TypeOver(screen->edtPrice1, "12,50");
                box->dialogs.messages.clear();
                click();
                desktop.settle();
                ASSERT_EQ(box->dialogs.messageTexts().size(), 1) << box->dialogs.messageTexts().join("|").toStdString();
                EXPECT_TRUE(box->dialogs.messageTexts().first().contains("\"12,50\"")) << box->dialogs.messageTexts().first().toStdString();
                EXPECT_EQ(screen->tblToUse.value("PLUCode").toDouble(), 5.0);
                EXPECT_EQ(screen->grdData->currentIndex().row(), 0) << "the row marked is the PLU being edited";
                EXPECT_FALSE(screen->grdData->selectedRowList().contains(1)) << "the row clicked is not highlighted";
                EXPECT_EQ(screen->edtPrice1->text(), "12,50");
                EXPECT_EQ(QApplication::focusWidget(), screen->edtPrice1);
                platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
                EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Browse);
                EXPECT_EQ(rows({"PLUCode", "Price1"}), stored) << "nothing stored";
            }
        screen.reset();
    }
}

// A Level 2 price finer than the register's cents ("1.234"), on a Sharp 600 and a 700, is
// refused as its box is left, as the post refuses it and as a price box whose picture refuses
// it is: the wheel over the page tabs and a click on a tab meet the refusal and turn no page; a
// click on another PLU's row, its mark or a column title is one box and the user stays on his
// PLU with what he typed; the check mark refuses it once more. Esc gives it back and nothing
// is stored; "1.23" is taken by the check mark.
TEST_F(Sharp600PluScreenTest, ALevelPriceTheRegisterCannotHoldIsRefusedAsItsBoxIsLeft)
{
    using platform::testing::userClick;
    for (const bool seven : {false, true}) {
        SCOPED_TRACE(seven ? "Sharp 700" : "Sharp 600");
        std::unique_ptr<tEcrPrg> prg = seven ? std::make_unique<tEcrPrgSharp700PLU>() : std::make_unique<tEcrPrgSharp600PLU>();
        fill(*prg, {5, 7});
        auto screen = open(std::move(prg));
        kit::DbEdit* level2 = nullptr;
        for (kit::DbEdit* edit : screen->findChildren<kit::DbEdit*>())
            if (edit->dataField() == "Price2")
                level2 = edit;
        ASSERT_NE(level2, nullptr);
        const QString refusal = R"("Level 2 Price": "1.234" has more decimals than the register keeps (2))";
        const auto stored = [&] { return rows({"PLUCode", "Price2", "DtModified"}); };
        const Rows before = stored();
        maint::testing::ExpectAPriceRefusedTurnsNoPageHoweverThePageIsTurned(*screen, box->dialogs, refusal, stored,
                                                                             level2, QStringLiteral("1.234"));

        const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, screen.get());
        for (const auto& [how, click] : maint::testing::ClicksOnGridRow(screen->grdData, 1, "Description")) {
            SCOPED_TRACE(how);
            maint::testing::ClickGridCell(screen->grdData, 0, "Description");
            const QString shown = level2->text();
            kit::testing::TypeOver(level2, "1.234");
            box->dialogs.messages.clear();
            click();
            desktop.settle();
            EXPECT_EQ(box->dialogs.messageTexts(), QStringList{refusal});
            EXPECT_EQ(screen->tblToUse.value("PLUCode").toDouble(), 5.0) << "the PLU being edited stays";
            EXPECT_EQ(screen->grdData->currentIndex().row(), 0) << "the row marked is the PLU being edited";
            EXPECT_EQ(level2->text(), "1.234") << "kept as typed";
            EXPECT_EQ(QApplication::focusWidget(), level2);
            box->dialogs.messages.clear();
            userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
            desktop.settle();
            EXPECT_EQ(box->dialogs.messageTexts(), QStringList{refusal}) << "the check mark refuses it once more";
            platform::testing::userKeyClick(level2, Qt::Key_Escape);
            EXPECT_EQ(level2->text(), shown) << "one Esc gives the price back";
            userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
            EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Browse);
            EXPECT_EQ(stored(), before) << "nothing stored";
        }

        maint::testing::ClickGridCell(screen->grdData, 0, "Description");
        kit::testing::TypeOver(level2, "1.23");
        box->dialogs.messages.clear();
        userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
        EXPECT_TRUE(box->dialogs.messageTexts().isEmpty()) << box->dialogs.messageTexts().join("|").toStdString();
        EXPECT_EQ(rows({"Price2"}).value(0), QVariantList{1.23});
        screen.reset();
    }
}

// A new PLU's description and kitchen text name the code it gets: beside an EAN the next
// PLU code is 21, and "PLU0021" and "PL00021" go to the register with it, not the names of the
// EAN's next code. A code typed over the default takes the names with it while they are the
// defaults; a name the user typed stays. Left by a click, by ✓, or given back by Esc.
TEST_F(Sharp600PluScreenTest, ANewPlusDefaultNamesNameTheCodeItGets)
{
    using kit::testing::TypeOver;
    const Rows stored{{1.0, "COFFEE", QVariant()}, {20.0, "CAKE", QVariant()}, {4006381333931.0, "WATER 0.5L", QVariant()}};
    const struct {
        const char* what;
        std::function<void(TfrmEcrPrgSharp600PLU&)> userPath;   // after "+" and the price
        QVariantList added;   // between CAKE and the EAN
    } cases[] = {
        {"the price typed, a click on CAKE", [](TfrmEcrPrgSharp600PLU&) {}, {21.0, "PLU0021", "PL00021"}},
        {"the code typed as 30 first, ✓",
         [&](TfrmEcrPrgSharp600PLU& screen) { TypeOver(screen.edtPLUCode, "30"); platform::testing::userKeyClick(screen.edtPLUCode, Qt::Key_Tab); },
         {30.0, "PLU0030", "PL00030"}},
        {"a name typed, then the code 30: the name stays",
         [&](TfrmEcrPrgSharp600PLU& screen) {
             TypeOver(screen.edtDescription, "TEA");
             TypeOver(screen.edtPLUCode, "30");
             platform::testing::userKeyClick(screen.edtPLUCode, Qt::Key_Tab);
         },
         {30.0, "TEA", "PL00030"}},
        {"the code typed as 30 and left, entered again, Esc: 21 and its names",
         [&](TfrmEcrPrgSharp600PLU& screen) {
             TypeOver(screen.edtPLUCode, "30");
             platform::testing::userKeyClick(screen.edtPLUCode, Qt::Key_Tab);
             kit::testing::ClickInto(screen.edtPLUCode);
             platform::testing::userKeyClick(screen.edtPLUCode, Qt::Key_Escape);
         },
         {21.0, "PLU0021", "PL00021"}},
    };
    for (const bool seven : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(seven ? "Sharp 700" : "Sharp 600", c.what).toStdString());
            std::unique_ptr<tEcrPrg> prg = seven ? std::make_unique<tEcrPrgSharp700PLU>() : std::make_unique<tEcrPrgSharp600PLU>();
            fillTwoPlusAndAnEan(*prg);
            auto screen = open(std::move(prg));
            kit::testing::boxesTakeTheFocus(box->dialogs);
            platform::testing::userActivate(screen.get());
            kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Insert));
            ASSERT_EQ(screen->tblToUse.state(), kit::DataTable::State::Insert);
            EXPECT_EQ(screen->tblToUse.value("PLUCode").toDouble(), 21.0);
            EXPECT_EQ(screen->edtDescription->text(), "PLU0021");
            c.userPath(*screen);
            TypeOver(screen->edtPrice1, "1.50");
            if (QString(c.what).contains("click"))
                maint::testing::ClickGridCell(screen->grdData, maint::testing::GridRowWhere(screen->grdData, "Description", "CAKE"), "Description");
            else
                kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
            EXPECT_EQ(box->dialogs.messageTexts(), QStringList());
            EXPECT_EQ(rows({"PLUCode", "Description", "KPText1"}), (Rows{stored[0], stored[1], c.added, stored[2]}));
            box->dialogs.messages.clear();
            screen.reset();
        }
}

// A new PLU's code typed as 5 and left (its names follow), then 123456, which its type cannot
// hold, refused as a click on CAKE leaves the box and again by ✓; Esc in the box gives the code
// 21 back, and the names follow it back: the screen shows, ✓ stores, the names of 21.
TEST_F(Sharp600PluScreenTest, ANewPlusNamesFollowItsCodeGivenBackByEscAfterARefusal)
{
    using kit::testing::TypeOver;
    for (const bool seven : {false, true}) {
        SCOPED_TRACE(seven ? "Sharp 700" : "Sharp 600");
        std::unique_ptr<tEcrPrg> prg = seven ? std::make_unique<tEcrPrgSharp700PLU>() : std::make_unique<tEcrPrgSharp600PLU>();
        fillTwoPlusAndAnEan(*prg);
        auto screen = open(std::move(prg));
        const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, screen.get());
        kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Insert));
        ASSERT_EQ(screen->tblToUse.value("PLUCode").toDouble(), 21.0);
        TypeOver(screen->edtPLUCode, "5");
        platform::testing::userKeyClick(screen->edtPLUCode, Qt::Key_Tab);
        desktop.settle();
        EXPECT_EQ(screen->edtDescription->text(), "PLU0005");
        TypeOver(screen->edtPLUCode, "123456");
        box->dialogs.messages.clear();
        maint::testing::ClickGridCell(screen->grdData, maint::testing::GridRowWhere(screen->grdData, "Description", "CAKE"), "Description");
        desktop.settle();
        platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
        desktop.settle();
        EXPECT_EQ(box->dialogs.messageTexts().size(), 2) << box->dialogs.messageTexts().join("|").toStdString();
        kit::testing::ClickInto(screen->edtPLUCode);
        platform::testing::userKeyClick(screen->edtPLUCode, Qt::Key_Escape);
        EXPECT_EQ(screen->edtPLUCode->text(), "21");
        EXPECT_EQ(screen->edtDescription->text(), "PLU0021") << "the names name the code given back";
        EXPECT_EQ(screen->tblToUse.value("KPText1").toString(), "PL00021");
        box->dialogs.messages.clear();
        platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
        desktop.settle();
        EXPECT_EQ(box->dialogs.messageTexts(), QStringList());
        EXPECT_EQ(rows({"PLUCode", "Description", "KPText1"}),
                  (Rows{{1.0, "COFFEE", QVariant()}, {20.0, "CAKE", QVariant()}, {21.0, "PLU0021", "PL00021"},
                        {4006381333931.0, "WATER 0.5L", QVariant()}}));
        box->dialogs.messages.clear();
        screen.reset();
        if (seven)
            continue;
        // the send carries them: the register's records written from the table as stored
        allocate({{17, 2, 1000, {{0, 7}, {1, 1}, {2, 44}, {3, 3}, {4, 16}, {21, 1}, {36, 12}}}});
        tEcrPrgSharp600PLU plu;
        plu.SetStockInThousandths(false);
        platform::Table table(dataFolder(), plu.GetTableName());
        table.open();
        tWorkFile work(workPath());
        plu.TblToPrgFl(work, table, true);
        QByteArray sentBytes;
        work.openForReading();
        for (QByteArray block; work.readBlock(block);)
            sentBytes += block;
        work.close();
        // the register's ASCII mode writes each byte as two hex digits
        const auto carries = [&](const char* name) { return sentBytes.contains(QByteArray(name).toHex().toUpper()); };
        EXPECT_TRUE(carries("PLU0021")) << sentBytes.toStdString();
        EXPECT_TRUE(carries("PL00021"));
        EXPECT_FALSE(carries("PLU0005") || carries("PL00005"));
        EXPECT_TRUE(carries("COFFEE")) << "the other rows go with it";
    }
}

// The Level 1 price refused names the PLU by its type as the Type box reads it ("PLU"), never
// by the number the table keeps for it.
TEST_F(Sharp600PluScreenTest, APriceRefusalNamesThePluByItsTypeAsShown)
{
    tEcrPrgSharp600PLU prg;
    fill(prg, {5, 7});
    auto screen = open();
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, screen.get());
    maint::testing::ClickGridCell(screen->grdData, 0, "Description");
    ASSERT_EQ(screen->cbPluType->currentText(), "PLU");
    for (const char* price : {"12,50", "123456"}) {
        SCOPED_TRACE(price);
        kit::testing::TypeOver(screen->edtPrice1, price);
        box->dialogs.messages.clear();
        platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
        desktop.settle();
        ASSERT_EQ(box->dialogs.messageTexts().size(), 1) << box->dialogs.messageTexts().join("|").toStdString();
        const QString said = box->dialogs.messageTexts().first();
        EXPECT_FALSE(said.contains("Type 0")) << said.toStdString();
        if (said.contains("Type")) {
            EXPECT_TRUE(said.contains("Type PLU")) << said.toStdString();
        }
        platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
    }
}

TEST_F(Sharp600PluScreenTest, NewRowsAndCopiesTakeTheCodeAndIndexAfterTheHighest)
{
    tEcrPrgSharp600PLU prg;
    fill(prg, {100, 250}, {{"Description", "SODA"}, {"DeptNumber", 4}});
    auto screen = open();
    kit::DataTable& table = screen->tblToUse;
    table.first();
    table.edit();
    table.setValue("PluIndex", 7);
    table.post();
    table.first();   // PLU 100
    screen->btnCopyClick();
    EXPECT_EQ(table.state(), kit::DataTable::State::Insert) << "the copy waits for its post";
    EXPECT_EQ(table.value("PLUCode").toDouble(), 251.0);
    EXPECT_EQ(table.value("PluIndex").toInt(), 8);
    EXPECT_EQ(table.value("DeptNumber").toInt(), 4);
    EXPECT_EQ(table.value("Description").toString(), "SODA");
    table.cancel();

    // filtered to one row, posted without the navigator: the next rows still find free codes
    table.setFilter(platform::Filter::eq("PLUCode", 100.0));
    table.append();
    table.post();
    table.append();
    EXPECT_EQ(table.value("PLUCode").toDouble(), 252.0);
    EXPECT_EQ(table.value("PluIndex").toInt(), 9);
    table.post();
    table.clearFilter();
    EXPECT_EQ(table.recordCount(), 4);
}

// A new PLU row after EAN codes: the code after the highest would be no PLU code, so the row
// takes the next free code its type holds and posts.
TEST_F(Sharp600PluScreenTest, ANewRowTakesTheNextFreeCodeItsTypeHolds)
{
    const struct {
        QList<QPair<double, int>> rows;   // code, type
        double next;
    } cases[] = {
        {{{5, 0}, {4901234567894.0, 1}}, 6},
        {{{99999, 0}, {1, 0}, {2, 0}, {4, 0}, {12345678, 2}}, 3},
        {{{4901234567894.0, 1}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        tEcrPrgSharp600PLU prg;
        QList<double> codes;
        for (const auto& row : c.rows)
            codes << row.first;
        fill(prg, codes);
        {
            platform::Table table(dataFolder(), prg.GetTableName());
            table.open();
            for (const auto& [code, type] : c.rows) {
                ASSERT_TRUE(table.locate({"PLUCode"}, {code}));
                table.edit();
                table.setValue("Type", type);
                table.post();
            }
        }
        auto screen = open();
        kit::DataTable& table = screen->tblToUse;
        table.append();
        EXPECT_EQ(table.value("Type").toInt(), 0);
        EXPECT_EQ(table.value("PLUCode").toDouble(), c.next);
        EXPECT_NO_THROW(table.post());
    }
}

// Each box refuses what is typed as it is left, in words of what the register takes, naming
// it as the screen shows it, and keeps what was typed (emptied, the box would be posted
// empty): the code by its type's digits, the other boxes by the file's limits.
TEST_F(Sharp600PluScreenTest, ExitChecksSayTheRangeOfTheCodesType)
{
    tEcrPrgSharp600PLU prg;
    fill(prg, {5});
    auto screen = open();
    kit::DataTable& table = screen->tblToUse;
    table.first();
    kit::testing::boxesTakeTheFocus(box->dialogs);
    platform::testing::userActivate(screen.get());
    const struct {
        const char* what;
        int page;
        kit::DbEdit* edit;
        const char* text;
        const char* message;   // empty: passes
    } cases[] = {
        {"code of six digits, type PLU", 0, screen->edtPLUCode, "123456",
         R"("PLU Code": "123456" is above 99999, the most the register takes)"},
        {"code of five digits", 0, screen->edtPLUCode, "99999", ""},
        {"code of a fraction", 0, screen->edtPLUCode, "1.5", R"("PLU Code": "1.5" is not a whole number)"},
        {"coupon", 0, screen->edtCouponPlu, "-1", R"("CP Object": "-1" is below 0, the least the register takes)"},
        {"priority group", 0, screen->edtPriorityGroup, "100",
         R"("Priority Grp": "100" is above 99, the most the register takes)"},
        {"commission", 1, screen->edtCommissionGrp, "10",
         R"("Commission Grp": "10" is above 9, the most the register takes)"},
        {"age limit not a number", 1, screen->edtAgeLimit, "abc", R"("Age Limit": "abc" is not a whole number)"},
        {"group", 1, screen->edtGroups[2], "100", R"("Group 3": "100" is above 99, the most the register takes)"},
        {"kitchen printer", 1, screen->edtKPs[0], "10", R"("KP Output 1": "10" is above 9, the most the register takes)"},
    };
    QTabBar* tabs = screen->tcPages->tabs();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::testing::userClick(tabs, tabs->tabRect(c.page).center());
        const int said = int(box->dialogs.messageTexts().size());
        kit::testing::TypeOver(c.edit, QString::fromLatin1(c.text));
        platform::testing::userKeyClick(c.edit, Qt::Key_Tab);
        EXPECT_EQ(box->dialogs.messageTexts().mid(said), *c.message ? QStringList{c.message} : QStringList{});
        EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.text));
        platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
    }
    platform::testing::userClick(tabs, tabs->tabRect(0).center());
    table.first();

    // the type chosen checks the code typed: EAN 8 holds eight digits; the code is what the
    // user mends, as typed
    screen->cbPluType->setCurrentIndex(2);
    EXPECT_FALSE(screen->cbxRecordDelete->isHidden()) << "an EAN code offers Record Delete";
    screen->edtPLUCode->setText("123456789");
    EXPECT_FALSE(screen->cbPluTypeExit());
    EXPECT_EQ(lastMessage(), R"("PLU Code": "123456789" is above 99999999, the most the register takes)");
    EXPECT_EQ(screen->edtPLUCode->text(), "123456789");
    screen->cbPluType->setCurrentIndex(0);
    EXPECT_TRUE(screen->cbxRecordDelete->isHidden());
    table.cancel();

    // a code in no known layout is not checked
    table.edit();
    table.setValue("Type", -1);
    table.post();
    const int said = int(box->dialogs.messageTexts().size());
    kit::testing::TypeOver(screen->edtPLUCode, "123456");
    platform::testing::userKeyClick(screen->edtPLUCode, Qt::Key_Tab);
    EXPECT_TRUE(screen->cbPluTypeExit());
    EXPECT_EQ(box->dialogs.messageTexts().size(), said);
}

TEST_F(Sharp600PluScreenTest, TheBrowsePicksALookUpsKeyAndCancellingStoresNothing)
{
    tEcrPrgSharp600MixMatch mix;
    tableOf(mix, {"TableNumber", "Description"}, {{3, "TWO FOR ONE"}, {12, "BULK"}});
    tEcrPrgSharp700MixMatch mix700;
    tableOf(mix700, {"TableNumber", "Description"}, {{9, "SEVEN HUNDRED"}});
    tEcrPrgSharp600PLU prg;
    fill(prg, {5});
    auto screen = open();
    EXPECT_EQ(screen->cbMixMatchTable->items(), (QStringList{"TWO FOR ONE\t3", "BULK\t12"}));
    kit::DataTable& table = screen->tblToUse;
    table.first();
    const auto pick = [this](int row) {
        box->dialogs.answerDialog([row](QDialog& dialog) {
            auto& browser = static_cast<TfrmBrowseTable&>(dialog);
            browser.grdTable->gotoRow(std::max(row, 0));
            return row < 0 ? int(QDialog::Rejected) : int(QDialog::Accepted);
        });
    };
    pick(-1);
    screen->cbMixMatchTableDropDown();
    EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
    pick(1);
    screen->cbMixMatchTableDropDown();
    EXPECT_EQ(table.value("MixMatchTable").toInt(), 12);
    table.post();
    screen.reset();

    // a Sharp 700 PLU screen lists the 700's own tables
    tEcrPrgSharp700PLU prg700;
    fill(prg700, {5});
    screen = open(std::make_unique<tEcrPrgSharp700PLU>());
    EXPECT_EQ(screen->cbMixMatchTable->items(), QStringList{"SEVEN HUNDRED\t9"});
}

TEST_F(Sharp600PluScreenTest, TheCheckNamesTheFirstBadValue)
{
    const struct {
        const char* what;
        QList<QPair<QString, QVariant>> row;
        const char* says;   // empty: passes
    } cases[] = {
        {"type 7", {{"Type", 7}}, R"("0 to 4" for field "Type")"},
        {"a code of six digits of type PLU", {{"Type", 0}, {"PLUCode", 100000.0}}, R"(a "PLU" type (1 to 99,999))"},
        {"the same code as EAN 13", {{"Type", 1}, {"PLUCode", 100000.0}}, ""},
        {"a code of no known layout", {{"Type", -1}, {"PLUCode", 12345678901234.0}}, ""},
        {"Price1 9999.99", {{"Price1", 9999.99}}, ""},
        {"Price1 10000", {{"Price1", 10000.0}}, R"("0 to 9,999.99" for field "Level 1 Price")"},
        {"SetLinkTable 100", {{"SetLinkTable", 100}}, R"("1 to 99" for field "Link Table")"},
        {"TareTable 9", {{"TareTable", 9}}, ""},
        {"GroupDiscount3 empty", {{"GroupDiscount3", QVariant()}}, R"(field "Discount 3")"},
        {"PluIndex 0", {{"PluIndex", 0}}, "PLUIndex is not valid"},
        {"BaseQuantity 100", {{"BaseQuantity", 100}}, R"("0 to 99" for field "Base Qty")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tEcrPrgSharp600PLU prg;
        QList<QPair<QString, QVariant>> changes = c.row;
        double code = 5;
        for (const auto& [column, value] : c.row)
            if (column == QLatin1String("PLUCode"))
                code = value.toDouble();
        fill(prg, {1, 2, code});
        {
            platform::Table t(dataFolder(), prg.GetTableName());
            t.open();
            ASSERT_TRUE(t.locate({"PLUCode"}, {code}));
            t.edit();
            for (const auto& [column, value] : changes)
                if (column != QLatin1String("PLUCode"))
                    t.setValue(column, value);
            t.post();
        }
        auto screen = open();
        const int said = int(box->dialogs.messageTexts().size());
        screen->Verify1Click();
        const QStringList texts = box->dialogs.messageTexts().mid(said);
        if (*c.says) {
            ASSERT_EQ(texts.size(), 1);
            EXPECT_TRUE(texts[0].contains(QLatin1String(c.says))) << texts[0].toStdString();
            EXPECT_EQ(screen->tblToUse.value("PLUCode").toDouble(), code) << "the bad row stays current";
        } else {
            EXPECT_EQ(texts, QStringList{});
        }
        screen.reset();
    }
}

TEST_F(Sharp600PluScreenTest, TheCheckCorrectsAClassedRowAndFindsDuplicates)
{
    tEcrPrgSharp600PLU prg;
    auto screen = open();
    screen->Verify1Click();   // an empty table: at once
    EXPECT_TRUE(screen->Unchanged);
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{});
    screen.reset();

    // a class makes the check write its description: the post corrects type 7 first
    fill(prg, {5, 6}, {{"Type", 7}});
    screen = open();
    screen->cbClass1->setItems({"DRINKS\t1"});
    {
        platform::Table t(dataFolder(), prg.GetTableName());
        t.open();
        for (bool more = t.first(); more; more = t.next()) {
            t.edit();
            t.setValue("UserGroup1", 1);
            t.post();
        }
    }
    screen->tblToUse.refresh();
    screen->Verify1Click();
    EXPECT_EQ(box->dialogs.messageTexts(),
              (QStringList{"Type must be within the range of 0 and 4", "Type must be within the range of 0 and 4"}));
    EXPECT_EQ(rows({"Type", "UserGroup1Desc"}), (Rows{{0, "DRINKS"}, {0, "DRINKS"}}));
    screen.reset();

    // the same code and type twice: the duplicates shown, the check fails
    tEcrPrgSharp600PLU dup;
    fill(dup, {7, 7, 8});
    screen = open();
    screen->Verify1Click();
    EXPECT_TRUE(lastMessage().startsWith("Duplicates found."));
    EXPECT_EQ(screen->tblToUse.recordCount(), 2);
    EXPECT_FALSE(screen->DataCheck());
}

TEST_F(Sharp600PluScreenTest, MassCreateAndMassUpdate)
{
    tEcrPrgSharp600PLUTemplate templates;
    fill(templates, {1}, {{"Description", "SODA"}, {"Price1", 1.25}, {"DeptNumber", 3}}, "TemplateCode");
    tEcrPrgSharp600PLU prg;
    fill(prg, {12, 15});
    auto screen = open();
    const auto create = [this](const QString& start, const QString& count) {
        box->dialogs.answerDialog([=](QDialog& dialog) {
            auto& mass = static_cast<TPLUMassCreate&>(dialog);
            mass.show();
            mass.cboTemplates->setCurrentIndex(0);
            mass.edtStart->setText(start);
            mass.edtCount->setText(count);
            mass.btnOK->click();
            return mass.isVisible() ? int(QDialog::Rejected) : mass.result();
        });
    };
    create("10", "6");   // 10 to 15
    int windowsAtMessage = -1;
    box->dialogs.onMessage = [&](const platform::MessageRequest&) { windowsAtMessage = progress.openWindows(); };
    screen->MassCreate1->trigger();
    EXPECT_EQ(lastMessage().toStdString(), "Item(s) 12, 15, already exists, and were skipped.");
    EXPECT_EQ(windowsAtMessage, 0) << "the progress window hides the message";
    box->dialogs.onMessage = nullptr;
    EXPECT_EQ(rows({"PLUCode", "PluIndex", "Description", "DeptNumber", "Price1"}),
              (Rows{{10.0, 10, "PLU 10", 3, 1.25},
                    {11.0, 11, "PLU 11", 3, 1.25},
                    {12.0, 1, "ITEM", 1, 0.0},
                    {13.0, 13, "PLU 13", 3, 1.25},
                    {14.0, 14, "PLU 14", 3, 1.25},
                    {15.0, 2, "ITEM", 1, 0.0}}));
    const int said = int(box->dialogs.messageTexts().size());
    create("20", "0");
    screen->MassCreate1->trigger();
    EXPECT_EQ(box->dialogs.messageTexts().size(), said) << "nothing made, nothing said";

    // +10 % on two prices, to the cent; a value that is no number is refused in the dialog naming
    // it, and changes no row
    kit::DataTable& table = screen->tblToUse;
    table.first();
    table.edit();
    table.setValue("Price1", 2.0);
    table.post();
    table.next();
    table.edit();
    table.setValue("Price1", 3.0);
    table.post();
    const auto update = [this](const QString& way, const QString& value) {
        box->dialogs.answerDialog([=](QDialog& dialog) {
            auto& mass = static_cast<TfrmMassUpdate2&>(dialog);
            mass.show();
            mass.chooseField("Price1");
            mass.cboChangeUnit->setCurrentIndex(mass.cboChangeUnit->findText(way));
            mass.edtValue->setEditText(value);
            mass.btnOK->click();
            return mass.result();
        });
    };
    select(screen->grdData, {0});
    update("Add/Subtract Percent", "10");
    screen->MassUpdate1->trigger();   // one row: that row
    EXPECT_EQ(rows({"Price1"}).mid(0, 2), (Rows{{2.2}, {3.0}}));
    select(screen->grdData, {0, 1});
    update("Add/Subtract Percent", "10");
    screen->MassUpdate1->trigger();
    EXPECT_EQ(rows({"Price1"}).mid(0, 2), (Rows{{2.42}, {3.3}}));
    select(screen->grdData, {0, 1});
    update("Use Entered Value", "two");
    screen->MassUpdate1->trigger();
    EXPECT_TRUE(lastMessage().startsWith(R"("Value": "two" is not)")) << lastMessage().toStdString();
    EXPECT_EQ(rows({"Price1"}).mid(0, 2), (Rows{{2.42}, {3.3}}));
}

// PLUs chosen on the grid and deleted by Mass Delete go in one write; when another program's
// read keeps the write from ending, every PLU stays, one box says so, and the screen stands
// on the PLU it stood on (not the next one).
TEST_F(Sharp600PluScreenTest, PlusChosenOnTheGridGoInOneWriteOrNoneOfThem)
{
    tEcrPrgSharp600PLU prg;
    fill(prg, {1, 2, 3, 4, 5, 6});
    auto screen = open();
    maint::testing::ExpectRowsChosenOnTheGridGoInOneWriteOrNoneOfThem(*screen, box->dialogs, "REG1", "PLUCode");
}

// Rows chosen with the mouse in a grid scrolled down, the last of them showing only in part:
// the mass update changes those rows and no other.
TEST_F(Sharp600PluScreenTest, AMassUpdateChangesExactlyTheRowsClicked)
{
    tEcrPrgSharp600PLU prg;
    QList<double> codes;
    for (int code = 1; code <= 80; ++code)
        codes << code;
    fill(prg, codes);
    auto screen = open();
    kit::DbGrid* grid = screen->grdData;
    QWidget* view = grid->viewport();
    ASSERT_GT(grid->visibleRowCount(), 2);
    const int rowHeight = grid->rowHeight(0);
    grid->scrollTo(grid->tableModel()->index(40, 0), QAbstractItemView::PositionAtTop);
    // the lowest row the view shows, in part when it shows a part
    const int lowest = view->height() - 2;
    const int first = grid->rowAt(rowHeight / 2), second = grid->rowAt(lowest);
    const int x = grid->columnViewportPosition(0) + 5;
    platform::testing::userClick(view, QPoint(x, rowHeight / 2));
    platform::testing::userClick(view, QPoint(x, lowest), Qt::LeftButton, Qt::ControlModifier);
    box->dialogs.answerDialog([](QDialog& dialog) {
        auto& mass = static_cast<TfrmMassUpdate2&>(dialog);
        mass.show();
        mass.chooseField("Price1");
        mass.cboChangeUnit->setCurrentIndex(mass.cboChangeUnit->findText("Use Entered Value"));
        mass.edtValue->setEditText("7.5");
        mass.btnOK->click();
        return mass.result();
    });
    screen->MassUpdate1->trigger();
    QList<double> changed;
    for (const QVariantList& row : rows({"PLUCode", "Price1"}))
        if (row[1].toDouble() == 7.5)
            changed << row[0].toDouble();
    EXPECT_EQ(changed, (QList<double>{first + 1.0, second + 1.0}));
}

// Without a template Mass Create says so, and how to make one, instead of a dialog whose list
// is empty and whose OK does nothing.
TEST_F(Sharp600PluScreenTest, MassCreateWithoutATemplateSaysHowToMakeOne)
{
    tEcrPrgSharp600PLU prg;
    fill(prg, {12});
    auto screen = open();
    screen->MassCreate1->trigger();
    EXPECT_TRUE(box->dialogs.dialogTitles.isEmpty());
    EXPECT_EQ(box->dialogs.messageTexts(),
              QStringList{"There is no PLU template to create PLUs from.\n"
                          "Make one on the \"PLU/UPC Template\" screen of the Maintain page first."});
    EXPECT_EQ(rows({"PLUCode"}), (Rows{{12.0}}));
}

// The PLU/UPC screen's print as a user asks for it (its Print button): after the picture,
// the grid's 79 columns run on over pages of further columns, "Print Recpt" and every other
// title among them, each page with the rows' codes, in letters no smaller than the floor.
TEST_F(Sharp600PluScreenTest, ThePrintOfTheGridRunsOnOverPagesOfFurtherColumnsWithEachCode)
{
    tEcrPrgSharp600PLU prg;
    fill(prg, {123456, 765432, 4006381333931.0}, {{"PrintRecpt", true}});
    auto screen = open();
    const QString pdf = dataFolder() + "/plu.pdf";
    Report::setPrinterSetup([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    box->dialogs.answerPrint(true);
    platform::testing::userActivate(screen.get());
    kit::testing::ClickAtItsPlace(screen->btnPrint);
    Report::setPrinterSetup({});
    EXPECT_TRUE(box->dialogs.messages.isEmpty()) << box->dialogs.messageTexts().join('|').toStdString();

    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    // (the letters "fi" printed as one, as the font joins them)
    QStringList pages =
        QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).split('\f');
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    ASSERT_GT(pages.size(), 2) << "the picture and more than one page of the grid";
    EXPECT_TRUE(pages[0].simplified().contains("then every row and column of its grid")) << pages[0].toStdString();
    const QStringList gridPages = pages.mid(1);
    QString all;
    for (const QString& page : gridPages) {
        const QString words = page.simplified();
        all += words + ' ';
        for (const char* key : {"PLU Code", "123456", "765432", "4006381333931"})
            EXPECT_TRUE(words.contains(key)) << key << " on the page\n" << page.toStdString();
    }
    const kit::DbGrid* grid = screen->grdData;
    int titles = 0;
    for (int c = 0; c < grid->tableModel()->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) {
            ++titles;
            const QString title = grid->tableModel()->headerData(c, Qt::Horizontal).toString();
            EXPECT_TRUE(all.contains(title)) << title.toStdString();
        }
    EXPECT_GT(titles, 70);
    EXPECT_TRUE(all.contains("Print Recpt"));

    // the words' height on the page (points): the letters' size at least
    QProcess boxes;
    boxes.start("pdftotext", {"-bbox", pdf, "-"});
    ASSERT_TRUE(boxes.waitForFinished(30000));
    const QRegularExpression word(R"re(yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">Recpt<)re");
    const QRegularExpressionMatch found = word.match(QString::fromUtf8(boxes.readAllStandardOutput()));
    ASSERT_TRUE(found.hasMatch());
    EXPECT_GE(found.captured(2).toDouble() - found.captured(1).toDouble(), kSmallestGridPoints);
}

// A template's rows become PLUs: a level price typed into a template that the PLU file could not
// hold ("1.234", "10000") is refused as its box is left, in the words a PLU's box uses, and
// nothing is stored; one it can hold is stored. On a Sharp 600 and a 700.
TEST_F(Sharp600PluScreenTest, ATemplatesLevelPriceThePluFileCannotHoldIsRefusedAsItsBoxIsLeft)
{
    for (const bool seven : {false, true}) {
        SCOPED_TRACE(seven ? "Sharp 700" : "Sharp 600");
        std::unique_ptr<tEcrPrg> file = seven ? std::make_unique<tEcrPrgSharp700PLUTemplate>()
                                              : std::make_unique<tEcrPrgSharp600PLUTemplate>();
        fill(*file, {1}, {{"Price2", 2.5}}, "TemplateCode");
        CurrentEcrPrg = std::move(file);
        auto screen = std::make_unique<TfrmEcrPrgSharp600PLUTemplate>(nullptr, nullptr);
        screen->resize(1000, 700);
        screen->show();
        kit::DbEdit* level2 = nullptr;
        for (kit::DbEdit* edit : screen->findChildren<kit::DbEdit*>())
            if (edit->dataField() == "Price2")
                level2 = edit;
        ASSERT_NE(level2, nullptr);
        kit::testing::boxesTakeTheFocus(box->dialogs);
        platform::testing::userActivate(screen.get());
        const struct {
            const char* typed;
            const char* says;
        } refused[] = {
            {"1.234", R"("Level 2 Price": "1.234" has more decimals than the register keeps (2))"},
            {"10000", R"("Level 2 Price": "10000" is above 9999.99, the most the register takes)"},
            {"-1", R"("Level 2 Price": "-1" is below 0.00, the least the register takes)"},
        };
        for (const auto& r : refused) {
            SCOPED_TRACE(r.typed);
            box->dialogs.messages.clear();
            kit::testing::TypeOver(level2, QString::fromLatin1(r.typed));
            platform::testing::userKeyClick(level2, Qt::Key_Tab);
            EXPECT_EQ(box->dialogs.messageTexts(), QStringList{r.says});
            EXPECT_EQ(level2->text(), QString::fromLatin1(r.typed)) << "kept to mend";
            EXPECT_EQ(QApplication::focusWidget(), level2);
            platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
            EXPECT_EQ(rows({"TemplateCode", "Price2"}), (Rows{{1.0, 2.5}})) << "nothing stored";
        }
        box->dialogs.messages.clear();
        kit::testing::TypeOver(level2, "1.23");
        platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
        EXPECT_EQ(box->dialogs.messageTexts(), QStringList{});
        EXPECT_EQ(rows({"TemplateCode", "Price2"}), (Rows{{1.0, 1.23}}));
        screen.reset();
    }
}

// A template stored with a level price the PLU file cannot hold (from before templates were
// read as PLUs, or an import) makes no PLU: Mass Create says which of the template's values the
// register refuses, in the words of the PLU screen's boxes, and the PLUs stay as they were.
TEST_F(Sharp600PluScreenTest, AMassCreateFromATemplateThePluFileCannotHoldSaysWhy)
{
    tEcrPrgSharp600PLUTemplate templates;
    fill(templates, {1}, {{"Price2", 1.234}}, "TemplateCode");
    tEcrPrgSharp600PLU prg;
    fill(prg, {12});
    auto screen = open();
    box->dialogs.answerDialog([](QDialog& dialog) {
        auto& mass = static_cast<TPLUMassCreate&>(dialog);
        mass.show();
        mass.cboTemplates->setCurrentIndex(0);
        mass.edtStart->setText("20");
        mass.edtCount->setText("3");
        mass.btnOK->click();
        return mass.isVisible() ? int(QDialog::Rejected) : mass.result();
    });
    box->dialogs.messages.clear();
    screen->MassCreate1->trigger();
    EXPECT_EQ(box->dialogs.messageTexts(),
              QStringList{R"(No PLU was created: "Level 2 Price": "1.234" has more decimals than the register keeps (2))"});
    EXPECT_EQ(rows({"PLUCode"}), (Rows{{12.0}}));
}
