#include "platform/table/restructure.h"

#include "platform/table/tableerror.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablerepair.h"
#include "platform/table/tablesession.h"
#include "platform/table/tablestorage.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <limits>
#include <optional>

namespace platform {

namespace {

using storage::quoteIdent;

// Files checked since they last changed, with the definition they hold: a full check reads
// the whole file, reading the definition opens it, and screens open the same tables again
// and again.
struct FileStamp {
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const FileStamp&) const = default;
};

struct VerifiedFile {
    FileStamp stamp;
    TableSchema schema;
};

QHash<QString, VerifiedFile>& verifiedFiles()
{
    static QHash<QString, VerifiedFile> files;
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
    const auto isInt = [](T t) {
        return t == T::Integer || t == T::Word || t == T::AutoInc || t == T::Boolean || t == T::LargeInt;
    };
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
    return e;
}

// A text column made narrower, or a value turned into text, would cut what is stored: the
// rebuild is refused naming the table, the column and a row, and the file stays as it was.
void refuseCutText(const QSqlDatabase& db, const QString& path, const QString& expression, const FieldDef& to)
{
    if (to.type != FieldType::String || to.size <= 0)
        return;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT \"_rid\", %1 FROM main.\"data\" WHERE length(%1) > %2 LIMIT 1")
                    .arg(expression)
                    .arg(to.size)))
        throw storage::errorFor(q.lastError(), storage::failureText(q.lastError()));
    if (!q.next())
        return;
    throw TableError(TableError::Database,
                     QStringLiteral("Table '%1' holds \"%2\" in row %3, longer than the %4 characters the new "
                                    "definition gives field \"%5\"; it was not restructured")
                         .arg(QFileInfo(path).fileName(), q.value(1).toString(), q.value(0).toString())
                         .arg(to.size)
                         .arg(to.name));
}

// A 64-bit column made a narrower integer would wrap what it cannot hold into another number:
// the rebuild is refused naming the table, the column and a row, as a cut text is.
void refuseNarrowedInteger(const QSqlDatabase& db, const QString& path, const QString& expression, const FieldDef& from,
                           const FieldDef& to)
{
    const bool narrower = to.type == FieldType::Integer || to.type == FieldType::AutoInc || to.type == FieldType::Word;
    if (from.type != FieldType::LargeInt || !narrower)
        return;
    const qint64 low = to.type == FieldType::Word ? 0 : std::numeric_limits<qint32>::min();
    const qint64 high = to.type == FieldType::Word ? 65535 : std::numeric_limits<qint32>::max();
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT \"_rid\", %1 FROM main.\"data\" WHERE %1 < %2 OR %1 > %3 LIMIT 1")
                    .arg(expression)
                    .arg(low)
                    .arg(high)))
        throw storage::errorFor(q.lastError(), storage::failureText(q.lastError()));
    if (!q.next())
        return;
    throw TableError(TableError::Database,
                     QStringLiteral("Table '%1' holds %2 in row %3, past the %4 to %5 the new definition gives field "
                                    "\"%6\"; it was not restructured")
                         .arg(QFileInfo(path).fileName(), q.value(1).toString(), q.value(0).toString())
                         .arg(low)
                         .arg(high)
                         .arg(to.name));
}

// Rewrites the file's rows into the new definition in one transaction: either the file
// has the new columns with every row, or it is left exactly as it was.
void restructure(const QString& path, const TableSchema& listedSchema, const TableSchema& schema)
{
    TableSession session;
    session.openMain(path);
    const QSqlDatabase db = session.database();
    session.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    try {
        // A column whose entry in the column list was lost still holds its values: carried
        // over when the new definition has it, never dropped unseen.
        TableSchema oldSchema = listedSchema;
        for (const FieldDef& f : storage::unlistedColumns(db, QStringLiteral("main"), listedSchema, schema)) {
            if (!schema.field(f.name))
                throw TableError(TableError::Database,
                                 QStringLiteral("Table '%1' holds values in column '%2', which its column list lacks "
                                                "and the new definition drops; it was not restructured")
                                     .arg(QFileInfo(path).fileName(), f.name));
            oldSchema.fields.push_back(f);
        }
        QStringList targets{QStringLiteral("\"_rid\"")}, sources{QStringLiteral("\"_rid\"")};
        QStringList newAutoIncs;
        for (const FieldDef& f : schema.fields) {
            const FieldDef* old = oldSchema.field(f.name);
            if (!old) {
                if (f.type == FieldType::AutoInc)
                    newAutoIncs << f.name;
                continue;
            }
            const QString source = convertExpression(quoteIdent(old->name), *old, f);
            refuseCutText(db, path, source, f);
            refuseNarrowedInteger(db, path, source, *old, f);
            targets << quoteIdent(f.name);
            sources << source;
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

// A check that could not read the file (a lock held past the wait, a refused open) is no
// verdict on it: it names the table and nothing is changed.
[[noreturn]] void cannotCheck(const QString& path, const QString& why)
{
    throw TableError(TableError::Database, QStringLiteral("Table '%1' cannot be checked (%2); nothing was changed")
                                               .arg(QFileInfo(path).fileName(), why));
}

// Runs a check: true when the file is sound, false (with the problem) when it is damaged.
template <class Check>
bool runCheck(const QString& path, QString* problem, Check&& check)
{
    try {
        return check();
    } catch (const TableError& e) {
        if (e.kind() != TableError::Damaged)
            cannotCheck(path, e.message());
        if (problem)
            *problem = e.message();
        return false;
    }
}

// The check of a file that changed since it was last checked, or is checked for the first
// time in this run: cheap, since every screen and poll pays for it. It reads the column list
// and both ends of the rows (SQLite itself compares the header's size with the file's on
// every read). Damage elsewhere is found when a read meets it (the cursor notes it, and the
// next call runs the full check and salvages the file).
bool inspectTable(const QString& path, TableSchema& stored, QString* problem)
{
    return runCheck(path, problem, [&] {
        TableSession session;
        session.openMain(path);
        stored = storage::readSchema(session.database(), QStringLiteral("main"));
        for (const char* order : {"ASC", "DESC"}) {
            QSqlQuery q(session.database());
            if (!q.exec(QStringLiteral("SELECT * FROM main.\"data\" ORDER BY \"_rid\" %1 LIMIT 1").arg(QLatin1String(order))) ||
                (q.next(), q.lastError().isValid()))
                throw storage::errorFor(q.lastError(), storage::failureText(q.lastError()));
        }
        return true;
    });
}

// The columns a file holds, for a message: the first few names, enough to tell the table.
QString columnsText(const TableSchema& stored)
{
    constexpr int kShown = 8;
    QStringList names;
    for (const FieldDef& f : stored.fields) {
        if (names.size() == kShown) {
            names << QStringLiteral("...");
            break;
        }
        names << f.name;
    }
    return names.isEmpty() ? QStringLiteral("no columns") : QStringLiteral("the columns ") + names.join(QStringLiteral(", "));
}

TableSchema storedSchema(const QString& path)
{
    TableSession session;
    session.openMain(path);
    return storage::readSchema(session.database(), QStringLiteral("main"));
}

}  // namespace

namespace {

// A column this program once kept in whole numbers and now keeps with its fraction (a
// register's figure it used to round): every stored value still reads as the same number.
bool widenedToFractions(FieldType stored, FieldType now)
{
    const bool whole = stored == FieldType::Integer || stored == FieldType::Word || stored == FieldType::LargeInt;
    return whole && (now == FieldType::Float || now == FieldType::Currency);
}

}  // namespace

bool sameColumns(const TableSchema& stored, const TableSchema& schema)
{
    if (stored.fields.size() != schema.fields.size())
        return false;
    for (const FieldDef& f : schema.fields) {
        const FieldDef* s = stored.field(f.name);
        if (!s)
            return false;
        if (s->type != f.type ? !widenedToFractions(s->type, f.type) : (s->size != f.size && !isTextType(f.type)))
            return false;
    }
    return true;
}

bool verifyTable(const QString& path, QString* problem)
{
    return runCheck(path, problem, [&] {
        TableSession session;
        session.openMain(path);
        QSqlQuery q(session.database());
        if (!q.exec(QStringLiteral("PRAGMA quick_check")))
            throw storage::errorFor(q.lastError(), storage::failureText(q.lastError()));
        QStringList messages;
        while (q.next())
            messages << q.value(0).toString();
        if (q.lastError().isValid())
            throw storage::errorFor(q.lastError(), storage::failureText(q.lastError()));
        q.finish();
        if (messages != QStringList{QStringLiteral("ok")}) {
            if (problem)
                *problem = messages.mid(0, 3).join(QStringLiteral("; "));
            return false;
        }
        storage::readSchema(session.database(), QStringLiteral("main"));
        return true;
    });
}

RestructureResult createOrRestructure(const QString& folder, const QString& name, const TableSchema& schema,
                                      OpeningCheck check, OtherColumns other) noexcept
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
        // A repair cut short after its copy was whole is finished before the file is looked at.
        if (QFileInfo::exists(repair::finishedPath(path)) ||
            (!QFileInfo::exists(path) && !repair::newestBad(path).isEmpty())) {
            refuseInUse();
            if (const auto finished = repair::finishCutShortRepair(path, schema)) {
                result = *finished;
                tablefiles::clearDamage(path);
            }
        }
        if (!QFileInfo::exists(path)) {
            tablefiles::create(path, schema);
            result.created = true;
        } else {
            // Salvage, then bring the salvaged file to the definition in this same call: a
            // repaired table with its old columns would fail its callers.
            const auto salvageFor = [&](const QString& problem) {
                refuseInUse();
                const RestructureResult repaired = repair::salvage(path, path, schema, problem);
                result.repaired = true;
                result.rowsRecovered = repaired.rowsRecovered;
                result.rowsLost = repaired.rowsLost;
                result.rowsLostCounted = repaired.rowsLostCounted;
                result.message = repaired.message;
                tablefiles::clearDamage(path);
            };
            // A repair cut short while it read or wrote left its copy (empty or not): the
            // file in place is still the damaged one, unless it checks sound.
            const bool unfinished = QFileInfo::exists(repair::buildingPath(path));
            bool fullyChecked = false;
            QString problem;
            std::optional<TableSchema> inspected;
            const auto verified = verifiedFiles().constFind(path);
            if (check == OpeningCheck::Full || unfinished || !tablefiles::damageOf(path).isEmpty()) {
                fullyChecked = true;
                if (verifyTable(path, &problem)) {
                    tablefiles::clearDamage(path);
                    if (unfinished)
                        repair::removeWithJournal(repair::buildingPath(path));
                } else {
                    salvageFor(problem);
                }
            } else if (verified == verifiedFiles().cend() || verified->stamp != stampOf(path)) {
                TableSchema stored;
                if (inspectTable(path, stored, &problem)) {
                    inspected = stored;
                } else {
                    fullyChecked = true;
                    salvageFor(problem);
                }
            } else {
                inspected = verified->schema;   // unchanged since it was checked
            }
            const TableSchema old = inspected ? *inspected : storedSchema(path);
            if (!(old == schema)) {
                refuseInUse();
                // A rebuild reads every row anyway: check them all first, so a damaged file
                // is salvaged rather than copied in part.
                if (!fullyChecked && !verifyTable(path, &problem))
                    salvageFor(problem);
                const TableSchema current = result.repaired ? storedSchema(path) : old;
                if (other == OtherColumns::SetAside && !sameColumns(current, schema)) {
                    const RestructureResult aside = repair::setAside(path, schema, columnsText(current));
                    result.setAside = true;
                    result.message = result.message.isEmpty() ? aside.message
                                                              : result.message + QStringLiteral("; ") + aside.message;
                } else if (!(current == schema)) {
                    restructure(path, current, schema);
                    result.restructured = true;
                }
            }
        }
        // The file now holds `schema` (created, matching or rebuilt to it).
        verifiedFiles().insert(path, {stampOf(path), schema});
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

std::optional<TableSchema> checkedDefinition(const QString& path)
{
    const auto verified = verifiedFiles().constFind(path);
    if (verified == verifiedFiles().cend() || verified->stamp != stampOf(path))
        return std::nullopt;
    return verified->schema;
}

}  // namespace platform
