#pragma once
// A Casio 8500 file's bench in one run: a save decoding the register's packed blocks against
// SQLite inserting the same rows through one prepared statement, and a send encoding them
// against SQLite reading every value. Prints both ratios (goal <= 3x).
#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"
#include "platform/testing/benchsize.h"
#include "protocols/casio/casiofaces.h"
#include "tools/simulator/casio8500dialect.h"

#include <cstdio>
#include <functional>

// `rows` rows of `prg`'s table filled by `fillRow`, read in `orderColumn` order; `what`
// names them in the output ("departments"); `rows` and `runs` are the full size.
inline int RunCasio8500FileBench(tEcrPrgCasio8500& prg, int rows, const char* what, const char* orderColumn,
                                 const std::function<void(platform::Table&, int)>& fillRow, int runs = 5)
{
    rows = platform::benchSize(rows, 300);
    runs = platform::benchSize(runs, 1);
    const QString machine = QStringLiteral("BENCH");
    const BenchHome home(machine);
    const QString& folder = home.folder;
    const QString name = CreateBenchPrgTable(prg, folder, machine);
    platform::Table table(folder, name);
    std::printf("filling %d %s...\n", rows, what);
    FillBenchTable(table, rows, fillRow);
    const QString file = folder + "/" + name;

    const QString order = QStringLiteral("\"%1\"").arg(QLatin1String(orderColumn));
    const platform::RawRows raw = platform::rawRows(file, order);
    const int headerBytes = 18 + int(prg.GetFileDescriptor().size());
    // a sent block's records (the first block's after its header), each one's zero runs
    // packed on its own, as the register sends them (a run never crosses into the next record)
    const int recordSize = prg.GetRecordSize();
    const PrgFileTimes times = TimePrgFile(
        prg, table, home.dir.path(), runs, [&] { platform::rawRows(file, order); },
        [&] { platform::rawInsertRows(file, raw, true); },
        [headerBytes, recordSize](const QByteArray& sent, int index) {
            const QByteArray records = index == 0 ? sent.mid(headerBytes) : sent;
            QByteArray packed;
            for (qsizetype at = 0; at < records.size(); at += recordSize)
                packed += sim::Casio8500Dialect::packRecord(records.mid(at, recordSize));
            return packed;
        });
    std::printf("SQLite read of every value: %.1f ms\n", times.read);
    std::printf("send of %d %s: %.1f ms -> %.2fx (goal <= 3x)\n", rows, what, times.send, times.send / times.read);
    std::printf("SQLite prepared insert of the same rows: %.1f ms\n", times.insert);
    std::printf("save of %d packed %s: %.1f ms -> %.2fx (goal <= 3x)\n", times.rows, what, times.save,
                times.save / times.insert);
    return 0;
}
