#pragma once
// The Sharp 600 report benches' poll: a report's records written as the work file a poll
// leaves, in text form (each block as the serial module keeps it) or binary (as the TCP/IP
// module keeps it), and the median time of storing it (AllPolls row, rows, one transaction)
// into a new report table.
#include "engine/folders.h"
#include "engine/tableschema.h"
#include "engine/workfile.h"
#include "platform/testing/benchtimer.h"
#include "protocols/sharp/testing/sharpreceivedblock.h"
#include "tools/simulator/sharp600reportblocks.h"

#include <QFile>
#include <functional>

namespace sharp600pollbench {

// The work file of a poll of `records` of report file `fileNumber`.
inline void writeWorkFile(const QString& path, bool binary, const QList<QByteArray>& records,
                          const sim::sharp600::Widths& widths, int fileNumber)
{
    const QList<QList<QByteArray>> groups = sim::sharp600::blockGroups(records, !binary);
    tWorkFile work(path);
    work.create();
    const int count = int(records.size());
    work.appendBlock(binary ? QByteArray::fromHex("006303014300") + sim::sharp600::headerBody(widths, fileNumber, count)
                            : SharpReceivedBlock(sim::sharp600::headerText(widths, fileNumber, count)));
    for (const QList<QByteArray>& g : groups)
        work.appendBlock(binary ? sim::sharp600::dataBody(g).mid(4) : SharpReceivedBlock(sim::sharp600::dataText(g, false)));
    work.finish(int(groups.size()) + 1);
    work.close();
}

struct PollTime {
    double millis = 0;   // the median poll
    QString name;        // the report table's name
    QString file;        // its file, as the last poll left it
};

// `runs` polls of `Report` from machine BENCH of `records` (a work file in `workFolder`) into
// a new report table in `reportFolder`, each the report made afresh and set up by `configure`.
template <class Report>
PollTime timePoll(const QString& workFolder, const QString& reportFolder, bool binary, const QList<QByteArray>& records,
                  const sim::sharp600::Widths& widths, int fileNumber, int runs,
                  const std::function<void(Report&)>& configure = {})
{
    const QString workPath = workFolder + (binary ? "/binary.ECR" : "/text.ECR");
    writeWorkFile(workPath, binary, records, widths, fileNumber);
    tWorkFile work(workPath);
    Report probe;
    const QString name = probe.GetTableName();
    PollTime time;
    time.name = name;
    time.file = reportFolder + "/" + name;
    time.millis = platform::medianMillis(runs, [&] {
        QFile::remove(time.file);
        CreateOrRestructureTable(reportFolder, probe.GetFieldDefs(), probe.GetIndexDefs(), name);
        Report report;
        report.MachineId = "BENCH";
        if (configure)
            configure(report);
        report.CreatePollRecord("N/A", "BENCH", 1, 1, 0);
        if (binary)
            report.LoadSavedFile(work, name);
        else
            report.RptFlToTbl(work, name);
        work.close();
    });
    return time;
}

}  // namespace sharp600pollbench
