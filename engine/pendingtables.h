#pragma once
// The job queue and its history: definitions of the four tables and the two moves between
// them that must be atomic (a finished row into the history; a schedule item into the
// queue). All lie in the data folder of "Polling".

#include "engine/tableschema.h"

#include <QString>
#include <QStringList>

class tPending {
public:
    static FieldDefs GetPendingFieldDefs();
    static IndexDefs GetPendingIndexDefs();
    static FieldDefs GetPendingItemsFieldDefs();
    static IndexDefs GetPendingItemsIndexDefs();
    static QString GetPendingTableName() { return QStringLiteral("Pending"); }
    static QString GetPendingItemsTableName() { return QStringLiteral("PendingItems"); }
    // The poll-option columns a pending item shares with a script item, in table order.
    static const QStringList& PollOptionFields();
};

class tHistory {
public:
    static FieldDefs GetHistoryFieldDefs();
    static IndexDefs GetHistoryIndexDefs();
    static FieldDefs GetHistoryItemsFieldDefs();
    static IndexDefs GetHistoryItemsIndexDefs();
    static QString GetHistoryTableName() { return QStringLiteral("History"); }
    static QString GetHistoryItemsTableName() { return QStringLiteral("HistoryItems"); }
};

// Creates or restructures the four tables; false when one failed. `error` gets the message
// the start of the program shows for the first table that failed, `errors` (when given) the
// message of each that failed.
bool CreatePendingTables(const QString& folder, QString* error = nullptr, QStringList* errors = nullptr);

// Moves the pending row `pendingNumber` with its items into History/HistoryItems and
// deletes them from the queue, in one transaction over the four files: either the history
// holds the row and the queue does not, or nothing changed. Returns the new HistoryId.
// Throws platform::TableError (the caller shows "Error updating the History table.").
int MoveToHistory(const QString& folder, int pendingNumber);

struct QueuedSchedule {
    bool found = false;     // false: "Did not find schedule or schedule item"
    int pendingNumber = 0;
    int itemCount = 0;
};

// Copies one schedule item into the queue: a pending row for the item's machine and one
// pending item per job of its script, with the script's poll options, in one transaction.
// The ids arrive as text from another program: anything but a whole number finds nothing.
QueuedSchedule QueueScheduleItem(const QString& folder, const QString& scheduleId, const QString& scheduleItemsId);
