// The Sam4s 7000 PLU file at 10,000 PLUs of four price levels (53-byte records, 24 a block):
// the send encodes the table into the work file against a plain SQLite read of the same rows;
// the save decodes the register's frames into the table, giving back the PC-only columns of
// the saved copy by code, against SQLite prepared inserts of the same rows. One run; prints
// the times and ratios (goal <= 3x). Run with `make bench`.
#include "registers/sam4s7000/programming/plu.h"

#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"
#include "platform/testing/benchsize.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

const int kRows = platform::benchSize(10000, 300);

// PLU `i`: a code, a name, its group, preset, four prices at levels 1 to 4, PC-only columns.
void fillPlu(platform::Table& t, int i)
{
    t.setValue("Number", i);
    t.setValue("PLUCode", qint64(i) * 37 + 1000000);
    t.setValue("Description", QStringLiteral("Item %1").arg(i));
    t.setValue("Group1", i % 99 + 1);
    t.setValue("StatusGroup", 1);
    t.setValue("Preset", true);
    for (int level = 1; level <= 4; ++level) {
        t.setValue(QStringLiteral("Price%1").arg(level), (i % 5000) / 100.0 + level);
        t.setValue(QStringLiteral("PriceLevel%1").arg(level), level);
    }
    t.setValue("UserGroup1", i % 7);
    t.setValue("Stock", i % 50);
    t.setValue("DtAdded", QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
}

QByteArray frameOf(const QByteArray& sent)
{
    return QByteArray::fromHex("1002") + sent + QByteArray::fromHex("10030000");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(QStringLiteral("BENCH"));
    tEcrPrgSam4s7000PLU plu;
    plu.SetPriceLevels(4);
    RunPrgFileBench(home, plu,
                    {.rows = kRows,
                     .runs = 1,
                     .fillRow = fillPlu,
                     .saveBlockOf = [](const QByteArray& sent, int) { return frameOf(sent); },
                     .words = {"PLUs", "SQLite prepared inserts of the same rows", "save through DecodeBlock with the merge"}});
    return 0;
}
