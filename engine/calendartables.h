#pragma once
// Definitions of the seven tables behind scheduled polling: scripts (ordered jobs for one
// register model), schedules (machine + script + time of day) and calendar sets (on which
// days a group of schedules runs), plus the poll-event table the calendar screen keeps.
// All lie in the data folder of "Polling".

#include "engine/tableschema.h"

#include <QString>
#include <QVariant>

namespace platform { class Table; }
class QRandomGenerator;
struct CalendarSetRule;

class tScript {
public:
    static FieldDefs GetScriptFieldDefs();
    static IndexDefs GetScriptIndexDefs();
    static FieldDefs GetScriptItemsFieldDefs();
    static IndexDefs GetScriptItemsIndexDefs();
    static QString GetScriptTableName() { return QStringLiteral("Script.Dat"); }
    static QString GetScriptItemsTableName() { return QStringLiteral("ScriptItems.Dat"); }
};

class tSchedule {
public:
    static FieldDefs GetScheduleFieldDefs();
    static IndexDefs GetScheduleIndexDefs();
    static FieldDefs GetScheduleItemsFieldDefs();
    static IndexDefs GetScheduleItemsIndexDefs();
    static QString GetScheduleTableName() { return QStringLiteral("Schedule.Dat"); }
    static QString GetScheduleItemsTableName() { return QStringLiteral("ScheduleItems.Dat"); }
};

class tCalendar {
public:
    static FieldDefs GetCalendarFieldDefs();
    static IndexDefs GetCalendarIndexDefs();
    static FieldDefs GetCalendarItemsFieldDefs();
    static IndexDefs GetCalendarItemsIndexDefs();
    static QString GetCalendarTableName() { return QStringLiteral("Calendar.Dat"); }
    static QString GetCalendarItemsTableName() { return QStringLiteral("CalendarItems.Dat"); }
};

class tPollEvent {
public:
    static FieldDefs GetPollEventsFieldDefs();
    static IndexDefs GetPollEventsIndexDefs();
    static QString GetPollEventsTableName() { return QStringLiteral("PollEvents.Dat"); }
};

// Creates or restructures a master table and its detail in `folder`, then opens the detail
// linked by `linkField` to the master's current row and the master itself. False when
// either table cannot be brought to its definition or opened; the tables stay closed then.
bool OpenMasterDetailTables(const QString& folder,
                            platform::Table& master, FieldDefs masterFields, IndexDefs masterIndexes,
                            platform::Table& detail, FieldDefs detailFields, IndexDefs detailIndexes,
                            const QString& linkField);

bool OpenScriptTables(const QString& folder, platform::Table& script, platform::Table& scriptItems);
bool OpenScheduleTables(const QString& folder, platform::Table& schedule, platform::Table& scheduleItems);
bool OpenCalendarTables(const QString& folder, platform::Table& calendar, platform::Table& calendarItems);

// Deletes the master row whose key field equals `key`, its detail rows first, in one
// transaction over both files: a detail row never outlives its master, and a failure
// leaves both tables as they were. False when no such master row exists.
bool DeleteScript(const QString& folder, const QString& scriptId);
bool DeleteSchedule(const QString& folder, int scheduleId);
// Deleting a set also renumbers the later sets and their items down by one, so set
// numbers keep running 1 to n.
bool DeleteCalendarSet(const QString& folder, int setId);

// Ordered items of one script or schedule keep the numbers 1 to n. Each change below is one
// transaction over the item table: a failure (platform::TableError, thrown on) leaves every
// number as it was.
// Deletes item `itemId` and numbers the items after it one lower. False when there is no
// such item.
bool DeleteScriptItem(const QString& folder, const QString& scriptId, int itemId);
bool DeleteScheduleItem(const QString& folder, int scheduleId, int itemId);
// Exchanges the numbers of items `a` and `b` through the spare number 999. False when
// either item is missing.
bool SwapScriptItems(const QString& folder, const QString& scriptId, int a, int b);

// One schedule of a calendar set, as the set lists it.
struct SetSchedule {
    int scheduleId = 0;
    QString description;
};

// The colours new sets take first, as `SetColor` stores them (blue in the high byte).
const QList<quint32>& SetPalette();
// A new set's colour: a palette colour no set uses, drawn at random up to 31 times; when
// every draw hits a used one, any colour up to 10,661,226.
quint32 ChooseNewSetColor(const QList<quint32>& usedColors, QRandomGenerator& random);

// Stores set `setId` with `rule` and replaces its schedules by `schedules` (numbered 1 to n),
// in one transaction over both tables. `setId` 0 appends a new set numbered one past the
// last, with a colour of ChooseNewSetColor. Only the fields the rule's frequency uses are
// kept; a one-time set ends on its start date. Returns the set's number, 0 when set `setId`
// does not exist. Throws platform::TableError (nothing is stored then).
int SaveCalendarSet(const QString& folder, int setId, const CalendarSetRule& rule,
                    const QList<SetSchedule>& schedules, QRandomGenerator& random);

// Stores `color` as the `SetColor` of set `setId`. False when there is no such set; throws
// platform::TableError when the table cannot be written (nothing is changed then).
bool SetCalendarSetColor(const QString& folder, int setId, quint32 color);
