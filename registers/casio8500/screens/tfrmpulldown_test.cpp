// The Casio 8500's pulldown group and set menu screens offscreen, as the Maintain page makes
// them: the item list shows what the tables hold, moves and deletes are written back on the
// post (the group with its items, or the set menu's pairs), and items the register cannot
// hold are refused with the file's own words.
#include "registers/casio8500/screens/tfrmpulldown.h"

#include "registers/casio8500/programming/pconly.h"
#include "registers/casio8500/programming/plu.h"
#include "registers/casio8500/programming/pulldown.h"
#include "registers/casio8500/testing/casio8500screenbed.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/maint/testing/gridpick.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace casio8500pulldowntest {

// The index picks which file's screen open<> makes: 38 goes with the pulldown group screen, 44
// with the set menu screen. allocate() takes a different set of numbers (26 and 28 in the tests
// below), so the two must not be swapped.
constexpr int kPulldown = 38, kSetMenu = 44;   // the model's file indexes
using kit::testing::ClickAtItsPlace;

// Before a test begins, the tables hold PLUs 12 and 12345 and the groups 1 to 3, with no items
// yet. A test that needs stored items or set menus writes them before it opens the screen, then
// compares the list on the screen with the rows read back from the table.
class Casio8500PulldownScreenTest : public Casio8500ScreenBed {
protected:
    void SetUp() override
    {
        Casio8500ScreenBed::SetUp();
        tEcrPrgCasio8500Plu plus;
        // The two codes lie on either side of the register's limit of 9999: 12 can be an item,
        // while 12345 exists as a PLU but is refused when picked. In a browser of PLUs they are
        // rows 0 and 1.
        fill(plus, {{{"PLUCode", 12}, {"Description", "FRIES"}}, {{"PLUCode", 12345}, {"Description", "CAKE"}}});
        tEcrPrgCasio8500PulldownGroup groups;
        // The numbers run from 1 without a gap, so in the grid and in a browser group n is row n -
        // 1: row 2 picks group 3.
        fill(groups, {{{"PdNumber", 1}, {"Description", "BURGERS"}},
                      {{"PdNumber", 2}, {"Description", "DRINKS"}},
                      {{"PdNumber", 3}, {"Description", "SIDES"}}});
    }
    // Group 1's places as a save leaves them: PLU 12, group 3, then 38 empty places.
    void receivedItems()
    {
        tEcrPrgCasio8500PulldownGroup groups;
        // The table must exist before it is opened below. An ASSERT in a helper returns from the
        // helper alone; the test that called it carries on, already marked as failed.
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), groups.GetDetailFieldDefs(), groups.GetDetailIndexDefs(),
                                             groups.GetDetailTableName()));
        platform::Table items(dataFolder(), groups.GetDetailTableName());
        items.open();
        for (int place = 1; place <= 40; ++place) {
            items.append();
            items.setValue("PdNumber", 1);
            items.setValue("ListNumber", place);
            // In the items table type 4 is a PLU, 2 another pulldown group and 0 an empty place.
            // The set menu's pairs number their types differently (1 PLU, 3 pulldown menu), so the
            // values cannot be carried from one to the other.
            items.setValue("ItemType", place == 1 ? 4 : place == 2 ? 2 : 0);
            items.setValue("ItemCode", place == 1 ? 12.0 : place == 2 ? 3.0 : 0.0);
            items.post();
        }
    }
    // Group `group`'s places, in order: each an item type and code.
    void storeItems(int group, const QList<QPair<int, double>>& places)
    {
        tEcrPrgCasio8500PulldownGroup groups;
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), groups.GetDetailFieldDefs(), groups.GetDetailIndexDefs(),
                                             groups.GetDetailTableName()));
        platform::Table items(dataFolder(), groups.GetDetailTableName());
        items.open();
        // Places count from 1 and the list from 0, so {{4, 12}, {4, 13}} becomes place 1 with PLU
        // 12 and place 2 with PLU 13. The rows are appended without clearing earlier ones, so the
        // group must have no items when this is called.
        for (int place = 1; place <= places.size(); ++place) {
            items.append();
            items.setValue("PdNumber", group);
            items.setValue("ListNumber", place);
            items.setValue("ItemType", places[place - 1].first);
            items.setValue("ItemCode", places[place - 1].second);
            items.post();
        }
    }
    // Reads the rows from disk through a table of its own, not through the screen, so what it
    // returns has really been written. Tests compare the full list, which also catches a row left
    // behind by an earlier save.
    QList<QVariantList> items()
    {
        tEcrPrgCasio8500PulldownGroup groups;
        platform::Table t(dataFolder(), groups.GetDetailTableName());
        return ReadRows(t, {"PdNumber", "ListNumber", "ItemType", "ItemCode"});
    }
    // Takes the texts of the list as the user sees them, one inner list per row with a text for
    // each column. An empty list gives no rows.
    static QList<QStringList> shown(const QTreeWidget* list)
    {
        QList<QStringList> rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList texts;
            for (int c = 0; c < list->columnCount(); ++c)
                texts << list->topLevelItem(i)->text(c);
            rows << texts;
        }
        return rows;
    }
    // The row of `list` clicked, as a user picks an item.
    static void clickRow(QTreeWidget* list, int row)
    {
        // topLevelItem gives null for a row past the end; the check stops here before the null
        // item's rectangle is asked for.
        QTreeWidgetItem* item = list->topLevelItem(row);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    static QToolButton* button(TfrmBaseMaintGrid* screen, kit::DbNavigator::Button which)
    {
        return screen->wwDBNavigator1->button(which);
    }
    // Control with the keypad's 9: the screen's "+" shortcut.
    static void pressPlusShortcut(QWidget* at)
    {
        QTest::keyClick(at, Qt::Key_9, Qt::ControlModifier | Qt::KeypadModifier);
        // Lets events the key press has queued run before the caller looks at the result.
        QApplication::processEvents();
    }
    // `text` typed over the box of `field` on `screen`.
    static void typeInto(QWidget* screen, const QString& field, const QString& text)
    {
        for (kit::DbEdit* edit : screen->findChildren<kit::DbEdit*>())
            if (edit->dataField() == field) {
                // Selecting the old text makes the typed keys replace it instead of adding to it.
                // Keyboard focus needs an active window, so the tests that type make the screen
                // the active window first.
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, text);
                return;
            }
        // Marks the test as failed but does not stop it, so a wrong field name shows up here and
        // may bring further failures after it.
        ADD_FAILURE() << "no box of " << field.toStdString();
    }
    // Selects through the widget's own calls, with no mouse and no active window, for tests that
    // call the button handlers directly. The row must exist: there is no null check here.
    static void select(QTreeWidget* list, int row)
    {
        list->setCurrentItem(list->topLevelItem(row));
        list->topLevelItem(row)->setSelected(true);
    }
    // A column narrower than its title would cut the title off, so the width is measured against
    // the title's text in the header's own font.
    static void expectTitlesFit(const QTreeWidget* list)
    {
        for (int c = 0; c < list->columnCount(); ++c)
            EXPECT_GE(list->columnWidth(c), list->header()->fontMetrics().horizontalAdvance(list->headerItem()->text(c)))
                << list->headerItem()->text(c).toStdString();
    }
};

}  // namespace casio8500pulldowntest

using namespace casio8500pulldowntest;

// Follows one group through a move, a change of group, a delete and a refused post, calling the
// handlers and the table directly instead of clicking. The steps build on each other: the order
// written by the first post is what the later checks start from.
TEST_F(Casio8500PulldownScreenTest, AGroupsItemsAreShownMovedAndWrittenBackWithTheGroup)
{
    receivedItems();
    auto* screen = open<TfrmEcrPrgCasio8500PulldownGroup>(kPulldown);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->btnAddPlu->text(), "Add PLU");
    EXPECT_EQ(screen->btnPulldown->text(), "Add Pulldown");
    EXPECT_EQ(screen->lstItems->headerItem()->text(2), "Item Description");
    expectTitlesFit(screen->lstItems);
    EXPECT_EQ(shown(screen->lstItems), (QList<QStringList>{{"PLU", "12", "FRIES"}, {"Pulldown Menu", "3", "SIDES"}}))
        << "the empty places are not shown";

    // Row 1 is group 3; Up puts it above PLU 12.
    select(screen->lstItems, 1);
    screen->btnUpClick();
    EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Edit) << "a change puts the group into edit";
    screen->tblToUse.post();
    // The post replaces the group's 40 stored rows with the two that are shown, numbered again
    // from 1. The 38 empty places are gone from the table, not kept with type 0.
    EXPECT_EQ(items(), (QList<QVariantList>{{1, 1, 2, 3}, {1, 2, 4, 12}})) << "the places shown, in their new order";

    // the next group's list is its own; the first one's comes back as written
    screen->tblToUse.next();
    EXPECT_TRUE(shown(screen->lstItems).isEmpty());
    screen->tblToUse.first();
    EXPECT_EQ(shown(screen->lstItems), (QList<QStringList>{{"Pulldown Menu", "3", "SIDES"}, {"PLU", "12", "FRIES"}}));

    select(screen->lstItems, 0);
    screen->btnDeleteClick();
    screen->tblToUse.post();
    // Row 0 was group 3. With it deleted, PLU 12 moves from place 2 to place 1, so the places keep
    // no gap.
    EXPECT_EQ(items(), (QList<QVariantList>{{1, 1, 4, 12}}));

    // a stay-down of two digits is refused with the file's reason, the items kept
    screen->tblToUse.edit();
    // The item list is untouched here, so the refusal comes from the group's own field. The record
    // stays in edit after the failed post, which is why a cancel follows.
    screen->tblToUse.setValue("MinStayDown", 12);
    EXPECT_ANY_THROW(screen->tblToUse.post());
    EXPECT_TRUE(lastMessage().startsWith("\"Minimum Stay Down\" 12 ")) << lastMessage().toStdString();
    screen->tblToUse.cancel();
    box->dialogs.messages.clear();
    EXPECT_TRUE(box->dialogs.messages.isEmpty());
}

TEST_F(Casio8500PulldownScreenTest, PicksAreAddedAndWhatTheRegisterCannotHoldIsRefused)
{
    auto* screen = open<TfrmEcrPrgCasio8500PulldownGroup>(kPulldown);
    ASSERT_NE(screen, nullptr);
    // The answer is set up before the click, because the browser opens and must be answered while
    // the click handler is still running.
    maint::testing::AnswerBrowserWithRow(box->dialogs, 0);   // PLU 12
    screen->btnAddPluClick();
    maint::testing::AnswerBrowserWithRow(box->dialogs, 1);   // PLU 12345
    screen->btnAddPluClick();
    // The code is checked when it is picked, not first at the post. The message names item 2, the
    // place the PLU would have taken; as it was never added, group 3 takes that place next.
    EXPECT_EQ(lastMessage(),
              "Pulldown Group 1, item 2: the code 12345 is not a whole number from 0 to 9999, the register's four digits");
    maint::testing::AnswerBrowserWithRow(box->dialogs, 2);   // group 3
    screen->btnPulldownClick();
    EXPECT_EQ(shown(screen->lstItems), (QList<QStringList>{{"PLU", "12", "FRIES"}, {"Pulldown Menu", "3", "SIDES"}}));
    screen->tblToUse.post();
    EXPECT_EQ(items(), (QList<QVariantList>{{1, 1, 4, 12}, {1, 2, 2, 3}}));

    // Fills places 3 to 40 with the same PLU, 38 more on top of the 2 stored: one item may stand
    // in a group many times. Each pick opens a browser of its own and needs its own answer.
    for (int n = 3; n <= 40; ++n) {
        maint::testing::AnswerBrowserWithRow(box->dialogs, 0);
        screen->btnAddPluClick();
    }
    EXPECT_EQ(screen->lstItems->topLevelItemCount(), 40);
    maint::testing::AnswerBrowserWithRow(box->dialogs, 0);
    screen->btnAddPluClick();
    // The limit is enforced at the pick: the 41st item is refused and the list stays at 40, so
    // there is nothing to cut off at the post.
    EXPECT_EQ(lastMessage(), "Pulldown Group 1, item 41: a group holds places 1 to 40");
    EXPECT_EQ(screen->lstItems->topLevelItemCount(), 40);
}

TEST_F(Casio8500PulldownScreenTest, AFailedPostOfTheGroupLeavesItsItemsAsTheyWere)
{
    receivedItems();
    auto* screen = open<TfrmEcrPrgCasio8500PulldownGroup>(kPulldown);
    ASSERT_NE(screen, nullptr);
    // Holds the 40 rows including the empty places. Had the items been written before the group's
    // post failed, and not taken back, just one row would be left and the comparison would fail.
    const QList<QVariantList> before = items();
    select(screen->lstItems, 0);
    screen->btnDeleteClick();
    // The changed number collides with group 2, so the post fails although the shortened item list
    // is in order by itself.
    screen->tblToUse.setValue("PdNumber", 2);   // a number another group holds
    EXPECT_ANY_THROW(screen->tblToUse.post());
    EXPECT_EQ(items(), before) << "the group and its items go together or not at all";
    screen->tblToUse.cancel();

    // a deleted group takes its items along
    screen->tblToUse.first();
    // Group 1 is the one group with items, so an empty items table shows that its 40 rows went
    // with it, while groups 2 and 3 remain.
    screen->tblToUse.remove();
    EXPECT_TRUE(items().isEmpty());
    EXPECT_EQ(rows(tEcrPrgCasio8500PulldownGroup(), {"PdNumber"}), (QList<QVariantList>{{2}, {3}}));
}

TEST_F(Casio8500PulldownScreenTest, ASetMenusListStopsAtTheFirstEmptyTypeAndIsWrittenBackInPairs)
{
    tEcrPrgCasio8500SetMenuTable menus;
    // Menu 1 has a gap: type 0 in pair 2 ends the list, so the item in pair 3 is not shown. Menu 2
    // has three items in a row, one of each type.
    fill(menus, {{{"SetTableNumber", 1}, {"Description", "COMBO"}, {"LinkPLU", 12.0},
                  {"ItemType1", 1}, {"ItemCode1", 12.0}, {"ItemType2", 0}, {"ItemType3", 3}, {"ItemCode3", 3.0}},
                 {{"SetTableNumber", 2}, {"Description", "LUNCH"},
                  {"ItemType1", 1}, {"ItemCode1", 12.0}, {"ItemType2", 2}, {"ItemCode2", 7.0},
                  {"ItemType3", 3}, {"ItemCode3", 2.0}}});
    // Equal to the number of menus stored above, so opening the screen asks nothing about creating
    // more; the test ends by expecting no messages.
    allocate(28, 2);
    auto* screen = open<TfrmEcrPrgCasio8500SetMenu>(kSetMenu);
    ASSERT_NE(screen, nullptr);
    expectTitlesFit(screen->lvSetMenu);
    EXPECT_EQ(screen->cbLinkPlu->currentText(), "FRIES");
    EXPECT_EQ(shown(screen->lvSetMenu), (QList<QStringList>{{"1", "PLU", "12", "FRIES"}}));
    // The type box is closed until Add New or Edit Current starts work on an item.
    EXPECT_FALSE(screen->cbItemType->isEnabled());

    screen->tblToUse.next();
    EXPECT_EQ(shown(screen->lvSetMenu), (QList<QStringList>{{"1", "PLU", "12", "FRIES"},
                                                            {"2", "PLU 2nd @", "7", ""},
                                                            {"3", "Pulldown Menu", "2", "DRINKS"}}));
    // the "PLU 2nd @" item through edit and update keeps its type and no description
    select(screen->lvSetMenu, 1);
    // Edit followed by Update with nothing changed must give the same item back. The delete of row
    // 0 then moves the other two up one place.
    screen->btnEditClick();
    EXPECT_EQ(screen->cbItemType->currentText(), "PLU 2nd @");
    screen->btnUpdateClick();
    select(screen->lvSetMenu, 0);
    screen->btnDeleteClick();
    screen->tblToUse.post();
    QStringList pairs;
    for (int n = 1; n <= 20; ++n)
        pairs << QStringLiteral("ItemType%1").arg(n) << QStringLiteral("ItemCode%1").arg(n);
    const QList<QVariantList> stored = rows(menus, pairs);
    ASSERT_EQ(stored.size(), 2);
    // Two items fill four values; the other 36 of the 20 pairs must be null, not 0. This also
    // shows that pair 3, in use before the delete, is cleared by the post.
    QVariantList expected{2, 7.0, 3, 2.0};
    while (expected.size() < 40)
        expected << QVariant();
    EXPECT_EQ(stored[1], expected) << "pairs 1 and 2, the rest empty";
    EXPECT_EQ(shown(screen->lvSetMenu), (QList<QStringList>{{"1", "PLU 2nd @", "7", ""}, {"2", "Pulldown Menu", "2", "DRINKS"}}));
    EXPECT_TRUE(box->dialogs.messages.isEmpty());
}

TEST_F(Casio8500PulldownScreenTest, ASetMenuTakesTwentyItemsAndFollowsItsAllocation)
{
    allocate(28, 3);
    // The question comes up while the screen opens, so its answer must be ready beforehand. With
    // three menus allocated and none stored, Yes creates menus 1 to 3.
    box->dialogs.answerMessage(platform::MessageButton::Yes);
    auto* screen = open<TfrmEcrPrgCasio8500SetMenu>(kSetMenu);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(box->dialogs.messageTexts().value(0),
              "You are allocated for more records than exit.  Do you want \nto create the additional records?");
    EXPECT_EQ(rows(tEcrPrgCasio8500SetMenuTable(), {"SetTableNumber"}), (QList<QVariantList>{{1}, {2}, {3}}));

    for (int n = 1; n <= 20; ++n) {
        screen->btnAddNewClick();
        ASSERT_TRUE(screen->cbItemType->isEnabled());
        // Index 2 in the box is "Pulldown Menu", stored as type 3. Setting the index in code does
        // not close a popup, so the handler that fills the item box is called by hand.
        screen->cbItemType->setCurrentIndex(2);
        screen->cbItemTypeCloseUp(2);
        ASSERT_EQ(screen->cbItem->count(), 3) << "the pulldown groups";
        // Index 1 is the second group, DRINKS, so the code stored is 2.
        screen->cbItem->setCurrentIndex(1);
        screen->btnUpdateClick();
    }
    EXPECT_EQ(screen->lvSetMenu->topLevelItemCount(), 20);
    // The 21st item is refused at Add New itself, before a type or an item can be chosen, and the
    // type box stays closed.
    screen->btnAddNewClick();
    EXPECT_EQ(lastMessage(), "A set menu holds at most 20 items.");
    EXPECT_FALSE(screen->cbItemType->isEnabled());
    screen->tblToUse.post();
    // The first row is menu 1, the record shown after opening. Reading pair 20 shows that the last
    // pair is written too, not just shown.
    EXPECT_EQ(rows(tEcrPrgCasio8500SetMenuTable(), {"ItemType20", "ItemCode20"}).value(0), (QVariantList{3, 2.0}));
}

// The item list is the group's working copy: Up on HOT, then ✗, brings the list back as
// stored, and the next edit of another field of the group writes none of it; every other way
// out of the group (✓, a click on another group, the "+" shortcut) stores the new order.
TEST_F(Casio8500PulldownScreenTest, AMovedItemIsDroppedWithCancelAndStoredByEveryOtherWayOut)
{
    using Nav = kit::DbNavigator;
    tEcrPrgCasio8500Plu plus;
    // Adds a second PLU the register can hold, as 12345 would be refused. The PLUs from SetUp
    // stay, so FRIES still has its name in the lists.
    fill(plus, {{{"PLUCode", 13}, {"Description", "HOT"}}});
    const QList<QVariantList> stored{{1, 1, 4, 12}, {1, 2, 4, 13}};
    const QList<QVariantList> moved{{1, 1, 4, 13}, {1, 2, 4, 12}};
    const QList<QStringList> shownStored{{"PLU", "12", "FRIES"}, {"PLU", "13", "HOT"}};
    const QList<QStringList> shownMoved{{"PLU", "13", "HOT"}, {"PLU", "12", "FRIES"}};
    using Screen = TfrmEcrPrgCasio8500PulldownGroup;
    // One row per way out of the group: how to leave, and whether the moved order must then be in
    // the table. Cancel is the one way that drops it.
    const struct {
        const char* way;
        std::function<void(Screen*)> leave;
        bool kept;
    } ways[] = {
        {"cancel", [](Screen* s) { ClickAtItsPlace(button(s, Nav::Cancel)); }, false},
        {"the check mark", [](Screen* s) { ClickAtItsPlace(button(s, Nav::Post)); }, true},
        {"a click on another group", [](Screen* s) { maint::testing::ClickGridRows(s->grdData, {1}); }, true},
        {"the + shortcut", [](Screen* s) { pressPlusShortcut(s->grdData); }, true},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        // Starts the round from FRIES above HOT. The end of the round before removed group 1
        // together with its items, so these rows do not add to old ones.
        storeItems(1, {{4, 12}, {4, 13}});
        auto* screen = open<Screen>(kPulldown);
        ASSERT_NE(screen, nullptr);
        // The boxes and the grid are used through real clicks and keys, and a widget takes the
        // keyboard focus only in an active window.
        QApplication::setActiveWindow(screen);
        clickRow(screen->lstItems, 1);
        ClickAtItsPlace(screen->btnUp);
        EXPECT_EQ(shown(screen->lstItems), shownMoved);
        way.leave(screen);
        // Checked before anything else is touched: for the shortcut, the move must be stored by
        // the time the new group has been started.
        EXPECT_EQ(items(), way.kept ? moved : stored);
        // The "+" shortcut is the way that ends on a new record; it is cancelled so that the steps
        // below work on group 1.
        if (screen->tblToUse.state() == kit::DataTable::State::Insert) {
            // a cancelled "+" leaves the group shown as it is
            ClickAtItsPlace(button(screen, Nav::Cancel));
        }
        // A click on another group leaves group 2 current, so row 0, group 1, is clicked to load
        // its list again from the table.
        if (screen->tblToUse.value("PdNumber") != 1)
            maint::testing::ClickGridRows(screen->grdData, {0});
        EXPECT_EQ(screen->tblToUse.value("PdNumber"), 1);
        EXPECT_EQ(shown(screen->lstItems), way.kept ? shownMoved : shownStored);

        // the next edit of another field writes the group's items as they are stored
        typeInto(screen, "Description", "GRILL");
        ClickAtItsPlace(button(screen, Nav::Post));
        EXPECT_EQ(rows(tEcrPrgCasio8500PulldownGroup(), {"Description"}).value(0), QVariantList{"GRILL"});
        EXPECT_EQ(items(), way.kept ? moved : stored);
        EXPECT_TRUE(box->dialogs.messages.isEmpty()) << lastMessage().toStdString();

        screen->tblToUse.first();
        kit::runGuarded([&] { screen->tblToUse.remove(); });   // the next way starts on a new group 1
        // Puts group 1 back under its first name, as the round renamed it to GRILL and then
        // removed it.
        fill(*CurrentEcrPrg, {{{"PdNumber", 1}, {"Description", "BURGERS"}}});
    }
}

// "+" then ✗ leaves the group shown with its own list, which takes a new item after the
// stored ones; the register's allocation bounds "+", on the button and the shortcut alike.
TEST_F(Casio8500PulldownScreenTest, ACancelledPlusLeavesTheGroupAsItIsAndTheAllocationBoundsPlus)
{
    using Nav = kit::DbNavigator;
    storeItems(1, {{4, 12}});
    // Three groups are stored, so an allocation of four leaves room for exactly one more.
    allocate(26, 4);
    auto* screen = open<TfrmEcrPrgCasio8500PulldownGroup>(kPulldown);
    ASSERT_NE(screen, nullptr);
    QApplication::setActiveWindow(screen);
    ClickAtItsPlace(button(screen, Nav::Insert));
    // The list belongs to the new group now, so FRIES must not appear in it; the cancel has to
    // bring it back.
    EXPECT_TRUE(shown(screen->lstItems).isEmpty()) << "a new group's list";
    ClickAtItsPlace(button(screen, Nav::Cancel));
    EXPECT_EQ(screen->tblToUse.value("PdNumber"), 1);
    EXPECT_EQ(shown(screen->lstItems), (QList<QStringList>{{"PLU", "12", "FRIES"}}));
    maint::testing::AnswerBrowserWithRow(box->dialogs, 2);   // group 3
    ClickAtItsPlace(screen->btnPulldown);
    ClickAtItsPlace(button(screen, Nav::Post));
    EXPECT_TRUE(box->dialogs.messages.isEmpty()) << lastMessage().toStdString();
    // The new item lands at place 2. Had the list stayed empty after the cancel, this post would
    // have replaced PLU 12 instead of adding to it.
    EXPECT_EQ(items(), (QList<QVariantList>{{1, 1, 4, 12}, {1, 2, 2, 3}}));

    // four allocated: a fourth group is taken, a fifth refused on the button and the shortcut
    ClickAtItsPlace(button(screen, Nav::Insert));
    typeInto(screen, "Description", "SOUPS");
    ClickAtItsPlace(button(screen, Nav::Post));
    // The new group was given a description but no number; it takes 4, the next after the highest
    // stored.
    EXPECT_EQ(rows(tEcrPrgCasio8500PulldownGroup(), {"PdNumber"}), (QList<QVariantList>{{1}, {2}, {3}, {4}}));
    // Moves away from the new group, so the checks below can tell that a refused "+" leaves the
    // cursor where it was.
    screen->tblToUse.first();
    const QString refusal = "The register is allocated 4 Pulldown Group records, and the table holds 4. "
                            "Raise the allocation under \"File Allocations\" to add another.";
    for (const bool shortcut : {false, true}) {
        SCOPED_TRACE(shortcut ? "the shortcut" : "the button");
        // Clearing the messages in each round lets the check demand exactly one refusal, so a
        // second box from the same press would fail too.
        box->dialogs.messages.clear();
        if (shortcut)
            pressPlusShortcut(screen->grdData);
        else
            ClickAtItsPlace(button(screen, Nav::Insert));
        EXPECT_EQ(box->dialogs.messageTexts(), QStringList{refusal});
        EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Browse);
        EXPECT_EQ(screen->tblToUse.value("PdNumber"), 1) << "the group shown stays";
        EXPECT_EQ(shown(screen->lstItems), (QList<QStringList>{{"PLU", "12", "FRIES"}, {"Pulldown Menu", "3", "SIDES"}}));
    }
    EXPECT_EQ(rows(tEcrPrgCasio8500PulldownGroup(), {"PdNumber"}).size(), 4);
}

// A new group nobody filled in is not stored when the user leaves it (a click on another group,
// the "+" shortcut): the groups and their items stay as they were; with an item added it is stored.
TEST_F(Casio8500PulldownScreenTest, ANewGroupNobodyFilledInIsNotStoredWhenLeft)
{
    using Nav = kit::DbNavigator;
    // Group 1 has an item so the test can also see that starting and leaving new groups leaves the
    // stored items alone.
    storeItems(1, {{4, 12}});
    auto* screen = open<TfrmEcrPrgCasio8500PulldownGroup>(kPulldown);
    ASSERT_NE(screen, nullptr);
    QApplication::setActiveWindow(screen);
    const QList<QVariantList> groups = rows(tEcrPrgCasio8500PulldownGroup(), {"PdNumber"});
    ClickAtItsPlace(button(screen, Nav::Insert));
    // Leaving an untouched new group drops it without a question or a message. The shortcut then
    // starts another, which the second click drops in the same way.
    maint::testing::ClickGridRows(screen->grdData, {0});
    pressPlusShortcut(screen->grdData);
    maint::testing::ClickGridRows(screen->grdData, {0});
    EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Browse);
    EXPECT_TRUE(box->dialogs.messages.isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(rows(tEcrPrgCasio8500PulldownGroup(), {"PdNumber"}), groups);
    EXPECT_EQ(items(), (QList<QVariantList>{{1, 1, 4, 12}}));

    ClickAtItsPlace(button(screen, Nav::Insert));
    // Picking an item is enough to count the group as filled in, though no description is typed;
    // leaving it now stores both the group and its item.
    maint::testing::AnswerBrowserWithRow(box->dialogs, 2);   // group 3
    ClickAtItsPlace(screen->btnPulldown);
    maint::testing::ClickGridRows(screen->grdData, {0});
    EXPECT_EQ(rows(tEcrPrgCasio8500PulldownGroup(), {"PdNumber"}).size(), groups.size() + 1);
    // The new group has number 4, and its places start again at 1: type 2, code 3 is group 3.
    EXPECT_EQ(items(), (QList<QVariantList>{{1, 1, 4, 12}, {4, 1, 2, 3}}));
}

// A new set menu nobody filled in is not stored when another one is clicked.
TEST_F(Casio8500PulldownScreenTest, ANewSetMenuNobodyFilledInIsNotStoredWhenLeft)
{
    tEcrPrgCasio8500SetMenuTable menus;
    fill(menus, {{{"SetTableNumber", 1}, {"Description", "COMBO"}, {"LinkPLU", 12.0}, {"ItemType1", 1}, {"ItemCode1", 12.0}}});
    auto* screen = open<TfrmEcrPrgCasio8500SetMenu>(kSetMenu);
    ASSERT_NE(screen, nullptr);
    QApplication::setActiveWindow(screen);
    ClickAtItsPlace(button(screen, kit::DbNavigator::Insert));
    // Row 0 is the stored menu, so this click leaves the new one. It must go without a message and
    // leave menu 1 as the single row.
    maint::testing::ClickGridRows(screen->grdData, {0});
    EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Browse);
    EXPECT_TRUE(box->dialogs.messages.isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(rows(tEcrPrgCasio8500SetMenuTable(), {"SetTableNumber"}), (QList<QVariantList>{{1}}));
}

// A set menu's list the same way: TEA added, then ✗, and the list is the stored one again (the
// next edit writes none of it); "+" then ✗ too. ✓ stores it.
TEST_F(Casio8500PulldownScreenTest, AnItemAddedToASetMenuIsDroppedWithCancel)
{
    using Nav = kit::DbNavigator;
    tEcrPrgCasio8500Plu plus;
    fill(plus, {{{"PLUCode", 14}, {"Description", "TEA"}}});
    tEcrPrgCasio8500SetMenuTable menus;
    fill(menus, {{{"SetTableNumber", 1}, {"Description", "COMBO"}, {"LinkPLU", 12.0}, {"ItemType1", 1}, {"ItemCode1", 12.0}}});
    auto* screen = open<TfrmEcrPrgCasio8500SetMenu>(kSetMenu);
    ASSERT_NE(screen, nullptr);
    QApplication::setActiveWindow(screen);
    const QList<QStringList> stored{{"1", "PLU", "12", "FRIES"}};
    // Adds TEA as a user would, with clicks and arrow keys. It is used twice, once before a cancel
    // and once before a post, so the two endings differ in nothing else.
    const auto addTea = [&] {
        ClickAtItsPlace(screen->btnAddNew);
        QTest::keyClick(screen->cbItemType, Qt::Key_Down);   // "PLU"
        // Walks down the item box until TEA is chosen; the second condition ends the loop at the
        // last entry, so a list without TEA fails a check later instead of looping forever.
        while (screen->cbItem->currentText() != "TEA" && screen->cbItem->currentIndex() + 1 < screen->cbItem->count())
            QTest::keyClick(screen->cbItem, Qt::Key_Down);
        ClickAtItsPlace(screen->btnUpdate);
    };
    addTea();
    EXPECT_EQ(shown(screen->lvSetMenu), (QList<QStringList>{{"1", "PLU", "12", "FRIES"}, {"2", "PLU", "14", "TEA"}}));
    ClickAtItsPlace(button(screen, Nav::Cancel));
    EXPECT_EQ(shown(screen->lvSetMenu), stored);
    // The cancel also ends work on an item, so the type box is closed again, as after opening.
    EXPECT_FALSE(screen->cbItemType->isEnabled());
    typeInto(screen, "Description", "LUNCH");
    ClickAtItsPlace(button(screen, Nav::Post));
    // Pair 2 is still null after the description was stored, so the dropped TEA was not written
    // along with it.
    EXPECT_EQ(rows(menus, {"Description", "ItemType2", "ItemCode2"}).value(0), (QVariantList{"LUNCH", QVariant(), QVariant()}));

    ClickAtItsPlace(button(screen, Nav::Insert));
    EXPECT_TRUE(shown(screen->lvSetMenu).isEmpty());
    ClickAtItsPlace(button(screen, Nav::Cancel));
    EXPECT_EQ(shown(screen->lvSetMenu), stored);

    addTea();
    ClickAtItsPlace(button(screen, Nav::Post));
    // TEA is stored as pair 2, type 1 for a PLU and code 14, after the FRIES of pair 1.
    EXPECT_EQ(rows(menus, {"ItemType2", "ItemCode2"}).value(0), (QVariantList{1, 14.0}));
    EXPECT_TRUE(box->dialogs.messages.isEmpty()) << lastMessage().toStdString();
}
