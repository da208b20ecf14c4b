// The Casio 8500's one-grid screens offscreen, as the Maintain page makes them: the default
// allocation once, groups and order characters matched to their allocation, and the arrange
// tables' shared screen on each table.
#include "registers/casio8500/screens/tfrmnamelists.h"

#include "registers/casio8500/programming/namelists.h"
#include "registers/casio8500/testing/casio8500screenbed.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"

#include <QToolButton>

namespace casio8500namelisttest {

class Casio8500NameListScreenTest : public Casio8500ScreenBed {
protected:
    // Column widths and title lengths are both compared as character counts, so a column of width
    // 11 just passes with the title "Dept Number".
    static void expectTitlesFit(const TfrmBaseMaintGrid& grid)
    {
        for (const kit::GridColumn& column : grid.grdData->tableModel()->columns())
            EXPECT_GE(column.width, column.title.size()) << column.title.toStdString();
    }
};

}  // namespace casio8500namelisttest

using namespace casio8500namelisttest;

TEST_F(Casio8500NameListScreenTest, FileAllocationsHoldTheDefaultsOnce)
{
    // The second pass opens the screen over the table that the first pass filled. Defaults added
    // again on reopening would show up below as more than 21 rows.
    for (int show = 0; show < 2; ++show) {
        auto* allocations = open<TfrmEcrPrgCasio8500Allocations>(0);
        ASSERT_NE(allocations, nullptr);
        expectTitlesFit(*allocations);
    }
    const QList<QVariantList> held = rows(tEcrPrgCasio8500Allocations(), {"FileNumber", "FileName", "MaxCount"});
    ASSERT_EQ(held.size(), 21);
    EXPECT_EQ(held[3], (QVariantList{4, "PLU", 324}));
    EXPECT_EQ(held.last(), (QVariantList{803, "Schedule", 0}));
    EXPECT_TRUE(box->dialogs.messages.isEmpty());
}

TEST_F(Casio8500NameListScreenTest, GroupsAndOrderCharactersFollowTheirAllocation)
{
    tEcrPrgCasio8500Group groups;
    QList<Values> twelve;
    for (int n = 1; n <= 12; ++n)
        twelve << Values{{"GroupNumber", n}, {"Description", QStringLiteral("GROUP %1").arg(n)}};
    // Twelve groups meet an allocation of 10 for file 6, so the screen has two records too many
    // and must ask before removing them.
    fill(groups, twelve);
    allocate(6, 10);
    // The answer is set before the screen opens, because the question comes up while it is
    // opening.
    box->dialogs.answerMessage(platform::MessageButton::Yes);
    auto* group = open<TfrmEcrPrgCasio8500Group>(24);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(box->dialogs.messageTexts().value(0),
              "Record count exceeds Allocation Count!  Remove additional \nrecords?\n\nThe last 2 records would be deleted.");
    // Records are removed from the end: 11 and 12 go, and 10 becomes the last one.
    const QList<QVariantList> kept = rows(groups, {"GroupNumber"});
    ASSERT_EQ(kept.size(), 10);
    EXPECT_EQ(kept.last(), (QVariantList{10}));
    EXPECT_FALSE(group->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());
    expectTitlesFit(*group);

    // This test stores no order characters, so an allocation of 3 leads to the opposite question,
    // and Yes creates records 1 to 3. Message texts add up over the test, which is why this one is
    // at index 1.
    allocate(65, 3);
    box->dialogs.answerMessage(platform::MessageButton::Yes);
    auto* orderChar = open<TfrmEcrPrgCasio8500OrderChar>(31);
    ASSERT_NE(orderChar, nullptr);
    EXPECT_EQ(box->dialogs.messageTexts().value(1),
              "You are allocated for more records than exit.  Do you want \nto create the additional records?");
    EXPECT_EQ(rows(tEcrPrgCasio8500OrderChar(), {"RecNumber"}), (QList<QVariantList>{{1}, {2}, {3}}));
    expectTitlesFit(*orderChar);
}

TEST_F(Casio8500NameListScreenTest, TheArrangeTablesShareOneScreenOverTheirOwnTables)
{
    auto* third = open<TfrmEcrPrgCasio8500ArrangeTable>(3);
    ASSERT_NE(third, nullptr);
    // The name is copied now, so the comparison below does not need the third screen after another
    // one has been opened.
    const QString thirdTable = third->tblToUse.tableName();
    expectTitlesFit(*third);
    auto* first = open<TfrmEcrPrgCasio8500ArrangeTable>(1);
    ASSERT_NE(first, nullptr);
    // Screens 1 and 3 are the same class, so only the table name shows that each works on its own
    // data.
    EXPECT_NE(first->tblToUse.tableName(), thirdTable);
    EXPECT_TRUE(thirdTable.contains("tEcrPrgCasio8500ArrangeTable3")) << thirdTable.toStdString();
    auto* totals = open<TfrmEcrPrgCasio8500FixedTotalizer>(19);
    ASSERT_NE(totals, nullptr);
    expectTitlesFit(*totals);
}
