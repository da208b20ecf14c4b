// 10,000 Casio 8500 departments in one run: a save decoding the register's packed blocks
// against SQLite inserting the same rows through one prepared statement, and a send
// encoding them against SQLite reading every value. Prints both ratios (goal <= 3x).
#include "registers/casio/casio8500/dept.h"

#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"
#include "tools/simulator/casio8500dialect.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

constexpr int kRows = 10000;
constexpr int kRuns = 5;
const QString kMachine = QStringLiteral("BENCH");

// Row `i` of the table.
void fillDepartments(platform::Table& t, int i)
{
    t.setValue("DeptNumber", i);
    t.setValue("Description", QStringLiteral("Dept %1").arg(i));
    t.setValue("Price1", (i % 5000) / 100.0);
    t.setValue("TaxStatus", i % 16);
    t.setValue("Group1", i % 99);
    t.setValue("Hash", i % 2 == 0);
    t.setValue("ListLink2", i % 1000);
}

// A sent block's records (the first block's after its `headerBytes` of header), zero runs
// packed, as the register sends them.
QByteArray packedBlock(const QByteArray& block, bool first, int headerBytes)
{
    return sim::Casio8500Dialect::packRecord(first ? block.mid(headerBytes) : block);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(kMachine);
    const QString& folder = home.folder;

    tEcrPrgCasio8500Dept dept;
    const QString name = CreateBenchPrgTable(dept, folder, kMachine);
    platform::Table table(folder, name);
    std::printf("filling %d departments...\n", kRows);
    FillBenchTable(table, kRows, fillDepartments);
    const QString file = folder + "/" + name;

    const QString order = QStringLiteral("\"DeptNumber\"");
    const platform::RawRows rows = platform::rawRows(file, order);
    const int headerBytes = 18 + int(dept.GetFileDescriptor().size());
    const PrgFileTimes times = TimePrgFile(
        dept, table, home.dir.path(), kRuns, [&] { platform::rawRows(file, order); },
        [&] { platform::rawInsertRows(file, rows, true); },
        [headerBytes](const QByteArray& sent, int index) { return packedBlock(sent, index == 0, headerBytes); });
    std::printf("SQLite read of every value: %.1f ms\n", times.read);
    std::printf("send of %d departments: %.1f ms -> %.2fx (goal <= 3x)\n", kRows, times.send, times.send / times.read);
    std::printf("SQLite prepared insert of the same rows: %.1f ms\n", times.insert);
    std::printf("save of %d packed departments: %.1f ms -> %.2fx (goal <= 3x)\n", times.rows, times.save,
                times.save / times.insert);
    return 0;
}
