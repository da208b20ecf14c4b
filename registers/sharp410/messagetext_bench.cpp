// The largest file of the texts and device tables: the message text, all 99 messages (2,376
// characters in 3 blocks): a send encoded into the work file, and a save decoded back; each
// against SQLite reading (or inserting) the same rows in the same run, without our table
// layer. Prints the times and their ratios (goal <= 3x). Run with `make bench`.
#include "registers/sharp410/programming/texts.h"

#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"
#include "platform/testing/benchsize.h"
#include "protocols/sharp/sharpframe.h"

#include <QCoreApplication>

namespace {

const int kRuns = platform::benchSize(5, 1);
const QString kMachine = QStringLiteral("BENCH");

// Message `i`: twelve characters, a few of them empty.
void fillMessage(platform::Table& t, int i)
{
    t.setValue("Number", i);
    t.setValue("Message", i % 7 == 0 ? QString() : QStringLiteral("MESSAGE %1").arg(i, 4, 10, QLatin1Char('0')));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(kMachine);
    tEcrPrgSharp410MessageText messages;
    RunPrgFileBench(home, messages,
                    {.rows = tEcrPrgSharp410MessageText::kMessages,
                     .runs = kRuns,
                     .fillRow = fillMessage,
                     .orderBy = QStringLiteral("\"Number\""),
                     .saveBlockOf = [](const QByteArray& sent, int) { return sharp::dataBlock("0" + sent); },
                     .words = {.records = "messages", .save = "save"}});
    return 0;
}
