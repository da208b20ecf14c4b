#include "platform/table/tablerepair.h"

#include "platform/table/pagereader.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"
#include "platform/table/tablestorage.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

RepairHook& repairHook()
{
    static RepairHook hook = nullptr;
    return hook;
}

namespace repair {

namespace {

using storage::quoteIdent;

void reached(RepairStage stage)
{
    if (repairHook())
        repairHook()(stage);
}

QString freeName(const QString& base)
{
    QString name = base;
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = base + QString::number(n);
    return name;
}

void renameOrThrow(const QString& from, const QString& to)
{
    if (!QFile::rename(from, to))
        throw TableError(TableError::Database, QStringLiteral("Cannot rename '%1' to '%2'").arg(from, to));
}

QString tableName(const QString& path)
{
    return QFileInfo(path).fileName();
}

// A journal SQLite did not play back lies beside the file: a writer is still at work on it,
// or SQLite could not play it. The file must not be swapped out from under either.
void refuseLiveJournal(const QString& path)
{
    for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal")}) {
        const QFileInfo journal(path + suffix);
        if (journal.exists() && journal.size() > 0)
            throw TableError(TableError::Database,
                             QStringLiteral("Table '%1' has a journal SQLite did not play back beside it ('%2': "
                                            "a program may still be writing it); it was not repaired and nothing "
                                            "was changed")
                                 .arg(tableName(path), journal.fileName()));
    }
}

bool sameFile(const QString& a, const QString& b)
{
    struct stat x {}, y {};
    return ::stat(QFile::encodeName(a).constData(), &x) == 0 && ::stat(QFile::encodeName(b).constData(), &y) == 0 &&
           x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// Keeps the damaged file under a free ".bad" name, as a second name of the same file: the
// table's own name never goes missing, not even for a moment. Returns the name.
QString keepAside(const QString& path)
{
    refuseLiveJournal(path);
    const QString newest = newestBad(path);
    if (!newest.isEmpty() && sameFile(newest, path))
        return newest;   // kept already by a repair cut short after this step
    const QString badPath = freeName(path + QStringLiteral(".bad"));
    // A drive without second names (a FAT stick, some network shares) moves the file instead;
    // the next call finishes a repair cut short between that and the swap.
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(badPath).constData()) != 0)
        renameOrThrow(path, badPath);
    return badPath;
}

// Puts the repaired file in the table's place in one step.
void replaceWith(const QString& finished, const QString& path)
{
    if (::rename(QFile::encodeName(finished).constData(), QFile::encodeName(path).constData()) != 0)
        throw TableError(TableError::Database, QStringLiteral("Cannot rename '%1' to '%2': %3")
                                                   .arg(finished, path, QString::fromLocal8Bit(std::strerror(errno))));
}

// A damaged file held for its repair. The raw file is opened before SQLite's connection and
// closed after it: closing a second descriptor of a file drops every lock this process holds
// on it, SQLite's included.
class HeldFile {
public:
    explicit HeldFile(const QString& path)
        : m_raw(path)
    {
        m_raw.open(QIODevice::ReadOnly);
        try {
            m_session.openDamaged(path);
        } catch (const TableError& e) {
            throw refused(path, e.message());
        }
        // Taking the lock plays back a journal a crashed writer left, and waits for a live one.
        QSqlQuery q(m_session.database());
        if (!q.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
            // A file SQLite cannot even begin on is one no other program can write either.
            if (!storage::isDamage(q.lastError()))
                throw refused(path, storage::failureText(q.lastError()));
        } else {
            m_locked = true;
        }
        refuseLiveJournal(path);
    }
    ~HeldFile()
    {
        if (m_locked)
            QSqlQuery(m_session.database()).exec(QStringLiteral("ROLLBACK"));
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    QSqlDatabase database() const { return m_session.database(); }
    QFile& raw() { return m_raw; }

private:
    static TableError refused(const QString& path, const QString& why)
    {
        return TableError(TableError::Database, QStringLiteral("Table '%1' cannot be repaired now (%2); nothing was changed")
                                                    .arg(tableName(path), why));
    }

    QFile m_raw;
    TableSession m_session;
    bool m_locked = false;
};

// ------------------------------------------------------------------------ reading rows

// The definition a damaged file still holds, less what does not hold together (a repeated
// or empty name, an index on a column that is not there), plus the columns its rows have
// that the list lost; the caller's when none is left.
TableSchema usableSchema(const QSqlDatabase& db, const TableSchema& fallback)
{
    TableSchema stored;
    try {
        stored = storage::readStoredSchema(db, QStringLiteral("main"));
    } catch (const TableError&) {
        return fallback;
    }
    TableSchema usable;
    for (const FieldDef& f : stored.fields) {
        const bool badName = f.name.trimmed().isEmpty() || f.name.startsWith(QLatin1Char('_'));
        if (!badName && !usable.field(f.name))
            usable.fields.push_back(f);
    }
    for (const FieldDef& f : storage::unlistedColumns(db, QStringLiteral("main"), usable, fallback))
        usable.fields.push_back(f);
    for (const IndexDef& ix : stored.indexes) {
        TableSchema with = usable;
        with.indexes.push_back(ix);
        try {
            with.validate();
            usable.indexes.push_back(ix);
        } catch (const TableError&) {
        }
    }
    return usable.fields.empty() ? fallback : usable;
}

struct ReadRows {
    TableSchema schema;
    QList<QPair<qint64, QVariantList>> rows;
    QList<QPair<QString, qint64>> counters;
    int lost = 0;              // row ids that sat on a page that could not be read
    bool lostCounted = true;   // false when the damage hides rows that were there
};

// The highest row id of the damaged table: SQLite's answer, or the pages' when SQLite cannot
// reach the end of the tree.
std::optional<qint64> topRowId(HeldFile& file, PageReader& pages, ReadRows& read)
{
    const QSqlDatabase db = file.database();
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT max(\"_rid\") FROM main.\"data\"")) && q.next() && !q.lastError().isValid())
        return q.value(0).toLongLong();
    q.finish();
    read.lostCounted = false;
    if (!q.exec(QStringLiteral("SELECT rootpage FROM main.sqlite_master WHERE type = 'table' AND name = 'data'")) || !q.next())
        return std::nullopt;
    const PageReader::RightEdge edge = pages.rightEdge(q.value(0).toLongLong());
    read.lostCounted = edge.whole;
    return edge.top > 0 ? std::optional<qint64>(edge.top) : std::nullopt;
}

// Rows on sound pages SQLite's walk could not reach (a branch page above them damaged): every
// table leaf page of the file that is not free, whose records have the shape of the rows
// (their column count, the row id column empty). None when the free list cannot be read
// whole: a free page may still hold rows deleted long ago.
void readLeafPages(PageReader& pages, const QList<int>& columnOf, int columnCount, ReadRows& read,
                   QSet<qint64>& taken, qint64& steps)
{
    const auto free = pages.freePages();
    if (!pages.usable() || !free) {
        read.lostCounted = false;
        return;
    }
    for (qint64 n = 1; n <= pages.pageCount(); ++n) {
        if (free->contains(n))
            continue;
        for (const StoredRow& row : pages.leafRows(n)) {
            if (--steps < 0)
                return;
            if (row.columns.size() != columnCount || !row.columns.at(0).isNull() || taken.contains(row.rid))
                continue;
            QVariantList values;
            for (const int c : columnOf)
                values << (c < 0 ? QVariant() : row.columns.at(c));
            taken.insert(row.rid);
            read.rows.append({row.rid, values});
        }
    }
}

// Reads every row of the damaged file it can, each once. A walk in row id order stops at a
// page that cannot be read; the row ids after it are then tried one by one (each one failing
// counts as a lost row) until a row reads again, and the walk goes on after it. Row ids a
// damaged tree gives out of order are taken once and never walked back to. When the walk met
// damage, the file's pages are then read directly for rows below a damaged branch. The whole
// read is bounded by the file's size: a row takes at least a byte of it.
ReadRows readRows(HeldFile& file, const TableSchema& fallback)
{
    ReadRows read;
    const QSqlDatabase db = file.database();
    read.schema = usableSchema(db, fallback);
    // Where each field sits among the stored columns (the row id first).
    QHash<QString, int> stored;
    {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("PRAGMA main.table_info(\"data\")")))
            while (q.next())
                stored.insert(q.value(1).toString().toLower(), q.value(0).toInt());
    }
    const bool columnsKnown = !stored.isEmpty();
    QStringList columns;
    QList<int> columnOf;
    for (int i = 0; i < int(read.schema.fields.size()); ++i) {
        const FieldDef& f = read.schema.fields[size_t(i)];
        const int at = columnsKnown ? int(stored.value(f.name.toLower(), -1)) : i + 1;
        columns << (at >= 0 ? quoteIdent(f.name) : QStringLiteral("NULL"));
        columnOf << at;
    }
    const int columnCount = columnsKnown ? int(stored.size()) : int(read.schema.fields.size()) + 1;
    const QString list = columns.join(QLatin1Char(','));

    PageReader pages(file.raw());   // the file's header read once, for both
    const std::optional<qint64> top = topRowId(file, pages, read);
    if (pages.cutShort())
        read.lostCounted = false;
    qint64 steps = file.raw().size() + 1000;
    // Row ids tried one by one cost a lookup each: a row id the damage made huge must not
    // keep a repair busy for minutes.
    qint64 probes = 1'000'000;
    QSet<qint64> taken, lost;
    QSqlQuery walk(db), one(db);
    walk.prepare(QStringLiteral("SELECT \"_rid\", %1 FROM main.\"data\" WHERE \"_rid\" > ? ORDER BY \"_rid\"").arg(list));
    one.prepare(QStringLiteral("SELECT %1 FROM main.\"data\" WHERE \"_rid\" = ?").arg(list));
    const auto take = [&](QSqlQuery& q, qint64 rid, int from) {
        if (taken.contains(rid))
            return;
        taken.insert(rid);
        QVariantList values;
        for (int c = 0; c < columns.size(); ++c)
            values << q.value(from + c);
        read.rows.append({rid, values});
    };
    qint64 after = 0;
    bool damageMet = false;
    for (bool going = true; going;) {
        walk.bindValue(0, after);
        bool failed = !walk.exec();
        while (!failed && walk.next()) {
            if (--steps < 0) {
                going = false;
                break;
            }
            const qint64 rid = walk.value(0).toLongLong();
            take(walk, rid, 1);
            after = std::max(after, rid);
        }
        failed = failed || walk.lastError().isValid();
        walk.finish();
        damageMet = damageMet || failed;
        if (!failed || !top || !going) {
            if (!top && failed)
                read.lostCounted = false;
            break;
        }
        bool resumed = false;
        for (qint64 rid = after + 1; rid <= *top && !resumed && going; ++rid) {
            going = --steps >= 0 && --probes >= 0;
            one.bindValue(0, rid);
            if (one.exec() && one.next()) {
                take(one, rid, 0);
                after = rid;
                resumed = true;
            } else if (one.lastError().isValid()) {
                lost.insert(rid);
            }
            one.finish();
        }
        going = going && resumed;
    }
    if (damageMet && steps >= 0)
        readLeafPages(pages, columnOf, columnCount, read, taken, steps);
    if (steps < 0 || probes < 0)
        read.lostCounted = false;
    read.lost = int(lost.subtract(taken).size());
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT field, last FROM main.\"_autoinc\"")))
        while (q.next())
            read.counters.append({q.value(0).toString(), q.value(1).toLongLong()});
    return read;
}

// Writes the rows read into a new, complete file at `target`. Returns the rows that would
// not go in (e.g. a duplicate key the damaged index had let in).
int writeRows(const QString& target, const ReadRows& read)
{
    tablefiles::create(target, read.schema);
    TableSession fresh;
    fresh.openMain(target);
    const QSqlDatabase db = fresh.database();
    fresh.begin();
    QStringList columns{QStringLiteral("\"_rid\"")}, marks{QStringLiteral("?")};
    for (const FieldDef& f : read.schema.fields) {
        columns << quoteIdent(f.name);
        marks << QStringLiteral("?");
    }
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO main.\"data\" (%1) VALUES (%2)")
                       .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    int refused = 0;
    for (int i = 0; i < read.rows.size(); ++i) {
        if (i == read.rows.size() / 2)
            reached(RepairStage::HalfWritten);
        const auto& [rid, values] = read.rows[i];
        insert.bindValue(0, rid);
        for (int c = 0; c < values.size(); ++c)
            insert.bindValue(c + 1, values[c]);
        if (!insert.exec())
            ++refused;
    }
    for (const auto& [field, last] : read.counters)
        storage::raiseAutoInc(db, QStringLiteral("main"), field, last);
    // Numbers handed out before the damage must not come back either.
    for (const FieldDef& f : read.schema.fields)
        if (f.type == FieldType::AutoInc) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT MAX(%1) FROM main.\"data\"").arg(quoteIdent(f.name)));
            q.next();
            storage::raiseAutoInc(db, QStringLiteral("main"), f.name, q.value(0).toLongLong());
        }
    fresh.commit();
    return refused;
}

QString repairMessage(const QString& path, const QString& problem, const RestructureResult& result,
                      const QString& badPath)
{
    QString lost;
    if (result.rowsLostCounted)
        lost = QStringLiteral("%1 rows unreadable").arg(result.rowsLost);
    else if (result.rowsLost > 0)
        lost = QStringLiteral("at least %1 rows unreadable (the damage hides how many more the file held)")
                   .arg(result.rowsLost);
    else
        lost = QStringLiteral("how many rows the file held cannot be told");
    return QStringLiteral("Table '%1' was damaged (%2): %3 rows recovered, %4; the damaged file is kept as '%5'")
        .arg(tableName(path), problem.simplified())   // one line in the log
        .arg(result.rowsRecovered)
        .arg(lost, tableName(badPath));
}

}  // namespace

QString buildingPath(const QString& path) { return path + QStringLiteral(".repair"); }
QString finishedPath(const QString& path) { return path + QStringLiteral(".repaired"); }

void removeWithJournal(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

QString newestBad(const QString& path)
{
    const QString base = path + QStringLiteral(".bad");
    QString newest;
    for (int n = 0;; ++n) {
        const QString name = n == 0 ? base : base + QString::number(n);
        if (!QFileInfo::exists(name))
            return newest;
        newest = name;
    }
}

RestructureResult salvage(const QString& path, const QString& source, const TableSchema& fallback,
                          const QString& problem)
{
    HeldFile held(source);   // before anything is written: a file that cannot be taken is left alone
    removeWithJournal(buildingPath(path));
    // An empty copy says from the start that a repair is under way, should it be cut short
    // while the rows are read.
    QFile(buildingPath(path)).open(QIODevice::WriteOnly);
    ReadRows read;
    int refused = 0;
    try {
        read = readRows(held, fallback);
        reached(RepairStage::RowsRead);
        QFile::remove(buildingPath(path));
        refused = writeRows(buildingPath(path), read);
    } catch (const TableError& e) {
        removeWithJournal(buildingPath(path));
        throw TableError(TableError::Damaged, QStringLiteral("Table '%1' is damaged (%2) and could not be repaired "
                                                             "(%3); the file is left as it was")
                                                  .arg(tableName(path), problem, e.message()));
    }
    reached(RepairStage::Written);
    renameOrThrow(buildingPath(path), finishedPath(path));
    reached(RepairStage::Finished);
    const QString badPath = source == path ? keepAside(path) : source;
    reached(RepairStage::MovedAside);
    replaceWith(finishedPath(path), path);
    reached(RepairStage::Swapped);
    RestructureResult result;
    result.ok = true;
    result.repaired = true;
    result.rowsRecovered = int(read.rows.size()) - refused;
    result.rowsLost = read.lost + refused;
    result.rowsLostCounted = read.lostCounted;
    result.message = repairMessage(path, problem, result, badPath);
    return result;
}

RestructureResult setAside(const QString& path, const TableSchema& schema, const QString& columns)
{
    refuseLiveJournal(path);
    removeWithJournal(buildingPath(path));
    tablefiles::create(buildingPath(path), schema);
    renameOrThrow(buildingPath(path), finishedPath(path));
    const QString badPath = keepAside(path);
    replaceWith(finishedPath(path), path);
    RestructureResult result;
    result.ok = true;
    result.setAside = true;
    result.message = QStringLiteral("Table '%1' holds %2, not this table's columns (it is another table's file): it "
                                    "is kept as '%3' and the table was made anew, empty")
                         .arg(tableName(path), columns, tableName(badPath));
    return result;
}

std::optional<RestructureResult> finishCutShortRepair(const QString& path, const TableSchema& fallback)
{
    RestructureResult result;
    result.ok = result.repaired = true;
    if (QFileInfo::exists(finishedPath(path))) {
        const QString badPath = QFileInfo::exists(path) ? keepAside(path) : newestBad(path);
        replaceWith(finishedPath(path), path);
        result.message = QStringLiteral("The repair of table '%1' that was cut short is finished; the damaged file "
                                        "is kept as '%2'")
                             .arg(tableName(path), tableName(badPath));
        return result;
    }
    const QString bad = newestBad(path);
    if (QFileInfo::exists(path) || bad.isEmpty())
        return std::nullopt;
    // The table is gone and its damaged file was never repaired: repair it now.
    return salvage(path, bad, fallback, QStringLiteral("a repair was cut short"));
}

}  // namespace repair
}  // namespace platform
