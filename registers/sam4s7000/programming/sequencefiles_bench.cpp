// The Sam4s 7000 super macro file, the largest of the sequence, option and timed files (a
// list of key codes as long as the table holds), at 10,000 steps (2-byte records, 650 a
// block): the send encodes the table into the work file against a plain SQLite read of the
// same rows; the save decodes the register's frames into the table against SQLite prepared
// inserts of the same rows. One run; prints the times and ratios (goal <= 3x). Run with
// `make bench`.
#include "registers/sam4s7000/programming/sequencefiles.h"

#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"
#include "platform/testing/benchsize.h"

#include <QCoreApplication>

namespace {

const int kRows = platform::benchSize(10000, 300);

void fillStep(platform::Table& t, int i)
{
    t.setValue("Number", i);
    t.setValue("KeyCode", i % 10000);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(QStringLiteral("BENCH"));
    tEcrPrgSam4s7000SuperMacro macro;
    RunPrgFileBench(home, macro,
                    {.rows = kRows,
                     .runs = 1,
                     .fillRow = fillStep,
                     .saveBlockOf = [](const QByteArray& sent, int) {
                         return QByteArray::fromHex("1002") + sent + QByteArray::fromHex("10030000");
                     },
                     .words = {"super macro steps", "SQLite prepared inserts of the same rows", "save through DecodeBlock"}});
    return 0;
}
