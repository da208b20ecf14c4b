// The Sam4s 7000 keyboard, the largest file of the function keys and keyboards, at the
// register's full keyboard (five levels of 160 positions, 800 rows; 790 codes in two blocks):
// the send encodes the table into the work file against a plain SQLite read of the same rows;
// the save decodes the register's frames (adding the feed rows, each key's look and title)
// and gives back the PC's looks against SQLite prepared inserts of the same rows. The median
// of five runs a side; prints the times and ratios (goal <= 3x). Run with `make bench`.
#include "registers/sam4s7000/programming/keyboard.h"

#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"
#include "platform/testing/benchsize.h"

#include <QCoreApplication>

namespace {

constexpr int kRows = tEcrPrgSam4s7000Keyboard::kLevels * tEcrPrgSam4s7000Keyboard::kPositions;
const int kRuns = platform::benchSize(5, 1);

void fillKey(platform::Table& t, int i)
{
    const int position = (i - 1) % 160 + 1;
    t.setValue("KeyNumber", i);
    t.setValue("Number", position);
    t.setValue("Level", (i - 1) / 160 + 1);
    t.setValue("KeyCode", position == 1 ? 9990 : position == 11 ? 9991 : (i % 3 ? 512 : i % 253 + 1));
    t.setValue("BtnType", 0);
    t.setValue("Title", QStringLiteral("KEY %1").arg(i));
    t.setValue("Color", 0xFFFFFF);
    t.setValue("FontName", QStringLiteral("Verdana"));
    t.setValue("FontColor", 0);
    t.setValue("FontSize", 8);
    t.setValue("FontBold", false);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(QStringLiteral("BENCH"));
    tEcrPrgSam4s7000Keyboard keyboard;
    RunPrgFileBench(home, keyboard,
                    {.rows = kRows,
                     .runs = kRuns,
                     .fillRow = fillKey,
                     .orderBy = QStringLiteral("\"KeyNumber\""),
                     .saveBlockOf = [](const QByteArray& sent, int) {
                         return QByteArray::fromHex("1002") + sent + QByteArray::fromHex("10030000");
                     },
                     .words = {"keyboard keys", "SQLite prepared inserts of the same rows",
                               "save through DecodeBlock with the saved-copy merge"}});
    return 0;
}
