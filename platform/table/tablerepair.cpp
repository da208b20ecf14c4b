#include "platform/table/tablerepair.h"

#include "platform/table/tableerror.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"
#include "platform/table/tablestorage.h"

#include <QFile>
#include <QFileInfo>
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
                             QStringLiteral("Table '%1' is being written ('%2' lies beside it); it was not repaired "
                                            "and nothing was changed")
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
                throw refused(path, q.lastError().text());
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

// ------------------------------------------------------------------- pages read directly

// One page of the file as it stands on disk, for what SQLite's walk cannot reach.
class PageReader {
public:
    explicit PageReader(QFile& file)
        : m_file(file)
    {
        if (!m_file.isOpen() || !m_file.seek(0))
            return;
        const QByteArray header = m_file.read(100);
        if (header.size() < 100 || !header.startsWith("SQLite format 3"))
            return;
        const int raw = uchar(header[16]) << 8 | uchar(header[17]);
        m_pageSize = raw == 1 ? 65536 : raw;
        if (m_pageSize < 512 || (m_pageSize & (m_pageSize - 1)) != 0) {
            m_pageSize = 0;
            return;
        }
        // The page count is only kept up to date by writers that also stamp it as valid.
        const bool countValid = header.mid(24, 4) == header.mid(92, 4);
        const qint64 count = qint64(quint32(uchar(header[28])) << 24 | quint32(uchar(header[29])) << 16 |
                                    quint32(uchar(header[30])) << 8 | quint32(uchar(header[31])));
        m_cutShort = m_file.size() % m_pageSize != 0 || (countValid && count * m_pageSize > m_file.size());
    }

    // The file lost its end: rows that were on the missing pages cannot even be counted.
    bool cutShort() const { return m_cutShort; }

    // Empty when the page is not wholly in the file.
    QByteArray page(qint64 number)
    {
        if (m_pageSize == 0 || number < 1 || number * m_pageSize > m_file.size() || !m_file.seek((number - 1) * m_pageSize))
            return {};
        const QByteArray bytes = m_file.read(m_pageSize);
        return bytes.size() == m_pageSize ? bytes : QByteArray();
    }

private:
    QFile& m_file;
    qint64 m_pageSize = 0;
    bool m_cutShort = false;
};

// SQLite's variable-length integer at `at`; false when it runs past the page.
bool varint(const QByteArray& page, int& at, qint64& value)
{
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= page.size())
            return false;
        const uchar byte = uchar(page[at++]);
        if (i == 8) {
            v = (v << 8) | byte;
            break;
        }
        v = (v << 7) | (byte & 0x7f);
        if (!(byte & 0x80))
            break;
    }
    value = qint64(v);
    return true;
}

int word16(const QByteArray& page, int at)
{
    return at + 1 < page.size() ? uchar(page[at]) << 8 | uchar(page[at + 1]) : -1;
}

struct RightEdge {
    qint64 top = 0;       // the highest row id the pages still show
    bool whole = false;   // the edge was read down to its last leaf
};

// The highest row id of the table whose tree starts at `root`, read from the pages
// directly: down the right edge of the tree, the last key of each branch page, then the
// rows of the last leaf. Rows past `top` are uncounted when the edge is not whole.
RightEdge rightEdge(PageReader& pages, qint64 root)
{
    RightEdge edge;
    qint64 number = root;
    for (int depth = 0; depth < 32; ++depth) {   // deeper than any real tree: a loop
        const QByteArray page = pages.page(number);
        const int at = number == 1 ? 100 : 0;
        if (page.isEmpty())
            return edge;
        const uchar type = uchar(page[at]);
        const int cells = word16(page, at + 3);
        const int pointers = at + (type == 0x05 ? 12 : 8);
        if ((type != 0x05 && type != 0x0d) || cells < 0)
            return edge;
        for (int c = 0; c < cells; ++c) {
            int cell = word16(page, pointers + 2 * c);
            if (cell < 0 || cell >= page.size())
                return edge;
            qint64 skipped = 0, key = 0;
            const bool read = type == 0x05 ? (cell += 4, varint(page, cell, key)) : varint(page, cell, skipped) && varint(page, cell, key);
            if (!read)
                return edge;
            edge.top = std::max(edge.top, key);
        }
        if (type == 0x0d) {
            edge.whole = true;
            return edge;
        }
        number = qint64(quint32(uchar(page[at + 8])) << 24 | quint32(uchar(page[at + 9])) << 16 |
                        quint32(uchar(page[at + 10])) << 8 | quint32(uchar(page[at + 11])));
    }
    return edge;
}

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
std::optional<qint64> topRowId(HeldFile& file, ReadRows& read)
{
    const QSqlDatabase db = file.database();
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT max(\"_rid\") FROM main.\"data\"")) && q.next() && !q.lastError().isValid())
        return q.value(0).toLongLong();
    q.finish();
    read.lostCounted = false;
    if (!q.exec(QStringLiteral("SELECT rootpage FROM main.sqlite_master WHERE type = 'table' AND name = 'data'")) || !q.next())
        return std::nullopt;
    PageReader pages(file.raw());
    const RightEdge edge = rightEdge(pages, q.value(0).toLongLong());
    read.lostCounted = edge.whole;
    return edge.top > 0 ? std::optional<qint64>(edge.top) : std::nullopt;
}

// Reads every row of the damaged file it can, each once. A walk in row id order stops at a
// page that cannot be read; the row ids after it are then tried one by one (each one failing
// counts as a lost row) until a row reads again, and the walk goes on after it. Row ids a
// damaged tree gives out of order are taken once and never walked back to, and the whole read
// is bounded by the file's size: a row takes at least a byte of it.
ReadRows readRows(HeldFile& file, const TableSchema& fallback)
{
    ReadRows read;
    const QSqlDatabase db = file.database();
    read.schema = usableSchema(db, fallback);
    QSet<QString> present;
    {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("PRAGMA main.table_info(\"data\")")))
            while (q.next())
                present.insert(q.value(1).toString().toLower());
    }
    QStringList columns;
    for (const FieldDef& f : read.schema.fields)
        columns << (present.contains(f.name.toLower()) ? quoteIdent(f.name) : QStringLiteral("NULL"));
    const QString list = columns.join(QLatin1Char(','));

    const std::optional<qint64> top = topRowId(file, read);
    if (PageReader(file.raw()).cutShort())
        read.lostCounted = false;
    qint64 steps = file.raw().size() + 1000;
    QSet<qint64> taken;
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
        if (!failed || !top || !going) {
            if (!top && failed)
                read.lostCounted = false;
            break;
        }
        bool resumed = false;
        for (qint64 rid = after + 1; rid <= *top && !resumed && going; ++rid) {
            going = --steps >= 0;
            one.bindValue(0, rid);
            if (one.exec() && one.next()) {
                take(one, rid, 0);
                after = rid;
                resumed = true;
            } else if (one.lastError().isValid()) {
                ++read.lost;
            }
            one.finish();
        }
        going = going && resumed;
    }
    if (steps < 0)
        read.lostCounted = false;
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
