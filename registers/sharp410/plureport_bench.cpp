// A second-ROM Sharp 410 PLU report at the size of the largest PLU file (9,999 records of
// every code type, 834 blocks): stored as a "PLU" poll and as a "PLU By Department" poll
// (each record's department looked up among the machine's 9,999 PLUs), from the received
// blocks to the committed poll; each against SQLite inserting the same rows into the same
// table with one prepared insert in one transaction, in the same run. Prints the times and
// their ratios (goal <= 3x). Run with `make bench`.
#include "registers/sharp410/programming/plu.h"
#include "platform/testing/benchsize.h"
#include "registers/sharp410/reports/plu.h"
#include "registers/sharp410/reports/plubydept.h"

#include "engine/folders.h"
#include "engine/tableschema.h"
#include "engine/testing/benchmachine.h"
#include "engine/testing/pollbench.h"
#include "engine/workfile.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "platform/testing/benchtimer.h"
#include "platform/testing/rawsqlite.h"
#include "protocols/sharp/testing/sharpreceivedblock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>

namespace {

const int kRecords = platform::benchSize(9999, 300);
const int kRuns = platform::benchSize(5, 1);
constexpr int kPerBlock = 1000 / 82;
const QString kMachine = QStringLiteral("BENCH");

// The 14 code digits of item `i`, a third each a PLU, an EAN-13 and a UPC-E; its code and type.
struct Item {
    QByteArray digits;
    qint64 code;
    int type;
};

Item itemOf(int i)
{
    switch (i % 3) {
    case 0:
        return {"00000000" + QByteArray::number(i).rightJustified(6, '0'), i, 0};
    case 1: {
        const qint64 ean = 4900000000000 + i;
        return {"1" + QByteArray::number(ean), ean, 1};
    }
    default:
        return {"60000000" + QByteArray::number(i).rightJustified(6, '0'), i, 4};
    }
}

QByteArray recordOf(int i)
{
    const QByteArray text = QStringLiteral("Item %1").arg(i).toLatin1().leftJustified(16, ' ').toHex().toUpper();
    return itemOf(i).digits + text + QByteArray::number(i * 25).rightJustified(9, '0') + "0"
         + QByteArray::number(i % 50).rightJustified(7, '0') + "0" + QByteArray::number(i * 5).rightJustified(9, '0') + "0"
         + QByteArray::number(i % 7).rightJustified(7, '0') + "0";
}

// The register's blocks of the report: its header, then 12 records a block.
void writeReport(const QString& path)
{
    tWorkFile work(path);
    work.create();
    work.appendBlock(SharpReceivedBlock("/HDR1/11" + QByteArray(48, '0')));
    int blocks = 1;
    for (int first = 1; first <= kRecords; first += kPerBlock, ++blocks) {
        const int count = std::min(kPerBlock, kRecords - first + 1);
        QByteArray text = "0000" + QByteArray::number(count, 16).toUpper().rightJustified(2, '0')
                        + (first + count > kRecords ? "01" : "00");
        for (int i = first; i < first + count; ++i)
            text += recordOf(i);
        work.appendBlock(SharpReceivedBlock(text));
    }
    work.finish(blocks);
    work.close();
}

// The machine's PLUs, each item of the report under a department.
void fillPlus(const QString& folder)
{
    tEcrPrgSharp410PLU2A plu;
    plu.SetMachine(tMachineContext(kMachine));
    const QString name = plu.GetTableName();
    CreateOrRestructureTable(folder, plu.GetFieldDefs(), plu.GetIndexDefs(), name);
    platform::Table t(folder, name);
    t.open();
    platform::Transaction transaction = t.session().transaction();
    for (int i = 1; i <= kRecords; ++i) {
        const Item item = itemOf(i);
        t.append();
        t.setValue("PLUCode", double(item.code));
        t.setValue("Type", item.type);
        t.setValue("Description", QStringLiteral("Item %1").arg(i));
        t.setValue("DeptNumber", i % 99 + 1);
        t.post();
    }
    transaction.commit();
}

// The poll of `rpt` from the work file against SQLite inserting its rows; prints both.
void compare(tEcrRptSharp410& rpt, const char* what, const QString& workPath, const QString& scratch)
{
    const PollBenchTimes t = TimePollAgainstInsert(rpt, kMachine, QStringLiteral("N/A"), workPath, scratch, kRuns);
    std::printf("%s: %lld rows stored in %.1f ms; SQLite's insert of them %.1f ms -> %.2fx (goal <= 3x)\n", what,
                static_cast<long long>(t.rows), t.poll, t.insert, t.poll / t.insert);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(kMachine);
    std::printf("filling %d PLUs and %d report records...\n", kRecords, kRecords);
    fillPlus(home.folder);
    const QString workPath = home.dir.path() + "/report.blk";
    writeReport(workPath);
    const QString scratch = home.dir.path() + "/raw";
    QDir().mkpath(scratch);

    tEcrRptSharp410PLU2A plu;
    plu.SetMachine(tMachineContext(kMachine));
    compare(plu, "PLU", workPath, scratch);
    tEcrRptSharp410PLUByDept2A byDept;
    byDept.SetMachine(tMachineContext(kMachine));
    compare(byDept, "PLU By Department", workPath, scratch);
    return 0;
}
