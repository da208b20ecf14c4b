// The WLU screen opened from the Sam4s 7000's Maintain page offscreen: the allocation's caps on
// WLUs and lines, lines picked from the PLU, condiment and function tables (a code the WLU holds
// already is not added twice, gaps closed before each new line), the item types the allow boxes
// offer, the lines going with a deleted WLU, and the edit sent to the simulated register.
#include "registers/sam4s7000/screens/tfrmwlu.h"

#include "registers/sam4s7000/programming/memallocation.h"
#include "registers/sam4s7000/programming/plu.h"
#include "registers/sam4s7000/programming/plustatusgroup.h"
#include "registers/sam4s7000/programming/wlu.h"
#include "registers/sam4s7000/testing/sam4sscreenbed.h"
#include "registers/sam4s7000/testing/sam4ssimbed.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/modalboxes.h"
#include "shell/maint/testing/typedboxes.h"
#include "shell/maint/testing/fulltable.h"
#include "shell/maint/testing/gridpick.h"
#include "shell/maint/testing/transferroundtrip.h"

#include "platform/table/tablesession.h"
#include "platform/testing/userinput.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

namespace sam4swluscreentest {

class Sam4sWluScreenTest : public Sam4sScreenBed {
protected:
    // The factory allocation REG1 last received, with `wlus` WLUs of `lines` lines.
    void allocation(int wlus, int lines)
    {
        tEcrPrgSam4s7000MemAllocation alloc;
        auto table = tMachineContext::Of("REG1").OpenPrgTable(alloc);
        ASSERT_TRUE(table);
        table->append();
        alloc.InsertDefaults(*table);
        table->setValue("WLU", wlus);
        table->setValue("LinesWLU", lines);
        table->post();
    }

    // PLUs 101 (FOOD) and 102 (SAUCE, a condiment group) and 103 (FOOD).
    void plusAndGroups()
    {
        tEcrPrgSam4s7000PLUStatusGroup groups;
        auto g = tMachineContext::Of("REG1").OpenPrgTable(groups);
        ASSERT_TRUE(g);
        for (const auto& [number, name, condiment] : {std::tuple{1, "FOOD", false}, std::tuple{2, "SAUCE", true}}) {
            g->append();
            g->setValue("DeptNumber", number);
            g->setValue("Description", name);
            g->setValue("Condiment", condiment);
            g->post();
        }
        tEcrPrgSam4s7000PLU plu;
        auto p = tMachineContext::Of("REG1").OpenPrgTable(plu);
        ASSERT_TRUE(p);
        for (const auto& [code, group] : {std::pair{101, 1}, std::pair{102, 2}, std::pair{103, 1}}) {
            p->append();
            p->setValue("Number", code - 100);
            p->setValue("PLUCode", double(code));
            p->setValue("Description", QStringLiteral("PLU %1").arg(code));
            p->setValue("StatusGroup", group);
            p->post();
        }
    }

    TfrmEcrPrgSam4s7000Wlu* openWlu(TfrmMainMenu& form)
    {
        return open<TfrmEcrPrgSam4s7000Wlu>(form, QStringLiteral("WLU"));
    }

    // The WLU screen with `count` new WLUs stored before the user starts, on the first.
    TfrmEcrPrgSam4s7000Wlu* openWithWlus(TfrmMainMenu& form, int count)
    {
        auto* screen = openWlu(form);
        if (!screen)
            return nullptr;
        for (int n = 0; n < count; ++n) {
            screen->tblToUse.append();
            screen->tblToUse.post();
        }
        screen->tblToUse.first();
        return screen;
    }

    // The first `wlus` WLUs, from the one stood on, given three lines of quantity 2 each: codes
    // 101 to 103 for the first, 201 to 203 for the second.
    static void giveWlusThreeLines(TfrmEcrPrgSam4s7000Wlu& screen, int wlus)
    {
        for (int wlu = 1; wlu <= wlus; ++wlu, screen.tblToUse.next())
            for (int n = 1; n <= 3; ++n)
                line(screen, n, 2, 100 * wlu + n);
    }

    // "+" on the WLU navigator, clicked as the user does.
    static void plus(TfrmEcrPrgSam4s7000Wlu& screen)
    {
        kit::testing::ClickAtItsPlace(screen.wwDBNavigator1->button(kit::DbNavigator::Insert));
    }

    // A line of the current WLU, typed into the lines grid as `number`.
    static void line(TfrmEcrPrgSam4s7000Wlu& screen, int number, int type, double code)
    {
        screen.tblWluItems.append();
        screen.tblWluItems.setValue("ItemNumber", number);
        screen.tblWluItems.setValue("ItemType", type);
        screen.tblWluItems.setValue("ItemCode", code);
        screen.tblWluItems.post();
    }

    static Rows lines(TfrmEcrPrgSam4s7000Wlu& screen)
    {
        Rows rows;
        for (bool more = screen.tblWluItems.first(); more; more = screen.tblWluItems.next())
            rows << QVariantList{screen.tblWluItems.value("ItemNumber").toInt(), screen.tblWluItems.value("ItemType"),
                                 screen.tblWluItems.value("ItemCode").toInt()};
        return rows;
    }

    void pick(QPushButton* search, const QList<int>& rows)
    {
        maint::testing::AnswerBrowserWithRows(box->dialogs, rows);
        search->click();
    }
};

}  // namespace sam4swluscreentest

using namespace sam4swluscreentest;

TEST_F(Sam4sWluScreenTest, WithoutAnAllocationNoWluCanBeAdded)
{
    auto form = window(3);
    auto* screen = openWlu(*form);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->WluAllocation, 0);
    const qsizetype before = box->dialogs.messages.size();
    plus(*screen);
    EXPECT_EQ(screen->tblToUse.recordCount(), 0);
    ASSERT_EQ(box->dialogs.messages.size(), before + 1);
    EXPECT_EQ(box->dialogs.messages.last().text, "You are only allocated for 0 WLUs");
    form->close();
}

TEST_F(Sam4sWluScreenTest, PickedLinesCloseTheGapsAndReachTheRegister)
{
    allocation(10, 28);
    plusAndGroups();
    auto form = window(3);
    auto* screen = openWlu(*form);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->LinesPerWlu, 28);
    kit::DataTable& table = screen->tblToUse;
    table.append();
    EXPECT_EQ(table.value("WluNumber"), 1);
    EXPECT_EQ(table.value("Description"), "WLU#");
    table.post();

    EXPECT_FALSE(screen->btnPLUSearch->isEnabled());
    screen->cbxAllowPlu->click();
    screen->cbxAllowCondiment->click();
    table.post();
    EXPECT_TRUE(screen->btnPLUSearch->isEnabled());
    EXPECT_TRUE(screen->btnCondimentSearch->isEnabled());
    EXPECT_FALSE(screen->btnFunctionSearch->isEnabled());
    EXPECT_EQ(screen->itemTypes(), (QStringList{"PLU\t0", "Condiment\t1"}));

    line(*screen, 1, 0, 101);
    line(*screen, 3, 0, 555);
    line(*screen, 5, 2, 250);
    pick(screen->btnPLUSearch, {0, 1});   // 101 is there already; 102 is new
    EXPECT_EQ(lines(*screen), (Rows{{1, 0, 101}, {2, 0, 555}, {3, 2, 250}, {4, 0, 102}}));
    pick(screen->btnCondimentSearch, {0});   // only 102 is offered, and it is a line already
    EXPECT_EQ(lines(*screen).size(), 4);

    // clearing Condiment takes its button and its item type away
    screen->cbxAllowCondiment->click();
    table.post();
    EXPECT_FALSE(screen->btnCondimentSearch->isEnabled());
    EXPECT_EQ(screen->itemTypes(), (QStringList{"PLU\t0"}));
    EXPECT_TRUE(refusal(table, "LinkedWlu", 10000).startsWith("LinkedWlu: "));
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();

    selectMachine("REG1");   // the window's close leaves none selected
    tCommList l = list();
    l.Items.push_back(sendJob(std::make_unique<tEcrPrgSam4s7000Wlu>()));
    run(l);
    ASSERT_EQ(record.statuses, (QList<int>{kGood})) << sessionLog.toStdString();
    const QList<QByteArray> held = core->fixture().stored(QStringLiteral("sam4s-57"));
    ASSERT_EQ(held.size(), 1);
    const QByteArray expected = QByteArray::fromHex("39 0000 0000"
                                                    "574C5523 0000000000000000 0000 00 0000 22 00"
                                                    "00 00000000000101"
                                                    "00 00000000000555"
                                                    "40 0250 0000000000"
                                                    "00 00000000000102") +
                                QByteArray(24 * 8, '\0');
    EXPECT_EQ(held[0].mid(2).toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

TEST_F(Sam4sWluScreenTest, TheAllocationCapsWlusAndLinesAndADeletedWluTakesItsLines)
{
    allocation(1, 2);
    plusAndGroups();
    auto form = window(3);
    auto* screen = openWlu(*form);
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    table.append();
    table.post();
    screen->cbxAllowPlu->click();
    table.post();
    // three lines chosen for a WLU of two: none is added, said once; two are one write
    pick(screen->btnPLUSearch, {0, 1, 2});
    EXPECT_TRUE(lines(*screen).isEmpty()) << "none is added";
    EXPECT_EQ(box->dialogs.messages.last().text,
              "The WLU's lines were left as they were: You are only allocated for 2 lines per WLU");
    const quint64 writes = platform::committedWrites();
    pick(screen->btnPLUSearch, {0, 1});
    EXPECT_EQ(platform::committedWrites() - writes, 1u);
    EXPECT_EQ(lines(*screen), (Rows{{1, 0, 101}, {2, 0, 102}}));

    plus(*screen);
    EXPECT_EQ(box->dialogs.messages.last().text, "You are only allocated for 1 WLUs");
    EXPECT_EQ(table.recordCount(), 1);

    table.first();
    table.remove();
    platform::Table items(dataFolder(), tEcrPrgSam4s7000Wlu().GetDetailTableName());
    EXPECT_TRUE(ReadRows(items, {"WluNumber"}).isEmpty()) << "the WLU's lines went with it";
    form->close();
}

// With every allocated WLU made, "+" is refused before the WLU being edited is posted; so is
// a line past the allocation's before the line being edited.
TEST_F(Sam4sWluScreenTest, APlusPastTheAllocationLeavesTheWluEditOpen)
{
    allocation(2, 2);
    auto form = window(3);
    // the two WLUs, the first with its two lines, stored before the user starts
    auto* screen = openWithWlus(*form, 2);
    ASSERT_NE(screen, nullptr);
    line(*screen, 1, 0, 101);
    line(*screen, 2, 0, 102);
    maint::testing::ExpectPlusOnTheFullTableKeepsTheEditOpen(*screen, box->dialogs, 0, "Description", "SOUP",
                                                             "You are only allocated for 2 WLUs");
    maint::testing::ClickGridCell(screen->grdData, 0, "Description");
    platform::testing::userWaitForFocusBack(screen->window());
    box->dialogs.messages.clear();
    kit::DataTable& items = screen->tblWluItems;
    // 555 typed over the last line's code: the first key opens the cell's editor
    maint::testing::ClickGridCell(screen->grdWluItems, 1, "ItemCode");
    platform::testing::userKeyClicks(screen->grdWluItems, "5");
    platform::testing::userKeyClicks(QApplication::focusWidget(), "55");
    kit::testing::ClickAtItsPlace(screen->navWluItems->button(kit::DbNavigator::Insert));
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{"You are only allocated for 2 lines per WLU"});
    EXPECT_EQ(items.state(), kit::DataTable::State::Edit);
    kit::testing::ClickAtItsPlace(screen->navWluItems->button(kit::DbNavigator::Cancel));
    EXPECT_EQ(maint::testing::StoredColumn(items, "ItemCode"), (QVariantList{101.0, 102.0}));
    form->close();
}

TEST_F(Sam4sWluScreenTest, ASavedWluTakesAPickOnceAnEmptyLineIsDeleted)
{
    {
        tCommList l = list();
        l.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000PLU>()));
        l.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000Wlu>()));
        run(l);
        ASSERT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();
    }
    auto form = window(3);
    auto* screen = openWlu(*form);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->tblToUse.value("Description"), "FRIES");
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->grdWluItems->horizontalScrollBar()->maximum(), 0)
        << "a line's number, type and item code all show at 1280x800, with no scrolling";
    const QFontMetrics digits = screen->grdWluItems->fontMetrics();
    EXPECT_GE(screen->grdWluItems->columnWidth(2), digits.horizontalAdvance("12345678901234") + 8)
        << "a fourteen-digit PLU code whole";
    EXPECT_TRUE(screen->btnPLUSearch->isEnabled()) << "the register's WLU allows PLUs";
    ASSERT_EQ(lines(*screen).size(), 28);
    kit::testing::ClickAtItsPlace(screen->navWluItems->button(kit::DbNavigator::Insert));
    EXPECT_EQ(box->dialogs.messages.last().text, "You are only allocated for 28 lines per WLU");
    EXPECT_EQ(screen->tblWluItems.recordCount(), 28);

    ASSERT_TRUE(screen->tblWluItems.locate({"ItemNumber"}, {3.0}));
    screen->tblWluItems.remove();
    pick(screen->btnPLUSearch, {0, 1});   // 101 COFFEE is a line already; 102 TEA is not
    const Rows now = lines(*screen);
    ASSERT_EQ(now.size(), 28);
    EXPECT_EQ(now[0], (QVariantList{1, 0, 101}));
    EXPECT_EQ(now[1], (QVariantList{2, 2, 250}));
    EXPECT_EQ(now[2], (QVariantList{3, 0, 0})) << "the empty lines numbered again";
    EXPECT_EQ(now[27], (QVariantList{28, 0, 102}));
    form->close();
}

// A WLU of four lines of five allowed; the user clicks its second line and picks two PLUs on
// "PLU Menu": the second is past the allocation, so neither is added, said once, and the
// lines grid stands on the line the user stood on, not the last one the pick reached.
TEST_F(Sam4sWluScreenTest, APickRefusedLeavesTheLinesAsTheyWereOnTheLineStoodOn)
{
    allocation(1, 5);
    plusAndGroups();
    auto form = window(3);
    auto* screen = openWlu(*form);
    ASSERT_NE(screen, nullptr);
    screen->tblToUse.append();
    screen->tblToUse.post();
    screen->cbxAllowPlu->click();
    screen->tblToUse.post();
    for (int n = 1; n <= 4; ++n)
        line(*screen, n, 2, 200 + n);   // function keys
    const Rows before = lines(*screen);
    ASSERT_EQ(before.size(), 4);
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    platform::testing::userActivate(form.get());
    maint::testing::ClickGridCell(screen->grdWluItems, 1, "ItemCode");
    ASSERT_EQ(screen->tblWluItems.value("ItemNumber").toInt(), 2);
    box->dialogs.messages.clear();
    maint::testing::AnswerBrowserWithRows(box->dialogs, {0, 2});   // 101 and 103
    platform::testing::userClick(screen->btnPLUSearch);
    desktop.settle();
    EXPECT_EQ(box->dialogs.messageTexts(),
              QStringList{"The WLU's lines were left as they were: You are only allocated for 5 lines per WLU"});
    EXPECT_EQ(screen->tblWluItems.value("ItemNumber").toInt(), 2) << "on the line stood on";
    EXPECT_EQ(screen->grdWluItems->currentIndex().row(), 1) << "its row marked";
    EXPECT_EQ(lines(*screen), before) << "none added";
    form->close();
}

// Two WLUs of three lines; the user stands on the second WLU's second line and imports lines
// from a text file: the screen comes back to that WLU and that line, not the first of each.
TEST_F(Sam4sWluScreenTest, ImportingLinesComesBackToTheWluAndLineStoodOn)
{
    allocation(2, 5);
    auto form = window(3);
    auto* screen = openWithWlus(*form, 2);
    ASSERT_NE(screen, nullptr);
    giveWlusThreeLines(*screen, 2);
    platform::testing::userActivate(form.get());
    maint::testing::ClickGridCell(screen->grdData, 1, "Description");
    maint::testing::ClickGridCell(screen->grdWluItems, 1, "ItemCode");
    const QVariant wlu = screen->tblToUse.value("WluNumber");
    ASSERT_EQ(screen->tblWluItems.value("ItemCode").toInt(), 202);
    platform::testing::userClick(screen->btnImportItems);
    EXPECT_EQ(box->transfer.calls.size(), 1) << "the import ran";
    EXPECT_EQ(screen->tblToUse.value("WluNumber"), wlu) << "on the WLU stood on";
    EXPECT_EQ(screen->tblWluItems.value("ItemCode").toInt(), 202) << "on the line stood on";
    EXPECT_EQ(screen->grdWluItems->currentIndex().row(), 1);
    form->close();
}

// The WLUs and their lines exported to text files by the screen's own buttons are imported back
// from them by its own buttons as the same rows: the lines are read as lines, not as WLUs.
TEST_F(Sam4sWluScreenTest, ItsOwnExportsOfWlusAndLinesImportBackAsTheSameRows)
{
    allocation(2, 5);
    auto form = window(3);
    auto* screen = openWithWlus(*form, 2);
    ASSERT_NE(screen, nullptr);
    giveWlusThreeLines(*screen, 2);
    platform::testing::userActivate(form.get());
    EXPECT_EQ(maint::testing::ExpectExportsImportBackTheSameRows(screen, box->dialogs), 2);
    platform::Table items(dataFolder(), tEcrPrgSam4s7000Wlu().GetDetailTableName());
    items.open();
    EXPECT_EQ(items.recordCount(), 6);
    form->close();
}

// A line's code typed with a fraction is no code the register holds: "1.5" and "101.4" are
// refused as the cell is left by Tab, by the WLU's check mark and by Close, in one box that
// names "Item Code" and says it takes whole numbers; the user is back in the cell, Esc gives
// back the code stored, and nothing of it is stored.
TEST_F(Sam4sWluScreenTest, ALineCodeTypedWithAFractionIsRefusedHoweverTheCellIsLeft)
{
    allocation(1, 5);
    auto form = window(3);
    auto* screen = openWithWlus(*form, 1);
    ASSERT_NE(screen, nullptr);
    line(*screen, 1, 0, 101);
    const QPointer<TfrmEcrPrgSam4s7000Wlu> shown(screen);
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    platform::testing::userActivate(form.get());
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"Tab", [] { platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Tab); }},
        {"the check mark",
         [&] { kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Post)); }},
        {"Close", [&] { maint::testing::ClickCloseScreen(*form); }},
    };
    for (const QString& typed : {QStringLiteral("1.5"), QStringLiteral("101.4")})
        for (const auto& [how, leave] : moves) {
            SCOPED_TRACE(typed.toStdString() + " left by " + how);
            maint::testing::ClickGridCell(screen->grdWluItems, 0, "ItemCode");
            platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_F2);
            auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(cell, nullptr) << "the cell opens";
            platform::testing::userKeyClick(cell, Qt::Key_A, Qt::ControlModifier);
            platform::testing::userKeyClicks(cell, typed);
            const qsizetype said = box->dialogs.messages.size();
            leave();
            desktop.settle();
            ASSERT_TRUE(shown) << "the screen stays";
            EXPECT_EQ(box->dialogs.messageTexts().mid(said),
                      QStringList{QStringLiteral("Line 1: \"Item Code\": \"%1\" is not a whole number").arg(typed)});
            auto* again = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_TRUE(again && screen->grdWluItems->isAncestorOf(again)) << "the user back in the cell";
            EXPECT_EQ(again->text(), typed) << "with what he typed, to mend";
            platform::testing::userKeyClick(again, Qt::Key_Escape);
            desktop.settle();
            platform::Table items(dataFolder(), tEcrPrgSam4s7000Wlu().GetDetailTableName());
            EXPECT_EQ(ReadRows(items, {"ItemCode"}), (Rows{{101.0}})) << "nothing of it stored";
        }
    form->close();
}

// "Linked WLU", a drop-down typed into, reads what is typed as it is left: none (0) or one of
// the WLUs the register is allocated, kept as typed in the table file ("+1" is 1); "-1", "1.5",
// "9999" of a register allocated 10 WLUs and "70000" are refused naming the box and quoting
// the text, never taken to be refused at the check mark or sent.
TEST_F(Sam4sWluScreenTest, ALinkedWluTypedIsOneTheRegisterHoldsOrRefusedAsItIsLeft)
{
    allocation(10, 2);
    auto form = window(3);
    auto* screen = openWithWlus(*form, 1);
    ASSERT_NE(screen, nullptr);
    maint::testing::ExpectEachStoredOrRefusedOn(
        *screen, box->dialogs, screen->cboLinkWLU, "Linked WLU",
        maint::testing::MistypedCases({"+1", ""}, {{"-1", false}, {"11", false}, {"9999", false}, {"70000", false},
                                                   {"0", true}, {"10", true}}),
        [this] {
            tEcrPrgSam4s7000Wlu wlu;
            const auto wlus = tMachineContext::Of("REG1").OpenPrgTable(wlu);
            return wlus && wlus->first() ? wlus->value("LinkedWlu") : QVariant();
        });
    form->close();
}
