// The Sam4s 7000 ingredient file, the largest of the network, drawer and routing files (as
// many ingredients as the table holds; the others keep 1 to 40 records), at 10,000 ingredients
// (15-byte records, 86 a block): the send encodes the table into the work file against a plain
// SQLite read of the same rows; the save decodes the register's frames into the table against
// SQLite prepared inserts of the same rows. One run; prints the times and ratios (goal <= 3x).
// Run with `make bench`.
#include "registers/sam4s7000/programming/drawerfiles.h"

#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"
#include "platform/testing/benchsize.h"

#include <QCoreApplication>

namespace {

const int kRows = platform::benchSize(10000, 300);

void fillIngredient(platform::Table& t, int i)
{
    t.setValue("Number", i);
    t.setValue("Description", QStringLiteral("ITEM %1").arg(i));
    t.setValue("Cost", (i % 999999) / 1000.0);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(QStringLiteral("BENCH"));
    tEcrPrgSam4s7000Ingredient ingredients;
    RunPrgFileBench(home, ingredients,
                    {.rows = kRows,
                     .runs = 1,
                     .fillRow = fillIngredient,
                     .saveBlockOf = [](const QByteArray& sent, int) {
                         return QByteArray::fromHex("1002") + sent + QByteArray::fromHex("10030000");
                     },
                     .words = {"ingredients", "SQLite prepared inserts of the same rows", "save through DecodeBlock"}});
    return 0;
}
