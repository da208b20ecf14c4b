// The Sharp 600 PLU file at its largest (32,767 rows, all its header can count), every part
// sized (six prices and names, stock, six kitchen texts), a third of the rows on sale: a send
// encoded into the work file, and a save decoded back with the saved-copy merge; each against
// SQLite reading (or inserting) the same rows in the same run, without our table layer.
// Prints the times and their ratios (goal <= 3x). Run with `make bench`.
#include "registers/sharp600/testing/sharp600benchalloc.h"
#include "platform/testing/benchsize.h"
#include "registers/sharp600/programming/plu.h"

#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"
#include "protocols/sharp/sharpframe.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

const int kRows = platform::benchSize(32767, 300);
const int kRuns = platform::benchSize(5, 1);
const QString kMachine = QStringLiteral("BENCH");

// Row `i` of the table.
void fillPlus(platform::Table& t, int i)
{
    t.setValue("PLUCode", double(i));
    t.setValue("Type", 0);
    t.setValue("PluIndex", i);
    t.setValue("Description", QStringLiteral("Item %1").arg(i));
    t.setValue("DeptNumber", i % 99 + 1);
    t.setValue("Price1", (i % 5000) / 100.0 + 0.5);
    for (int level = 2; level <= 6; ++level) {
        t.setValue(QStringLiteral("Price%1").arg(level), level * 0.5);
        t.setValue(QStringLiteral("PriceName%1").arg(level), QStringLiteral("Level %1").arg(level));
    }
    t.setValue("KPText1", QStringLiteral("Kitchen %1").arg(i % 10));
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

    // the register's allocation of the PLU file: every part sized
    AllocateBenchFile(home, 17, kRows, {{0, 7}, {1, 1}, {2, 44}, {3, 18}, {4, 96}, {6, 8}, {21, 1}, {36, 72}});
    tEcrPrgSharp600PLU plu;
    plu.SetStockInThousandths(false);
    // The send: rows to the work file; the save: the register's blocks of the same rows.
    RunPrgFileBench(home, plu,
                    {.rows = kRows,
                     .runs = kRuns,
                     .fillRow = fillPlus,
                     .saveBlockOf = [](const QByteArray& sent, int) { return sharp::dataBlock("0" + sent); }});
    return 0;
}
