// The Sharp 600 customer preset file at 10,000 customers, the largest of the PC's PLU sale,
// template, menu and customer files (sales and templates stay on the PC; menus stop at 99): a
// send encoded into the work file, and a save decoded back with its merge; each against
// SQLite reading (or inserting) the same rows in the same run, without our table layer.
// Prints the times and their ratios (goal <= 3x). Run with `make bench`.
#include "registers/sharp600/programming/customerpreset.h"
#include "platform/testing/benchsize.h"
#include "registers/sharp600/testing/sharp600benchalloc.h"

#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"
#include "protocols/sharp/sharpframe.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

const int kRows = platform::benchSize(10000, 300);
const int kRuns = platform::benchSize(5, 1);
const QString kMachine = QStringLiteral("BENCH");

void fillCustomer(platform::Table& t, int i)
{
    t.setValue("CustCode", double(1000000 + i));
    t.setValue("CustName", QStringLiteral("CUSTOMER %1").arg(i));
    t.setValue("CustAddress", QStringLiteral("%1 HIGH STREET").arg(i));
    t.setValue("MakeDate", QDateTime(QDate(2020, 1, 1).addDays(i % 2000), QTime(0, 0)));
    t.setValue("BuyDate", QDateTime(QDate(2026, 1, 1).addDays(i % 300), QTime(0, 0)));
    t.setValue("GuestUse", i % 2);
    t.setValue("NewGuest", (i / 2) % 2);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(kMachine);
    AllocateBenchFile(home, 174, kRows, {{0, 7}, {1, 64}});
    tEcrPrgSharp600CustomerPreset customers;
    RunPrgFileBench(home, customers,
                    {.rows = kRows,
                     .runs = kRuns,
                     .fillRow = fillCustomer,
                     .orderBy = QStringLiteral("\"CustCode\""),
                     .saveBlockOf = [](const QByteArray& sent, int) { return sharp::dataBlock("0" + sent); },
                     .words = {.records = "customers"}});
    return 0;
}
