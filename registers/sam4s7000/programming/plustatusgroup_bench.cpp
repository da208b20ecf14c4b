// The Sam4s 7000 PLU status group file at the register's most, 9,999 groups (41-byte records,
// 31 a block): the send encodes the table into the work file against a plain SQLite read of
// the same rows; the save decodes the register's frames into the table against SQLite
// prepared inserts of the same rows. One run; prints the times and ratios (goal <= 3x). Run
// with `make bench`.
#include "registers/sam4s7000/programming/plustatusgroup.h"

#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"
#include "platform/testing/benchsize.h"

#include <QCoreApplication>

namespace {

const int kRows = platform::benchSize(9999, 300);

// Group `i`: a name, taxes and prints by its number, a tare, product-mix groups, a linked PLU.
void fillGroup(platform::Table& t, int i)
{
    t.setValue("DeptNumber", i);
    t.setValue("Description", QStringLiteral("Status %1").arg(i));
    t.setValue("Taxable1", i % 2 == 0);
    t.setValue("Taxable3", i % 3 == 0);
    t.setValue("PluStatus", i % 2);
    t.setValue("Promo", true);
    t.setValue("PrtOnRecpt", true);
    t.setValue("PrintKP2", i % 5 == 0);
    t.setValue("TareTable", i % 20);
    t.setValue("PMixGroup1", i % 100);
    t.setValue("LinkedPLU", double(i) * 1001);
    t.setValue("AgeLimit", i % 2 ? 0 : 21);
    t.setValue("MixMatchLink", i % 250);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(QStringLiteral("BENCH"));
    tEcrPrgSam4s7000PLUStatusGroup groups;
    RunPrgFileBench(home, groups,
                    {.rows = kRows,
                     .runs = 1,
                     .fillRow = fillGroup,
                     .saveBlockOf = [](const QByteArray& sent, int) {
                         return QByteArray::fromHex("1002") + sent + QByteArray::fromHex("10030000");
                     },
                     .words = {"status groups", "SQLite prepared inserts of the same rows", "save through DecodeBlock"}});
    return 0;
}
