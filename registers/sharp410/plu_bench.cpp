// The Sharp 410 PLU file at its largest (9,999 rows, all a four-digit allocation allows), a
// third of them on sale: a send encoded into the work file, and a save decoded back with the
// saved-copy merge; each against SQLite reading (or inserting) the same rows in the same run,
// without our table layer. Prints the times and their ratios (goal <= 3x). Run with `make bench`.
#include "registers/sharp410/programming/plu.h"

#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"
#include "platform/testing/benchsize.h"
#include "protocols/sharp/sharpframe.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

const int kRows = platform::benchSize(9999, 300);
const int kRuns = platform::benchSize(5, 1);
const QString kMachine = QStringLiteral("BENCH");

// Row `i` of the table.
void fillPlus(platform::Table& t, int i)
{
    t.setValue("PLUCode", i * 7 % 100000 + 100000);
    t.setValue("Description", QStringLiteral("Item %1").arg(i));
    t.setValue("DeptNumber", i % 99 + 1);
    t.setValue("Price1", (i % 5000) / 100.0 + 0.5);
    t.setValue("Price2", 0.0);
    t.setValue("AmtEntryType", 2);
    t.setValue("StockQuantity", double(i % 500));
    t.setValue("Taxable1", i % 2 == 0);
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
    tEcrPrgSharp410PLU plu;
    // The send: rows to the work file; the save: the register's blocks of the same rows.
    RunPrgFileBench(home, plu,
                    {.rows = kRows,
                     .runs = kRuns,
                     .fillRow = fillPlus,
                     .saveBlockOf = [](const QByteArray& sent, int) { return sharp::dataBlock("0" + sent); }});
    return 0;
}
