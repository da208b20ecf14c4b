// A journal (T-LOG) poll of 10,000 lines, the largest of the text-only reports, decoded and
// stored (AllPolls row, rows, one transaction) against SQLite inserting the same rows with one
// prepared statement in one transaction, in the same run. Prints the times and their ratio
// (goal <= 2x). Run with `make bench`.
#include "registers/sharp600/reports/tlog.h"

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

// Line n as the register keeps it (the bytes whose hex it sends): a transaction of a header,
// three item lines and a cash line, over and over.
QByteArray record(int n)
{
    QByteArray text;
    switch (n % 5) {
    case 0:
        text = "0001002612095014" + QByteArray::number(n % 60).rightJustified(2, '0') + "000006001200030500";
        break;
    case 4:
        text = "1201" + QByteArray(34, '0') + QByteArray::number(n % 100000).rightJustified(9, '0') + "C";
        break;
    default:
        text = "020001" + QByteArray::number(n % 1000000).rightJustified(6, '0') + "000000000001000C"
             + QByteArray::number(n % 1000).rightJustified(9, '0') + "C" + QByteArray::number(n % 1000).rightJustified(9, '0') + "C";
        break;
    }
    return QByteArray::fromHex(text.leftJustified(66, '0'));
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
    const sharp600pollbench::PollTime poll = sharp600pollbench::timePoll<tEcrRptSharp600TLog>(
        home.dir.path(), folder, false, records, sim::sharp600::Widths{}, 136, kRuns);
    const double insert = platform::medianMillis(kRuns, [&] { platform::rawReinsertRows(poll.file, QStringLiteral("\"Index\"")); });
    std::printf("text T-LOG poll of %d lines: %.1f ms; SQLite insert of the same rows: %.1f ms -> %.2fx (goal <= 2x)\n",
                kRecords, poll.millis, insert, poll.millis / insert);
    return 0;
}
