#pragma once
// Adding up stored polls: every poll of one report class whose poll date, machine number
// and store number fall into the chosen ranges (optionally of one poll type and one
// reading area) is summed, per key of the report, into one temporary "consolidated" poll:
// an AllPolls row marked with Info3 = -1 and one report row per key. Numeric columns are
// summed (a column empty in every poll stays empty); the key columns the report table's
// primary index holds group; every other column takes the value of the most recent poll that
// had the key; rows derived from others (an average) the report works out again from the
// sums (tEcrRpt::DeriveConsolidatedRows). Besides the chosen ranges
// (PollDate..EcrDate, machines MachineNumber..ZCounter, stores DataType..StoreNumber, type
// Data1, area Data2) the row says what it sums, for its printed header: FromDate and ToDate
// the first and last poll date, Data3 the machine numbers ("1, 2, 5", or "12 machines"
// when they do not fit), Info1 the number of polls. The poll and its rows are written in
// one transaction; the caller shows it and removes it again (polldelete), and a poll left
// behind by a crash is never summed into another one.

#include <QDateTime>
#include <QList>
#include <QString>

class IProgress;
class tEcrRpt;

namespace consolidation {

struct Options {
    QDateTime start;             // 00:00:00 of the first day
    QDateTime end;               // 23:59:59 of the last day
    int firstMachine = 0, lastMachine = 0;
    int firstStore = 0, lastStore = 0;
    QString pollType;            // "ALL", "X" or "Z"
    int area = 0;                // 0 all, else 1..5
    bool exportToFile = false;
};

// The choices the dialog offers for a report's option mask.
QStringList pollTypes(quint32 optionMask);   // "ALL", then "X" for 0x400, "Z" for 0x800
QStringList pollAreas(quint32 optionMask);   // "ALL", then "AREA n" for bits 0x01..0x10

// Ids of the polls to sum, ascending; consolidated polls are never among them.
QList<int> selectPolls(const QString& reportFolder, const QString& reportClass, const Options& options);

// Writes the consolidated poll of `polls` for `report` (its table and column lists) and
// returns its PollId. `machineId` is the machine of the poll the user started from. While
// the sums are queried a "Query In Progress" window shows; then `progress` (may be null)
// reads "Creating Temporary Entry..." and its bar follows the rows written.
// Throws std::runtime_error; nothing is then left behind.
int writeConsolidatedPoll(const QString& reportFolder, const tEcrRpt& report, const QString& machineId,
                          const Options& options, const QList<int>& polls, IProgress* progress = nullptr);

}  // namespace consolidation
