// Compares the table layer with raw SQL on the same files: appending, opening and reading
// the first rows in index order, and an unchanged versus a real restructure.
// Prints ratios; run with `make bench`.
#include "platform/table/restructure.h"
#include "platform/table/table.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace platform;

namespace {

constexpr int kRows = 100000;

TableSchema benchSchema()
{
    TableSchema s;
    s.fields = {{"Code", FieldType::Integer}, {"Name", FieldType::String, 20}, {"Dept", FieldType::Integer},
                {"Price", FieldType::Currency}, {"Qty", FieldType::Float}};
    s.indexes = {{"", {"Code"}, IndexOption::Primary, {}},
                 {"ByName", {"Name"}, IndexOption::CaseInsensitive, {}}};
    return s;
}

QString nameOf(int i) { return QStringLiteral("Item %1").arg((i * 7919) % kRows, 6, 10, QLatin1Char('0')); }

double millis(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

double medianMillis(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(millis(work));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void cursorAppend(const QString& folder)
{
    Table t(folder, QStringLiteral("Cursor"));
    t.open();
    t.session().begin();
    for (int i = 0; i < kRows; ++i) {
        t.append();
        t.setValue(QStringLiteral("Code"), i);
        t.setValue(QStringLiteral("Name"), nameOf(i));
        t.setValue(QStringLiteral("Dept"), i % 99);
        t.setValue(QStringLiteral("Price"), i * 0.25);
        t.setValue(QStringLiteral("Qty"), i / 3.0);
        t.post();
    }
    t.session().commit();
}

void rawAppend(const QString& folder)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
    db.setDatabaseName(tablefiles::filePath(folder, QStringLiteral("Raw")));
    db.open();
    {
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO data (\"Code\", \"Name\", \"Dept\", \"Price\", \"Qty\") VALUES (?,?,?,?,?)"));
        for (int i = 0; i < kRows; ++i) {
            q.bindValue(0, i);
            q.bindValue(1, nameOf(i));
            q.bindValue(2, i % 99);
            q.bindValue(3, qint64(i) * 2500);
            q.bindValue(4, i / 3.0);
            q.exec();
        }
        db.commit();
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

void cursorFirstRows(const QString& folder)
{
    Table t(folder, QStringLiteral("Cursor"));
    t.setIndexName(QStringLiteral("ByName"));
    t.open();
    qint64 sum = 0;
    for (int i = 0; i < 50 && !t.eof(); ++i, t.next())
        sum += t.value(QStringLiteral("Code")).toInt() + t.value(QStringLiteral("Name")).toString().size();
    if (sum < 0)
        std::puts("");
}

void rawFirstRows(const QString& folder)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rawread"));
        db.setDatabaseName(tablefiles::filePath(folder, QStringLiteral("Cursor")));
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT \"_rid\", \"Code\", \"Name\", \"Dept\", \"Price\", \"Qty\" FROM data "
                              "ORDER BY \"Name\" COLLATE NOCASE, \"_rid\""));
        qint64 sum = 0;
        for (int i = 0; i < 50 && q.next(); ++i)
            sum += q.value(1).toInt() + q.value(2).toString().size();
        if (sum < 0)
            std::puts("");
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rawread"));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path();
    createOrRestructure(folder, QStringLiteral("Cursor"), benchSchema());
    createOrRestructure(folder, QStringLiteral("Raw"), benchSchema());

    const double cursorMs = millis([&] { cursorAppend(folder); });
    const double rawMs = millis([&] { rawAppend(folder); });
    std::printf("append %d rows in one transaction: cursor %.0f ms, raw INSERT %.0f ms -> cursor rate %.2f of raw (goal >= 0.50)\n",
                kRows, cursorMs, rawMs, rawMs / cursorMs);

    const double openCursor = medianMillis(21, [&] { cursorFirstRows(folder); });
    const double openRaw = medianMillis(21, [&] { rawFirstRows(folder); });
    std::printf("open and read the first 50 rows in index order: cursor %.2f ms, raw SELECT %.2f ms -> %.2fx (goal <= 2x)\n",
                openCursor, openRaw, openCursor / openRaw);

    // The first call after the file changed runs the full structural check; later calls on the
    // same unchanged file (a screen opened again) skip it.
    const double firstUnchanged = millis([&] { createOrRestructure(folder, QStringLiteral("Cursor"), benchSchema()); });
    const double repeatUnchanged = medianMillis(11, [&] { createOrRestructure(folder, QStringLiteral("Cursor"), benchSchema()); });
    TableSchema changed = benchSchema();
    changed.fields.push_back({QStringLiteral("Extra"), FieldType::Integer});
    const double restructureMs = millis([&] { createOrRestructure(folder, QStringLiteral("Cursor"), changed); });
    std::printf("restructure on an unchanged table: first call (with full check) %.1f ms, repeated %.2f ms; "
                "real restructure %.0f ms -> %.0fx / %.0fx faster (goal >= 50x)\n",
                firstUnchanged, repeatUnchanged, restructureMs, restructureMs / firstUnchanged,
                restructureMs / repeatUnchanged);
    return 0;
}
