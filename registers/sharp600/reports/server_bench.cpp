// A Server poll of 10,000 records, in text and in binary form, decoded and stored (AllPolls
// row, rows, one transaction), against SQLite inserting the same rows with one prepared
// statement in one transaction, in the same run. Prints the times and their ratios (goal
// <= 3x). Run with `make bench`.
#include "registers/sharp600/reports/server.h"

#include "engine/folders.h"
#include "engine/tableschema.h"
#include "engine/workfile.h"
#include "platform/testing/benchtimer.h"
#include "platform/testing/rawsqlite.h"
#include "platform/testing/scopedenv.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kRecords = 10000;
constexpr int kRuns = 5;

// Record n: a new server every 20 records, then label n, amount and quantity in packed decimal.
QByteArray record(int n)
{
    const int label = n % 20 == 0 ? 0x1001 : n % 200;
    QByteArray r;
    r += char(label >> 8);
    r += char(label & 0xFF);
    r += QByteArray::fromHex("0000" + QByteArray::number(n % 10000).rightJustified(4, '0') + "5C");
    r += QByteArray::fromHex(QByteArray::number(n % 1000).rightJustified(6, '0') + "0C");
    return r;
}

void writeWorkFile(const QString& path, bool binary)
{
    tWorkFile work(path);
    work.create();
    // 992 bytes (characters in text form) of records a block
    const int perBlock = binary ? 90 : 45;
    int blocks = 1;
    QByteArray header = binary ? QByteArray::fromHex("006503014300") + "/HDR1/" + QByteArray(9, '\0') + QByteArray(80, '\0')
                               : "\x02" "1/HDR1/" + QByteArray(178, '0') + "00\r";
    work.appendBlock(header);
    for (int first = 0; first < kRecords; first += perBlock, ++blocks) {
        QByteArray records;
        const int count = std::min(perBlock, kRecords - first);
        for (int n = first; n < first + count; ++n)
            records += record(n);
        work.appendBlock(binary ? records
                                : "\x02" "10000" + QByteArray::number(count, 16).toUpper().rightJustified(2, '0') + "00"
                                      + records.toHex().toUpper() + "00\r");
    }
    work.finish(blocks);
    work.close();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    platform::ScopedEnv env("NORVAPOLL_HOME", home.path());
    const QString folder = reportPath(QStringLiteral("Polling"));
    for (const bool binary : {false, true}) {
        const QString workPath = home.path() + (binary ? "/binary.ECR" : "/text.ECR");
        writeWorkFile(workPath, binary);
        tWorkFile work(workPath);
        tEcrRptSharp600Server probe;
        const QString name = probe.GetTableName();
        const double poll = platform::medianMillis(kRuns, [&] {
            QFile::remove(folder + "/" + name);
            CreateOrRestructureTable(folder, probe.GetFieldDefs(), probe.GetIndexDefs(), name);
            tEcrRptSharp600Server server;
            server.MachineId = "BENCH";
            server.CreatePollRecord("N/A", "BENCH", 1, 1, 0);
            if (binary)
                server.LoadSavedFile(work, name);
            else
                server.RptFlToTbl(work, name);
            work.close();
        });
        const double insert = platform::medianMillis(kRuns, [&] { platform::rawReinsertRows(folder + "/" + name, QStringLiteral("\"RecNum\"")); });
        std::printf("%s Server poll of %d records: %.1f ms; SQLite insert of the same rows: %.1f ms -> %.2fx (goal <= 3x)\n",
                    binary ? "binary" : "text", kRecords, poll, insert, poll / insert);
    }
    return 0;
}
