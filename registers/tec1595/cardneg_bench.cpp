// The largest of the TEC 1595's text, cashier, check-track and card files, "Credit Card No.
// Neg. Check", at 10,000 refused cards (16-digit numbers) in one run: a send encoded into the
// work file (blocks of 42), and a save of the same records as the register's reply blocks
// decoded back; each against SQLite reading (or inserting) the same rows without our table
// layer. Prints the times and their ratios (goal <= 3x each). Run with `make bench`.
#include "registers/tec1595/programming/cashiers.h"

#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"
#include "platform/testing/benchsize.h"
#include "registers/tec1595/tecbenchreply.h"

#include <QCoreApplication>

namespace {

const int kRows = platform::benchSize(10000, 300);
const QString kMachine = QStringLiteral("BENCH");

// Card `n` (from 1): a 16-digit number, a status of 1 to 9.
void fillCard(platform::Table& t, int n)
{
    t.setValue("CardNumber", QString::number(4000000000000000LL + qint64(n) * 7919));
    t.setValue("ErrorStatus", n % 9 + 1);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(kMachine);
    tEcrPrgTEC1595CreditCardNeg cards;
    RunPrgFileBench(home, cards,
                    {.rows = kRows,
                     .runs = 1,
                     .fillRow = fillCard,
                     .orderBy = QStringLiteral("\"CardNumber\""),
                     .saveBlockOf = [&cards](const QByteArray& sent, int index) {
                         return TecBenchReplyBlock(sent, cards.GetRecordSize(), index == 0, kRows);
                     },
                     .words = {.records = "refused cards", .save = "save"}});
    return 0;
}
