// The Sam4s 7000 PLU report at 10,000 PLUs (flags 31: three levels, no description in the
// record; counters of 4 bytes, totals of 5: 42-byte records, 30 a block, 30,000 rows), each
// PLU named from the machine's 10,000 PLUs: stored as a "PLU" poll, from the received blocks
// to the committed poll, against SQLite inserting the same rows into the same table with one
// prepared insert in one transaction, in the same run. Prints the times and their ratio (goal
// <= 2x). Run with `make bench`.
#include "registers/sam4s7000/programming/plu.h"
#include "platform/testing/benchsize.h"
#include "registers/sam4s7000/reports/plu.h"

#include "engine/testing/benchmachine.h"
#include "engine/testing/pollbench.h"
#include "engine/testing/prgfilebench.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {

const int kPlus = platform::benchSize(10000, 300);
constexpr int kPerBlock = 30;
constexpr int kRuns = 1;
const QString kMachine = QStringLiteral("BENCH");

// `value` as `count` BCD digits, then the sign nibble C.
QByteArray signedBcd(qint64 value, int bytes)
{
    return QByteArray::fromHex(QByteArray::number(value).rightJustified(2 * bytes - 1, '0') + "C");
}

// PLU 1000 + i: promo and waste 0, level 1 one item of i cents, levels 2 and 3 empty.
QByteArray recordOf(int i)
{
    return QByteArray::fromHex(QByteArray::number(1000 + i).rightJustified(14, '0')) + signedBcd(0, 4) + signedBcd(0, 4) +
           signedBcd(100, 4) + signedBcd(i, 5) + (signedBcd(0, 4) + signedBcd(0, 5)).repeated(2);
}

QByteArray frameOf(const QByteArray& records)
{
    return QByteArray::fromHex("1002" "0001" "C2" "0000" "0000") + records + QByteArray::fromHex("1003" "0000");
}

void writeReport(const QString& path)
{
    tWorkFile work(path);
    work.create();
    work.appendBlock(frameOf({}));   // the header block, which the walk passes over
    int blocks = 1;
    for (int first = 1; first <= kPlus; first += kPerBlock, ++blocks) {
        QByteArray records;
        for (int i = first; i < first + kPerBlock && i <= kPlus; ++i)
            records += recordOf(i);
        work.appendBlock(frameOf(records));
    }
    work.finish(blocks);
    work.close();
}

void fillPlus(const QString& folder)
{
    tEcrPrgSam4s7000PLU plu;
    plu.SetPriceLevels(4);
    platform::Table t(folder, CreateBenchPrgTable(plu, folder, kMachine));
    FillBenchTable(t, kPlus, [](platform::Table& row, int i) {
        row.setValue("Number", i);
        row.setValue("PLUCode", double(1000 + i));
        row.setValue("Description", QStringLiteral("Item %1").arg(i));
        row.setValue("Group1", i % 99 + 1);
    });
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(kMachine);
    std::printf("filling %d PLUs and their report records...\n", kPlus);
    fillPlus(home.folder);
    const QString workPath = home.dir.path() + "/report.blk";
    writeReport(workPath);
    const QString scratch = home.dir.path() + "/raw";
    QDir().mkpath(scratch);

    tEcrRptSam4s7000PLU rpt;
    rpt.SetMachine(tMachineContext(kMachine));
    rpt.SetWidths(4, 5);
    rpt.SamRptHeaderByte = 0x31;
    const PollBenchTimes t = TimePollAgainstInsert(rpt, kMachine, QStringLiteral("tEcrSam4s7000"), workPath, scratch, kRuns);
    std::printf("PLU: %lld rows stored in %.1f ms; SQLite's insert of them %.1f ms -> %.2fx (goal <= 2x)\n",
                static_cast<long long>(t.rows), t.poll, t.insert, t.poll / t.insert);
    return 0;
}
