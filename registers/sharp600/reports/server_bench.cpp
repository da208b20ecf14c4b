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
#include "tools/simulator/sharp600reportblocks.h"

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
    QList<QByteArray> records;
    for (int n = 0; n < kRecords; ++n)
        records << record(n);
    const sim::sharp600::Widths widths{};
    const QList<QList<QByteArray>> groups = sim::sharp600::blockGroups(records, !binary);
    tWorkFile work(path);
    work.create();
    // a text block as the serial module keeps it: STX, sequence, the text, check, CR
    const auto frame = [](const QByteArray& text) { return "\x02" "1" + text + "00\r"; };
    work.appendBlock(binary ? QByteArray::fromHex("006303014300") + sim::sharp600::headerBody(widths, 82, kRecords)
                            : frame(sim::sharp600::headerText(widths, 82, kRecords)));
    for (const QList<QByteArray>& g : groups)
        work.appendBlock(binary ? sim::sharp600::dataBody(g).mid(4) : frame(sim::sharp600::dataText(g, false)));
    work.finish(int(groups.size()) + 1);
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
