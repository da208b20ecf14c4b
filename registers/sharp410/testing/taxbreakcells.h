#pragma once
// A user's moves in the break grid of a Sharp tax screen (the Sharp 410/420 screen, which the
// Sharp 600/700 screen is): a break cell clicked and typed into as a user does, and the one
// test of a break left for another cell both programs run on their screen.
#include "platform/desktop/scripteddialogs.h"
#include "platform/table/table.h"
#include "platform/testing/userinput.h"
#include "registers/sharp410/screens/tfrmtaxtable.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/modalboxes.h"
#include "shell/maint/testing/gridpick.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace sharptaxtesting {

// The cell of break `row` (1 upwards) clicked, as a user picks it.
inline void ClickBreakCell(QTableWidget* grid, int row)
{
    QTableWidgetItem* cell = grid->item(row - 1, TfrmEcrPrgSharp410TaxTable::BreakColumn);
    grid->scrollToItem(cell);
    platform::testing::userClick(grid->viewport(), grid->visualItemRect(cell).center());
}

// `text` typed into the break cell clicked: the first key opens the cell's editor with it,
// the rest go to the editor.
inline void TypeIntoBreakCell(QTableWidget* grid, const QString& text)
{
    platform::testing::userKeyClicks(grid, text.left(1));
    platform::testing::userKeyClicks(QApplication::focusWidget(), text.mid(1));
}

// The text in the open editor of `grid`'s current cell; empty when no cell is open.
inline QString OpenCellText(const QTableWidget* grid)
{
    const auto* editor = qobject_cast<const QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    return editor ? editor->text() : QString();
}

// Tax 2 of the screen `show` opens stores a break table from a lower limit of 0.10 with the
// breaks 0.12, 0.37, 0.50 and 0.70. Break 5 typed without Enter and left for break 6 (by Down,
// by Tab and Right, or a click on it), where a break is typed and taken by Enter: break 5 is taken first,
// so both are, and the check mark stores both; one the register cannot hold exactly, or the
// rules refuse, is refused in one box naming its cell and saying the rule, the user still in
// it with the text typed, nothing taken; mended, it is taken. A break taken with Enter, then
// Esc in the grid: the breaks as stored again, and the next post of another field writes none.
inline void ExpectABreakLeftForAnotherCellTakenOrRefusedFirst(
    const std::function<std::unique_ptr<TfrmEcrPrgSharp410TaxTable>()>& show, platform::ScriptedDialogs& dialogs,
    const QString& dataFolder)
{
    using Screen = TfrmEcrPrgSharp410TaxTable;
    const auto stored = [&](const Screen& screen, const char* field) {
        platform::Table file(dataFolder, screen.tblToUse.tableName());
        file.open();
        EXPECT_TRUE(file.findKey({2}));
        return file.value(QLatin1String(field)).toDouble();
    };
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        platform::testing::userKeyClick(QApplication::focusWidget(), key, modifiers);
    };
    const struct {
        const char* how;
        std::function<void(Screen&)> leave;   // break 5 for break 6, whose cell is then typed into
    } ways[] = {
        {"Down", [&](Screen&) { press(Qt::Key_Down); }},
        {"Tab, then Right",
         [&](Screen&) {
             press(Qt::Key_Tab);   // to the next row's tax, which takes no typing
             press(Qt::Key_Right);
         }},
        {"a click on break 6", [](Screen& s) { ClickBreakCell(s.grdBreaks, 6); }},
    };
    const struct {
        const char* typed;
        QString refusal;   // empty: taken
    } fifth[] = {
        {"0.90", {}},
        {"0.805", R"(Break, row 5: "0.805" has more decimals than the register keeps (2))"},
        {"-0.5", R"(Break, row 5: "-0.5" is below 0.00, the least the register takes)"},
        {"0.60", "Break, row 5: Amount must be greater than the previous amount.  There can not be 0's between break points."},
    };
    for (const auto& w : ways)
        for (const auto& f : fifth) {
            SCOPED_TRACE(std::string(w.how) + ", " + f.typed);
            std::unique_ptr<Screen> screen = show();
            const kit::testing::DesktopBoxes desktop(dialogs, kit::testing::FocusAfterBox::ComesBack, screen.get());
            maint::testing::ClickGridCell(screen->grdData, 1, "Rate");
            ASSERT_EQ(screen->tblToUse.value("Number").toInt(), 2);
            ClickBreakCell(screen->grdBreaks, 5);
            TypeIntoBreakCell(screen->grdBreaks, QString::fromLatin1(f.typed));
            dialogs.messages.clear();
            w.leave(*screen);
            desktop.settle();
            if (!f.refusal.isEmpty()) {
                EXPECT_EQ(dialogs.messageTexts(), QStringList{f.refusal});
                EXPECT_EQ(screen->grdBreaks->currentRow(), 4) << "the user stays in break 5";
                EXPECT_EQ(OpenCellText(screen->grdBreaks), f.typed) << "what was typed stays, to mend";
                EXPECT_TRUE(kit::within(QApplication::focusWidget(), screen->grdBreaks));
                EXPECT_EQ(screen->WorkingBreak(5), 0);
                EXPECT_EQ(screen->grdBreaks->item(4, 1)->text(), "$0.00");
                // mended, and left the same way
                dialogs.messages.clear();
                kit::testing::ChooseAllTyped();
                platform::testing::userKeyClicks(QApplication::focusWidget(), "0.90");
                w.leave(*screen);
                desktop.settle();
            }
            EXPECT_EQ(screen->WorkingBreak(5), 90);
            EXPECT_EQ(screen->grdBreaks->item(4, 1)->text(), "$0.90");
            EXPECT_EQ(screen->grdBreaks->currentRow(), 5) << "the move went on";
            TypeIntoBreakCell(screen->grdBreaks, "0.95");
            press(Qt::Key_Return);
            desktop.settle();
            EXPECT_EQ(dialogs.messageTexts(), QStringList{}) << dialogs.messageTexts().join("|").toStdString();
            EXPECT_EQ(screen->WorkingBreak(6), 95);
            platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
            desktop.settle();
            EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Browse);
            EXPECT_DOUBLE_EQ(stored(*screen, "BreakPoint5"), 0.90);
            EXPECT_DOUBLE_EQ(stored(*screen, "BreakPoint6"), 0.95);
            EXPECT_EQ(screen->grdBreaks->item(5, 1)->text(), "$0.95") << "the grid shows what the file holds";
        }

    SCOPED_TRACE("taken with Enter, then Esc in the grid");
    std::unique_ptr<Screen> screen = show();
    const kit::testing::DesktopBoxes desktop(dialogs, kit::testing::FocusAfterBox::ComesBack, screen.get());
    maint::testing::ClickGridCell(screen->grdData, 1, "Rate");
    ClickBreakCell(screen->grdBreaks, 5);
    TypeIntoBreakCell(screen->grdBreaks, "0.78");
    press(Qt::Key_Return);
    ASSERT_TRUE(platform::testing::userWaitFor([&] { return screen->WorkingBreak(5) == 78; }));
    ASSERT_TRUE(platform::testing::userWaitFor([&] { return !screen->grdBreaks->indexWidget(screen->grdBreaks->currentIndex()); }));
    press(Qt::Key_Escape);
    EXPECT_EQ(screen->WorkingBreak(5), 0);
    EXPECT_EQ(screen->grdBreaks->item(4, 1)->text(), "$0.00");
    EXPECT_EQ(screen->tblToUse.value("BreakPoint5").toDouble(), 0.0);
    kit::testing::TypeOver(screen->edtLowerLimit, "0.11");
    platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
    desktop.settle();
    EXPECT_DOUBLE_EQ(stored(*screen, "LowerLimit"), 0.11);
    EXPECT_DOUBLE_EQ(stored(*screen, "BreakPoint5"), 0.0);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{}) << dialogs.messageTexts().join("|").toStdString();
}

}  // namespace sharptaxtesting
