// Compares the table layer with raw SQL (QSqlQuery straight on the same files, in the same
// run): appending, opening and reading the first rows in index order, walking every row
// (with and without a filter; every row has a local date and time, which the cursor hands out
// as a QDateTime and raw SQL as text), walks in an ascending, a descending and a mixed index (by
// field handle and by name), key lookups, editing every row, and an unchanged versus a
// real restructure. Prints each figure as a ratio with its goal; run with `make bench`.
// `bench_table --rows N` walks the three orders over N rows as well (say 1000000; a minute
// or two), besides the 100,000 of every run.
#include "platform/table/restructure.h"
#include "platform/table/table.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"
#include "platform/testing/benchsize.h"
#include "platform/testing/benchtimer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <utility>
#include <vector>

using namespace platform;

namespace {

const int kRows = platform::benchSize(100000, 2000);
const int kEditRows = platform::benchSize(20000, 500);
const int kLookups = platform::benchSize(20000, 500);
const char* const kColumns = "\"Code\", \"Name\", \"Dept\", \"Price\", \"Qty\", \"Sold\"";

TableSchema benchSchema()
{
    TableSchema s;
    s.fields = {{"Code", FieldType::Integer}, {"Name", FieldType::String, 20}, {"Dept", FieldType::Integer},
                {"Price", FieldType::Currency}, {"Qty", FieldType::Float}, {"Sold", FieldType::DateTime}};
    s.indexes = {{"", {"Code"}, IndexOption::Primary, {}},
                 {"ByName", {"Name"}, IndexOption::CaseInsensitive, {}}};
    return s;
}

QString nameOf(int i) { return QStringLiteral("Item %1").arg((i * 7919) % kRows, 6, 10, QLatin1Char('0')); }

// Row i's local date and time: every 7 minutes and 13 seconds from the start of 2026, so a
// walk's dates cross the changes to and from summer time (where the zone has them).
QDateTime soldAt(int i)
{
    return QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(qint64(i) * 433);
}

// The same as stored, for the raw side: SQLite holds it as text, which raw SQL hands out.
QString soldText(int i)
{
    const QDateTime wall = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(qint64(i) * 433);
    return wall.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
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
        t.setValue(QStringLiteral("Sold"), soldAt(i));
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
        q.prepare(QStringLiteral("INSERT INTO data (%1) VALUES (?,?,?,?,?,?)").arg(QLatin1String(kColumns)));
        for (int i = 0; i < kRows; ++i) {
            q.bindValue(0, i);
            q.bindValue(1, nameOf(i));
            q.bindValue(2, i % 99);
            q.bindValue(3, qint64(i) * 2500);
            q.bindValue(4, i / 3.0);
            q.bindValue(5, soldText(i));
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
        q.exec(QStringLiteral("SELECT \"_rid\", %1 FROM data ORDER BY \"Name\" COLLATE NOCASE, \"_rid\"")
                   .arg(QLatin1String(kColumns)));
        qint64 sum = 0;
        for (int i = 0; i < 50 && q.next(); ++i)
            sum += q.value(1).toInt() + q.value(2).toString().size();
        if (sum < 0)
            std::puts("");
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rawread"));
}

// A plain connection of its own on a table file, for the raw side of each comparison.
class RawFile {
public:
    explicit RawFile(const QString& path)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw-bench"));
        m_db.setDatabaseName(path);
        m_db.open();
    }
    ~RawFile()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("raw-bench"));
    }
    QSqlQuery query(const QString& sql)
    {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        q.prepare(sql);
        return q;
    }
    QSqlDatabase& db() { return m_db; }

private:
    QSqlDatabase m_db;
};

double sumRow(const QVariant& code, const QVariant& name, const QVariant& dept, const QVariant& price, const QVariant& qty)
{
    return code.toInt() + name.toString().size() + dept.toInt() + price.toDouble() + qty.toDouble();
}

// The minute of a date and time: the cursor hands out a local QDateTime, raw SQL the text.
int soldMinute(const QVariant& sold)
{
    return sold.toDateTime().time().minute();
}
int rawSoldMinute(const QVariant& sold)
{
    return QStringView(sold.toString()).mid(14, 2).toInt();
}

// Every row through the cursor in its order, reading every field through field handles.
double walkByHandle(Table& t)
{
    const Table::Field code = t.field(QStringLiteral("Code")), name = t.field(QStringLiteral("Name")),
                       dept = t.field(QStringLiteral("Dept")), price = t.field(QStringLiteral("Price")),
                       qty = t.field(QStringLiteral("Qty")), sold = t.field(QStringLiteral("Sold"));
    double sum = 0;
    for (bool ok = t.first(); ok; ok = t.next())
        sum += sumRow(t.value(code), t.value(name), t.value(dept), t.value(price), t.value(qty)) + soldMinute(t.value(sold));
    return sum;
}

double cursorWalk(const QString& folder, const Filter& filter)
{
    Table t(folder, QStringLiteral("Cursor"));
    t.setFilter(filter);
    t.open();
    return walkByHandle(t);
}

double rawWalk(const QString& folder, const QString& where, const QVariantList& binds)
{
    RawFile raw(tablefiles::filePath(folder, QStringLiteral("Cursor")));
    QSqlQuery q = raw.query(QStringLiteral("SELECT %1 FROM data WHERE %2 ORDER BY \"Code\", \"_rid\"")
                                .arg(QLatin1String(kColumns), where));
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    q.exec();
    double sum = 0;
    while (q.next())
        sum += sumRow(q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)) + rawSoldMinute(q.value(5));
    return sum;
}

double cursorLookups(const QString& folder, const std::vector<int>& keys)
{
    Table t(folder, QStringLiteral("Cursor"));
    t.open();
    const Table::Field name = t.field(QStringLiteral("Name"));
    double sum = 0;
    for (int key : keys)
        if (t.findKey({key}))
            sum += t.value(name).toString().size();
    return sum;
}

double rawLookups(const QString& folder, const std::vector<int>& keys)
{
    RawFile raw(tablefiles::filePath(folder, QStringLiteral("Cursor")));
    QSqlQuery q = raw.query(QStringLiteral("SELECT \"_rid\", %1 FROM data WHERE \"Code\" = ?").arg(QLatin1String(kColumns)));
    double sum = 0;
    for (int key : keys) {
        q.bindValue(0, key);
        q.exec();
        if (q.next())
            sum += q.value(2).toString().size();
        q.finish();
    }
    return sum;
}

void cursorEditAll(const QString& folder, int round)
{
    Table t(folder, QStringLiteral("Edit"));
    t.open();
    const Table::Field price = t.field(QStringLiteral("Price"));
    t.session().begin();
    for (bool ok = t.first(); ok; ok = t.next()) {
        t.edit();
        t.setValue(price, round + t.rowId() * 0.25);
        t.post();
    }
    t.session().commit();
}

void rawEditAll(const QString& folder, int round)
{
    RawFile raw(tablefiles::filePath(folder, QStringLiteral("Edit")));
    raw.db().transaction();
    {
        QSqlQuery q = raw.query(QStringLiteral("UPDATE data SET \"Price\" = ? WHERE \"_rid\" = ?"));
        for (int rid = 1; rid <= kEditRows; ++rid) {
            q.bindValue(0, qint64(std::llround((round + rid * 0.25) * 10000)));
            q.bindValue(1, rid);
            q.exec();
        }
    }
    raw.db().commit();
}

// The same, changing the active index's field (ByName): a longer name keeps each row's place,
// but the post may have moved it, so the next move reads the view again around the row.
void cursorEditKeys(const QString& folder)
{
    Table t(folder, QStringLiteral("Edit"));
    t.setIndexName(QStringLiteral("ByName"));
    t.open();
    const Table::Field name = t.field(QStringLiteral("Name"));
    t.session().begin();
    for (bool ok = t.first(); ok; ok = t.next()) {
        t.edit();
        t.setValue(name, t.value(name).toString() + QLatin1Char('x'));
        t.post();
    }
    t.session().commit();
}

void rawEditKeys(const QString& folder, int round)
{
    RawFile raw(tablefiles::filePath(folder, QStringLiteral("Edit")));
    raw.db().transaction();
    {
        QSqlQuery q = raw.query(QStringLiteral("UPDATE data SET \"Name\" = ? WHERE \"_rid\" = ?"));
        for (int rid = 1; rid <= kEditRows; ++rid) {
            q.bindValue(0, nameOf(rid - 1) + QString(round, QLatin1Char('x')));
            q.bindValue(1, rid);
            q.exec();
        }
    }
    raw.db().commit();
}

void report(const char* what, double layer, double raw, const char* goal)
{
    std::printf("%-72s cursor %8.2f ms, raw %8.2f ms -> %5.2fx (goal %s)\n", what, layer, raw, layer / raw, goal);
}

// --- walks in three index orders over a table filled straight through SQL -----------------

struct Order {
    const char* what;
    const char* index;
    const char* sqlOrder;   // as SQLite orders the index, for the raw side
};
const Order kOrders[] = {
    {"ascending (Dept, Name)", "DeptName", "\"Dept\", \"Name\" COLLATE NOCASE, \"_rid\""},
    {"descending (Code, newest first)", "Newest", "\"Code\" DESC, \"_rid\""},
    {"mixed (Dept down, Name up, empty names)", "DeptDownName", "\"Dept\" DESC, \"Name\" COLLATE NOCASE, \"_rid\""},
};

TableSchema ordersSchema()
{
    TableSchema s = benchSchema();
    s.indexes.push_back({"DeptName", {"Dept", "Name"}, IndexOption::CaseInsensitive, {}});
    s.indexes.push_back({"Newest", {"Code"}, IndexOption::Descending, {}});
    s.indexes.push_back({"DeptDownName", {"Dept", "Name"}, IndexOption::Descending | IndexOption::CaseInsensitive, {"Dept"}});
    return s;
}

// `rows` rows, every tenth name empty, written straight through SQL (appending through the
// cursor is measured above).
void fillOrders(const QString& folder, int rows)
{
    tablefiles::remove(folder, QStringLiteral("Orders"));
    createOrRestructure(folder, QStringLiteral("Orders"), ordersSchema());
    RawFile raw(tablefiles::filePath(folder, QStringLiteral("Orders")));
    raw.db().transaction();
    {
        QSqlQuery q = raw.query(QStringLiteral("INSERT INTO data (%1) VALUES (?,?,?,?,?,?)").arg(QLatin1String(kColumns)));
        for (int i = 0; i < rows; ++i) {
            q.bindValue(0, i);
            q.bindValue(1, i % 10 == 0 ? QVariant() : QVariant(QStringLiteral("Item %1").arg((i * 7919) % rows, 7, 10, QLatin1Char('0'))));
            q.bindValue(2, i % 99);
            q.bindValue(3, qint64(i) * 2500);
            q.bindValue(4, i / 3.0);
            q.bindValue(5, soldText(i));
            q.exec();
        }
    }
    raw.db().commit();
}

double ordersWalkByHandle(const QString& folder, const char* index)
{
    Table t(folder, QStringLiteral("Orders"));
    t.setIndexName(QLatin1String(index));
    t.open();
    return walkByHandle(t);
}

double ordersWalkByName(const QString& folder, const char* index)
{
    Table t(folder, QStringLiteral("Orders"));
    t.setIndexName(QLatin1String(index));
    t.open();
    double sum = 0;
    for (bool ok = t.first(); ok; ok = t.next())
        sum += sumRow(t.value("Code"), t.value("Name"), t.value("Dept"), t.value("Price"), t.value("Qty")) +
               soldMinute(t.value("Sold"));
    return sum;
}

double ordersRawWalk(const QString& folder, const char* sqlOrder)
{
    RawFile raw(tablefiles::filePath(folder, QStringLiteral("Orders")));
    QSqlQuery q = raw.query(QStringLiteral("SELECT %1 FROM data ORDER BY %2").arg(QLatin1String(kColumns), QLatin1String(sqlOrder)));
    q.exec();
    double sum = 0;
    while (q.next())
        sum += sumRow(q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)) + rawSoldMinute(q.value(5));
    return sum;
}

// 1,000 rows read with next() from row 1 and from a row near the end (reached with
// setRecNo, which reads row ids up to it): a chunk costs the same wherever it starts.
double ordersStretch(Table& t, const char* index, int recNo)
{
    t.setIndexName(QLatin1String(index));   // a view read afresh
    t.setRecNo(recNo);
    const Table::Field name = t.field(QStringLiteral("Name"));
    double sum = 0;
    const double ms = millis([&] {
        for (int i = 0; i < 1000 && t.next(); ++i)
            sum += t.value(name).toString().size();
    });
    return sum < 0 ? 0 : ms;
}

void benchOrders(const QString& folder, int rows, int runs, double& check)
{
    std::printf("filling %d rows...\n", rows);
    fillOrders(folder, rows);
    const QString count = QLocale(QLocale::English).toString(rows);
    for (const Order& o : kOrders) {
        const auto byHandle = bestOfTurns(runs, [&] { check += ordersWalkByHandle(folder, o.index); },
                                          [&] { check -= ordersRawWalk(folder, o.sqlOrder); });
        const auto byName = bestOfTurns(runs, [&] { check += ordersWalkByName(folder, o.index); },
                                        [&] { check -= ordersRawWalk(folder, o.sqlOrder); });
        report(qPrintable(QStringLiteral("walk %1 rows %2, by handle").arg(count, QLatin1String(o.what))),
               byHandle.first, byHandle.second, "<= 1.5x");
        report(qPrintable(QStringLiteral("walk %1 rows %2, by name").arg(count, QLatin1String(o.what))),
               byName.first, byName.second, "<= 2x");
        Table t(folder, QStringLiteral("Orders"));
        t.setIndexName(QLatin1String(o.index));
        t.open();
        std::vector<double> early, late;
        for (int i = 0; i < 5; ++i) {
            early.push_back(ordersStretch(t, o.index, 1));
            late.push_back(ordersStretch(t, o.index, rows - 1100));
        }
        std::sort(early.begin(), early.end());
        std::sort(late.begin(), late.end());
        t.setIndexName(QLatin1String(o.index));
        const double lastMs = millis([&] { t.last(); });
        const double recNoMs = millis([&] { t.recNo(); });
        std::printf("  1,000 rows read on from row 1: %.2f ms, from row %d: %.2f ms -> %.2fx (goal about 1x); "
                    "last() %.2f ms, then recNo() %.2f ms\n",
                    early[2], rows - 1100, late[2], late[2] / early[2], lastMs, recNoMs);
    }
}

// TZ as the program was started with it (the environment at its start, as /proc keeps it):
// the table layer names the system's zone itself when it was unset.
std::optional<QByteArray> startedTimeZone()
{
    QFile environment(QStringLiteral("/proc/self/environ"));
    if (!environment.open(QIODevice::ReadOnly))
        return QByteArray("(not known)");
    for (const QByteArray& entry : environment.readAll().split('\0'))
        if (entry.startsWith("TZ="))
            return entry.mid(3);
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Local times cost most without TZ, as on most desktops: say which case this run measures.
    const std::optional<QByteArray> zone = startedTimeZone();
    std::printf("local dates and times with %s\n", zone ? qPrintable("TZ=" + *zone) : "TZ unset");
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

    double check = 0;
    const auto walk = bestOfTurns(7, [&] { check += cursorWalk(folder, Filter()); },
                                  [&] { check -= rawWalk(folder, QStringLiteral("1"), {}); });
    report("walk 100,000 rows reading every field", walk.first, walk.second, "<= 1.5x");
    const auto filtered = bestOfTurns(7, [&] { check += cursorWalk(folder, Filter::eq(QStringLiteral("Dept"), 7)); },
                                      [&] { check -= rawWalk(folder, QStringLiteral("\"Dept\" = ?"), {7}); });
    report("walk with an equality filter on a field without index", filtered.first, filtered.second, "<= 1.5x");

    benchOrders(folder, kRows, 5, check);
    const int rows = argc > 2 && QByteArray(argv[1]) == "--rows" ? QByteArray(argv[2]).toInt() : 0;
    if (rows > 0)
        benchOrders(folder, rows, 3, check);

    std::vector<int> keys(kLookups);
    std::mt19937 random(14);
    for (int& k : keys)
        k = int(random() % kRows);
    const auto lookups = bestOfTurns(5, [&] { check += cursorLookups(folder, keys); },
                                     [&] { check -= rawLookups(folder, keys); });
    report("findKey on 20,000 random keys", lookups.first, lookups.second, "<= 2x");

    createOrRestructure(folder, QStringLiteral("Edit"), benchSchema());
    {
        Table t(folder, QStringLiteral("Edit"));
        t.open();
        t.session().begin();
        for (int i = 0; i < kEditRows; ++i) {
            t.append();
            t.setValue(QStringLiteral("Code"), i);
            t.setValue(QStringLiteral("Name"), nameOf(i));
            t.post();
        }
        t.session().commit();
    }
    int round = 0;
    const auto edits = bestOfTurns(5, [&] { cursorEditAll(folder, ++round); }, [&] { rawEditAll(folder, ++round); });
    report("edit()/post() on every row of 20,000, one transaction", edits.first, edits.second, "<= 2x");
    // Each side lengthens the names by one letter a turn: three turns stay within the field.
    int keyRound = 0;
    const auto keyEdits = bestOfTurns(3, [&] { cursorEditKeys(folder); }, [&] { rawEditKeys(folder, ++keyRound); });
    report("the same changing the active index's field (each row keeps its place)", keyEdits.first, keyEdits.second,
           "<= 2x");

    // The first call of a run (or after the file changed) runs the cheap check; later calls
    // on the same unchanged file skip even that.
    const double firstUnchanged = millis([&] { createOrRestructure(folder, QStringLiteral("Cursor"), benchSchema()); });
    const double repeatUnchanged = medianMillis(11, [&] { createOrRestructure(folder, QStringLiteral("Cursor"), benchSchema()); });
    // What asking for the full check costs (every row read and checked, as after a crash).
    const double fullCheck =
        millis([&] { createOrRestructure(folder, QStringLiteral("Cursor"), benchSchema(), OpeningCheck::Full); });
    std::printf("full opening check of %d rows: %.0f ms (the cheap check %.2f ms)\n", kRows, fullCheck, firstUnchanged);
    TableSchema changed = benchSchema();
    changed.fields.push_back({QStringLiteral("Extra"), FieldType::Integer});
    const double restructureMs = millis([&] { createOrRestructure(folder, QStringLiteral("Cursor"), changed); });
    std::printf("restructure on an unchanged table: first call %.2f ms, repeated %.2f ms; "
                "real restructure %.0f ms -> %.0fx / %.0fx faster (goal >= 50x)\n",
                firstUnchanged, repeatUnchanged, restructureMs, restructureMs / firstUnchanged,
                restructureMs / repeatUnchanged);
    if (std::isnan(check))   // keeps the reads from being optimised away
        std::puts("");
    return 0;
}
