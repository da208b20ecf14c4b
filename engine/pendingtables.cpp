/*
 * Defines the queue and history tables from shared column layouts, creates them, and moves rows
 * into and out of the queue. QueueScheduleItem turns a schedule item into a pending row plus one
 * item per job of its script; MoveToHistory copies a pending row and its items into the history
 * and deletes the originals. Both open their tables on one TableSession and write inside one
 * transaction, so an exception before the commit leaves no half-done move. CreatePendingTables has
 * to have made the four tables first.
 */
#include "engine/pendingtables.h"

#include "engine/calendartables.h"
#include "engine/enginecolumns.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablesession.h"

#include <memory>

using platform::Filter;
using platform::Table;
using platform::TableSession;

namespace {

// "Last + 1" keys, 1 in an empty table.
int nextNumber(Table& table, const QString& field)
{
    // Gaps are not filled: with 3 and 7 present the result is 8. Once the row with the highest
    // number is deleted, its number is given out again.
    return table.maxOf(field).toInt() + 1;
}

bool parseId(const QString& text, int& value)
{
    bool ok = false;
    // Blanks around the number are accepted, so " 12 " gives 12; text such as "3; DROP" or an
    // empty string sets `value` to 0 and returns false.
    value = text.trimmed().toInt(&ok);
    return ok;
}

}  // namespace

FieldDefs tPending::GetPendingFieldDefs()
{
    return PendingColumns::kLayout.fieldDefs();
}

IndexDefs tPending::GetPendingIndexDefs()
{
    return PendingColumns::kLayout.indexDefs();
}

FieldDefs tPending::GetPendingItemsFieldDefs()
{
    return PendingItemsColumns::kLayout.fieldDefs();
}

IndexDefs tPending::GetPendingItemsIndexDefs()
{
    return PendingItemsColumns::kLayout.indexDefs();
}

const QStringList& tPending::PollOptionFields()
{
    // Built once, on the first call, from the column declarations. A column added there is also
    // copied by QueueScheduleItem, so both the script items and the pending items must have it.
    static const QStringList fields = [] {
        QStringList names;
        for (const FieldSpec& f : PollOptionColumns::kFields)
            names << f.name();
        return names;
    }();
    return fields;
}

FieldDefs tHistory::GetHistoryFieldDefs()
{
    return HistoryColumns::kLayout.fieldDefs();
}

IndexDefs tHistory::GetHistoryIndexDefs()
{
    return HistoryColumns::kLayout.indexDefs();
}

FieldDefs tHistory::GetHistoryItemsFieldDefs()
{
    return HistoryItemsColumns::kLayout.fieldDefs();
}

IndexDefs tHistory::GetHistoryItemsIndexDefs()
{
    return HistoryItemsColumns::kLayout.indexDefs();
}

bool CreatePendingTables(const QString& folder, QString* error, QStringList* errors)
{
    struct Step { bool ok; const char* message; };
    // The four calls run while this array is filled, before any result is looked at, so a table
    // that fails does not keep the later ones from being tried.
    const Step steps[] = {
        {CreateOrRestructureTable(folder, tPending::GetPendingFieldDefs(), tPending::GetPendingIndexDefs(),
                                  tPending::GetPendingTableName()), "Error opening the Pending table"},
        {CreateOrRestructureTable(folder, tPending::GetPendingItemsFieldDefs(), tPending::GetPendingItemsIndexDefs(),
                                  tPending::GetPendingItemsTableName()), "Error Opening the Pending Items table"},
        {CreateOrRestructureTable(folder, tHistory::GetHistoryFieldDefs(), tHistory::GetHistoryIndexDefs(),
                                  tHistory::GetHistoryTableName()), "Error opening the History table"},
        {CreateOrRestructureTable(folder, tHistory::GetHistoryItemsFieldDefs(), tHistory::GetHistoryItemsIndexDefs(),
                                  tHistory::GetHistoryItemsTableName()), "Error Opening the History Items table"},
    };
    bool allGood = true;
    for (const Step& s : steps) {
        if (s.ok)
            continue;
        // `allGood` is still true only at the first failure, which keeps later messages from
        // replacing the first one. With no failure `error` is left untouched.
        if (error && allGood)
            *error = QString::fromLatin1(s.message);
        if (errors)
            *errors << QString::fromLatin1(s.message);
        allGood = false;
    }
    return allGood;
}

int MoveToHistory(const QString& folder, int pendingNumber)
{
    auto session = std::make_shared<TableSession>();
    Table pending(session, folder, tPending::GetPendingTableName());
    Table items(session, folder, tPending::GetPendingItemsTableName());
    Table history(session, folder, tHistory::GetHistoryTableName());
    Table historyItems(session, folder, tHistory::GetHistoryItemsTableName());
    // The tables share one session, which is what lets a single transaction cover all four.
    for (Table* t : {&pending, &items, &history, &historyItems})
        t->open();
    if (!pending.findKey({pendingNumber}))
        throw platform::TableError(platform::TableError::NotFound,
                                   QStringLiteral("Pending row %1 not found").arg(pendingNumber));
    platform::Transaction transaction = session->transaction();
    const int historyId = nextNumber(history, QStringLiteral("HistoryId"));
    history.append();
    history.setValue(QStringLiteral("HistoryId"), historyId);
    for (const char* f : {"MachineId", "StoreNumber", "StartTime", "EndTime", "CommLog"})
        history.setValue(QLatin1String(f), pending.value(QLatin1String(f)));
    // The history has one status per row: it takes the final one, and CurrentStatus is not carried
    // over.
    history.setValue(QStringLiteral("Status"), pending.value(QStringLiteral("FinalStatus")));
    history.post();

    // This filter stays on for the deletion below as well; without it the queued items of other
    // rows would be moved and deleted too.
    items.setFilter(Filter::eq(QStringLiteral("PendingNumber"), pendingNumber));
    int itemId = 0;
    for (bool more = items.first(); more; more = items.next()) {
        historyItems.append();
        historyItems.setValue(QStringLiteral("HistoryId"), historyId);
        // Items are renumbered from 1 within each history row, in the order they are read; their
        // PriorityNumber is not copied.
        historyItems.setValue(QStringLiteral("ItemId"), ++itemId);
        for (const char* f : {"ClassNumber", "ActionType", "StartTime", "EndTime"})
            historyItems.setValue(QLatin1String(f), items.value(QLatin1String(f)));
        historyItems.setValue(QStringLiteral("Status"), items.value(QStringLiteral("FinalStatus")));
        historyItems.post();
    }
    // Each removal changes the filtered set, so the loop asks for the first remaining item again
    // instead of stepping on with next(). It ends when no item of this row is left.
    while (items.first())
        items.remove();
    pending.remove();
    transaction.commit();
    return historyId;
}

QueuedSchedule QueueScheduleItem(const QString& folder, const QString& scheduleId, const QString& scheduleItemsId)
{
    QueuedSchedule result;
    int scheduleNumber = 0, itemNumber = 0;
    // Malformed ids return here with `found` false, before any table is opened.
    if (!parseId(scheduleId, scheduleNumber) || !parseId(scheduleItemsId, itemNumber))
        return result;

    auto session = std::make_shared<TableSession>();
    Table schedules(session, folder, tSchedule::GetScheduleTableName());
    Table scheduleItems(session, folder, tSchedule::GetScheduleItemsTableName());
    Table scripts(session, folder, tScript::GetScriptTableName());
    Table scriptItems(session, folder, tScript::GetScriptItemsTableName());
    Table pending(session, folder, tPending::GetPendingTableName());
    Table pendingItems(session, folder, tPending::GetPendingItemsTableName());
    for (Table* t : {&schedules, &scheduleItems, &scripts, &scriptItems, &pending, &pendingItems})
        t->open();
    // An item is looked up by schedule and item number together, so an item number that exists
    // only under another schedule finds nothing.
    if (!schedules.findKey({scheduleNumber}) || !scheduleItems.findKey({scheduleNumber, itemNumber}))
        return result;
    const QString scriptId = scheduleItems.value(QStringLiteral("ScriptId")).toString();
    // Set before the script's jobs are read, so a script without jobs still reports found, with an
    // itemCount of 0.
    result.found = true;

    platform::Transaction transaction = session->transaction();
    result.pendingNumber = nextNumber(pending, QStringLiteral("PendingNumber"));
    pending.append();
    pending.setValue(QStringLiteral("PendingNumber"), result.pendingNumber);
    pending.setValue(QStringLiteral("MachineId"), scheduleItems.value(QStringLiteral("MachineId")));
    pending.setValue(QStringLiteral("CurrentStatus"), 0);
    pending.post();

    // A script that no longer exists queues a row without items, which the next run
    // deletes without a session, as it does for a script without jobs.
    scriptItems.setFilter(Filter::eq(QStringLiteral("ScriptId"), scriptId));
    for (bool more = scriptItems.first(); more; more = scriptItems.next()) {
        pendingItems.append();
        pendingItems.setValue(QStringLiteral("PendingNumber"), result.pendingNumber);
        // The count doubles as the priority: the first job gets 1, the second 2, and the last
        // value is the number of items returned to the caller.
        pendingItems.setValue(QStringLiteral("PriorityNumber"), ++result.itemCount);
        pendingItems.setValue(QStringLiteral("ClassNumber"), scriptItems.value(QStringLiteral("ClassNumber")));
        pendingItems.setValue(QStringLiteral("ActionType"), scriptItems.value(QStringLiteral("ActionType")));
        pendingItems.setValue(QStringLiteral("CurrentStatus"), 0);
        // The option columns bear the same names in both tables, so one name serves for reading
        // and writing.
        for (const QString& f : tPending::PollOptionFields())
            pendingItems.setValue(f, scriptItems.value(f));
        pendingItems.post();
    }
    transaction.commit();
    return result;
}
