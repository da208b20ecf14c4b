// The Sam4s 7000 macro file, the largest file of the macro and report line files (53
// columns, 113-byte records, 11 a block), at 10,000 macros: the send encodes the table into
// the work file against a plain SQLite read of the same rows; the save decodes the register's
// frames into the table against SQLite prepared inserts of the same rows. One run; prints the
// times and ratios (goal <= 3x). Run with `make bench`.
#include "registers/sam4s7000/programming/macro.h"

#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"
#include "platform/testing/benchsize.h"

#include <QCoreApplication>

namespace {

const int kRows = platform::benchSize(10000, 300);

void fillMacro(platform::Table& t, int i)
{
    t.setValue("Number", i);
    t.setValue("Description", QStringLiteral("MACRO%1").arg(i % 100000));
    t.setValue("XOnly", i % 2 == 0);
    for (int step = 1; step <= tEcrPrgSam4s7000Macro::kSteps; ++step)
        t.setValue(tEcrPrgSam4s7000Macro::StepColumn(step), (i + step) % 1000);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(QStringLiteral("BENCH"));
    tEcrPrgSam4s7000Macro macros;
    RunPrgFileBench(home, macros,
                    {.rows = kRows,
                     .runs = 1,
                     .fillRow = fillMacro,
                     .saveBlockOf = [](const QByteArray& sent, int) {
                         return QByteArray::fromHex("1002") + sent + QByteArray::fromHex("10030000");
                     },
                     .words = {"macros", "SQLite prepared inserts of the same rows", "save through DecodeBlock"}});
    return 0;
}
