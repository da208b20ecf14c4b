// The largest file of the set and link PLUs, stack report and logos: a graphic logo, all 140
// dot lines (13,440 characters in 14 blocks): a send encoded into the work file, and a save
// decoded back; each against SQLite reading (or inserting) the same rows in the same run,
// without our table layer. Prints the times and their ratios (goal <= 3x). Run with
// `make bench`.
#include "registers/sharp410/programming/graphiclogo.h"

#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"
#include "platform/testing/benchsize.h"
#include "protocols/sharp/sharpframe.h"

#include <QCoreApplication>

namespace {

const int kRuns = platform::benchSize(5, 1);
const QString kMachine = QStringLiteral("BENCH");

// Dot line `i`: a diagonal stripe.
void fillLine(platform::Table& t, int i)
{
    QByteArray data(tEcrPrgSharp410GraphicLogo1::kLineBytes, '\0');
    data[(i / 8) % data.size()] = char(0x80 >> (i % 8));
    t.setValue("Line", i);
    t.setValue("Data", data);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(kMachine);
    tEcrPrgSharp410GraphicLogo1 logo;
    RunPrgFileBench(home, logo,
                    {.rows = tEcrPrgSharp410GraphicLogo1::kLines,
                     .runs = kRuns,
                     .fillRow = fillLine,
                     .orderBy = QStringLiteral("\"Line\""),
                     .saveBlockOf = [](const QByteArray& sent, int) { return sharp::dataBlock("0" + sent); },
                     .words = {.records = "dot lines", .save = "save"}});
    return 0;
}
