// A PLU/UPC poll of 10,000 items on two price levels (20,000 records) in the long layout, in
// text and in binary form, each item named from the machine's PLU table, decoded and stored
// (AllPolls row, rows, one transaction), against SQLite inserting the same rows with one
// prepared statement in one transaction, in the same run. Prints the times and their ratios
// (goal <= 3x). Run with `make bench`.
#include "registers/sharp600/programming/plu.h"
#include "platform/testing/benchsize.h"
#include "registers/sharp600/reports/plu.h"

#include "registers/sharp600/testing/sharp600pollbench.h"

#include "engine/folders.h"
#include "engine/machinecontext.h"
#include "engine/testing/benchmachine.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "platform/testing/benchtimer.h"
#include "platform/testing/rawsqlite.h"

#include <QCoreApplication>
#include <cstdio>

void RegisterSharp600Family();

namespace {

const int kItems = platform::benchSize(10000, 300);
const int kRuns = platform::benchSize(5, 1);

// The long layout with every group: the code, an item text of 16 bytes, 90 bytes of counters.
sim::sharp600::Widths longWidths()
{
    sim::sharp600::Widths w{};
    w[0] = 7;
    w[4] = 16;
    for (const int i : {1, 24, 40, 56, 72})
        w[size_t(i)] = 18;
    return w;
}

// Item n on `level`: PLU n + 1, its text, sales n cents x level, the other groups empty.
QByteArray record(int n, int level)
{
    QByteArray r = QByteArray::fromHex(QByteArray::number(n + 1).rightJustified(14, '0'));
    r += QByteArray("ITEM ").append(QByteArray::number(n)).leftJustified(16, ' ');
    r += QByteArray(9, '\0') + QByteArray::fromHex(QByteArray::number(n).rightJustified(9, '0') + "C")
       + QByteArray::fromHex(QByteArray::number(level).rightJustified(7, '0') + "C");
    r += QByteArray(72, '\0');
    return r;
}

// Machine `machineId`'s PLU table of the 10,000 items, each with a level-2 name.
void addItems(const QString& machineId)
{
    const tEcrPrgSharp600PLU prg;
    const std::unique_ptr<platform::Table> items = tMachineContext(machineId).OpenPrgTable(prg);
    platform::Transaction transaction = items->session().transaction();
    for (int n = 0; n < kItems; ++n) {
        items->append();
        items->setValue(QStringLiteral("PLUCode"), n + 1);
        items->setValue(QStringLiteral("Type"), 0);
        items->setValue(QStringLiteral("PluIndex"), n + 1);
        items->setValue(QStringLiteral("Description"), QStringLiteral("ITEM %1").arg(n));
        items->setValue(QStringLiteral("PriceName2"), QStringLiteral("LARGE %1").arg(n));
        items->post();
    }
    transaction.commit();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(QStringLiteral("BENCH"), {{QStringLiteral("Model"), 2}});   // a Sharp 600
    RegisterSharp600Family();
    addItems(home.machineId);
    const QString folder = reportPath(QStringLiteral("Polling"));
    QList<QByteArray> records;
    for (int level = 1; level <= 2; ++level)
        for (int n = 0; n < kItems; ++n)
            records << record(n, level);
    for (const bool binary : {false, true}) {
        const sharp600pollbench::PollTime poll = sharp600pollbench::timePoll<tEcrRptSharp600Plu>(
            home.dir.path(), folder, binary, records, longWidths(), 17, kRuns, [](tEcrRptSharp600Plu& plu) {
                plu.SetAllocation({false, true, true});   // long layout (area 2), level names
                plu.SetOption(ReportOption::AreaToPoll, 1);
            });
        {
            // the names came from the PLU table: item 0 on level 2 is "LARGE 0"
            platform::Table rows(folder, poll.name);
            rows.open();
            rows.setFilter(platform::Filter::eq(QStringLiteral("Level"), 2));
            if (!rows.first() || rows.value(QStringLiteral("Description")).toString() != QLatin1String("LARGE 0")) {
                std::fprintf(stderr, "the poll did not name its items\n");
                return 1;
            }
        }
        const double insert = platform::medianMillis(kRuns, [&] {
            platform::rawReinsertRows(poll.file, QStringLiteral("\"PLUCode\", \"Type\", \"Level\""));
        });
        std::printf("%s PLU/UPC poll of %d items on two levels: %.1f ms; SQLite insert of the same rows: %.1f ms -> %.2fx "
                    "(goal <= 3x)\n",
                    binary ? "binary" : "text", kItems, poll.millis, insert, poll.millis / insert);
    }
    return 0;
}
