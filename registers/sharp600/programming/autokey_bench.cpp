// The Sharp 600 auto-key file at 10,000 auto keys, fifty key codes each (half of them no key):
// a send encoded into the work file, and a save decoded back; each against SQLite reading (or
// inserting) the same rows in the same run, without our table layer. Prints the times and
// their ratios (goal <= 3x). Run with `make bench`.
#include "registers/sharp600/programming/autokey.h"
#include "platform/testing/benchsize.h"
#include "registers/sharp600/testing/sharp600benchalloc.h"

#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"
#include "protocols/sharp/sharpframe.h"

#include <QCoreApplication>

namespace {

const int kRows = platform::benchSize(10000, 300);
const int kRuns = platform::benchSize(5, 1);
const QString kMachine = QStringLiteral("BENCH");

void fillAutoKey(platform::Table& t, int i)
{
    t.setValue("AutoKeyNumber", i);
    for (int n = 1; n <= tEcrPrgSharp600AutoKey::kKeys; ++n)
        t.setValue(QStringLiteral("Key%1").arg(n), n <= 25 ? 0x0100 + (i + n) % 10 : 0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(kMachine);
    AllocateBenchFile(home, 181, kRows, {{0, 2}, {1, 100}});
    tEcrPrgSharp600AutoKey autoKeys;
    RunPrgFileBench(home, autoKeys,
                    {.rows = kRows,
                     .runs = kRuns,
                     .fillRow = fillAutoKey,
                     .saveBlockOf = [](const QByteArray& sent, int) { return sharp::dataBlock("0" + sent); }});
    return 0;
}
