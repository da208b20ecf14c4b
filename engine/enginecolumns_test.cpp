/*
 * Checks the column declarations of the engine's tables: each layout listed is run through its own
 * validate, then one column name and one column position are pinned to fixed values.
 */
#include "engine/enginecolumns.h"

#include <gtest/gtest.h>

TEST(EngineColumns, EveryTableDeclarationIsSound)
{
    const struct {
        const char* table;
        const RecordLayout& layout;
    } tables[] = {
        {"Machine", MachineColumns::kLayout},         {"MachinePrgs", MachinePrgsColumns::kLayout},
        {"AllPolls", AllPollsColumns::kLayout},       {"Pending", PendingColumns::kLayout},
        {"PendingItems", PendingItemsColumns::kLayout}, {"History", HistoryColumns::kLayout},
        {"HistoryItems", HistoryItemsColumns::kLayout}, {"Script", ScriptColumns::kLayout},
        {"ScriptItems", ScriptItemsColumns::kLayout}, {"Schedule", ScheduleColumns::kLayout},
        {"ScheduleItems", ScheduleItemsColumns::kLayout}, {"Calendar", CalendarColumns::kLayout},
        {"CalendarItems", CalendarItemsColumns::kLayout}, {"PollEvents", PollEventsColumns::kLayout},
    };
    // EXPECT rather than ASSERT lets the loop go on after a failure, so one run names every
    // unsound table.
    for (const auto& t : tables)
        EXPECT_NO_THROW(t.layout.validate(QLatin1String(t.table))) << t.table;
    // A column's constant is named as the column, but for the one name C++ cannot spell.
    EXPECT_EQ(MachineColumns::RomVersion.name(), QLatin1String("ROM Version"));
    // The column is looked up by its name, so inserting or removing a column ahead of it shifts
    // the index and fails here.
    EXPECT_EQ(PendingItemsColumns::kLayout.columnIndex(PollOptionColumns::FloatingOpts.name()), 26);
}
