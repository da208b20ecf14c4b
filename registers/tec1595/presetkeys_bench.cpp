// The largest of the TEC 1595's key and settings files, "PLU Preset-Code Key", at the
// register's 250 keys (codes of up to 14 digits), in one run: a send encoded into the work
// file (blocks of 40), and a save of the same records as the register's reply blocks decoded
// back; each against SQLite reading (or inserting) the same rows without our table layer.
// Prints the times and their ratios (goal <= 3x each). Run with `make bench`.
#include "registers/tec1595/programming/plulinks.h"

#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"
#include "registers/tec1595/tecbenchreply.h"

#include <QCoreApplication>

namespace {

constexpr int kRows = tEcrPrgTEC1595PLUPreset1::kKeys;
const QString kMachine = QStringLiteral("BENCH");

// Key `key` (from 1).
void fillKey(platform::Table& t, int key)
{
    t.setValue("KeyNumber", key);
    t.setValue("PLUCode", double(key) * 7919 + 40000000000000.0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(kMachine);
    tEcrPrgTEC1595PLUPreset1 keys;
    RunPrgFileBench(home, keys,
                    {.rows = kRows,
                     .runs = 1,
                     .fillRow = fillKey,
                     .orderBy = QStringLiteral("\"KeyNumber\""),
                     .saveBlockOf = [&keys](const QByteArray& sent, int index) {
                         return TecBenchReplyBlock(sent, keys.GetRecordSize(), index == 0, kRows);
                     },
                     .words = {.records = "preset keys", .save = "save"}});
    return 0;
}
