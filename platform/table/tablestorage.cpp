#include "platform/table/tablestorage.h"

#include "platform/legacy/oledate.h"
#include "platform/table/tableerror.h"
#include "platform/text/messagetext.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <sqlite3.h>

namespace platform::storage {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss.zzz");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

[[noreturn]] void badValue(const FieldDef& field, const QVariant& value)
{
    throw TableError(TableError::BadValue, doesNotFit(value.toString(), field.name, takesInWords(field)), field.name,
                     value);
}

// Dates and times as this layer writes them are read digit by digit: Qt's general format
// parser costs a walk of thousands of rows more than reading the rows. Text of any other
// shape goes to that parser, which decides as before.
int digits(const QString& text, int at, int count)
{
    int value = 0;
    for (int i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool separatorsAt(const QString& text, std::initializer_list<std::pair<int, char16_t>> marks)
{
    for (const auto& [at, mark] : marks)
        if (text[at].unicode() != mark)
            return false;
    return true;
}

// "yyyy-MM-dd" from `at`; an impossible date reads as an invalid one, as the parser has it.
std::optional<QDate> storedDate(const QString& text, int at)
{
    if (!separatorsAt(text, {{at + 4, u'-'}, {at + 7, u'-'}}))
        return std::nullopt;
    const int y = digits(text, at, 4), m = digits(text, at + 5, 2), d = digits(text, at + 8, 2);
    if (y < 0 || m < 0 || d < 0)
        return std::nullopt;
    return QDate(y, m, d);
}

// "HH:mm:ss.zzz" from `at`.
std::optional<QTime> storedTime(const QString& text, int at)
{
    if (!separatorsAt(text, {{at + 2, u':'}, {at + 5, u':'}, {at + 8, u'.'}}))
        return std::nullopt;
    const int h = digits(text, at, 2), m = digits(text, at + 3, 2), sec = digits(text, at + 6, 2),
              ms = digits(text, at + 9, 3);
    if (h < 0 || m < 0 || sec < 0 || ms < 0)
        return std::nullopt;
    return QTime(h, m, sec, ms);
}

// Written the same way, digit by digit: Qt's general formatter costs a mass update of
// thousands of rows (each stamping its change time) more than the update itself. Years
// outside 1..9999 go to that formatter, which decides as before.
void putDigits(char16_t*& out, int value, int count)
{
    for (int i = count - 1; i >= 0; --i, value /= 10)
        out[i] = char16_t(u'0' + value % 10);
    out += count;
}

bool writesFast(const QDate& date)
{
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

void putDate(char16_t*& out, const QDate& date)
{
    putDigits(out, date.year(), 4);
    *out++ = u'-';
    putDigits(out, date.month(), 2);
    *out++ = u'-';
    putDigits(out, date.day(), 2);
}

void putTime(char16_t*& out, const QTime& time)
{
    putDigits(out, time.hour(), 2);
    *out++ = u':';
    putDigits(out, time.minute(), 2);
    *out++ = u':';
    putDigits(out, time.second(), 2);
    *out++ = u'.';
    putDigits(out, time.msec(), 3);
}

QString writeDate(const QDate& date)
{
    if (!writesFast(date))
        return date.toString(kDateFormat);
    char16_t text[10];
    char16_t* out = text;
    putDate(out, date);
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QString writeTime(const QTime& time)
{
    char16_t text[12];
    char16_t* out = text;
    putTime(out, time);
    return QString(reinterpret_cast<const QChar*>(text), 12);
}

QString writeDateTime(const QDateTime& stamp)
{
    const QDate date = stamp.date();
    if (!writesFast(date))
        return stamp.toString(kDateTimeFormat);
    char16_t text[23];
    char16_t* out = text;
    putDate(out, date);
    *out++ = u'T';
    putTime(out, stamp.time());
    return QString(reinterpret_cast<const QChar*>(text), 23);
}

QDate readDate(const QString& text)
{
    const auto date = text.size() == 10 ? storedDate(text, 0) : std::nullopt;
    return date ? *date : QDate::fromString(text, kDateFormat);
}

QTime readTime(const QString& text)
{
    const auto time = text.size() == 12 ? storedTime(text, 0) : std::nullopt;
    return time ? *time : QTime::fromString(text, kTimeFormat);
}

QDateTime readDateTime(const QString& text)
{
    if (text.size() == 23 && text[10] == u'T') {
        const auto date = storedDate(text, 0);
        const auto time = storedTime(text, 11);
        if (date && time)
            return date->isValid() && time->isValid() ? legacy::wallMoment(*date, *time) : QDateTime();
    }
    return legacy::wallMomentFromText(text, kDateTimeFormat);
}

QString sqlType(FieldType type)
{
    switch (type) {
    case FieldType::Integer: case FieldType::Word: case FieldType::Boolean:
    case FieldType::Currency: case FieldType::AutoInc: case FieldType::LargeInt:
        return QStringLiteral("INTEGER");
    case FieldType::Float:
        return QStringLiteral("REAL");
    case FieldType::Bytes: case FieldType::Blob:
        return QStringLiteral("BLOB");
    default:
        return QStringLiteral("TEXT");
    }
}

qint64 integerIn(const FieldDef& field, const QVariant& value, qint64 low, qint64 high)
{
    bool ok = false;
    qint64 n = 0;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        ok = std::isfinite(d) && d == std::trunc(d);
        n = qint64(d);
    } else if (value.typeId() == QMetaType::Bool) {
        ok = true;
        n = value.toBool() ? 1 : 0;
    } else {
        n = value.toString().trimmed().toLongLong(&ok);
    }
    if (!ok || n < low || n > high)
        badValue(field, value);
    return n;
}

// A number typed or read as text: only as the screens write one ("1e5" or "1,5" is refused,
// not read otherwise), and only when the column keeps it exactly: a code of 21 digits is
// refused, never stored as the nearest double.
QString plainNumberText(const FieldDef& field, const QVariant& value)
{
    const QString text = value.toString().trimmed();
    if (!isPlainNumber(text))
        badValue(field, value);
    if (const QString inexact = inexactNumber(field, text); !inexact.isEmpty())
        throw TableError(TableError::BadValue, inexact, field.name, value);
    return text;
}

double realFrom(const FieldDef& field, const QVariant& value)
{
    bool ok = false;
    const double d = value.typeId() == QMetaType::QString ? plainNumberText(field, value).toDouble(&ok)
                                                          : value.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        badValue(field, value);
    return d;
}

[[noreturn]] void pastCurrencyRange(const FieldDef& field, const QVariant& value)
{
    throw TableError(TableError::BadValue,
                     QStringLiteral("%1 is past the range of currency field \"%2\" (%3 to %4)")
                         .arg(startOf(value.toString()), field.name, QStringLiteral("-922337203685477.5808"),
                              QStringLiteral("922337203685477.5807")),
                     field.name, value);
}

// A Currency column holds 64-bit counts of 1/10000; an amount past them is refused, never
// wrapped into another number. A text is counted from its digits, so what was typed is kept
// to its last decimal.
qint64 currencyFrom(const FieldDef& field, const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        const std::optional<qint64> units = currencyUnits(plainNumberText(field, value));
        if (!units)
            pastCurrencyRange(field, value);
        return *units;
    }
    const double scaled = realFrom(field, value) * double(kCurrencyScale);
    constexpr double kLimit = 9223372036854775808.0;   // 2^63
    if (scaled >= kLimit || scaled < -kLimit)
        pastCurrencyRange(field, value);
    return qint64(std::llround(scaled));
}

// Qt reads an ISO 8601 "24:00" as the midnight the day begins with: another time than the
// one written, so it is refused.
bool endOfDay(const QString& time)
{
    return time.startsWith(QLatin1String("24"));
}

// A time of day as stored, or given in the same form: hours and minutes whole. ISO 8601 also
// writes a fraction of an hour or a minute ("12,50" is half past twelve), which is no time a
// user types here: a text typed as an amount would be kept as another value.
QTime isoTime(const QString& text)
{
    static const QRegularExpression kClock(QStringLiteral("^\\d{2}:\\d{2}(:\\d{2}([.,]\\d+)?)?$"));
    if (endOfDay(text) || !kClock.match(text).hasMatch())
        return QTime();
    return QTime::fromString(text, Qt::ISODateWithMs);
}

// The value whose date and time of day are stored. A text without an offset is the wall time
// it reads, whatever the local zone makes of it (a time the clocks skip here too, or a
// midnight they skip): held as UTC, which has neither gaps nor repeats, so it is written back
// exactly as it was given.
QDateTime dateTimeFrom(const FieldDef& field, const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0), Qt::UTC);
    const QString text = value.toString();
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (parsed.isValid() && parsed.timeSpec() != Qt::LocalTime && !endOfDay(text.mid(11)))
        return parsed;
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    QTime time(0, 0);
    if (text.size() > 10) {
        time = text[10] == u'T' || text[10] == u' ' ? isoTime(text.mid(11)) : QTime();
    }
    if (!date.isValid() || !time.isValid())
        badValue(field, value);
    return QDateTime(date, time, Qt::UTC);
}

// A column list that cannot be read: a file SQLite reads but that holds no table of ours is
// as damaged as a corrupt one; a lock or a refused read is not damage.
TableError metaTableError(const QSqlError& error)
{
    return errorFor(error, QStringLiteral("The file's column list cannot be read: %1").arg(failureText(error)));
}

}  // namespace

QString quoteIdent(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString qualified(const QString& alias, const QString& sqlTable)
{
    return alias + QLatin1Char('.') + quoteIdent(sqlTable);
}

QVariant toStorage(const FieldDef& field, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (field.type) {
    case FieldType::String: {
        // What the column cannot hold is refused: a cut text would come back as another value.
        QString text = value.toString();
        if (field.size > 0 && text.size() > field.size)
            throw TableError(TableError::BadValue, longerThan(text, field.size, field.name), field.name, value);
        return text;
    }
    case FieldType::Memo:
        return value.toString();
    case FieldType::Integer:
    case FieldType::AutoInc:
        return integerIn(field, value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    case FieldType::Word:
        return integerIn(field, value, 0, 65535);
    case FieldType::LargeInt:
        return integerIn(field, value, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    case FieldType::Boolean:
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed().toLower();
            if (t == QLatin1String("1") || t == QLatin1String("true")) return 1;
            if (t == QLatin1String("0") || t == QLatin1String("false")) return 0;
            badValue(field, value);
        }
        return value.toBool() ? 1 : 0;
    case FieldType::Float:
        return realFrom(field, value);
    case FieldType::Currency:
        return currencyFrom(field, value);
    case FieldType::Date:
        if (value.typeId() == QMetaType::QDate) {
            if (!value.toDate().isValid()) badValue(field, value);
            return writeDate(value.toDate());
        }
        return writeDate(dateTimeFrom(field, value).date());
    case FieldType::Time: {
        QTime t = value.typeId() == QMetaType::QTime ? value.toTime() : QTime();
        if (value.typeId() == QMetaType::QDateTime)
            t = value.toDateTime().time();
        else if (value.typeId() != QMetaType::QTime)
            t = isoTime(value.toString());
        if (!t.isValid())
            badValue(field, value);
        return writeTime(t);
    }
    case FieldType::DateTime: {
        const QDateTime dt = dateTimeFrom(field, value);
        if (!dt.isValid()) badValue(field, value);
        return writeDateTime(dt);
    }
    case FieldType::Bytes:
    case FieldType::Blob:
        return value.toByteArray();
    }
    return QVariant();
}

QVariant toComparable(const FieldDef& field, const QVariant& value)
{
    if (field.type == FieldType::String && value.isValid() && !value.isNull())
        return value.toString();
    return toStorage(field, value);
}

QVariant fromStorage(const FieldDef& field, QVariant stored)
{
    if (stored.isNull())
        return QVariant();
    // Every row a walk reads passes here: hand on what already has its type.
    switch (field.type) {
    case FieldType::String: case FieldType::Memo:
        if (stored.typeId() == QMetaType::QString)
            return stored;
        return stored.toString();
    case FieldType::Integer: case FieldType::Word: case FieldType::AutoInc:
        // SQLite hands integers over as 64 bits; the columns hold 32 (checked on writing).
        return stored.typeId() == QMetaType::LongLong ? QVariant(int(stored.toLongLong())) : QVariant(stored.toInt());
    case FieldType::LargeInt:
        return stored.typeId() == QMetaType::LongLong ? stored : QVariant(stored.toLongLong());
    case FieldType::Boolean:
        return stored.toLongLong() != 0;
    case FieldType::Float:
        if (stored.typeId() == QMetaType::Double)
            return stored;
        return stored.toDouble();
    case FieldType::Currency:
        return double(stored.toLongLong()) / double(kCurrencyScale);
    case FieldType::Date:
        return readDate(stored.toString());
    case FieldType::Time:
        return readTime(stored.toString());
    case FieldType::DateTime:
        return readDateTime(stored.toString());
    case FieldType::Bytes: case FieldType::Blob:
        return stored.toByteArray();
    }
    return QVariant();
}

void execOrThrow(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw errorFor(q.lastError(), QStringLiteral("%1: %2").arg(sql, failureText(q.lastError())));
}

bool isDamage(const QSqlError& error)
{
    // The driver hands on SQLite's (possibly extended) result code; the low byte is the
    // primary one: 11 SQLITE_CORRUPT, 26 SQLITE_NOTADB.
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
    if (numeric && (code == 11 || code == 26))
        return true;
    // Some failures reach us without a code (a step that failed inside the driver): SQLite's
    // fixed texts for the same two results.
    const QString text = error.text();
    return text.contains(QLatin1String("database disk image is malformed")) ||
           text.contains(QLatin1String("file is not a database"));
}

bool isMissingPart(const QSqlError& error)
{
    return error.text().contains(QLatin1String("no such table")) || error.text().contains(QLatin1String("no such column"));
}

// SQLite's primary result code, or -1 when the driver gave none.
int primaryCode(const QSqlError& error)
{
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
    return numeric ? code : -1;
}

TableError errorFor(const QSqlError& error, const QString& message)
{
    if (isDamage(error) || isMissingPart(error))
        return TableError(TableError::Damaged, message);
    // 13 SQLITE_FULL, 8 SQLITE_READONLY.
    const int code = primaryCode(error);
    if (code == 13 || error.text().contains(QLatin1String("database or disk is full")))
        return TableError(TableError::DiskFull, message);
    if (code == 8 || error.text().contains(QLatin1String("readonly database")))
        return TableError(TableError::ReadOnly, message);
    return TableError(TableError::Database, message);
}

sqlite3* connectionOf(const QSqlDriver* driver)
{
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

bool isBusy(const QSqlError& error)
{
    // 5 SQLITE_BUSY, 6 SQLITE_LOCKED
    const int code = primaryCode(error);
    return code == 5 || code == 6 || error.text().contains(QLatin1String("database is locked"))
           || error.text().contains(QLatin1String("database table is locked"));
}

QString failureText(const QSqlError& error, const QSqlDriver* driver, const QString& file)
{
    if (isBusy(error))
        return QStringLiteral("another program is using %1 (database is locked); try again once it has finished with it")
            .arg(file);
    // SQLite's words; the driver's own ("Unable to fetch row") add nothing
    const QString sqlite = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    sqlite3* connection = connectionOf(driver);
    const int systemError = connection ? sqlite3_system_errno(connection) : 0;
    if (systemError == 0)
        return sqlite;
    return QStringLiteral("%1 (%2)").arg(sqlite, QString::fromLocal8Bit(std::strerror(systemError)));
}

TableSchema readSchema(const QSqlDatabase& db, const QString& alias)
{
    TableSchema schema = readStoredSchema(db, alias);
    // An edited or damaged definition (an index naming a column that is not there) would
    // fail every statement built from it.
    try {
        schema.validate();
    } catch (const TableError& e) {
        throw TableError(TableError::Damaged, QStringLiteral("The file's definition is damaged: %1").arg(e.message()));
    }
    return schema;
}

TableSchema readStoredSchema(const QSqlDatabase& db, const QString& alias)
{
    TableSchema schema;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT name, type, size, required FROM %1 ORDER BY pos")
                    .arg(qualified(alias, QStringLiteral("_fields")))))
        throw metaTableError(q.lastError());
    while (q.next()) {
        const auto type = fieldTypeFromName(q.value(1).toString());
        if (!type)
            throw TableError(TableError::Damaged,
                             QStringLiteral("Unknown field type '%1'").arg(q.value(1).toString()));
        schema.fields.push_back({q.value(0).toString(), *type, q.value(2).toInt(), q.value(3).toBool()});
    }
    if (!q.exec(QStringLiteral("SELECT name, fields, options, descfields FROM %1 ORDER BY pos")
                    .arg(qualified(alias, QStringLiteral("_indexes")))))
        throw metaTableError(q.lastError());
    while (q.next()) {
        IndexDef ix;
        ix.name = q.value(0).toString();
        ix.fields = q.value(1).toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
        ix.options = IndexOptions(q.value(2).toInt());
        ix.descFields = q.value(3).toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
        schema.indexes.push_back(ix);
    }
    if (schema.fields.empty())
        throw TableError(TableError::Damaged, QStringLiteral("The file's column list is empty"));
    return schema;
}

std::vector<FieldDef> unlistedColumns(const QSqlDatabase& db, const QString& alias, const TableSchema& listed,
                                      const TableSchema& hint)
{
    std::vector<FieldDef> unlisted;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA %1.table_info(\"data\")").arg(alias)))
        return unlisted;
    while (q.next()) {
        const QString name = q.value(1).toString();
        const QString type = q.value(2).toString().toUpper();
        if (name.compare(QLatin1String("_rid"), Qt::CaseInsensitive) == 0 || listed.field(name))
            continue;
        const FieldDef* known = hint.field(name);
        if (known && sqlType(known->type) == type) {
            unlisted.push_back({name, known->type, known->size, false});
            continue;
        }
        const FieldType guessed = type == QLatin1String("INTEGER") ? FieldType::Integer
                                  : type == QLatin1String("REAL")  ? FieldType::Float
                                  : type == QLatin1String("BLOB")  ? FieldType::Blob
                                                                   : FieldType::Memo;
        unlisted.push_back({name, guessed, 0, false});
    }
    return unlisted;
}

void createMetaTables(const QSqlDatabase& db, const QString& alias)
{
    execOrThrow(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (pos INTEGER, name TEXT, type TEXT, "
                                   "size INTEGER, required INTEGER)")
                        .arg(qualified(alias, QStringLiteral("_fields"))));
    execOrThrow(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (pos INTEGER, name TEXT, fields TEXT, "
                                   "options INTEGER, descfields TEXT)")
                        .arg(qualified(alias, QStringLiteral("_indexes"))));
    execOrThrow(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (field TEXT PRIMARY KEY COLLATE NOCASE, "
                                   "last INTEGER NOT NULL)")
                        .arg(qualified(alias, QStringLiteral("_autoinc"))));
}

void writeSchema(const QSqlDatabase& db, const QString& alias, const TableSchema& schema)
{
    execOrThrow(db, QStringLiteral("DELETE FROM %1").arg(qualified(alias, QStringLiteral("_fields"))));
    execOrThrow(db, QStringLiteral("DELETE FROM %1").arg(qualified(alias, QStringLiteral("_indexes"))));
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?)").arg(qualified(alias, QStringLiteral("_fields"))));
    for (size_t i = 0; i < schema.fields.size(); ++i) {
        const FieldDef& f = schema.fields[i];
        q.addBindValue(int(i));
        q.addBindValue(f.name);
        q.addBindValue(fieldTypeName(f.type));
        q.addBindValue(f.size);
        q.addBindValue(f.required ? 1 : 0);
        if (!q.exec())
            throw TableError(TableError::Database, failureText(q.lastError()));
    }
    q.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?)").arg(qualified(alias, QStringLiteral("_indexes"))));
    for (size_t i = 0; i < schema.indexes.size(); ++i) {
        const IndexDef& ix = schema.indexes[i];
        q.addBindValue(int(i));
        q.addBindValue(ix.name);
        q.addBindValue(ix.fields.join(QLatin1Char(';')));
        q.addBindValue(int(ix.options.toInt()));
        q.addBindValue(ix.descFields.join(QLatin1Char(';')));
        if (!q.exec())
            throw TableError(TableError::Database, failureText(q.lastError()));
    }
}

void createDataTable(const QSqlDatabase& db, const QString& alias, const QString& sqlTable,
                     const TableSchema& schema)
{
    QStringList columns{QStringLiteral("\"_rid\" INTEGER PRIMARY KEY")};
    for (const FieldDef& f : schema.fields)
        columns << quoteIdent(f.name) + QLatin1Char(' ') + sqlType(f.type);
    execOrThrow(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(qualified(alias, sqlTable), columns.join(QStringLiteral(", "))));
}

QString compareTerm(const FieldDef& field, bool caseInsensitive)
{
    QString term = quoteIdent(field.name);
    if (caseInsensitive && isTextType(field.type))
        term += QStringLiteral(" COLLATE NOCASE");
    return term;
}

QVariant lowestValue(const FieldDef& field)
{
    // A text column converts every number it is given to text, and no text sorts before
    // the empty one; in the other columns numbers sort first, and texts and blobs after.
    if (sqlType(field.type) == QLatin1String("TEXT"))
        return QStringLiteral("");   // empty, not null: bound as a text
    return -std::numeric_limits<double>::infinity();
}

static QString indexTerms(const TableSchema& schema, const IndexDef& index)
{
    QStringList terms;
    for (const QString& name : index.fields) {
        const FieldDef* f = schema.field(name);
        if (!f)
            throw TableError(TableError::BadDefinition,
                             QStringLiteral("Index '%1' names the unknown field '%2'").arg(index.name, name));
        QString term = compareTerm(*f, index.isCaseInsensitive());
        if (index.isDescending(name))
            term += QStringLiteral(" DESC");
        terms << term;
    }
    return terms.join(QStringLiteral(", "));
}

void createIndexes(const QSqlDatabase& db, const QString& alias, const TableSchema& schema)
{
    for (size_t i = 0; i < schema.indexes.size(); ++i) {
        const IndexDef& ix = schema.indexes[i];
        if (ix.fields.isEmpty())
            continue;   // stored order: the row ids are the index
        execOrThrow(db, QStringLiteral("CREATE %1INDEX %2.\"ix%3\" ON \"data\" (%4)")
                            .arg(ix.isUnique() ? QStringLiteral("UNIQUE ") : QString(), alias)
                            .arg(i)
                            .arg(indexTerms(schema, ix)));
    }
}

QString orderTerms(const TableSchema& schema, const IndexDef* index)
{
    if (!index || index->fields.isEmpty())
        return QStringLiteral("\"_rid\"");
    return indexTerms(schema, *index) + QStringLiteral(", \"_rid\"");
}

QString nextAutoIncSql(const QString& alias, AutoIncStep step)
{
    const QString table = qualified(alias, QStringLiteral("_autoinc"));
    switch (step) {
    case AutoIncStep::Counted:
        return QStringLiteral("INSERT INTO %1 (field, last) VALUES (?, 1) "
                              "ON CONFLICT(field) DO UPDATE SET last = last + 1 RETURNING last").arg(table);
    case AutoIncStep::Count:
        return QStringLiteral("INSERT INTO %1 (field, last) VALUES (?, 1) "
                              "ON CONFLICT(field) DO UPDATE SET last = last + 1").arg(table);
    case AutoIncStep::Read:
        return QStringLiteral("SELECT last FROM %1 WHERE field = ?").arg(table);
    }
    return {};
}

QString raiseAutoIncSql(const QString& alias)
{
    return QStringLiteral("INSERT INTO %1 (field, last) VALUES (?, ?) "
                          "ON CONFLICT(field) DO UPDATE SET last = max(last, excluded.last)")
        .arg(qualified(alias, QStringLiteral("_autoinc")));
}

namespace {
// A failed numbering of `field`, naming the table's file and the cause.
[[noreturn]] void numberingFailed(const QSqlQuery& prepared, const QSqlError& error, const QString& field,
                                  const QString& file)
{
    const QString message = QStringLiteral("Cannot number field '%1' of %2: %3")
                                .arg(field, QDir::toNativeSeparators(file), failureText(error, prepared.driver()));
    // a full disk or a read-only file is said as such; damage is the opening's to find
    const TableError::Kind kind = errorFor(error, message).kind();
    throw TableError(kind == TableError::DiskFull || kind == TableError::ReadOnly ? kind : TableError::Database,
                     message, field);
}
}  // namespace

qint64 runAutoIncStep(QSqlQuery& prepared, AutoIncStep step, const QString& field, const QString& file)
{
    const bool returning = step != AutoIncStep::Count;
    prepared.bindValue(0, field);
    const bool done = prepared.exec() && (!returning || prepared.next());
    const qint64 value = done && returning ? prepared.value(0).toLongLong() : 0;
    const QSqlError error = done ? QSqlError() : prepared.lastError();
    prepared.finish();
    if (!done)
        numberingFailed(prepared, error, field, file);
    return value;
}

void raiseAutoInc(QSqlQuery& prepared, const QString& field, qint64 used, const QString& file)
{
    prepared.bindValue(0, field);
    prepared.bindValue(1, used);
    const bool done = prepared.exec();
    const QSqlError error = done ? QSqlError() : prepared.lastError();
    prepared.finish();
    if (!done)
        numberingFailed(prepared, error, field, file);
}

void raiseAutoInc(const QSqlDatabase& db, const QString& alias, const QString& field, qint64 used)
{
    QSqlQuery q(db);
    if (!q.prepare(raiseAutoIncSql(alias)))
        throw TableError(TableError::Database, failureText(q.lastError()), field);
    raiseAutoInc(q, field, used, alias == QLatin1String("main") ? db.databaseName() : alias);
}

}  // namespace platform::storage
