// The PLU screens' duplicate search over a 100,000-row PLU table with 2,000 duplicated
// codes, against a raw ordered read of PLUCode and Type from the same file (SQLite through
// Qt, no table layer). Prints the times and their ratio (goal <= 3x). Run: bench_shell_maint.
#include "shell/maint/testing/testscreens.h"

#include "engine/tableschema.h"
#include "engine/testing/testfamilyplu.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "platform/testing/benchsize.h"
#include "shell/programstate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const int kRows = platform::benchSize(100000, 2000);
// Must stay below kRows: the difference is the modulus in createTable and cannot be zero.
const int kDuplicated = platform::benchSize(2000, 100);
// At least one run is needed, since median indexes into the list of times.
const int kRuns = platform::benchSize(7, 1);

void createTable(const QString& folder)
{
    const tEcrPrgTestFamilyPlu plu;
    CreateOrRestructureTable(folder, plu.GetFieldDefs(), plu.GetIndexDefs(), "PLU");
    platform::Table t(folder, "PLU");
    t.open();
    t.session().begin();
    for (int i = 0; i < kRows; ++i) {
        // Codes in a scattered order; the last kDuplicated rows repeat codes (and types) of
        // the first ones.
        const int kUnique = kRows - kDuplicated;
        // With 100,000 rows and 2,000 duplicated, kUnique is 98,000: row 0 gets code 1, row 1 gets
        // 7920, row 13 gets 102947 % 98000 + 1 = 4948, and row 98,000 starts again at code 1. 7919
        // shares no factor with 98,000, so the first 98,000 rows take each code from 1 to 98,000
        // once.
        const int code = (i < kUnique ? i : i - kUnique) * 7919 % kUnique + 1;
        t.append();
        t.setValue("PLUCode", code);
        t.setValue("Type", code % 3);
        t.setValue("Description", QStringLiteral("Item %1").arg(code));
        t.post();
    }
    t.session().commit();
}

double timed(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // The list is a copy, so the sort leaves the caller's order alone. Seven times give the fourth
    // smallest; an even count gives the upper of the middle two.
    return v[v.size() / 2];
}

int rawRead(const QString& folder)
{
    int rows = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(folder + "/PLU.dat");
        db.open();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT \"PLUCode\", \"Type\" FROM data ORDER BY \"PLUCode\", \"Type\""));
        // Both values are converted though nothing uses them, so the baseline pays for fetching
        // the columns too.
        while (q.next()) {
            (void)q.value(0).toDouble();
            (void)q.value(1).toInt();
            ++rows;
        }
    }
    // The inner block has destroyed the query and the handle by now; Qt warns that a connection is
    // still in use if either outlives this call.
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return rows;
}

}  // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which loads the platform plugin as it is built; a value
    // already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::ScriptedDialogs dialogs;   // the duplicates message answers itself
    platform::ScopedDialogService installed(dialogs);
    QTemporaryDir dir;
    PollingDataPath = dir.path();
    std::printf("creating %d rows, %d of them repeating a code...\n", kRows, kDuplicated);
    createTable(dir.path());

    maint::testing::TfrmTestPLU screen(nullptr, nullptr);
    screen.tblToUse.setTableName("PLU");
    screen.show();
    std::vector<double> raw, search;
    int shown = 0, read = 0;
    // Both reads are timed in turn within a run, so a slow spell of the machine touches both
    // series.
    for (int run = 0; run < kRuns; ++run) {
        raw.push_back(timed([&] { read = rawRead(dir.path()); }));
        search.push_back(timed([&] { screen.FindDuplicates(); }));
        shown = screen.tblToUse.recordCount();
    }
    const double r = median(raw), s = median(search);
    std::printf("raw ordered read of PLUCode and Type (%d rows): %.1f ms\n", read, r);
    std::printf("FindDuplicates (%d rows shown): %.1f ms -> %.2fx (goal <= 3x)\n", shown, s, s / r);
    return 0;
}
