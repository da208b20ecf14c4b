// The first opening of the largest default table of any register file, the Sam4s 7000 KP
// Routing file's 1,280 rows (32 registers of 40 routes): the screen's table opened on the
// file's empty table and filled with its defaults (InsertDefaultsWhenEmpty, the first row
// shown), against SQLite inserting the same rows into an empty copy of the table in one
// transaction through one prepared insert. Each side the median of runs taken in turns;
// prints the times and the ratio (goal <= 2x). Run with `make bench`.
#include "registers/sam4s7000/programming/routing.h"

#include "engine/testing/prgfilebench.h"
#include "platform/table/tablesession.h"
#include "platform/testing/benchsize.h"
#include "shell/kit/datatable.h"
#include "shell/maint/programtable.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int kRuns = platform::benchSize(15, 1);

// `name`'s rows deleted, outside the time taken.
void emptied(const QString& folder, const QString& name)
{
    platform::Table table(folder, name);
    table.open();
    table.emptyTable();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const BenchHome home(QStringLiteral("BENCH"));
    CurrentEcrPrg = std::make_unique<tEcrPrgSam4s7000KPRouting>();
    const QString name = CreateBenchPrgTable(*CurrentEcrPrg, home.folder, home.machineId);
    const QString rawName = QStringLiteral("raw.dat");
    CreateOrRestructureTable(home.folder, CurrentEcrPrg->GetFieldDefs(), CurrentEcrPrg->GetIndexDefs(), rawName);

    int rows = 0;
    quint64 commits = 0;
    const auto firstOpening = [&] {
        kit::DataTable table;
        table.setDatabaseName(home.folder);
        table.setTableName(name);
        table.open();
        const quint64 before = platform::committedWrites();
        InsertDefaultsWhenEmpty(table);
        commits = platform::committedWrites() - before;
        rows = table.recordCount();
    };
    firstOpening();   // the rows the raw side inserts
    const platform::RawRows defaults = platform::rawRows(home.folder + "/" + name, QStringLiteral("_rid"));
    const QString rawFile = home.folder + "/" + rawName;

    std::vector<double> ours, raw;
    for (int run = 0; run < kRuns; ++run) {
        emptied(home.folder, name);
        ours.push_back(platform::millis(firstOpening));
        emptied(home.folder, rawName);
        raw.push_back(platform::millis([&] { platform::rawInsertRows(rawFile, defaults); }));
    }
    std::sort(ours.begin(), ours.end());
    std::sort(raw.begin(), raw.end());
    const double oursMs = ours[ours.size() / 2], rawMs = raw[raw.size() / 2];

    const platform::RawRows inserted = platform::rawRows(rawFile, QStringLiteral("_rid"));
    std::printf("KP Routing defaults: %d rows, %llu commit(s)\n", rows, static_cast<unsigned long long>(commits));
    std::printf("first opening: %.2f ms, SQLite one transaction: %.2f ms, ratio %.2fx (goal <= 2x; median of %d)\n",
                oursMs, rawMs, oursMs / rawMs, kRuns);
    CurrentEcrPrg.reset();
    const int expected = tEcrPrgSam4s7000KPRouting::kRegisters * tEcrPrgSam4s7000KPRouting::kRowsPerRegister;
    if (rows != expected || commits != 1 || inserted.rows != defaults.rows) {
        std::fprintf(stderr, "the sides disagree: %d rows (%d expected), %llu commits, raw rows %s\n", rows, expected,
                     static_cast<unsigned long long>(commits), inserted.rows == defaults.rows ? "equal" : "differ");
        return 1;
    }
    return 0;
}
