#pragma once
// One job of a communications session: send or save a programming file, or poll a report.
// The pending queue builds the jobs; the session stamps their times and statuses.
#include "engine/commcodes.h"

#include <QDateTime>
#include <QString>
#include <memory>

class tEcrPrg;
class tEcrRpt;

class tCommItem {
public:
    tCommItem();
    ~tCommItem();
    tCommItem(const tCommItem&) = delete;
    tCommItem& operator=(const tCommItem&) = delete;

    // The key of the job's PendingItems row.
    int PendingNumber = 0;
    int PriorityNumber = 0;
    int ClassNumber = 0;
    int ActionType = 0;   // ::ActionType: 1 send, 2 save, 3 poll
    QDateTime StartTime;
    QDateTime EndTime;
    // The file of a send or save; for a poll the report's programming object, if it has one.
    std::unique_ptr<tEcrPrg> Prg;
    std::unique_ptr<tEcrRpt> Rpt;   // the report of a poll
    // "<program id>.<class>.dat" for programming files, "<report class>.Dat" for reports.
    QString TableName;
    int CurrentStatus = int(JobProgress::Waiting);
    int FinalStatus = 0;   // ::CommStatus once finished
};
