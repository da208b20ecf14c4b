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
#include "shell/kit/dbgrid.h"
#include "shell/maint/testing/gridpick.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace casio8500pulldowntest {

constexpr int kPulldown = 38, kSetMenu = 44;   // the model's file indexes

class Casio8500PulldownScreenTest : public Casio8500ScreenBed {
protected:
    void SetUp() override
    {
        Casio8500ScreenBed::SetUp();
        tEcrPrgCasio8500Plu plus;
        fill(plus, {{{"PLUCode", 12}, {"Description", "FRIES"}}, {{"PLUCode", 12345}, {"Description", "CAKE"}}});
        tEcrPrgCasio8500PulldownGroup groups;
        fill(groups, {{{"PdNumber", 1}, {"Description", "BURGERS"}},
                      {{"PdNumber", 2}, {"Description", "DRINKS"}},
                      {{"PdNumber", 3}, {"Description", "SIDES"}}});
    }
    // Group 1's places as a save leaves them: PLU 12, group 3, then 38 empty places.
    void receivedItems()
    {
        tEcrPrgCasio8500PulldownGroup groups;
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), groups.GetDetailFieldDefs(), groups.GetDetailIndexDefs(),
                                             groups.GetDetailTableName()));
        platform::Table items(dataFolder(), groups.GetDetailTableName());
        items.open();
        for (int place = 1; place <= 40; ++place) {
            items.append();
            items.setValue("PdNumber", 1);
            items.setValue("ListNumber", place);
            items.setValue("ItemType", place == 1 ? 4 : place == 2 ? 2 : 0);
            items.setValue("ItemCode", place == 1 ? 12.0 : place == 2 ? 3.0 : 0.0);
            items.post();
        }
    }
    QList<QVariantList> items()
    {
        tEcrPrgCasio8500PulldownGroup groups;
        platform::Table t(dataFolder(), groups.GetDetailTableName());
        return ReadRows(t, {"PdNumber", "ListNumber", "ItemType", "ItemCode"});
    }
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
    static void select(QTreeWidget* list, int row)
    {
        list->setCurrentItem(list->topLevelItem(row));
        list->topLevelItem(row)->setSelected(true);
    }
    static void expectTitlesFit(const QTreeWidget* list)
    {
        for (int c = 0; c < list->columnCount(); ++c)
            EXPECT_GE(list->columnWidth(c), list->header()->fontMetrics().horizontalAdvance(list->headerItem()->text(c)))
                << list->headerItem()->text(c).toStdString();
    }
};

}  // namespace casio8500pulldowntest

using namespace casio8500pulldowntest;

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

    select(screen->lstItems, 1);
    screen->btnUpClick();
    EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Edit) << "a change puts the group into edit";
    screen->tblToUse.post();
    EXPECT_EQ(items(), (QList<QVariantList>{{1, 1, 2, 3}, {1, 2, 4, 12}})) << "the places shown, in their new order";

    // the next group's list is its own; the first one's comes back as written
    screen->tblToUse.next();
    EXPECT_TRUE(shown(screen->lstItems).isEmpty());
    screen->tblToUse.first();
    EXPECT_EQ(shown(screen->lstItems), (QList<QStringList>{{"Pulldown Menu", "3", "SIDES"}, {"PLU", "12", "FRIES"}}));

    select(screen->lstItems, 0);
    screen->btnDeleteClick();
    screen->tblToUse.post();
    EXPECT_EQ(items(), (QList<QVariantList>{{1, 1, 4, 12}}));

    // a stay-down of two digits is refused with the file's reason, the items kept
    screen->tblToUse.edit();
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
    maint::testing::AnswerBrowserWithRow(box->dialogs, 0);   // PLU 12
    screen->btnAddPluClick();
    maint::testing::AnswerBrowserWithRow(box->dialogs, 1);   // PLU 12345
    screen->btnAddPluClick();
    EXPECT_EQ(lastMessage(), "Pulldown Group 1, item 2: ItemCode 12345 does not fit its four digits");
    maint::testing::AnswerBrowserWithRow(box->dialogs, 2);   // group 3
    screen->btnPulldownClick();
    EXPECT_EQ(shown(screen->lstItems), (QList<QStringList>{{"PLU", "12", "FRIES"}, {"Pulldown Menu", "3", "SIDES"}}));
    screen->tblToUse.post();
    EXPECT_EQ(items(), (QList<QVariantList>{{1, 1, 4, 12}, {1, 2, 2, 3}}));

    for (int n = 3; n <= 40; ++n) {
        maint::testing::AnswerBrowserWithRow(box->dialogs, 0);
        screen->btnAddPluClick();
    }
    EXPECT_EQ(screen->lstItems->topLevelItemCount(), 40);
    maint::testing::AnswerBrowserWithRow(box->dialogs, 0);
    screen->btnAddPluClick();
    EXPECT_EQ(lastMessage(), "Pulldown Group 1, item 41: a group holds places 1 to 40");
    EXPECT_EQ(screen->lstItems->topLevelItemCount(), 40);
}

TEST_F(Casio8500PulldownScreenTest, AFailedPostOfTheGroupLeavesItsItemsAsTheyWere)
{
    receivedItems();
    auto* screen = open<TfrmEcrPrgCasio8500PulldownGroup>(kPulldown);
    ASSERT_NE(screen, nullptr);
    const QList<QVariantList> before = items();
    select(screen->lstItems, 0);
    screen->btnDeleteClick();
    screen->tblToUse.setValue("PdNumber", 2);   // a number another group holds
    EXPECT_ANY_THROW(screen->tblToUse.post());
    EXPECT_EQ(items(), before) << "the group and its items go together or not at all";
    screen->tblToUse.cancel();

    // a deleted group takes its items along
    screen->tblToUse.first();
    screen->tblToUse.remove();
    EXPECT_TRUE(items().isEmpty());
    EXPECT_EQ(rows(tEcrPrgCasio8500PulldownGroup(), {"PdNumber"}), (QList<QVariantList>{{2}, {3}}));
}

TEST_F(Casio8500PulldownScreenTest, ASetMenusListStopsAtTheFirstEmptyTypeAndIsWrittenBackInPairs)
{
    tEcrPrgCasio8500SetMenuTable menus;
    fill(menus, {{{"SetTableNumber", 1}, {"Description", "COMBO"}, {"LinkPLU", 12.0},
                  {"ItemType1", 1}, {"ItemCode1", 12.0}, {"ItemType2", 0}, {"ItemType3", 3}, {"ItemCode3", 3.0}},
                 {{"SetTableNumber", 2}, {"Description", "LUNCH"},
                  {"ItemType1", 1}, {"ItemCode1", 12.0}, {"ItemType2", 2}, {"ItemCode2", 7.0},
                  {"ItemType3", 3}, {"ItemCode3", 2.0}}});
    allocate(28, 2);
    auto* screen = open<TfrmEcrPrgCasio8500SetMenu>(kSetMenu);
    ASSERT_NE(screen, nullptr);
    expectTitlesFit(screen->lvSetMenu);
    EXPECT_EQ(screen->cbLinkPlu->currentText(), "FRIES");
    EXPECT_EQ(shown(screen->lvSetMenu), (QList<QStringList>{{"1", "PLU", "12", "FRIES"}}));
    EXPECT_FALSE(screen->cbItemType->isEnabled());

    screen->tblToUse.next();
    EXPECT_EQ(shown(screen->lvSetMenu), (QList<QStringList>{{"1", "PLU", "12", "FRIES"},
                                                            {"2", "PLU 2nd @", "7", ""},
                                                            {"3", "Pulldown Menu", "2", "DRINKS"}}));
    // the "PLU 2nd @" item through edit and update keeps its type and no description
    select(screen->lvSetMenu, 1);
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
    box->dialogs.answerMessage(platform::MessageButton::Yes);
    auto* screen = open<TfrmEcrPrgCasio8500SetMenu>(kSetMenu);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(box->dialogs.messageTexts().value(0),
              "You are allocated for more records than exit.  Do you want \nto create the additional records?");
    EXPECT_EQ(rows(tEcrPrgCasio8500SetMenuTable(), {"SetTableNumber"}), (QList<QVariantList>{{1}, {2}, {3}}));

    for (int n = 1; n <= 20; ++n) {
        screen->btnAddNewClick();
        ASSERT_TRUE(screen->cbItemType->isEnabled());
        screen->cbItemType->setCurrentIndex(2);
        screen->cbItemTypeCloseUp(2);
        ASSERT_EQ(screen->cbItem->count(), 3) << "the pulldown groups";
        screen->cbItem->setCurrentIndex(1);
        screen->btnUpdateClick();
    }
    EXPECT_EQ(screen->lvSetMenu->topLevelItemCount(), 20);
    screen->btnAddNewClick();
    EXPECT_EQ(lastMessage(), "A set menu holds at most 20 items.");
    EXPECT_FALSE(screen->cbItemType->isEnabled());
    screen->tblToUse.post();
    EXPECT_EQ(rows(tEcrPrgCasio8500SetMenuTable(), {"ItemType20", "ItemCode20"}).value(0), (QVariantList{3, 2.0}));
}
