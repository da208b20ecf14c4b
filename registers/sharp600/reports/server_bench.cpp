// A Server poll of 10,000 records, in text and in binary form, decoded and stored (AllPolls
// row, rows, one transaction), against SQLite inserting the same rows with one prepared
// statement in one transaction, in the same run. Prints the times and their ratios (goal
// <= 3x). Run with `make bench`.
#include "registers/sharp600/reports/server.h"

#include "platform/testing/benchsize.h"
#include "registers/sharp600/testing/sharp600pollbench.h"

#include "engine/folders.h"
#include "engine/testing/benchmachine.h"
#include "platform/testing/benchtimer.h"
#include "platform/testing/rawsqlite.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

const int kRecords = platform::benchSize(10000, 300);
const int kRuns = platform::benchSize(5, 1);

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

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(QStringLiteral("BENCH"));
    const QString folder = reportPath(QStringLiteral("Polling"));
    QList<QByteArray> records;
    for (int n = 0; n < kRecords; ++n)
        records << record(n);
    for (const bool binary : {false, true}) {
        const sharp600pollbench::PollTime poll = sharp600pollbench::timePoll<tEcrRptSharp600Server>(
            home.dir.path(), folder, binary, records, sim::sharp600::Widths{}, 82, kRuns);
        const double insert = platform::medianMillis(kRuns, [&] { platform::rawReinsertRows(poll.file, QStringLiteral("\"RecNum\"")); });
        std::printf("%s Server poll of %d records: %.1f ms; SQLite insert of the same rows: %.1f ms -> %.2fx (goal <= 3x)\n",
                    binary ? "binary" : "text", kRecords, poll.millis, insert, poll.millis / insert);
    }
    return 0;
}
