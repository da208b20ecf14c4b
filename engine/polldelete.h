#pragma once
// Deleting stored polls: each poll's rows in its report tables (the report class's own
// table and the two detail tables some classes keep, "<class>JobInfo" and
// "<class>EntryInfo", and the tables a registered class names itself) and its AllPolls row
// go in one transaction, so a failure keeps both; the tables are compacted once at the end.

#include <QList>
#include <QString>
#include <QStringList>

class IProgress;

namespace polldelete {

struct Poll {
    int pollId = 0;
    QString reportClass;   // AllPolls' "EcrRptClass"
};

// The report tables of a class that may hold a poll's rows.
QStringList reportTables(const QString& reportClass);

// Deletes `polls` from the report folder, moving `progress` (0..100) after each, and
// compacts the tables when `compact`; the reasons of the polls that could not be deleted
// (they are kept whole), one a poll.
QStringList deletePolls(const QString& reportFolder, const QList<Poll>& polls, IProgress* progress = nullptr,
                        bool compact = true);

// The polls of the report folder marked as consolidated (Info3 = -1): left behind by a
// consolidation that did not finish.
QList<Poll> consolidatedPolls(const QString& reportFolder);

}  // namespace polldelete
