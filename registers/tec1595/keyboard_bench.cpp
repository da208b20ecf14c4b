// The largest file of the TEC 1595's installation, the "SFKC Table", at the register's 255
// key positions, in one run: a send encoded into the work file (one block), and a save of
// the same records as the register's reply decoded back, each key named from its code and
// given back the legend and look the PC kept (the saved-copy merge); each against SQLite
// reading (or inserting) the same rows without our table layer. Prints the times and their
// ratios (goal <= 3x each). Run with `make bench`.
#include "registers/tec1595/programming/sfkc.h"

#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"
#include "registers/tec1595/tecbenchreply.h"

#include <QCoreApplication>

namespace {

constexpr int kRows = tEcrPrgTEC1595SFKC::kPositions;
const QString kMachine = QStringLiteral("BENCH");

// Key position `key` (from 1): departments, function keys, the numeric pad in turn.
void fillKey(platform::Table& t, int key)
{
    t.setValue("KeyNumber", key);
    t.setValue("KeyCode", key % 3 == 0 ? 255 : key % 3 == 1 ? key % 60 + 1 : 61 + key % 145);
    t.setValue("Title", QStringLiteral("KEY %1").arg(key));
    t.setValue("Color", 43008);
    t.setValue("FontName", QStringLiteral("Verdana"));
    t.setValue("FontSize", 8);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(kMachine);
    tEcrPrgTEC1595SFKC keys;
    RunPrgFileBench(home, keys,
                    {.rows = kRows,
                     .runs = 1,
                     .fillRow = fillKey,
                     .orderBy = QStringLiteral("\"KeyNumber\""),
                     .saveBlockOf = [&keys](const QByteArray& sent, int index) {
                         return TecBenchReplyBlock(sent, keys.GetRecordSize(), index == 0, kRows);
                     },
                     .words = {.records = "key positions", .save = "save with its merge"}});
    return 0;
}
