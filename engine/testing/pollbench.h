#pragma once
// The report benches' measurement: a poll of a report stored from its work file (the AllPolls
// row and the report's rows, committed) against SQLite inserting the same rows into a copy of
// the report's table with one prepared insert in one transaction, each the best of runs, in
// the same run.
#include "engine/ecrrpt.h"
#include "engine/folders.h"
#include "engine/tableschema.h"
#include "engine/workfile.h"
#include "platform/table/table.h"
#include "platform/testing/benchtimer.h"
#include "platform/testing/rawsqlite.h"

#include <QFile>
#include <algorithm>

struct PollBenchTimes {
    qsizetype rows = 0;   // the rows one poll stores
    double poll = 0;      // ms: the poll stored
    double insert = 0;    // ms: SQLite's insert of its rows
};

// `rpt`'s poll of the work file `workPath` for machine `machineId` (its programming object
// `ecrClass`), its table in the report folder; the raw copy goes to `scratch`.
inline PollBenchTimes TimePollAgainstInsert(tEcrRpt& rpt, const QString& machineId, const QString& ecrClass,
                                            const QString& workPath, const QString& scratch, int runs)
{
    const QString folder = reportPath(QStringLiteral("Polling"));
    const QString name = rpt.GetTableName();
    CreateOrRestructureTable(folder, rpt.GetFieldDefs(), rpt.GetIndexDefs(), name);
    tWorkFile work(workPath);
    const auto poll = [&] {
        rpt.CreatePollRecord(ecrClass, machineId, 1, 1, 0);
        rpt.RptFlToTbl(work, name);
        work.close();
    };
    const auto empty = [](const QString& where, const QString& table) {
        platform::Table t(where, table);
        t.open();
        t.emptyTable();
    };
    poll();
    const platform::RawRows rows = platform::rawRows(folder + "/" + name, QStringLiteral("rowid"));
    const QString raw = scratch + "/" + name;
    QFile::remove(raw);
    QFile::copy(folder + "/" + name, raw);

    PollBenchTimes best{rows.rows.size(), 1e300, 1e300};
    for (int run = 0; run < runs; ++run) {
        empty(folder, name);
        empty(folder, QStringLiteral("AllPolls"));
        best.poll = std::min(best.poll, platform::millis(poll));
        empty(scratch, name);
        best.insert = std::min(best.insert, platform::millis([&] { platform::rawInsertRows(raw, rows); }));
    }
    return best;
}
