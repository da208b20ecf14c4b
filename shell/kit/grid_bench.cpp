// The grid over a 100,000-row table against reading the same rows straight from the
// table: the first screenful, and the last row. Prints times and ratios, and how many rows
// the grid read for each step. Run offscreen: bench_shell_kit.
#include "shell/kit/datatable.h"
#include "platform/testing/benchsize.h"
#include "shell/kit/dbgrid.h"

#include "engine/tableschema.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Also the modulus for the descriptions in createTable, where i * 7919 is int arithmetic: at
// 100,000 rows the largest product is 791,892,081, but a count much above 271,000 would overflow.
const int kRows = platform::benchSize(100000, 2000);
const int kRuns = platform::benchSize(11, 1);

void createTable(const QString& folder)
{
    FieldDefs f;
    IndexDefs ix;
    AddFieldDef(1, "PLUCode", FieldType::Integer, 0, true, f);
    AddFieldDef(2, "Description", FieldType::String, 20, false, f);
    AddFieldDef(3, "DeptNumber", FieldType::Integer, 0, false, f);
    AddFieldDef(4, "Price1", FieldType::Currency, 0, false, f);
    AddFieldDef(5, "Taxable1", FieldType::Boolean, 0, false, f);
    AddFieldDef(6, "DtModified", FieldType::DateTime, 0, false, f);
    AddIndexDef(1, "", "PLUCode", IndexOption::Primary, ix);
    AddIndexDef(2, "ByDescription", "Description", IndexOption::CaseInsensitive, ix);
    CreateOrRestructureTable(folder, f, ix, "PLU");
    platform::Table t(folder, "PLU");
    t.open();
    // The appends share one transaction, so the rows become permanent together at the commit after
    // the loop.
    t.session().begin();
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < kRows; ++i) {
        t.append();
        // Counting from 1 without gaps keeps the primary key unique.
        t.setValue("PLUCode", i + 1);
        // Scatters the descriptions against key order, so ByDescription is not just the primary
        // order again. 7919 is prime and shares no factor with 100,000 or 2,000, so no description
        // repeats: with 100,000 rows, i = 1 gives "Item 007919" and i = 13 gives "Item 002947".
        t.setValue("Description", QStringLiteral("Item %1").arg((i * 7919) % kRows, 6, 10, QLatin1Char('0')));
        t.setValue("DeptNumber", i % 99);
        t.setValue("Price1", (i % 1000) * 0.25);
        t.setValue("Taxable1", i % 2 == 0);
        t.setValue("DtModified", now);
        t.post();
    }
    t.session().commit();
}

// Takes a copy because sorting reorders it. Needs at least one value; 11 runs give the sixth
// smallest, and an even count gives the upper of the two middle values.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Returns wall time in milliseconds: 2,500,000 ns comes back as 2.5.
double timed(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// What a screenful costs straight from the cursor: open, then read `rows` records.
void rawFirst(const QString& folder, int rows, int fields)
{
    // Opening is part of the measured cost here, as it is in the grid's first-screenful timing, so
    // the two can be compared.
    platform::Table t(folder, "PLU");
    t.open();
    // `fields` is the grid's column count, used as an index into the schema, so it must not exceed
    // the number of fields defined.
    const auto& defs = t.schema().fields;
    for (int r = 0; r < rows && !t.eof(); ++r) {
        for (int c = 0; c < fields; ++c)
            (void)t.value(defs[size_t(c)].name);
        t.next();
    }
}

void rawLast(const QString& folder, int rows, int fields)
{
    platform::Table t(folder, "PLU");
    t.open();
    const auto& defs = t.schema().fields;
    // Reads backwards from the last record, so the same number of rows is fetched as a grid
    // showing the table's end.
    t.last();
    for (int r = 0; r < rows && !t.bof(); ++r) {
        for (int c = 0; c < fields; ++c)
            (void)t.value(defs[size_t(c)].name);
        t.prior();
    }
}

// Asks the model for every cell of the rows the grid shows, as painting them does.
int readVisible(kit::DbGrid& grid)
{
    // A negative answer, meaning no row at that height, becomes row 0.
    const int first = std::max(0, grid.rowAt(0));
    const int rows = grid.visibleRowCount();
    auto* model = grid.tableModel();
    int cells = 0;
    // The end is capped by the model's count: from row 90 with 20 visible and 100 in all, reading
    // stops after row 99.
    for (int r = first; r < std::min(model->rowCount(), first + rows); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            (void)model->data(model->index(r, c), Qt::DisplayRole);
            ++cells;
        }
    return cells;
}

}  // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform plugin when constructed; a platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    std::printf("creating %d rows...\n", kRows);
    createTable(dir.path());

    // The grid's size decides the screenful.
    int screenRows = 0, fields = 0;
    {
        // An untimed grid of the same size as those measured below fixes how many rows and columns
        // the raw reads fetch. The block closes it before the runs start.
        kit::DataTable table(dir.path(), "PLU");
        table.open();
        kit::DataSource source(&table);
        kit::DbGrid grid;
        grid.resize(1000, 700);
        grid.setDataSource(&source);
        screenRows = grid.visibleRowCount();
        fields = grid.tableModel()->columnCount();
    }

    std::vector<double> raw1, grid1, paint1, count1, raw2, cursor2, grid2, scroll2;
    // Overwritten in each run, so the printed row counts are the last run's, while the times are
    // medians.
    int readFirst = 0, cursorFirst = 0, readLast = 0, readScroll = 0;
    for (int run = 0; run < kRuns; ++run) {
        raw1.push_back(timed([&] { rawFirst(dir.path(), screenRows, fields); }));
        raw2.push_back(timed([&] { rawLast(dir.path(), screenRows, fields); }));

        kit::DataTable table(dir.path(), "PLU");
        kit::DataSource source(&table);
        kit::DbGrid grid;
        grid.resize(1000, 700);
        grid.setDataSource(&source);
        // The source is bound while the table is still closed, so the timing covers the open and
        // the grid's response to it.
        grid1.push_back(timed([&] {
            table.open();
            readVisible(grid);
        }));
        // Taken before painting and event processing, which could make the grid read more.
        readFirst = grid.tableModel()->reader().rowsRead();
        cursorFirst = int(table.table().firstRowsHeld().ids.size());   // its first read, shown by the grid
        paint1.push_back(timed([&] { (void)grid.grab(); }));
        // The count that sizes the scroll bar comes a moment after the first screenful.
        count1.push_back(timed([&] { QCoreApplication::processEvents(); }));

        // The navigator's "last" on a fresh grid: the cursor moves there and the grid
        // follows it. The cursor's part ends when it reports the move.
        {
            kit::DataTable fresh(dir.path(), "PLU");
            kit::DataSource freshSource(&fresh);
            kit::DbGrid freshGrid;
            freshGrid.resize(1000, 700);
            freshGrid.setDataSource(&freshSource);
            fresh.open();
            // Lets the grid's delayed work finish first, so it is not charged to the move to the
            // last row.
            QCoreApplication::processEvents();
            const int beforeLast = freshGrid.tableModel()->reader().rowsRead();
            QElapsedTimer clock;
            double cursorPart = 0;
            // Splits the total: if the move is reported at 9 ms and all is done at 12, the cursor
            // gets 9 and the grid 3.
            fresh.afterScroll = [&](kit::DataTable&) { cursorPart = double(clock.nsecsElapsed()) / 1e6; };
            clock.start();
            fresh.last();
            readVisible(freshGrid);
            const double whole = double(clock.nsecsElapsed()) / 1e6;
            // The callback refers to locals that are destroyed before `fresh`, so it is removed
            // while they still exist.
            fresh.afterScroll = nullptr;
            cursor2.push_back(cursorPart);
            grid2.push_back(whole - cursorPart);
            // The reader's counter is cumulative, hence the subtraction.
            readLast = freshGrid.tableModel()->reader().rowsRead() - beforeLast;
        }

        // A jump to the scroll bar's end: the grid alone, the cursor stays.
        const int beforeScroll = grid.tableModel()->reader().rowsRead();
        // Uses the run's first grid, whose delayed count has already been processed.
        scroll2.push_back(timed([&] {
            grid.scrollToBottom();
            readVisible(grid);
        }));
        readScroll = grid.tableModel()->reader().rowsRead() - beforeScroll;
    }

    const double r1 = median(raw1), g1 = median(grid1), r2 = median(raw2), c2 = median(cursor2), g2 = median(grid2);
    std::printf("table: %d rows, %d fields; screenful: %d rows\n", kRows, fields, screenRows);
    std::printf("first screenful  raw read %8.3f ms | grid %8.3f ms  ratio %.2f  (rows read: the cursor's first %d, the grid %d more)\n",
                r1, g1, g1 / r1, cursorFirst, readFirst);
    std::printf("                 painting it %8.3f ms; the count that follows %8.3f ms\n", median(paint1),
                median(count1));
    std::printf("scroll to end    grid %8.3f ms  (grid read %d rows, cursor not moved)\n", median(scroll2), readScroll);
    std::printf("last row         raw read %8.3f ms | cursor last() %8.3f ms + grid %8.3f ms  ratio %.2f  (grid read %d rows)\n",
                r2, c2, g2, (c2 + g2) / r2, readLast);
    // Only reported: the exit code stays 0 either way. A raw median of 3 ms allows the grid up to
    // 6 ms, painting and the later count excluded.
    std::printf("goal: first screenful within 2x of the raw read -> %s\n", g1 <= 2 * r1 ? "met" : "NOT met");
    return 0;
}
