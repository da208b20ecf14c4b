/*
 * Runs one prepared SQLite statement directly on the handle behind a Qt connection: values are
 * bound, next() steps, and the column readers turn the current row into QVariants. Failures of
 * preparing, binding and stepping all land in m_error, and while it is set next() does not step.
 * Use goes round as bind, next, finish, because SQLite refuses to bind to a statement that has
 * been stepped and not reset. The column readers need a current row, so they belong after a next()
 * that returned true.
 */
#include "platform/table/rowstatement.h"

#include "platform/table/tablestorage.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace platform {

namespace {
// Empty for QSqlQuery as well: a value it binds as NULL.
bool isNullValue(const QVariant& value)
{
    // In Qt 6 a QVariant holding a null QString or QByteArray is not null itself, so those two
    // types are looked into below. QString() binds as NULL, QString("") as empty text.
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(value.constData())->isNull();
    default:
        return false;
    }
}
}  // namespace

RowStatement::RowStatement(const QSqlDatabase& db, const QString& sql)
    : m_db(storage::connectionOf(db.driver()))
{
    if (!m_db) {
        m_error = QSqlError(QStringLiteral("Unable to prepare a read"), QStringLiteral("the connection is not SQLite's"),
                            QSqlError::ConnectionError);
        return;
    }
    // The length is in bytes, not characters: 10 QChars are passed as 20.
    const int code = sqlite3_prepare16_v2(m_db, sql.utf16(), int(sql.size() * sizeof(QChar)), &m_stmt, nullptr);
    if (code != SQLITE_OK) {
        // The message is taken before sqlite3_finalize, a further call that may replace the
        // connection's last error.
        noteError(code, "Unable to prepare a read");
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

RowStatement::~RowStatement()
{
    sqlite3_finalize(m_stmt);
}

void RowStatement::noteError(int code, const char* what)
{
    m_error = QSqlError(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(m_db)), QSqlError::StatementError,
                        QString::number(code));
}

void RowStatement::bind(int index, const QVariant& value)
{
    // SQLite numbers parameters from 1.
    const int at = index + 1;
    int code = SQLITE_OK;
    if (isNullValue(value)) {
        code = sqlite3_bind_null(m_stmt, at);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            code = sqlite3_bind_int64(m_stmt, at, value.toLongLong());
            break;
        case QMetaType::Double:
            code = sqlite3_bind_double(m_stmt, at, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray& bytes = *static_cast<const QByteArray*>(value.constData());
            // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. The binding outlives
            // both the caller's value and the local `text` below, so a kept pointer would dangle.
            code = sqlite3_bind_blob(m_stmt, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString text = value.toString();
            code = sqlite3_bind_text16(m_stmt, at, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    // The first failure is the one kept; a later bind neither replaces nor clears it.
    if (code != SQLITE_OK && !failed())
        noteError(code, "Unable to bind a value");
}

bool RowStatement::next()
{
    if (failed())   // a bind that failed: no row is read with a value missing
        return false;
    const int code = sqlite3_step(m_stmt);
    if (code == SQLITE_ROW)
        return true;
    // SQLITE_DONE is also what a successful UPDATE gives, so false alone does not tell success
    // from failure; failed() does.
    if (code != SQLITE_DONE)
        noteError(code, "Unable to fetch row");
    return false;
}

int RowStatement::changes() const
{
    // The count belongs to the connection, not to this statement, so it has to be read before
    // another write runs on m_db.
    return sqlite3_changes(m_db);
}

void RowStatement::finish()
{
    // The reset returns the code of a failed step again; next() has noted it already, so the
    // result is dropped.
    sqlite3_reset(m_stmt);
    m_error = QSqlError();
}

qint64 RowStatement::integer(int column) const
{
    // SQLite converts whatever is stored, and NULL reads as 0; stored() tells the two apart.
    return sqlite3_column_int64(m_stmt, column);
}

QVariant RowStatement::stored(int column) const
{
    return stored(column, sqlite3_column_type(m_stmt, column));
}

QVariant RowStatement::stored(int column, int type) const
{
    switch (type) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(m_stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, column);
    case SQLITE_TEXT: {
        // The text is fetched before its length, so that the count is of the UTF-8 bytes the
        // pointer leads to.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        // SQLite gives a null pointer for a zero-length blob, which makes a null QByteArray here.
        return QByteArray(bytes, sqlite3_column_bytes(m_stmt, column));
    }
    default:
        return QVariant();
    }
}

// The usual pairs of stored form and field type are made here; anything else (a value a
// program other than ours stored in a column of another type) goes through fromStorage.
QVariant RowStatement::value(int column, const FieldDef& field) const
{
    const int type = sqlite3_column_type(m_stmt, column);
    switch (type) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        switch (field.type) {
        case FieldType::Integer: case FieldType::Word: case FieldType::AutoInc:
            return int(sqlite3_column_int64(m_stmt, column));   // 32 bits, checked on writing
        case FieldType::LargeInt:
            return qint64(sqlite3_column_int64(m_stmt, column));
        case FieldType::Boolean:
            return sqlite3_column_int64(m_stmt, column) != 0;
        case FieldType::Currency:
            return double(sqlite3_column_int64(m_stmt, column)) / double(storage::kCurrencyScale);
        default:
            break;
        }
        break;
    case SQLITE_FLOAT:
        if (field.type == FieldType::Float)
            return sqlite3_column_double(m_stmt, column);
        break;
    case SQLITE_TEXT:
        if (isTextType(field.type))
            return stored(column, type);
        break;
    default:
        break;
    }
    // Reached by pairs such as the text '12' in an Integer field or an integer in a Float field.
    // The type read at the top is passed along because SQLite leaves it undefined once a value has
    // been converted.
    return storage::fromStorage(field, stored(column, type));
}

}  // namespace platform
