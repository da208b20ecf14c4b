// A TEC 1595 PLU file of 10,000 rows (codes of up to 14 digits), a third of them on sale, in
// one run: a send encoded into the work file, and a save of the same records as the register's
// reply blocks decoded back with the saved-copy merge; each against SQLite reading (or
// inserting) the same rows without our table layer. Prints the times and their ratios (goal
// <= 3x each). Run with `make bench`.
#include "registers/tec1595/programming/plu.h"
#include "platform/testing/benchsize.h"
#include "registers/tec1595/tecbenchreply.h"

#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

const int kRows = platform::benchSize(10000, 300);
constexpr int kRuns = 1;
const QString kMachine = QStringLiteral("BENCH");

// Row `i` of the table.
void fillPlus(platform::Table& t, int i)
{
    t.setValue("PLUCode", double(i) * 7919 + 40000000000000.0);
    t.setValue("Description", QStringLiteral("Item %1").arg(i));
    t.setValue("DeptNumber", i % 99 + 1);
    t.setValue("Price1", (i % 5000) / 100.0 + 0.5);
    t.setValue("PresetPrice", true);
    t.setValue("UnitPrice", (i % 300) / 100.0);
    t.setValue("GroupNumber", i % 99);
    t.setValue("Tare2Rate", 0.0);
    t.setValue("Tax1", i % 2 == 0);
    t.setValue("UserGroup1", i % 12);
    t.setValue("UserGroup1Desc", QStringLiteral("Class %1").arg(i % 12));
    t.setValue("OnSale", i % 3 == 0);
    t.setValue("SalePrice", i % 3 == 0 ? 0.25 : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(kMachine);
    tEcrPrgTEC1595PLU plu;
    // The send: rows to the work file; the save: the register's blocks of the same rows.
    RunPrgFileBench(home, plu,
                    {.rows = kRows,
                     .runs = kRuns,
                     .fillRow = fillPlus,
                     .saveBlockOf = [&plu](const QByteArray& sent, int index) {
                         return TecBenchReplyBlock(sent, plu.GetRecordSize(), index == 0, kRows);
                     }});
    return 0;
}
