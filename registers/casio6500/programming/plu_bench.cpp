// 10,000 Casio 6500 PLUs in one run: a save decoding the register's packed blocks (and giving
// the PC's own columns back from the saved copy) against SQLite inserting the same rows
// through one prepared statement, and every PLU encoded into its register record (what a
// post or an import checks) against SQLite reading every value. Prints both ratios (goal
// <= 3x). The register takes no file from the PC, so there is no send to time.
#include "registers/casio6500/programming/plu.h"

#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/testing/benchsize.h"
#include "tools/simulator/casio8500dialect.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int kRows = platform::benchSize(10000, 300);
    const int kRuns = platform::benchSize(5, 1);
    tEcrPrgCasio6500Plu plu;
    const BenchHome home(QStringLiteral("BENCH"));
    const QString name = CreateBenchPrgTable(plu, home.folder, home.machineId);
    platform::Table table(home.folder, name);
    std::printf("filling %d PLUs...\n", kRows);
    FillBenchTable(table, kRows, [](platform::Table& t, int i) {
        t.setValue("PLUCode", i);
        t.setValue("Description", QStringLiteral("PLU ITEM %1").arg(i));
        t.setValue("Price1", (i % 99999) / 100.0);
        t.setValue("LinkPLU", i % 1000);
        t.setValue("Random", i);
        t.setValue("UserGroup1", i % 7);
        t.setValue("Hash", i % 2 == 0);
    });
    const QString file = home.folder + "/" + name;
    const QString order = QStringLiteral("\"PLUCode\"");
    const platform::RawRows raw = platform::rawRows(file, order);

    // every row into its record, and the records packed as the register sends them (22 a block)
    QList<QByteArray> blocks;
    const double read = platform::medianMillis(kRuns, [&] { platform::rawRows(file, order); });
    const double encode = platform::medianMillis(kRuns, [&] {
        blocks.clear();
        table.open();
        QByteArray record(tEcrPrgCasio6500Plu::kRecordSize, '\0');
        QByteArray block;
        int n = 0;
        for (bool more = table.first(); more; more = table.next()) {
            int offset = 0;
            plu.EncodeRecord(record, plu.ReadRow(table), offset, n + 1);
            block += sim::Casio8500Dialect::packRecord(record);
            if (++n % plu.GetRecordsPerBlock() == 0)
                blocks << std::exchange(block, {});
        }
        if (!block.isEmpty())
            blocks << block;
        table.close();
    });
    tWorkFile work(home.dir.path() + "/save.blk");
    work.create();
    for (const QByteArray& b : blocks)
        work.appendBlock(b);
    work.finish(qint32(blocks.size()));
    work.close();
    const double insert = platform::medianMillis(kRuns, [&] { platform::rawInsertRows(file, raw, true); });
    const double save = platform::medianMillis(kRuns, [&] {
        plu.PrgFlToTbl(work, table);
        work.close();
    });
    table.open();
    std::printf("SQLite read of every value: %.1f ms\n", read);
    std::printf("%d PLUs encoded into %d packed blocks: %.1f ms -> %.2fx (goal <= 3x)\n", kRows, int(blocks.size()), encode,
                encode / read);
    std::printf("SQLite prepared insert of the same rows: %.1f ms\n", insert);
    std::printf("save with the saved-copy merge (%d rows): %.1f ms -> %.2fx (goal <= 3x)\n", table.recordCount(), save,
                save / insert);
    return 0;
}
