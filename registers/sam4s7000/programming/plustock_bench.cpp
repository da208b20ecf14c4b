// The Sam4s 7000 PLU stock file at 10,000 PLUs (11-byte records of 6 counter digits, 118 a
// block): the send encodes every PLU's stock from the PLU table into the work file against a
// plain SQLite read of the same rows; the save finds each record's PLU by code and sets its
// stock, against SQLite prepared inserts of the same rows. One run; prints the times and
// ratios (goal <= 3x). Run with `make bench`.
#include "registers/sam4s7000/programming/plustock.h"

#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"
#include "platform/testing/benchsize.h"

#include <QCoreApplication>

namespace {

const int kRows = platform::benchSize(10000, 300);

// PLU `i`: its number, a code, a name, a stock with hundredths (some below zero).
void fillPlu(platform::Table& t, int i)
{
    t.setValue("Number", i);
    t.setValue("PLUCode", qint64(i) * 37 + 1000000);
    t.setValue("Description", QStringLiteral("Item %1").arg(i));
    t.setValue("Stock", (i % 5000) / 4.0 - 100);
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
    tEcrPrgSam4s7000PLUStock stock;
    stock.SetCounterBytes(3);
    RunPrgFileBench(home, stock,
                    {.rows = kRows,
                     .runs = 1,
                     .fillRow = fillPlu,
                     .saveBlockOf = [](const QByteArray& sent, int) { return frameOf(sent); },
                     .words = {"PLU stocks", "SQLite prepared inserts of the same rows", "save through DecodeBlock into the PLUs by code"}});
    return 0;
}
