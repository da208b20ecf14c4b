// The poll browser opened over 1,000,000 stored polls (years of nightly polls of many
// registers) against a raw SQLite read of the rows it shows first, and a whole walk of the
// polls in its "Newest" order against a raw forward-only read in the same order; and a
// consolidation of 30 polls of 5,000 rows (temporary poll written, removed again) against a
// plain grouped SUM of those rows; and the polls of a selection of 2,000 rows read for an
// export, a print or a deletion against SQLite reading the same rows by PollId. Prints times and ratios with their goals. Run offscreen:
// bench_shell_polls (`--polls N` for another count; storing a million takes a while).
#include "shell/polls/consolidation.h"
#include "engine/polldelete.h"
#include "platform/testing/benchsize.h"
#include "shell/polls/tfrmallpolls.h"

#include "engine/folders.h"
#include "engine/machine.h"
#include "engine/tableschema.h"
#include "engine/testing/benchmachine.h"
#include "engine/testing/testrpt.h"
#include "platform/table/table.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"
#include "shell/kit/dbgrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const int kDefaultPolls = platform::benchSize(1000000, 3000);
const int kConsolidated = platform::benchSize(30, 3);
const int kRowsPerPoll = platform::benchSize(5000, 200);
const int kRuns = platform::benchSize(7, 1);
const int kSelected = platform::benchSize(2000, 100);

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timed(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The polls are written straight through SQL in the stored forms (storing through the table
// layer is measured by bench_table); the first 100 through the layer, as a check of those forms.
void fillPolls(const QString& folder, int count)
{
    CreateOrRestructureTable(folder, tEcrAllPolls::FieldDefs(), tEcrAllPolls::IndexDefs(), "AllPolls");
    const QDateTime start(QDate(2016, 1, 1), QTime(23, 0));
    const int byLayer = std::min(count, 100);
    {
        platform::Table t(folder, "AllPolls");
        t.open();
        t.session().begin();
        for (int i = 0; i < byLayer; ++i) {
            t.append();
            t.setValue("EcrRptClass", "tEcrRptTestSales");
            t.setValue("ReportName", "Sales");
            t.setValue("MachineId", QStringLiteral("REG%1").arg(i % 3 + 1));
            t.setValue("MachineNumber", i % 3 + 1);
            t.setValue("StoreNumber", 1);
            t.setValue("PollDate", start.addSecs(qint64(i) * 3600));
            t.setValue("EcrDate", start.addSecs(qint64(i) * 3600));
            t.setValue("PollType", "Z");
            t.setValue("PollArea", 1);
            t.setValue("ZCounter", i);
            t.post();
        }
        t.session().commit();
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fill");
        db.setDatabaseName(platform::tablefiles::filePath(folder, "AllPolls"));
        db.open();
        db.transaction();
        QSqlQuery q(db);
        q.prepare("INSERT INTO data (\"PollId\", \"EcrRptClass\", \"ReportName\", \"MachineId\", \"MachineNumber\", "
                  "\"StoreNumber\", \"PollDate\", \"EcrDate\", \"PollType\", \"PollArea\", \"ZCounter\") "
                  "VALUES (?, 'tEcrRptTestSales', 'Sales', ?, ?, 1, ?, ?, 'Z', 1, ?)");
        for (int i = byLayer; i < count; ++i) {
            const QString stamp = start.addSecs(qint64(i) * 3600).toString("yyyy-MM-ddTHH:mm:ss.zzz");
            q.bindValue(0, i + 1);
            q.bindValue(1, QStringLiteral("REG%1").arg(i % 3 + 1));
            q.bindValue(2, i % 3 + 1);
            q.bindValue(3, stamp);
            q.bindValue(4, stamp);
            q.bindValue(5, i);
            q.exec();
        }
        q.exec(QStringLiteral("UPDATE _autoinc SET last = %1 WHERE field = 'PollId'").arg(count));
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase("fill");
}

void fillReport(const QString& folder, const tEcrRpt& report)
{
    CreateOrRestructureTable(folder, report.GetFieldDefs(), report.GetIndexDefs(), report.GetTableName());
    platform::Table t(folder, report.GetTableName());
    t.open();
    t.session().begin();
    for (int poll = 1; poll <= kConsolidated; ++poll)
        for (int code = 0; code < kRowsPerPoll; ++code) {
            t.append();
            t.setValue("PollId", poll);
            t.setValue("Code", code);
            t.setValue("Amount", (code * 37 + poll) % 1000);
            t.setValue("Quantity", code % 7);
            t.post();
        }
    t.session().commit();
}

// `sql` run forward-only on a plain connection of its own to `path`; `row` sees each row.
template <class Row> void rawRead(const QString& path, const QString& sql, Row row)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "raw");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(sql);
        const int columns = q.record().count();
        while (q.next())
            row(q, columns);
    }
    QSqlDatabase::removeDatabase("raw");
}

// The rows the browser shows first, straight from SQLite.
int rawNewest(const QString& path, int rows)
{
    int cells = 0;
    rawRead(path, QStringLiteral("SELECT * FROM data ORDER BY \"PollId\" DESC LIMIT %1").arg(rows),
            [&](const QSqlQuery& q, int columns) {
                for (int c = 0; c < columns; ++c, ++cells)
                    (void)q.value(c);
            });
    return cells;
}

// Every poll in the browser's order, every column read.
double rawWholeWalk(const QString& path)
{
    double cells = 0;
    rawRead(path, QStringLiteral("SELECT * FROM data ORDER BY \"PollId\" DESC, \"_rid\""),
            [&](const QSqlQuery& q, int columns) {
                (void)q.value(0);   // the row id, which the table reads as well
                for (int c = 1; c < columns; ++c)
                    cells += q.value(c).isNull() ? 0 : 1;
            });
    return cells;
}

// The polls walked with first()/next() in the browser's order, every field read by handle
// (as a selection of every poll, an export or a deletion of a range walks them).
double browserWholeWalk(platform::Table& t)
{
    std::vector<platform::Table::Field> fields;
    for (const platform::FieldDef& f : t.schema().fields)
        fields.push_back(t.field(f.name));
    double cells = 0;
    for (bool ok = t.first(); ok; ok = t.next())
        for (const platform::Table::Field& f : fields)
            cells += t.value(f).isNull() ? 0 : 1;
    return cells;
}

double rawGroupedSum(const QString& path)
{
    QStringList ids;
    for (int i = 1; i <= kConsolidated; ++i)
        ids << QString::number(i);
    double total = 0;
    rawRead(path,
            QStringLiteral("SELECT \"Code\", SUM(\"Amount\"), SUM(\"Quantity\") FROM data WHERE \"PollId\" IN (%1) "
                           "GROUP BY \"Code\" ORDER BY \"Code\"")
                .arg(ids.join(',')),
            [&](const QSqlQuery& q, int) { total += q.value(1).toDouble(); });
    return total;
}

// The polls `ids` read one by one with one prepared statement, every column.
int rawByPollId(const QString& path, const QList<int>& ids)
{
    int cells = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "raw");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT * FROM data WHERE \"PollId\" = ?"));
        int columns = -1;
        for (int id : ids) {
            q.bindValue(0, id);
            q.exec();
            if (columns < 0)
                columns = q.record().count();
            if (q.next())
                for (int c = 0; c < columns; ++c, ++cells)
                    (void)q.value(c);
            q.finish();
        }
    }
    QSqlDatabase::removeDatabase("raw");
    return cells;
}

// The browser's first `rows` rows selected as a drag over them would.
QList<int> selectFirstRows(TfrmAllPolls& browser, int rows)
{
    kit::DbTableModel* model = browser.grdData->tableModel();
    while (model->rowCount() < rows && model->canFetchMore({}))
        model->fetchMore({});
    browser.grdData->unselectAll();
    QList<int> ids;
    for (int row = 0; row < rows; ++row) {
        browser.grdData->selectionModel()->select(model->index(row, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
        ids << model->value(row, "PollId").toInt();
    }
    return ids;
}

int readVisible(kit::DbGrid& grid)
{
    const int first = std::max(0, grid.rowAt(0));
    auto* model = grid.tableModel();
    int cells = 0;
    for (int r = first; r < std::min(model->rowCount(), first + grid.visibleRowCount()); ++r)
        for (int c = 0; c < model->columnCount(); ++c, ++cells)
            (void)model->data(model->index(r, c), Qt::DisplayRole);
    return cells;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("NORVAPOLL_HOME", home.path().toUtf8());
    const QString reports = reportPath("Polling");
    QDir().mkpath(reports);

    const QStringList args = app.arguments();
    const int at = int(args.indexOf("--polls"));
    const int polls = at > 0 && at + 1 < args.size() ? args[at + 1].toInt() : kDefaultPolls;
    std::printf("storing %d polls...\n", polls);
    fillPolls(reports, polls);
    const QString allPolls = platform::tablefiles::filePath(reports, "AllPolls");

    std::vector<double> raw, open, built, selected, rawSelected;
    int screenRows = 0, rowsRead = 0, cursorRows = 0, selectedCount = 0;
    for (int run = 0; run < kRuns; ++run) {
        std::unique_ptr<TfrmAllPolls> browser;
        built.push_back(timed([&] {
            browser = std::make_unique<TfrmAllPolls>(nullptr, nullptr);
            browser->resize(1000, 700);
            browser->show();
        }));
        // The data part of opening: the browser's own show step on its closed table.
        browser->tblToUse.close();
        const int readBefore = browser->grdData->tableModel()->reader().rowsRead();   // by show()
        open.push_back(timed([&] {
            browser->FormShow();
            readVisible(*browser->grdData);
        }));
        screenRows = browser->grdData->visibleRowCount();
        rowsRead = browser->grdData->tableModel()->reader().rowsRead() - readBefore;
        cursorRows = int(browser->tblToUse.table().firstRowsHeld().ids.size());   // its first read, shown by the grid
        raw.push_back(timed([&] { rawNewest(allPolls, screenRows); }));
        if (run < 3) {   // in turns
            const QList<int> ids = selectFirstRows(*browser, std::min(kSelected, polls));
            selected.push_back(timed([&] { selectedCount = int(browser->selectedPolls().size()); }));
            rawSelected.push_back(timed([&] { rawByPollId(allPolls, ids); }));
        }
    }
    const double r1 = median(raw), o1 = median(open);
    std::printf("browser over %d polls: first screenful (%d rows) raw %.3f ms | browser %.3f ms  ratio %.2f"
                "  (rows read: the cursor's first %d, the grid %d more; making and showing the window %.3f ms before)\n",
                polls, screenRows, r1, o1, o1 / r1, cursorRows, rowsRead, median(built));
    const double rs = median(rawSelected), bs = median(selected);
    std::printf("the polls of %d selected rows: SQLite by PollId %.3f ms | selectedPolls %.3f ms  ratio %.2f%s\n",
                std::min(kSelected, polls), rs, bs, bs / rs, selectedCount != std::min(kSelected, polls) ? " (count differs!)" : "");

    double layerWalk = 1e300, rawWalk = 1e300, check = 0;
    {
        platform::Table table(reports, "AllPolls");
        table.setIndexName("Newest");
        table.open();
        for (int run = 0; run < 3; ++run) {   // in turns, each side's best run
            layerWalk = std::min(layerWalk, timed([&] { check += browserWholeWalk(table); }));
            rawWalk = std::min(rawWalk, timed([&] { check -= rawWholeWalk(allPolls); }));
        }
    }
    std::printf("whole walk of the polls in the browser's \"Newest\" order: raw %.1f ms | table %.1f ms  ratio %.2f"
                " (goal <= 1.5x)%s\n", rawWalk, layerWalk, layerWalk / rawWalk, check != 0 ? " (counts differ!)" : "");

    tEcrRptTestSales report;
    std::printf("storing %d polls of %d rows...\n", kConsolidated, kRowsPerPoll);
    fillReport(reports, report);
    const QString rows = platform::tablefiles::filePath(reports, report.GetTableName());
    consolidation::Options o;
    o.start = QDateTime(QDate(2016, 1, 1), QTime(0, 0));
    o.end = QDateTime(QDate(2016, 1, 1), QTime(23, 0)).addSecs(qint64(kConsolidated - 1) * 3600);   // poll 30
    o.firstMachine = 1;
    o.lastMachine = 3;
    o.firstStore = o.lastStore = 1;
    o.pollType = "ALL";
    std::vector<double> sum, whole, selecting, writing, removing;
    for (int run = 0; run < kRuns; ++run) {
        sum.push_back(timed([&] { rawGroupedSum(rows); }));
        QList<int> polls;
        int id = 0;
        const double a = timed([&] { polls = consolidation::selectPolls(reports, report.ClassName(), o); });
        const double b = timed([&] { id = consolidation::writeConsolidatedPoll(reports, report, "REG1", o, polls); });
        const double c = timed([&] { polldelete::deletePolls(reports, {{id, report.ClassName()}}, nullptr, false); });
        selecting.push_back(a);
        writing.push_back(b);
        removing.push_back(c);
        whole.push_back(a + b + c);
        if (polls.size() != kConsolidated)
            std::printf("warning: %d polls selected\n", int(polls.size()));
    }
    std::printf("  selecting the polls %.3f ms, summing and writing the temporary poll %.3f ms, removing it %.3f ms\n",
                median(selecting), median(writing), median(removing));
    const double s = median(sum), w = median(whole);
    std::printf("consolidating %d polls of %d rows: grouped SUM %.3f ms | whole consolidation %.3f ms  ratio %.2f\n",
                kConsolidated, kRowsPerPoll, s, w, w / s);
    std::printf("goals: browser within 2x -> %s; whole walk at most 1.5x -> %s; consolidation at most 3x -> %s\n",
                o1 <= 2 * r1 ? "met" : "NOT met", layerWalk <= 1.5 * rawWalk ? "met" : "NOT met",
                w <= 3 * s ? "met" : "NOT met");
    return 0;
}
