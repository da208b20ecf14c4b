/*
 * Maintains the master and detail tables of scripts, schedules and calendar sets: opening,
 * deleting, swapping items and saving a set. Changes that span a master and its items run through
 * inPairTransaction, changes to the items of one master through ItemTable; both commit only when
 * the callback returns true. Deleting a calendar set, script item or schedule item moves the later
 * numbers down to close the gap, and SaveCalendarSet relies on this when it numbers a new set by
 * counting rows.
 */
#include "engine/calendartables.h"

#include "engine/daylist.h"
#include "engine/enginecolumns.h"

#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablesession.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <algorithm>
#include <memory>

using platform::Filter;
using platform::Table;
using platform::TableSession;

// Field and index definitions of a table come from the same kLayout object, so the two cannot
// drift apart. The Open functions below hand them to CreateOrRestructureTable.
FieldDefs tScript::GetScriptFieldDefs()
{
    return ScriptColumns::kLayout.fieldDefs();
}

IndexDefs tScript::GetScriptIndexDefs()
{
    return ScriptColumns::kLayout.indexDefs();
}

FieldDefs tScript::GetScriptItemsFieldDefs()
{
    return ScriptItemsColumns::kLayout.fieldDefs();
}

IndexDefs tScript::GetScriptItemsIndexDefs()
{
    return ScriptItemsColumns::kLayout.indexDefs();
}

FieldDefs tSchedule::GetScheduleFieldDefs()
{
    return ScheduleColumns::kLayout.fieldDefs();
}

IndexDefs tSchedule::GetScheduleIndexDefs()
{
    return ScheduleColumns::kLayout.indexDefs();
}

FieldDefs tSchedule::GetScheduleItemsFieldDefs()
{
    return ScheduleItemsColumns::kLayout.fieldDefs();
}

IndexDefs tSchedule::GetScheduleItemsIndexDefs()
{
    return ScheduleItemsColumns::kLayout.indexDefs();
}

FieldDefs tCalendar::GetCalendarFieldDefs()
{
    return CalendarColumns::kLayout.fieldDefs();
}

IndexDefs tCalendar::GetCalendarIndexDefs()
{
    return CalendarColumns::kLayout.indexDefs();
}

FieldDefs tCalendar::GetCalendarItemsFieldDefs()
{
    return CalendarItemsColumns::kLayout.fieldDefs();
}

IndexDefs tCalendar::GetCalendarItemsIndexDefs()
{
    return CalendarItemsColumns::kLayout.indexDefs();
}

FieldDefs tPollEvent::GetPollEventsFieldDefs()
{
    return PollEventsColumns::kLayout.fieldDefs();
}

IndexDefs tPollEvent::GetPollEventsIndexDefs()
{
    return PollEventsColumns::kLayout.indexDefs();
}

bool OpenMasterDetailTables(const QString& folder,
                            Table& master, FieldDefs masterFields, IndexDefs masterIndexes,
                            Table& detail, FieldDefs detailFields, IndexDefs detailIndexes,
                            const QString& linkField)
{
    // Both tables are brought to their layout before either is opened. The names come from the
    // Table objects passed in, so the caller decides which tables are meant.
    if (!CreateOrRestructureTable(folder, std::move(masterFields), std::move(masterIndexes), master.name()))
        return false;
    if (!CreateOrRestructureTable(folder, std::move(detailFields), std::move(detailIndexes), detail.name()))
        return false;
    try {
        // The link makes the detail table follow the master's current row through the shared
        // field, such as ScriptId.
        detail.setMasterLink(&master, {linkField});
        detail.open();
        master.open();
        return true;
    } catch (const platform::TableError&) {
        // Whichever open failed, both are closed, so a caller that gets false is not left with one
        // table open.
        detail.close();
        master.close();
        return false;
    }
}

bool OpenScriptTables(const QString& folder, Table& script, Table& scriptItems)
{
    return OpenMasterDetailTables(folder, script, tScript::GetScriptFieldDefs(), tScript::GetScriptIndexDefs(),
                                  scriptItems, tScript::GetScriptItemsFieldDefs(),
                                  tScript::GetScriptItemsIndexDefs(), QStringLiteral("ScriptId"));
}

bool OpenScheduleTables(const QString& folder, Table& schedule, Table& scheduleItems)
{
    return OpenMasterDetailTables(folder, schedule, tSchedule::GetScheduleFieldDefs(),
                                  tSchedule::GetScheduleIndexDefs(), scheduleItems,
                                  tSchedule::GetScheduleItemsFieldDefs(), tSchedule::GetScheduleItemsIndexDefs(),
                                  QStringLiteral("ScheduleId"));
}

bool OpenCalendarTables(const QString& folder, Table& calendar, Table& calendarItems)
{
    return OpenMasterDetailTables(folder, calendar, tCalendar::GetCalendarFieldDefs(),
                                  tCalendar::GetCalendarIndexDefs(), calendarItems,
                                  tCalendar::GetCalendarItemsFieldDefs(), tCalendar::GetCalendarItemsIndexDefs(),
                                  QStringLiteral("SetId"));
}

namespace {

// Runs `work` on the master and detail tables opened in one session and one transaction.
template <typename Work>
bool inPairTransaction(const QString& folder, const QString& masterName, const QString& detailName, Work work)
{
    // Both tables share this session, so its single transaction covers changes to either of them.
    auto session = std::make_shared<TableSession>();
    Table master(session, folder, masterName);
    Table detail(session, folder, detailName);
    if (!master.exists())
        return false;
    master.open();
    detail.open();
    platform::Transaction transaction = session->transaction();
    const bool done = work(master, detail);
    // If the work returns false or throws, commit() is not reached. A callback can therefore give
    // up at any point by returning false.
    if (done)
        transaction.commit();
    return done;
}

void removeMatching(Table& table, const Filter& filter)
{
    table.setFilter(filter);
    // Removing a row takes it out of the filtered set, so first() is asked again each time until
    // nothing matches; stepping with next() could skip rows. The filter is cleared afterwards,
    // leaving the whole table visible to the caller.
    while (table.first())
        table.remove();
    table.clearFilter();
}

}  // namespace

bool DeleteScript(const QString& folder, const QString& scriptId)
{
    return inPairTransaction(folder, tScript::GetScriptTableName(), tScript::GetScriptItemsTableName(),
                             [&](Table& script, Table& items) {
                                 if (!script.findKey({scriptId}))
                                     return false;
                                 // The filter uses the id stored in the row found, not the
                                 // argument, so the items are matched by the script's own
                                 // spelling. It has to be read before script.remove() takes that
                                 // row away.
                                 removeMatching(items, Filter::eq(QStringLiteral("ScriptId"), script.value(QStringLiteral("ScriptId"))));
                                 script.remove();
                                 return true;
                             });
}

bool DeleteSchedule(const QString& folder, int scheduleId)
{
    return inPairTransaction(folder, tSchedule::GetScheduleTableName(), tSchedule::GetScheduleItemsTableName(),
                             [&](Table& schedule, Table& items) {
                                 if (!schedule.findKey({scheduleId}))
                                     return false;
                                 removeMatching(items, Filter::eq(QStringLiteral("ScheduleId"), scheduleId));
                                 schedule.remove();
                                 return true;
                             });
}

bool DeleteCalendarSet(const QString& folder, int setId)
{
    return inPairTransaction(folder, tCalendar::GetCalendarTableName(), tCalendar::GetCalendarItemsTableName(),
                             [&](Table& calendar, Table& items) {
                                 if (!calendar.findKey({setId}))
                                     return false;
                                 const QString setField = QStringLiteral("SetId");
                                 // The deleted set's items must go before the renumbering: when
                                 // set 3 is deleted, the items of set 4 become items of set 3 and
                                 // would otherwise mix with the old ones.
                                 removeMatching(items, Filter::eq(setField, setId));
                                 calendar.remove();
                                 // Later sets move down one, in ascending order, so no
                                 // number is ever taken twice on the way.
                                 for (Table* t : {&calendar, &items}) {
                                     // Both tables get the same shift, so items stay with their
                                     // set. Deleting 3 out of 1 to 5 turns 4 into 3 and 5 into 4
                                     // in each table, leaving 1 to 4.
                                     t->setFilter(Filter::gt(setField, setId));
                                     for (bool more = t->first(); more; more = t->next()) {
                                         t->edit();
                                         t->setValue(setField, t->value(setField).toInt() - 1);
                                         t->post();
                                     }
                                     t->clearFilter();
                                 }
                                 return true;
                             });
}

namespace {

// Parking number for swap(), outside normal use: no item of the master may hold it, or the swap
// would collide with that item.
constexpr int kSpareItemNumber = 999;

// The items of one master row in one transaction of their own.
struct ItemTable {
    // Declared before `items` because members are initialised in declaration order and the table
    // is constructed with this session.
    std::shared_ptr<TableSession> session = std::make_shared<TableSession>();
    Table items;
    QString masterField, itemField;
    // A QVariant, since the master key is a string for scripts and an integer for schedules.
    QVariant master;

    ItemTable(const QString& folder, const QString& name, QString masterField_, QString itemField_, QVariant master_)
        : items(session, folder, name), masterField(std::move(masterField_)), itemField(std::move(itemField_)),
          master(std::move(master_))
    {
        items.open();
    }

    // Also positions the table on the item found, which is the row that remove() or renumber()
    // then changes.
    bool find(int itemId) { return items.findKey({master, itemId}); }
    // Acts on the current row, so a successful find() must come first.
    void renumber(int itemId)
    {
        items.edit();
        items.setValue(itemField, itemId);
        items.post();
    }

    template <typename Work>
    bool inTransaction(Work work)
    {
        platform::Transaction transaction = session->transaction();
        const bool done = work();
        if (done)
            transaction.commit();
        return done;
    }

    bool removeAndClose(int itemId)
    {
        return inTransaction([&] {
            if (!find(itemId))
                return false;
            items.remove();
            // Later items move down one, lowest first, so no number is taken twice.
            items.setFilter(Filter::eq(masterField, master) && Filter::gt(itemField, itemId));
            // The numbers are gathered before any row changes, because renumbering while walking
            // the filtered rows would alter the very field the filter tests.
            QList<int> later;
            for (bool more = items.first(); more; more = items.next())
                later << items.value(itemField).toInt();
            // Cleared so that find() below searches the whole table again.
            items.clearFilter();
            std::sort(later.begin(), later.end());
            // With items 1 to 5 and item 2 removed, the list is 3, 4, 5. Item 3 becomes 2, then 4
            // becomes 3, then 5 becomes 4; each step moves into the number just vacated.
            for (int number : later) {
                find(number);
                renumber(number - 1);
            }
            return true;
        });
    }

    bool swap(int a, int b)
    {
        return inTransaction([&] {
            // Both items are looked up before anything is changed, so a missing one ends the swap
            // with nothing to undo.
            if (!find(a) || !find(b))
                return false;
            // The check above left the table on b, so a has to be found again. For a = 2 and b =
            // 5, item 2 is parked at 999, 5 becomes 2, and 999 becomes 5; at no moment do two rows
            // share a key.
            find(a);
            renumber(kSpareItemNumber);
            find(b);
            renumber(a);
            find(kSpareItemNumber);
            renumber(b);
            return true;
        });
    }
};

}  // namespace

bool DeleteScriptItem(const QString& folder, const QString& scriptId, int itemId)
{
    ItemTable t(folder, tScript::GetScriptItemsTableName(), QStringLiteral("ScriptId"), QStringLiteral("ScriptItemId"),
                scriptId);
    return t.removeAndClose(itemId);
}

bool DeleteScheduleItem(const QString& folder, int scheduleId, int itemId)
{
    ItemTable t(folder, tSchedule::GetScheduleItemsTableName(), QStringLiteral("ScheduleId"),
                QStringLiteral("ScheduleItemsId"), scheduleId);
    return t.removeAndClose(itemId);
}

bool SwapScriptItems(const QString& folder, const QString& scriptId, int a, int b)
{
    ItemTable t(folder, tScript::GetScriptItemsTableName(), QStringLiteral("ScriptId"), QStringLiteral("ScriptItemId"),
                scriptId);
    return t.swap(a, b);
}

const QList<quint32>& SetPalette()
{
    static const QList<quint32> palette{0xCC99FF, 0xEBC2AD, 0xE0D6CC, 0xD6EBFC, 0xE6CCE6,
                                        0xADC299, 0xD6E0CC, 0xCCD6F5, 0x999966, 0x669999};
    return palette;
}

// Draws from the palette at random, up to 31 times, and returns the first color not yet in use.
// Draws can repeat, so a free color may be missed: with nine of the ten taken, all draws miss in
// about 4 percent of cases (0.9 to the power 31). With all ten taken the fallback below always
// decides.
quint32 ChooseNewSetColor(const QList<quint32>& usedColors, QRandomGenerator& random)
{
    constexpr int kDraws = 31;
    constexpr quint32 kLastRandomColor = 10661226;
    const QList<quint32>& palette = SetPalette();
    for (int draw = 0; draw < kDraws; ++draw) {
        const quint32 color = palette.at(int(random.bounded(quint32(palette.size()))));
        if (!usedColors.contains(color))
            return color;
    }
    // bounded() excludes its upper limit, hence the + 1. This color is not compared with the used
    // ones.
    return random.bounded(kLastRandomColor + 1);
}

namespace {

// The rule's fields in the set row; those its frequency does not use are left empty.
void storeRule(Table& calendar, const CalendarSetRule& rule)
{
    // One-time rules use neither RunOn nor DaysToRun. Weekly rules use both, daily rules one or
    // the other depending on scheduleBy, and monthly rules always use RunOn, adding DaysToRun only
    // when runOn is kMonthDayNumber.
    const bool oneTime = rule.frequency == kFreqOneTime;
    const bool daily = rule.frequency == kFreqDaily;
    const bool usesRunOn = rule.frequency == kFreqWeekly || rule.frequency == kFreqMonthly ||
                           (daily && rule.scheduleBy == kByEveryNDays);
    const bool usesDays = rule.frequency == kFreqWeekly || (daily && rule.scheduleBy == kByWeekdays) ||
                          (rule.frequency == kFreqMonthly && rule.runOn == kMonthDayNumber);
    // An empty value is written rather than the field being skipped, because the row may be an
    // existing one: a weekly set changed to one-time would otherwise keep its old RunOn and
    // DaysToRun.
    const auto orEmpty = [](bool used, const QVariant& value) { return used ? value : QVariant(); };
    // A day's start, which is not its midnight where the clocks skip from 0:00 to 1:00.
    calendar.setValue(QStringLiteral("StartDate"), rule.startDate.startOfDay());
    // A one-time rule ends on the day it starts, whatever endDate holds.
    calendar.setValue(QStringLiteral("EndDate"), (oneTime ? rule.startDate : rule.endDate).startOfDay());
    calendar.setValue(QStringLiteral("Frequency"), rule.frequency);
    calendar.setValue(QStringLiteral("ScheduleBy"), orEmpty(daily, rule.scheduleBy));
    calendar.setValue(QStringLiteral("RunOn"), orEmpty(usesRunOn, rule.runOn));
    calendar.setValue(QStringLiteral("DaysToRun"), orEmpty(usesDays, rule.daysToRun));
}

// Walks the table to its end and so loses the current row; call it before positioning on a row or
// appending one.
QList<quint32> usedSetColors(Table& calendar)
{
    QList<quint32> used;
    for (bool more = calendar.first(); more; more = calendar.next())
        used.append(quint32(calendar.value(QStringLiteral("SetColor")).toDouble()));
    return used;
}

} // namespace

// Returns the number of the saved set, or 0 when setId is not 0 and no such set exists.
int SaveCalendarSet(const QString& folder, int setId, const CalendarSetRule& rule,
                    const QList<SetSchedule>& schedules, QRandomGenerator& random)
{
    // Opened and closed again just to have the tables created or brought to their current layout;
    // inPairTransaction does neither and returns false when the master table is missing.
    Table probe(folder, tCalendar::GetCalendarTableName());
    Table probeItems(folder, tCalendar::GetCalendarItemsTableName());
    if (!OpenCalendarTables(folder, probe, probeItems))
        throw platform::TableError(platform::TableError::NotFound, QStringLiteral("Unable to open Calendar Tables"));
    probeItems.close();
    probe.close();

    int saved = 0;
    inPairTransaction(folder, tCalendar::GetCalendarTableName(), tCalendar::GetCalendarItemsTableName(),
                      [&](Table& calendar, Table& items) {
                          const QString setField = QStringLiteral("SetId");
                          if (setId == 0) {
                              // The color is chosen before append(), as collecting the used ones
                              // moves through the table.
                              const quint32 color = ChooseNewSetColor(usedSetColors(calendar), random);
                              // Counted before the new row is added: four sets give number 5. This
                              // is free only while sets are numbered 1 to n without gaps, which
                              // DeleteCalendarSet maintains.
                              saved = calendar.recordCount() + 1;
                              calendar.append();
                              calendar.setValue(setField, saved);
                              calendar.setValue(QStringLiteral("SetColor"), double(color));
                          } else {
                              // An existing set keeps its number and its color; the rule and the
                              // items are what change.
                              if (!calendar.findKey({setId}))
                                  return false;
                              saved = setId;
                              calendar.edit();
                          }
                          storeRule(calendar, rule);
                          calendar.post();
                          // The items are replaced as a whole, not compared with the old ones. The
                          // new ones are numbered from 1 in the order of `schedules`, so that
                          // order is what gets stored.
                          removeMatching(items, Filter::eq(setField, saved));
                          int itemId = 0;
                          for (const SetSchedule& s : schedules) {
                              items.append();
                              items.setValue(setField, saved);
                              items.setValue(QStringLiteral("SetItemId"), ++itemId);
                              items.setValue(QStringLiteral("Schedule"), s.scheduleId);
                              items.setValue(QStringLiteral("Description"), s.description);
                              items.post();
                          }
                          return true;
                      });
    return saved;
}

// Changes a single row, so it needs no shared session or transaction. It opens the table as it
// stands, without the create or restructure step of SaveCalendarSet, and accepts a color that
// another set already uses.
bool SetCalendarSetColor(const QString& folder, int setId, quint32 color)
{
    Table calendar(folder, tCalendar::GetCalendarTableName());
    calendar.open();
    if (!calendar.findKey({setId}))
        return false;
    calendar.edit();
    // A double holds every 32-bit integer exactly, so usedSetColors gets the same number back.
    calendar.setValue(QStringLiteral("SetColor"), double(color));
    calendar.post();
    return true;
}
