#pragma once
// The programming file benches' measurement: a file's send (its table into a work file) and
// its save (the register's blocks of the same records back into the table), each the median
// of runs taken in turns with the SQLite baseline it is set against.
#include "engine/ecrprg.h"
#include "engine/machinecontext.h"
#include "engine/tableschema.h"
#include "engine/testing/benchmachine.h"
#include "engine/workfile.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "platform/testing/benchtimer.h"
#include "platform/testing/rawsqlite.h"

#include <cstdio>
#include <functional>
#include <tuple>

// `prg` set on machine `machineId` and its table made in `folder`; returns the table's name.
inline QString CreateBenchPrgTable(tEcrPrg& prg, const QString& folder, const QString& machineId)
{
    prg.SetMachine(tMachineContext(machineId));
    const QString name = prg.GetTableName();
    CreateOrRestructureTable(folder, prg.GetFieldDefs(), prg.GetIndexDefs(), name);
    return name;
}

// `table` emptied and given `rows` rows in one transaction, each filled by `fillRow` with
// its number from 1; closed after.
inline void FillBenchTable(platform::Table& table, int rows, const std::function<void(platform::Table&, int)>& fillRow)
{
    table.open();
    table.emptyTable();
    platform::Transaction transaction = table.session().transaction();
    for (int n = 1; n <= rows; ++n) {
        table.append();
        fillRow(table, n);
        table.post();
    }
    transaction.commit();
    table.close();
}

struct PrgFileTimes {
    double read = 0, send = 0;     // ms: the SQLite read, then the send
    double insert = 0, save = 0;   // ms: the SQLite insert, then the save
    int values = 0;                // what the SQLite read counted (when it counts)
    int blocks = 0;                // the blocks the send wrote
    int rows = 0;                  // the table's rows after the saves
};

// What the register answers a save with for the `index`th block the send wrote.
using SaveBlockOf = std::function<QByteArray(const QByteArray& sent, int index)>;

// `runs` sends of `table` into "send.blk" of `workFolder`, the sent blocks turned into the
// register's save blocks ("save.blk"), then `runs` saves of those into `table`; `rawRead`
// and `rawInsert` (the baselines) each run in turns with their side.
inline PrgFileTimes TimePrgFile(tEcrPrg& prg, platform::Table& table, const QString& workFolder, int runs,
                                const std::function<void()>& rawRead, const std::function<void()>& rawInsert,
                                const SaveBlockOf& saveBlockOf)
{
    PrgFileTimes times;
    tWorkFile sendFile(workFolder + "/send.blk");
    std::tie(times.read, times.send) = platform::medianOfTurns(runs, rawRead, [&] {
        prg.TblToPrgFl(sendFile, table, true);
        sendFile.close();
    });
    tWorkFile saveFile(workFolder + "/save.blk");
    saveFile.create();
    sendFile.openForReading();
    for (QByteArray block; sendFile.readBlock(block); ++times.blocks)
        saveFile.appendBlock(saveBlockOf(block, times.blocks));
    sendFile.close();
    saveFile.finish(times.blocks);
    saveFile.close();
    std::tie(times.insert, times.save) = platform::medianOfTurns(runs, rawInsert, [&] {
        prg.PrgFlToTbl(saveFile, table);
        saveFile.close();
    });
    table.open();
    times.rows = table.recordCount();
    return times;
}

// The same against SQLite reading every value of the table file `file` (in the order of
// `orderBy`) and inserting its rows again.
inline PrgFileTimes TimePrgFileAgainstSqlite(tEcrPrg& prg, platform::Table& table, const QString& file,
                                             const QString& orderBy, const QString& workFolder, int runs,
                                             const SaveBlockOf& saveBlockOf)
{
    int values = 0;
    PrgFileTimes times = TimePrgFile(
        prg, table, workFolder, runs, [&] { values = platform::rawReadEveryValue(file, orderBy); },
        [&] { platform::rawReinsertRows(file, orderBy); }, saveBlockOf);
    times.values = values;
    return times;
}

// How the printed lines name the records, the insert and the save.
struct PrgFileBenchWords {
    const char* records = "PLUs";
    const char* insert = "SQLite insert of the same rows";
    const char* save = "save with the saved-copy merge";
};

// The four lines of a bench of `records` records, each side's ratio to its baseline (goal <= 3x).
inline void PrintPrgFileTimes(const PrgFileTimes& t, int records, const PrgFileBenchWords& words = {})
{
    std::printf("SQLite read of every value (%d values): %.1f ms\n", t.values, t.read);
    std::printf("send of %d %s (%d blocks): %.1f ms -> %.2fx (goal <= 3x)\n", records, words.records, t.blocks, t.send,
                t.send / t.read);
    std::printf("%s: %.1f ms\n", words.insert, t.insert);
    std::printf("%s (%d rows): %.1f ms -> %.2fx (goal <= 3x)\n", words.save, t.rows, t.save, t.save / t.insert);
}

// A programming file bench of the PLU shape: its rows, how they are filled, the order SQLite
// reads them in, the register's save blocks and the words of the printed lines.
struct PrgFileBench {
    int rows = 0;
    int runs = 5;
    std::function<void(platform::Table&, int)> fillRow;
    QString orderBy = QStringLiteral("\"PLUCode\"");
    SaveBlockOf saveBlockOf;
    PrgFileBenchWords words = {};
};

// `prg`'s table on the home's machine made and filled, its sends and saves timed against
// SQLite, and the lines printed.
inline void RunPrgFileBench(const BenchHome& home, tEcrPrg& prg, const PrgFileBench& bench)
{
    const QString name = CreateBenchPrgTable(prg, home.folder, home.machineId);
    platform::Table table(home.folder, name);
    std::printf("filling %d %s...\n", bench.rows, bench.words.records);
    FillBenchTable(table, bench.rows, bench.fillRow);
    const PrgFileTimes times = TimePrgFileAgainstSqlite(prg, table, home.folder + "/" + name, bench.orderBy, home.dir.path(),
                                                        bench.runs, bench.saveBlockOf);
    PrintPrgFileTimes(times, bench.rows, bench.words);
}
