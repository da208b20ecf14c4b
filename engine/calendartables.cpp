#include "engine/calendartables.h"

#include "engine/daylist.h"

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

namespace {
constexpr auto Primary = IndexOption::Primary;
}

FieldDefs tScript::GetScriptFieldDefs()
{
    FieldDefs f;
    AddFieldDef(1, QStringLiteral("ScriptId"), FieldType::String, 30, true, f);
    AddFieldDef(2, QStringLiteral("MachineId"), FieldType::String, 30, false, f);
    AddFieldDef(3, QStringLiteral("MFG"), FieldType::Integer, 0, false, f);
    AddFieldDef(4, QStringLiteral("Model"), FieldType::Integer, 0, false, f);
    AddFieldDef(5, QStringLiteral("RomVersion"), FieldType::Integer, 0, false, f);
    return f;
}

IndexDefs tScript::GetScriptIndexDefs()
{
    IndexDefs i;
    AddIndexDef(1, QString(), QStringLiteral("ScriptId"), Primary, i);
    return i;
}

FieldDefs tScript::GetScriptItemsFieldDefs()
{
    struct Column { const char* name; FieldType type; int size; };
    static const Column columns[] = {
        {"ScriptId", FieldType::String, 30},       {"ScriptItemId", FieldType::Integer, 0},
        {"ActionType", FieldType::Integer, 0},     {"ActionName", FieldType::String, 30},
        {"ClassNumber", FieldType::Integer, 0},    {"AutoExport", FieldType::Boolean, 0},
        {"AutoPrint", FieldType::Boolean, 0},      {"ExportAction", FieldType::Integer, 0},
        {"ExportFileName", FieldType::String, 150}, {"AreaToPoll", FieldType::Integer, 0},
        {"PrintType", FieldType::Integer, 0},      {"FromRegister", FieldType::Integer, 0},
        {"ToRegister", FieldType::Integer, 0},     {"Mode", FieldType::Integer, 0},
        {"RetrievalType", FieldType::Integer, 0},  {"CustomType", FieldType::Integer, 0},
        {"CustomFrom", FieldType::Integer, 0},     {"CustomTo", FieldType::Integer, 0},
        {"ZOptionsType", FieldType::Integer, 0},   {"RegisterType", FieldType::Integer, 0},
        {"ConsolidateOpts", FieldType::String, 32}, {"ConsolidateType", FieldType::Integer, 0},
        {"Floating", FieldType::Integer, 0},       {"FloatingOpts", FieldType::String, 99},
    };
    FieldDefs f;
    int number = 0;
    for (const Column& c : columns)
        AddFieldDef(++number, QString::fromLatin1(c.name), c.type, c.size, false, f);
    return f;
}

IndexDefs tScript::GetScriptItemsIndexDefs()
{
    IndexDefs i;
    AddIndexDef(1, QString(), QStringLiteral("ScriptId;ScriptItemId"), Primary, i);
    return i;
}

FieldDefs tSchedule::GetScheduleFieldDefs()
{
    FieldDefs f;
    AddFieldDef(1, QStringLiteral("ScheduleId"), FieldType::Integer, 0, true, f);
    AddFieldDef(2, QStringLiteral("Description"), FieldType::String, 30, true, f);
    return f;
}

IndexDefs tSchedule::GetScheduleIndexDefs()
{
    IndexDefs i;
    AddIndexDef(1, QString(), QStringLiteral("ScheduleId"), Primary, i);
    return i;
}

FieldDefs tSchedule::GetScheduleItemsFieldDefs()
{
    FieldDefs f;
    AddFieldDef(1, QStringLiteral("ScheduleId"), FieldType::Integer, 0, false, f);
    AddFieldDef(2, QStringLiteral("ScheduleItemsId"), FieldType::Integer, 0, false, f);
    AddFieldDef(3, QStringLiteral("MachineId"), FieldType::String, 30, false, f);
    AddFieldDef(4, QStringLiteral("ScriptId"), FieldType::String, 30, false, f);
    AddFieldDef(5, QStringLiteral("TimeToPoll"), FieldType::Time, 0, false, f);
    return f;
}

IndexDefs tSchedule::GetScheduleItemsIndexDefs()
{
    IndexDefs i;
    AddIndexDef(1, QString(), QStringLiteral("ScheduleId;ScheduleItemsId"), Primary, i);
    return i;
}

FieldDefs tCalendar::GetCalendarFieldDefs()
{
    FieldDefs f;
    AddFieldDef(1, QStringLiteral("SetId"), FieldType::Integer, 0, true, f);
    AddFieldDef(2, QStringLiteral("StartDate"), FieldType::DateTime, 0, false, f);
    AddFieldDef(3, QStringLiteral("EndDate"), FieldType::DateTime, 0, false, f);
    AddFieldDef(4, QStringLiteral("Frequency"), FieldType::Integer, 0, false, f);
    AddFieldDef(5, QStringLiteral("ScheduleBy"), FieldType::Integer, 0, false, f);
    AddFieldDef(6, QStringLiteral("RunOn"), FieldType::Integer, 0, false, f);
    AddFieldDef(7, QStringLiteral("DaysToRun"), FieldType::String, 7, false, f);
    AddFieldDef(8, QStringLiteral("SetColor"), FieldType::Float, 0, false, f);
    return f;
}

IndexDefs tCalendar::GetCalendarIndexDefs()
{
    IndexDefs i;
    AddIndexDef(1, QString(), QStringLiteral("SetId"), Primary, i);
    return i;
}

FieldDefs tCalendar::GetCalendarItemsFieldDefs()
{
    FieldDefs f;
    AddFieldDef(1, QStringLiteral("SetId"), FieldType::Integer, 0, false, f);
    AddFieldDef(2, QStringLiteral("SetItemId"), FieldType::Integer, 0, false, f);
    AddFieldDef(3, QStringLiteral("Schedule"), FieldType::Integer, 0, false, f);
    AddFieldDef(4, QStringLiteral("Description"), FieldType::String, 30, false, f);
    return f;
}

IndexDefs tCalendar::GetCalendarItemsIndexDefs()
{
    IndexDefs i;
    AddIndexDef(1, QString(), QStringLiteral("SetId;SetItemId"), Primary, i);
    return i;
}

FieldDefs tPollEvent::GetPollEventsFieldDefs()
{
    FieldDefs f;
    AddFieldDef(1, QStringLiteral("SetId"), FieldType::Integer, 0, true, f);
    AddFieldDef(2, QStringLiteral("PollDate"), FieldType::Date, 0, false, f);
    AddFieldDef(3, QStringLiteral("ScheduleId"), FieldType::String, 30, false, f);
    AddFieldDef(4, QStringLiteral("ScheduleItemsId"), FieldType::Integer, 0, false, f);
    AddFieldDef(5, QStringLiteral("TimeToPoll"), FieldType::Time, 0, false, f);
    AddFieldDef(6, QStringLiteral("Color"), FieldType::Word, 0, false, f);
    return f;
}

IndexDefs tPollEvent::GetPollEventsIndexDefs()
{
    IndexDefs i;
    AddIndexDef(1, QString(), QStringLiteral("SetId;PollDate"), Primary, i);
    AddIndexDef(2, QStringLiteral("PollDate"), QStringLiteral("PollDate;SetId"),
                IndexOption::Descending | IndexOption::CaseInsensitive, i);
    return i;
}

bool OpenMasterDetailTables(const QString& folder,
                            Table& master, FieldDefs masterFields, IndexDefs masterIndexes,
                            Table& detail, FieldDefs detailFields, IndexDefs detailIndexes,
                            const QString& linkField)
{
    if (!CreateOrRestructureTable(folder, std::move(masterFields), std::move(masterIndexes), master.name()))
        return false;
    if (!CreateOrRestructureTable(folder, std::move(detailFields), std::move(detailIndexes), detail.name()))
        return false;
    try {
        detail.setMasterLink(&master, {linkField});
        detail.open();
        master.open();
        return true;
    } catch (const platform::TableError&) {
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
    auto session = std::make_shared<TableSession>();
    Table master(session, folder, masterName);
    Table detail(session, folder, detailName);
    if (!master.exists())
        return false;
    master.open();
    detail.open();
    platform::Transaction transaction = session->transaction();
    const bool done = work(master, detail);
    if (done)
        transaction.commit();
    return done;
}

void removeMatching(Table& table, const Filter& filter)
{
    table.setFilter(filter);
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
                                 removeMatching(items, Filter::eq(setField, setId));
                                 calendar.remove();
                                 // Later sets move down one, in ascending order, so no
                                 // number is ever taken twice on the way.
                                 for (Table* t : {&calendar, &items}) {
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

constexpr int kSpareItemNumber = 999;

// The items of one master row in one transaction of their own.
struct ItemTable {
    std::shared_ptr<TableSession> session = std::make_shared<TableSession>();
    Table items;
    QString masterField, itemField;
    QVariant master;

    ItemTable(const QString& folder, const QString& name, QString masterField_, QString itemField_, QVariant master_)
        : items(session, folder, name), masterField(std::move(masterField_)), itemField(std::move(itemField_)),
          master(std::move(master_))
    {
        items.open();
    }

    bool find(int itemId) { return items.findKey({master, itemId}); }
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
            QList<int> later;
            for (bool more = items.first(); more; more = items.next())
                later << items.value(itemField).toInt();
            items.clearFilter();
            std::sort(later.begin(), later.end());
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
            if (!find(a) || !find(b))
                return false;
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
    return random.bounded(kLastRandomColor + 1);
}

namespace {

// The rule's fields in the set row; those its frequency does not use are left empty.
void storeRule(Table& calendar, const CalendarSetRule& rule)
{
    const bool oneTime = rule.frequency == kFreqOneTime;
    const bool daily = rule.frequency == kFreqDaily;
    const bool usesRunOn = rule.frequency == kFreqWeekly || rule.frequency == kFreqMonthly ||
                           (daily && rule.scheduleBy == kByEveryNDays);
    const bool usesDays = rule.frequency == kFreqWeekly || (daily && rule.scheduleBy == kByWeekdays) ||
                          (rule.frequency == kFreqMonthly && rule.runOn == kMonthDayNumber);
    const auto orEmpty = [](bool used, const QVariant& value) { return used ? value : QVariant(); };
    calendar.setValue(QStringLiteral("StartDate"), QDateTime(rule.startDate, QTime(0, 0)));
    calendar.setValue(QStringLiteral("EndDate"), QDateTime(oneTime ? rule.startDate : rule.endDate, QTime(0, 0)));
    calendar.setValue(QStringLiteral("Frequency"), rule.frequency);
    calendar.setValue(QStringLiteral("ScheduleBy"), orEmpty(daily, rule.scheduleBy));
    calendar.setValue(QStringLiteral("RunOn"), orEmpty(usesRunOn, rule.runOn));
    calendar.setValue(QStringLiteral("DaysToRun"), orEmpty(usesDays, rule.daysToRun));
}

QList<quint32> usedSetColors(Table& calendar)
{
    QList<quint32> used;
    for (bool more = calendar.first(); more; more = calendar.next())
        used.append(quint32(calendar.value(QStringLiteral("SetColor")).toDouble()));
    return used;
}

} // namespace

int SaveCalendarSet(const QString& folder, int setId, const CalendarSetRule& rule,
                    const QList<SetSchedule>& schedules, QRandomGenerator& random)
{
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
                              const quint32 color = ChooseNewSetColor(usedSetColors(calendar), random);
                              saved = calendar.recordCount() + 1;
                              calendar.append();
                              calendar.setValue(setField, saved);
                              calendar.setValue(QStringLiteral("SetColor"), double(color));
                          } else {
                              if (!calendar.findKey({setId}))
                                  return false;
                              saved = setId;
                              calendar.edit();
                          }
                          storeRule(calendar, rule);
                          calendar.post();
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

bool SetCalendarSetColor(const QString& folder, int setId, quint32 color)
{
    Table calendar(folder, tCalendar::GetCalendarTableName());
    calendar.open();
    if (!calendar.findKey({setId}))
        return false;
    calendar.edit();
    calendar.setValue(QStringLiteral("SetColor"), double(color));
    calendar.post();
    return true;
}
