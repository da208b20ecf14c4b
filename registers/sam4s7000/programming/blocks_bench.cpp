// The Sam4s 7000 block format at a PLU file's size: 20,000 records of a 53-byte file shaped
// like the PLU record of four price levels (code, text, bits, four prices with their levels),
// 24 a block. The save decodes the register's frames into the table, the send encodes the
// table into the work file; each against SQLite doing the same rows without our layers
// (prepared inserts, a plain read) in the same run. Prints the times and ratios (goal <= 3x).
// Run with `make bench`.
#include "registers/sam4s7000/programming/tecrprgsam4s.h"

#include "engine/tableschema.h"
#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"
#include "platform/testing/benchsize.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

const int kRows = platform::benchSize(20000, 500);
const int kRuns = platform::benchSize(5, 1);
const QString kMachine = QStringLiteral("BENCH");

constexpr FieldSpec kItemFields[] = {
    field::Number("PLUCode", 0, 7).key(),
    field::Text("Description", 7, 16),
    field::Hex("Group1", 23, 1),
    field::Flag("Taxable1", 24, 1, 6),
    field::Flag("Taxable2", 24, 1, 5),
    field::Flag("OpenPrice", 24, 1, 4),
    field::Number("LinkPLU", 25, 4),
    field::Bits("TareNumber", 29, 1, 0, 5),
    field::Hex("Status", 30, 1),
    field::Number("Price1", 33, 4).cents(),
    field::Hex("Level1", 37, 1),
    field::Number("Price2", 38, 4).cents(),
    field::Hex("Level2", 42, 1),
    field::Number("Price3", 43, 4).cents(),
    field::Hex("Level3", 47, 1),
    field::Number("Price4", 48, 4).cents(),
    field::Hex("Level4", 52, 1),
};
constexpr IndexSpec kItemIndexes[] = {{"", "PLUCode", IndexOption::Primary}};
constexpr FileSpec kItems{.className = "tEcrPrgSam4s7000BenchItems",
                          .prgName = "Bench Items",
                          .layout = {kItemFields, kItemIndexes, 53},
                          .recordsPerBlock = 24,
                          .fileNumber = 67};

class BenchItems : public tEcrPrgSam4s7000 {
public:
    const FileSpec* Spec() const override { return &kItems; }
};

// Row `i` of the table.
void fillItems(platform::Table& t, int i)
{
    t.setValue("PLUCode", qint64(i) * 37 + 1000000);
    t.setValue("Description", QStringLiteral("Item %1").arg(i));
    t.setValue("Group1", i % 99 + 1);
    t.setValue("Taxable1", i % 2 == 0);
    t.setValue("Taxable2", false);
    t.setValue("OpenPrice", i % 7 == 0);
    t.setValue("LinkPLU", i % 100);
    t.setValue("TareNumber", i % 20);
    t.setValue("Status", i % 10);
    for (int level = 1; level <= 4; ++level) {
        t.setValue(QStringLiteral("Price%1").arg(level), (i % 5000) / 100.0 + level);
        t.setValue(QStringLiteral("Level%1").arg(level), level);
    }
}

// A sent block as the register's frame (the check bytes are not read on a save).
QByteArray frameOf(const QByteArray& sent)
{
    return QByteArray::fromHex("1002") + sent + QByteArray::fromHex("10030000");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(kMachine);
    BenchItems items;
    RunPrgFileBench(home, items,
                    {.rows = kRows,
                     .runs = kRuns,
                     .fillRow = fillItems,
                     .saveBlockOf = [](const QByteArray& sent, int) { return frameOf(sent); },
                     .words = {"records", "SQLite prepared inserts of the same rows", "save through DecodeBlock"}});
    return 0;
}
