// The TEC 1595's PLU report at 10,000 sales lines (10,000 PLU records, each followed by its
// sales line: 20,000 records in 690 replies of 29), each line named from the machine's 10,000
// PLUs and 99 departments: stored as a "PLU" poll, from the received blocks to the committed
// poll, against SQLite inserting the same rows into the same table with one prepared insert in
// one transaction, in the same run. Prints the times and their ratio (goal <= 2x). Run with
// `make bench`.
#include "registers/tec1595/programming/plu.h"
#include "platform/testing/benchsize.h"
#include "registers/tec1595/reports/plureports.h"

#include "engine/testing/pollbench.h"
#include "engine/testing/prgfilebench.h"
#include "protocols/tec/testing/tectestmodel.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {

const int kLines = platform::benchSize(10000, 300);
constexpr int kPerReply = 29;
const int kRuns = platform::benchSize(5, 1);
const QString kMachine = QStringLiteral("BENCH");

QByteArray digits(qint64 value, int count) { return QByteArray::number(value).rightJustified(count, '0'); }

// PLU `i` (code 1000 + i, department i % 99 + 1), then its sales line of i cents and one.
QList<QByteArray> recordsOf(int i)
{
    return {QByteArray::fromHex("34000000" + digits(i % 99 + 1, 2) + "00000000" + digits(1000 + i, 14)),
            QByteArray::fromHex("3100000000" + digits(i, 11) + "C" + digits(100, 9) + "C")};
}

void writeReport(const QString& path)
{
    QList<QByteArray> records;
    for (int i = 1; i <= kLines; ++i)
        records << recordsOf(i);
    tWorkFile work(path);
    work.create();
    int blocks = 0;
    for (int first = 0; first < records.size(); first += kPerReply, ++blocks)
        work.appendBlock(TecReportReply(records.mid(first, kPerReply), first + kPerReply >= records.size() ? 'E' : 'M'));
    work.finish(blocks);
    work.close();
}

void fillPlus(const QString& folder)
{
    tEcrPrgTEC1595PLU plu;
    platform::Table t(folder, CreateBenchPrgTable(plu, folder, kMachine));
    FillBenchTable(t, kLines, [](platform::Table& row, int i) {
        row.setValue("PLUCode", double(1000 + i));
        row.setValue("Description", QStringLiteral("Item %1").arg(i));
    });
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(kMachine);
    std::printf("filling %d PLUs and %d report records...\n", kLines, 2 * kLines);
    fillPlus(home.folder);
    const QString workPath = home.dir.path() + "/report.blk";
    writeReport(workPath);
    const QString scratch = home.dir.path() + "/raw";
    QDir().mkpath(scratch);

    tEcrRptTEC1595PLU rpt;
    rpt.SetMachine(tMachineContext(kMachine));
    const PollBenchTimes t = TimePollAgainstInsert(rpt, kMachine, QStringLiteral("tEcrPrgTEC1595PLU"), workPath, scratch, kRuns);
    std::printf("PLU: %lld rows stored in %.1f ms; SQLite's insert of them %.1f ms -> %.2fx (goal <= 2x)\n",
                static_cast<long long>(t.rows), t.poll, t.insert, t.poll / t.insert);
    return 0;
}
