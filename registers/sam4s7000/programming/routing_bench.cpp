// The Sam4s 7000 KP Routing file at the register's most, 32 registers of 40 routes (1,280
// rows, a 400-byte record a register, 3 a block), the largest file of the kitchen and
// receipt routing, option, message, journal and printer files: the send encodes the table
// into the work file against a plain SQLite read of the same rows; the save decodes the
// register's frames into the table against SQLite prepared inserts of the same rows. One
// run; prints the times and ratios (goal <= 3x). Run with `make bench`.
#include "registers/sam4s7000/programming/routing.h"

#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"

#include <QCoreApplication>

namespace {

constexpr int kRows = tEcrPrgSam4s7000KPRouting::kRegisters * tEcrPrgSam4s7000KPRouting::kRowsPerRegister;

// Row `n` (from 1): its register, period and route by place, printers by its number.
void fillRoute(platform::Table& t, int n)
{
    const int i = n - 1;
    t.setValue("RegisterNumber", i / 40 + 1);
    t.setValue("PeriodNumber", i % 40 / 10 + 1);
    t.setValue("Route", i % 10 + 1);
    t.setValue("SysPrinter", i % 41);
    for (int kp = 1; kp <= 9; ++kp)
        t.setValue(QStringLiteral("KP%1").arg(kp), (i + kp) % 10);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(QStringLiteral("BENCH"));
    tEcrPrgSam4s7000KPRouting routes;
    RunPrgFileBench(home, routes,
                    {.rows = kRows,
                     .runs = 1,
                     .fillRow = fillRoute,
                     .saveBlockOf = [](const QByteArray& sent, int) {
                         return QByteArray::fromHex("1002") + sent + QByteArray::fromHex("10030000");
                     },
                     .words = {"kitchen routes", "SQLite prepared inserts of the same rows", "save through DecodeBlock"}});
    return 0;
}
