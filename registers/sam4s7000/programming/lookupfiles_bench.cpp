// The Sam4s 7000 NLU file, the largest of the tax, lookup, mix and match and product mix files,
// at 10,000 codes (past the factory's 948, as a table may hold; 7-byte records, 185 a block):
// the send encodes the table into the work file against a plain SQLite read of the same rows;
// the save decodes the register's frames into the table against SQLite prepared inserts of
// the same rows. One run; prints the times and ratios (goal <= 3x). Run with `make bench`.
#include "registers/sam4s7000/programming/lookupfiles.h"

#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"
#include "platform/testing/benchsize.h"

#include <QCoreApplication>

namespace {

const int kRows = platform::benchSize(10000, 300);

void fillNlu(platform::Table& t, int i)
{
    t.setValue("Number", i);
    t.setValue("PLUorWLU", double(i % 3 ? i : 250000000000LL + i));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(QStringLiteral("BENCH"));
    tEcrPrgSam4s7000NLU nlu;
    RunPrgFileBench(home, nlu,
                    {.rows = kRows,
                     .runs = 1,
                     .fillRow = fillNlu,
                     .saveBlockOf = [](const QByteArray& sent, int) {
                         return QByteArray::fromHex("1002") + sent + QByteArray::fromHex("10030000");
                     },
                     .words = {"NLU codes", "SQLite prepared inserts of the same rows", "save through DecodeBlock"}});
    return 0;
}
