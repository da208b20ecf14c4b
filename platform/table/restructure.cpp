#include "platform/table/restructure.h"

#include "platform/drive/filemodes.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"
#include "platform/table/tablestorage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSet>
#include <QSqlRecord>
#include <optional>

namespace platform {

namespace {

using storage::quoteIdent;

// Files checked since they last changed: a full check reads the whole file, and screens
// open the same tables again and again.
struct FileStamp {
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const FileStamp&) const = default;
};

QHash<QString, FileStamp>& verifiedFiles()
{
    static QHash<QString, FileStamp> files;
    return files;
}

FileStamp stampOf(const QString& path)
{
    const QFileInfo info(path);
    return {info.size(), info.lastModified()};
}

// SQL expression turning a stored value of type `from` into the stored form of `to`.
// Values with no sensible conversion become empty rather than wrong.
QString convertExpression(const QString& column, const FieldDef& from, const FieldDef& to)
{
    using T = FieldType;
    const auto isInt = [](T t) { return t == T::Integer || t == T::Word || t == T::AutoInc || t == T::Boolean; };
    const auto isDateLike = [](T t) { return t == T::Date || t == T::Time || t == T::DateTime; };
    const QString scale = QString::number(storage::kCurrencyScale);
    QString e;
    if (from.type == to.type || (isInt(from.type) && isInt(to.type)) ||
        (isTextType(from.type) && isTextType(to.type))) {
        e = column;
    } else if (isTextType(to.type)) {
        e = from.type == T::Currency ? QStringLiteral("CAST(%1 / %2.0 AS TEXT)").arg(column, scale)
                                     : QStringLiteral("CAST(%1 AS TEXT)").arg(column);
    } else if (isInt(to.type)) {
        e = from.type == T::Currency ? QStringLiteral("(%1 / %2)").arg(column, scale)
                                     : QStringLiteral("CAST(%1 AS INTEGER)").arg(column);
    } else if (to.type == T::Float) {
        e = from.type == T::Currency ? QStringLiteral("(%1 / %2.0)").arg(column, scale)
                                     : QStringLiteral("CAST(%1 AS REAL)").arg(column);
    } else if (to.type == T::Currency) {
        e = QStringLiteral("CAST(round(CAST(%1 AS REAL) * %2) AS INTEGER)").arg(column, scale);
    } else if (isDateLike(to.type) && isDateLike(from.type)) {
        if (to.type == T::Date)
            e = from.type == T::Time ? QStringLiteral("NULL") : QStringLiteral("substr(%1, 1, 10)").arg(column);
        else if (to.type == T::Time)
            e = from.type == T::Date ? QStringLiteral("NULL") : QStringLiteral("substr(%1, 12)").arg(column);
        else
            e = from.type == T::Date ? QStringLiteral("(%1 || 'T00:00:00.000')").arg(column)
                                     : QStringLiteral("('1899-12-30T' || %1)").arg(column);
    } else if (to.type == T::Bytes || to.type == T::Blob) {
        e = QStringLiteral("CAST(%1 AS BLOB)").arg(column);
    } else {
        e = QStringLiteral("NULL");
    }
    if (to.type == T::Boolean && from.type != T::Boolean)
        e = QStringLiteral("(CASE WHEN %1 IS NULL THEN NULL WHEN %1 <> 0 THEN 1 ELSE 0 END)").arg(e);
    if (to.type == T::String && to.size > 0)
        e = QStringLiteral("substr(%1, 1, %2)").arg(e).arg(to.size);
    return e;
}

void createFile(const QString& path, const TableSchema& schema)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerAndGroup))
        throw TableError(TableError::Database, QStringLiteral("Cannot create '%1': %2").arg(path, file.errorString()));
    file.close();
    try {
        TableSession session;
        session.openMain(path);
        const QSqlDatabase db = session.database();
        session.begin();
        storage::createMetaTables(db, QStringLiteral("main"));
        storage::createDataTable(db, QStringLiteral("main"), QStringLiteral("data"), schema);
        storage::createIndexes(db, QStringLiteral("main"), schema);
        storage::writeSchema(db, QStringLiteral("main"), schema);
        session.commit();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

// Rewrites the file's rows into the new definition in one transaction: either the file
// has the new columns with every row, or it is left exactly as it was.
void restructure(const QString& path, const TableSchema& oldSchema, const TableSchema& schema)
{
    TableSession session;
    session.openMain(path);
    const QSqlDatabase db = session.database();
    session.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    try {
        QStringList targets{QStringLiteral("\"_rid\"")}, sources{QStringLiteral("\"_rid\"")};
        QStringList newAutoIncs;
        for (const FieldDef& f : schema.fields) {
            const FieldDef* old = oldSchema.field(f.name);
            if (!old) {
                if (f.type == FieldType::AutoInc)
                    newAutoIncs << f.name;
                continue;
            }
            targets << quoteIdent(f.name);
            sources << convertExpression(quoteIdent(old->name), *old, f);
        }
        QSqlQuery q(db);
        for (int i = 0; i < int(oldSchema.indexes.size()); ++i)
            storage::execOrThrow(db, QStringLiteral("DROP INDEX IF EXISTS main.\"ix%1\"").arg(i));
        storage::createDataTable(db, QStringLiteral("main"), QStringLiteral("data_new"), schema);
        storage::execOrThrow(db, QStringLiteral("INSERT INTO main.\"data_new\" (%1) SELECT %2 FROM main.\"data\"")
                                     .arg(targets.join(QLatin1Char(',')), sources.join(QLatin1Char(','))));
        storage::execOrThrow(db, QStringLiteral("DROP TABLE main.\"data\""));
        storage::execOrThrow(db, QStringLiteral("ALTER TABLE main.\"data_new\" RENAME TO \"data\""));
        // A new AutoInc column numbers the existing rows in the order they were added.
        for (const QString& name : newAutoIncs) {
            storage::execOrThrow(db, QStringLiteral("UPDATE main.\"data\" SET %1 = \"_rid\"").arg(quoteIdent(name)));
            QSqlQuery maxQuery(db);
            maxQuery.exec(QStringLiteral("SELECT MAX(\"_rid\") FROM main.\"data\""));
            maxQuery.next();
            const qint64 top = maxQuery.value(0).toLongLong();
            maxQuery.finish();
            storage::raiseAutoInc(db, QStringLiteral("main"), name, top);
        }
        storage::createIndexes(db, QStringLiteral("main"), schema);
        storage::writeSchema(db, QStringLiteral("main"), schema);
        session.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

QString freeName(const QString& base)
{
    QString name = base;
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = base + QString::number(n);
    return name;
}

// ----------------------------------------------------------------------------- repair
//
// A damaged file is repaired beside itself, so that a repair cut short at any point (a
// failure, a crash, the machine switched off) never leaves the table emptier than it was:
//   1. every row that can be read goes into "<file>.repair", committed as a whole;
//   2. the finished copy is renamed "<file>.repaired": from now on it is the table;
//   3. the damaged file is moved aside as "<file>.bad" (".bad1", ... when taken);
//   4. "<file>.repaired" takes the file's name.
// The next call finishes a repair that reached step 2 and throws away an unfinished copy
// (the damaged file is still in its place then, and is repaired again).

}  // namespace

RepairHook& repairHook()
{
    static RepairHook hook = nullptr;
    return hook;
}

namespace {

void reached(RepairStage stage)
{
    if (repairHook())
        repairHook()(stage);
}

QString buildingPath(const QString& path) { return path + QStringLiteral(".repair"); }
QString finishedPath(const QString& path) { return path + QStringLiteral(".repaired"); }

// Removes a file with SQLite's side files.
void removeWithJournal(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

void renameOrThrow(const QString& from, const QString& to)
{
    if (!QFile::rename(from, to))
        throw TableError(TableError::Database, QStringLiteral("Cannot rename '%1' to '%2'").arg(from, to));
}

// Moves a damaged file aside under a free ".bad" name with its journal, which belongs to it
// (left beside the table's name it would be played into the repaired file). Returns the name.
QString moveAside(const QString& path)
{
    const QString badPath = freeName(path + QStringLiteral(".bad"));
    renameOrThrow(path, badPath);
    if (QFileInfo::exists(path + QStringLiteral("-journal")))
        QFile::rename(path + QStringLiteral("-journal"), badPath + QStringLiteral("-journal"));
    return badPath;
}

// The newest ".bad" of a table ("<file>.bad", then ".bad1", ...), or empty.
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

// The definition a damaged file still holds, less what does not hold together (a repeated
// or empty name, an index on a column that is not there); the caller's when none is left.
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
    int lost = 0;   // row ids that sat on a page that could not be read
};

// Reads every row of a damaged file it can, in row id order. A walk stops at a page that
// cannot be read; the row ids after it are then tried one by one (each one failing counts
// as a lost row) until a row reads again, and the walk goes on from there.
ReadRows readRows(const QString& source, const TableSchema& fallback)
{
    constexpr qint64 kMaxTries = 1'000'000;
    ReadRows read;
    read.schema = fallback;
    TableSession session;
    try {
        session.openMain(source);
    } catch (const TableError&) {
        return read;   // not even openable: the file itself is kept
    }
    const QSqlDatabase db = session.database();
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

    std::optional<qint64> top;
    {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT \"_rid\" FROM main.\"data\" ORDER BY \"_rid\" DESC LIMIT 1")) && q.next())
            top = q.value(0).toLongLong();
    }
    QSqlQuery walk(db), one(db);
    walk.prepare(QStringLiteral("SELECT \"_rid\", %1 FROM main.\"data\" WHERE \"_rid\" > ? ORDER BY \"_rid\"").arg(list));
    one.prepare(QStringLiteral("SELECT %1 FROM main.\"data\" WHERE \"_rid\" = ?").arg(list));
    const auto take = [&](QSqlQuery& q, qint64 rid, int from) {
        QVariantList values;
        for (int c = 0; c < columns.size(); ++c)
            values << q.value(from + c);
        read.rows.append({rid, values});
    };
    qint64 after = 0, tries = 0;
    for (;;) {
        walk.bindValue(0, after);
        bool failed = !walk.exec();
        while (!failed && walk.next()) {
            after = walk.value(0).toLongLong();
            take(walk, after, 1);
        }
        failed = failed || walk.lastError().isValid();
        walk.finish();
        if (!failed || !top)
            break;
        bool resumed = false;
        for (qint64 rid = after + 1; rid <= *top && !resumed && tries < kMaxTries; ++rid, ++tries) {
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
        if (!resumed)
            break;
    }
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
    createFile(target, read.schema);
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

// Repairs the table at `path` from `source`: the damaged file at `path` itself, or the ".bad"
// a repair cut short left behind when there is no file at `path`. Throws, leaving `path`
// as it was, when no repaired file could be built.
RestructureResult salvage(const QString& path, const QString& source, const TableSchema& fallback,
                          const QString& problem)
{
    RestructureResult result;
    removeWithJournal(buildingPath(path));
    // An empty copy says from the start that a repair is under way, should it be cut short
    // while the rows are read.
    QFile(buildingPath(path)).open(QIODevice::WriteOnly);
    const ReadRows read = readRows(source, fallback);
    reached(RepairStage::RowsRead);
    int refused = 0;
    try {
        QFile::remove(buildingPath(path));
        refused = writeRows(buildingPath(path), read);
    } catch (const TableError& e) {
        removeWithJournal(buildingPath(path));
        throw TableError(TableError::Damaged, QStringLiteral("Table '%1' is damaged (%2) and could not be repaired "
                                                             "(%3); the file is left as it was")
                                                  .arg(QFileInfo(path).fileName(), problem, e.message()));
    }
    reached(RepairStage::Written);
    renameOrThrow(buildingPath(path), finishedPath(path));
    reached(RepairStage::Finished);
    const QString badPath = source == path ? moveAside(path) : source;
    reached(RepairStage::MovedAside);
    renameOrThrow(finishedPath(path), path);
    reached(RepairStage::Swapped);
    result.ok = true;
    result.repaired = true;
    result.rowsRecovered = int(read.rows.size()) - refused;
    result.rowsLost = read.lost + refused;
    result.message = QStringLiteral("Table '%1' was damaged (%2): %3 rows recovered, %4 rows unreadable; "
                                    "the damaged file is kept as '%5'")
                         .arg(QFileInfo(path).fileName(), problem.simplified())   // one line in the log
                         .arg(result.rowsRecovered)
                         .arg(result.rowsLost)
                         .arg(QFileInfo(badPath).fileName());
    return result;
}

// Puts right what a repair cut short left. Returns the repair's result when it finished
// one; `unfinished` is set when a copy was being built (the file in place is damaged).
std::optional<RestructureResult> finishCutShortRepair(const QString& path, const TableSchema& fallback,
                                                      bool& unfinished)
{
    unfinished = QFileInfo::exists(buildingPath(path));
    removeWithJournal(buildingPath(path));
    RestructureResult result;
    result.ok = result.repaired = true;
    const QString name = QFileInfo(path).fileName();
    if (QFileInfo::exists(finishedPath(path))) {
        QString badPath = newestBad(path);
        if (QFileInfo::exists(path))
            badPath = moveAside(path);
        renameOrThrow(finishedPath(path), path);
        result.message = QStringLiteral("The repair of table '%1' that was cut short is finished; the damaged file "
                                        "is kept as '%2'")
                             .arg(name, QFileInfo(badPath).fileName());
        return result;
    }
    const QString bad = newestBad(path);
    if (QFileInfo::exists(path) || bad.isEmpty())
        return std::nullopt;
    // The table is gone and its damaged file was never repaired: repair it now.
    return salvage(path, bad, fallback, QStringLiteral("a repair was cut short"));
}

// What a file's own header says of its size: a file shorter than that lost its end.
bool headerFits(const QString& path, QString* problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;   // the statements before have read it; nothing more to learn here
    const QByteArray header = file.read(100);
    const auto word = [&](int at) {
        return quint32(uchar(header[at])) << 24 | quint32(uchar(header[at + 1])) << 16 |
               quint32(uchar(header[at + 2])) << 8 | quint32(uchar(header[at + 3]));
    };
    if (header.size() < 100 || !header.startsWith("SQLite format 3")) {
        *problem = QStringLiteral("the file has no database header");
        return false;
    }
    const quint32 rawPageSize = quint32(uchar(header[16])) << 8 | uchar(header[17]);
    const qint64 pageSize = rawPageSize == 1 ? 65536 : rawPageSize;
    // The page count is only kept up to date by writers that also stamp it as valid.
    const bool countValid = word(24) == word(92);
    if (countValid && qint64(word(28)) * pageSize > file.size()) {
        *problem = QStringLiteral("the file is shorter than its header says (%1 of %2 bytes)")
                       .arg(file.size())
                       .arg(qint64(word(28)) * pageSize);
        return false;
    }
    return true;
}

// The check of a file that changed since it was last checked, or is checked for the first
// time in this run: cheap, since every screen and poll pays for it. It reads the header,
// the column list and both ends of the rows. Damage elsewhere is found when a read meets
// it (the cursor notes it, and the next call runs the full check and salvages the file).
bool inspectTable(const QString& path, TableSchema& stored, QString* problem)
{
    try {
        TableSession session;
        session.openMain(path);
        stored = storage::readSchema(session.database(), QStringLiteral("main"));
        for (const char* order : {"ASC", "DESC"}) {
            QSqlQuery q(session.database());
            if (!q.exec(QStringLiteral("SELECT * FROM main.\"data\" ORDER BY \"_rid\" %1 LIMIT 1").arg(QLatin1String(order)))) {
                *problem = q.lastError().text();
                return false;
            }
            q.next();
            if (q.lastError().isValid()) {
                *problem = q.lastError().text();
                return false;
            }
        }
        return headerFits(path, problem);
    } catch (const TableError& e) {
        *problem = e.message();
        return false;
    }
}

TableSchema storedSchema(const QString& path)
{
    TableSession session;
    session.openMain(path);
    return storage::readSchema(session.database(), QStringLiteral("main"));
}

}  // namespace

bool verifyTable(const QString& path, QString* problem)
{
    try {
        TableSession session;
        session.openMain(path);
        QSqlQuery q(session.database());
        if (!q.exec(QStringLiteral("PRAGMA quick_check"))) {
            if (problem) *problem = q.lastError().text();
            return false;
        }
        QStringList messages;
        while (q.next())
            messages << q.value(0).toString();
        q.finish();
        if (messages != QStringList{QStringLiteral("ok")}) {
            if (problem) *problem = messages.mid(0, 3).join(QStringLiteral("; "));
            return false;
        }
        storage::readSchema(session.database(), QStringLiteral("main"));
        return true;
    } catch (const TableError& e) {
        if (problem) *problem = e.message();
        return false;
    }
}

RestructureResult createOrRestructure(const QString& folder, const QString& name,
                                      const TableSchema& schema) noexcept
{
    RestructureResult result;
    try {
        schema.validate();
        const QString path = tablefiles::filePath(folder, name);
        if (!QFileInfo(folder).isDir())
            throw TableError(TableError::NotFound, QStringLiteral("Folder '%1' does not exist").arg(folder));
        // A table open in this program may be read but not rebuilt: one that already matches
        // is fine to use (a report screen left open must not stop tonight's poll).
        const bool inUse = tablefiles::isOpen(path);
        const auto refuseInUse = [&] {
            if (inUse)
                throw TableError(TableError::Database, QStringLiteral("Table '%1' is in use").arg(name));
        };
        // Leftovers of a repair cut short are put right before the file is looked at.
        const bool leftovers = QFileInfo::exists(buildingPath(path)) || QFileInfo::exists(finishedPath(path)) ||
                               (!QFileInfo::exists(path) && !newestBad(path).isEmpty());
        if (leftovers) {
            refuseInUse();
            bool unfinished = false;
            if (const auto finished = finishCutShortRepair(path, schema, unfinished)) {
                result = *finished;
                result.ok = false;
                tablefiles::clearDamage(path);
            } else if (unfinished) {
                tablefiles::noteDamage(path, QStringLiteral("a repair of the file was cut short"));
            }
        }
        if (!QFileInfo::exists(path)) {
            createFile(path, schema);
            result.created = true;
        } else {
            // Salvage, then bring the salvaged file to the definition in this same call: a
            // repaired table with its old columns would fail its callers.
            const auto salvageFor = [&](const QString& problem) {
                refuseInUse();
                const RestructureResult repaired = salvage(path, path, schema, problem);
                result.repaired = true;
                result.rowsRecovered = repaired.rowsRecovered;
                result.rowsLost = repaired.rowsLost;
                result.message = repaired.message;
                tablefiles::clearDamage(path);
            };
            const QString metDamage = tablefiles::damageOf(path);
            bool fullyChecked = false;
            QString problem;
            std::optional<TableSchema> inspected;
            if (!metDamage.isEmpty()) {
                // A read met damage: check the whole file now.
                fullyChecked = true;
                if (verifyTable(path, &problem))
                    tablefiles::clearDamage(path);
                else
                    salvageFor(problem);
            } else if (verifiedFiles().value(path) != stampOf(path)) {
                TableSchema stored;
                if (inspectTable(path, stored, &problem)) {
                    inspected = stored;
                } else {
                    fullyChecked = true;
                    salvageFor(problem);
                }
            }
            const TableSchema old = inspected ? *inspected : storedSchema(path);
            if (!(old == schema)) {
                refuseInUse();
                // A rebuild reads every row anyway: check them all first, so a damaged file
                // is salvaged rather than copied in part.
                if (!fullyChecked && !verifyTable(path, &problem))
                    salvageFor(problem);
                const TableSchema current = result.repaired ? storedSchema(path) : old;
                if (!(current == schema)) {
                    restructure(path, current, schema);
                    result.restructured = true;
                }
            }
        }
        verifiedFiles().insert(path, stampOf(path));
        result.ok = true;
    } catch (const TableError& e) {
        result.ok = false;
        result.message = result.message.isEmpty() ? e.message() : result.message + QStringLiteral("; ") + e.message();
    } catch (const std::exception& e) {
        result.ok = false;
        result.message = QString::fromLocal8Bit(e.what());
    }
    return result;
}

}  // namespace platform
