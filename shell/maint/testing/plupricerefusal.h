#pragma once
// A PLU screen's price refused as its box is left by a click on another PLU's row, with a
// class chosen before it, as a shop owner meets it on any family's PLU screen built on
// TfrmBasePLU: the class box's choice sets the class's description where the table keeps one,
// the price box refuses what its field cannot hold as it is left.
#include "engine/classification.h"
#include "engine/tableschema.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/table/table.h"
#include "platform/testing/userinput.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/tabcontrol.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/keyboard.h"
#include "shell/kit/testing/modalboxes.h"
#include "shell/maint/testing/gridpick.h"
#include "shell/maint/tfrmbaseplu.h"

#include <QApplication>
#include <QTabBar>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace maint::testing {

// The class table a PLU screen opens in `folder`, holding "BAKERY" (1) and "DELI" (2): the
// class boxes list them by name, BAKERY first.
inline void StorePluClasses(const QString& folder)
{
    const tClassification classes;
    ASSERT_TRUE(CreateOrRestructureTable(folder, classes.GetFieldDefs(), classes.GetIndexDefs(), QStringLiteral("Class")));
    platform::Table table(folder, QStringLiteral("Class"));
    table.open();
    for (const auto& [number, name] : {std::pair{1, "BAKERY"}, std::pair{2, "DELI"}}) {
        table.append();
        table.setValue(QStringLiteral("ClassNumber"), number);
        table.setValue(QStringLiteral("Description"), QLatin1String(name));
        table.post();
    }
}

// On `screen`, whose grid shows PLUs in its first three rows (the first in no class) and whose
// class boxes list the classes of StorePluClasses: the user comes into "Class 1" by Tab from
// the price and chooses BAKERY with the arrow key (its description follows where the table
// keeps one), goes back to the price by Shift+Tab, types "12,50" and clicks the third PLU's row
// (a cell, its mark, a column title). One box says `refusal`; he stays on his PLU with what he
// typed, the focus in the price. One Esc there gives the price back; Tab into "Class 1" and one
// Esc there give back the class and its description. His click on the third PLU then goes
// there without a word, and `stored()` reads the PLU file as it was before he started.
// (Offscreen the box hands the focus back in each of the ways a desktop may; on a real
// desktop, as that desktop does.)
inline void ExpectAPriceRefusedByAClickOnAnotherPluHoldsItAndOneEscGivesBackTheClass(
    TfrmBasePLU& screen, platform::ScriptedDialogs& dialogs, const QString& refusal,
    const std::function<QList<QVariantList>()>& stored)
{
    using platform::testing::userClick;
    using platform::testing::userKeyClick;
    using kit::testing::FocusAfterBox;
    kit::DataTable& table = screen.tblToUse;
    kit::DbGrid* grid = screen.grdData;
    QWidget* window = screen.window();
    const bool describes = table.hasField(QStringLiteral("UserGroup1Desc"));
    const QList<QVariantList> before = stored();
    ASSERT_GE(screen.cbClass1->count(), 2) << "the classes are listed";
    platform::testing::userActivate(window);
    const std::vector<FocusAfterBox> afters = platform::testing::onRealDesktop()
                                                  ? std::vector<FocusAfterBox>{FocusAfterBox::ComesBack}
                                                  : std::vector<FocusAfterBox>(std::begin(kit::testing::kEveryFocusAfterBox),
                                                                               std::end(kit::testing::kEveryFocusAfterBox));
    for (const FocusAfterBox after : afters)
        for (const auto& [how, click] : ClicksOnGridRow(grid, 2, QStringLiteral("Description"))) {
            SCOPED_TRACE(std::string(how) + ", " + kit::testing::describe(after));
            const kit::testing::DesktopBoxes desktop(dialogs, after, window);
            ClickGridCell(grid, 0, QStringLiteral("Description"));
            const QVariant code = table.value(QStringLiteral("PLUCode"));
            const QString price = screen.edtPrice1->text();
            const QVariant description = describes ? table.value(QStringLiteral("UserGroup1Desc")) : QVariant();

            userClick(screen.edtPrice1);
            ASSERT_TRUE(screen.edtPrice1->hasFocus()) << "the click puts the user in the price";
            userKeyClick(screen.edtPrice1, Qt::Key_Tab);
            ASSERT_TRUE(screen.cbClass1->hasFocus()) << "Tab from the price goes to \"Class 1\"";
            userKeyClick(screen.cbClass1, Qt::Key_Down);
            ASSERT_EQ(screen.cbClass1->currentText(), "BAKERY");
            ASSERT_EQ(table.value(QStringLiteral("UserGroup1")).toInt(), 1);
            if (describes)
                ASSERT_EQ(table.value(QStringLiteral("UserGroup1Desc")).toString(), "BAKERY");
            userKeyClick(screen.cbClass1, Qt::Key_Tab, Qt::ShiftModifier);
            ASSERT_TRUE(screen.edtPrice1->hasFocus());
            kit::testing::TypeAsAKeyboard(screen.edtPrice1, QStringLiteral("12,50"));
            ASSERT_EQ(screen.edtPrice1->text(), "12,50") << "Shift+Tab selects the price, typed over";

            dialogs.messages.clear();
            click();
            desktop.settle();
            EXPECT_EQ(dialogs.messageTexts(), QStringList{refusal});
            EXPECT_EQ(table.value(QStringLiteral("PLUCode")), code) << "the PLU being edited stays";
            EXPECT_EQ(grid->currentIndex().row(), 0) << "the row marked is the PLU being edited";
            EXPECT_FALSE(grid->selectedRowList().contains(2)) << "the row clicked is not highlighted";
            EXPECT_EQ(screen.edtPrice1->text(), "12,50") << "kept as typed";
            EXPECT_EQ(table.value(QStringLiteral("UserGroup1")).toInt(), 1) << "the class chosen stays";
            ASSERT_EQ(QApplication::focusWidget(), screen.edtPrice1);

            userKeyClick(screen.edtPrice1, Qt::Key_Escape);
            EXPECT_EQ(screen.edtPrice1->text(), price) << "one Esc gives the price back";
            userKeyClick(screen.edtPrice1, Qt::Key_Tab);
            ASSERT_TRUE(screen.cbClass1->hasFocus());
            userKeyClick(screen.cbClass1, Qt::Key_Escape);
            EXPECT_EQ(table.value(QStringLiteral("UserGroup1")).toInt(), 0) << "one Esc gives the class back";
            EXPECT_EQ(screen.cbClass1->currentText(), "");
            if (describes)
                EXPECT_EQ(table.value(QStringLiteral("UserGroup1Desc")), description) << "and the description it set";

            // (the cell: a title clicked once more would sort the rows)
            ClickGridCell(grid, 2, QStringLiteral("Description"));
            desktop.settle();
            EXPECT_EQ(dialogs.messageTexts(), QStringList{refusal}) << "no second word";
            EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
            EXPECT_EQ(grid->currentIndex().row(), 2);
            EXPECT_EQ(stored(), before);
        }
}

// On `screen`, whose grid shows a PLU in its first row and its price on the first page: the
// user clicks that PLU, types `typed` ("12,50") into its price (`box`: Price 1's unless
// another price of the first page is named) and turns the page in each way a page
// turns: the wheel down over the tabs, a click on the next tab; and moves that turn none of
// these pages (the wheel up on the first page, Ctrl+Tab, Ctrl+PgDn). A move that leaves the price meets its refusal first: one box
// says `refusal`, no page turns, the price stays in sight as typed with the user in it; a key
// that turns no page leaves it and says nothing. One Esc gives the price back, and the same move
// then turns the page. `stored()` reads the PLU file as it was before he started.
inline void ExpectAPriceRefusedTurnsNoPageHoweverThePageIsTurned(TfrmBasePLU& screen, platform::ScriptedDialogs& dialogs,
                                                                  const QString& refusal,
                                                                  const std::function<QList<QVariantList>()>& stored,
                                                                  kit::DbEdit* box = nullptr,
                                                                  const QString& typed = QStringLiteral("12,50"))
{
    using platform::testing::userClick;
    using platform::testing::userKeyClick;
    QTabBar* tabs = screen.tcPages->tabs();
    kit::DbEdit* price = box ? box : screen.edtPrice1;
    const QList<QVariantList> before = stored();
    const auto tab = [tabs](int page) { return tabs->tabRect(page).center(); };
    const struct {
        const char* how;
        std::function<void()> move;
        bool turns;   // the move leaves the price and turns the page, once nothing is refused
    } moves[] = {
        {"the wheel down over the tabs", [&] { platform::testing::userWheel(tabs, tab(0), -1); }, true},
        {"the wheel up over the tabs, no page before the first",
         [&] { platform::testing::userWheel(tabs, tab(1), 1); }, false},
        {"a click on the next tab", [&] { userClick(tabs, tab(1)); }, true},
        {"Ctrl+Tab", [&] { userKeyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier); }, false},
        {"Ctrl+PgDn", [&] { userKeyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier); }, false},
    };
    const kit::testing::DesktopBoxes desktop(dialogs, kit::testing::FocusAfterBox::ComesBack, screen.window());
    ClickGridCell(screen.grdData, 0, QStringLiteral("Description"));
    const QString shown = price->text();
    for (const auto& m : moves) {
        SCOPED_TRACE(m.how);
        ASSERT_EQ(tabs->currentIndex(), 0);
        kit::testing::ClickIntoAndChooseAll(price);
        kit::testing::TypeAsAKeyboard(price, typed);
        ASSERT_EQ(price->text(), typed);
        dialogs.messages.clear();
        m.move();
        desktop.settle();
        EXPECT_EQ(dialogs.messageTexts(), m.turns ? QStringList{refusal} : QStringList{})
            << dialogs.messageTexts().join("|").toStdString();
        EXPECT_EQ(tabs->currentIndex(), 0) << "no page turns";
        EXPECT_TRUE(price->isVisible()) << "the price refused stays in sight";
        EXPECT_EQ(price->text(), typed) << "kept as typed";
        EXPECT_EQ(QApplication::focusWidget(), price);
        EXPECT_EQ(stored(), before);

        userKeyClick(price, Qt::Key_Escape);
        ASSERT_EQ(price->text(), shown) << "one Esc gives the price back";
        m.move();
        desktop.settle();
        EXPECT_EQ(dialogs.messageTexts(), m.turns ? QStringList{refusal} : QStringList{}) << "no second word";
        EXPECT_NE(tabs->currentIndex() == 0, m.turns) << "the price given back, the move turns the page";
        if (tabs->currentIndex() != 0) {
            userClick(tabs, tab(0));
            // the first page laid out again, as the user sees it before he clicks into a box
            // lower on it
            EXPECT_TRUE(platform::testing::userWaitFor([price] { return !price->visibleRegion().isEmpty(); }))
                << "the price is out of sight on the first page";
        }
        EXPECT_EQ(stored(), before);
    }
}

}  // namespace maint::testing
