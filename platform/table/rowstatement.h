#pragma once
// A prepared SELECT whose rows are read straight through SQLite's C interface, on the
// connection of a QSqlDatabase (Qt's SQLite driver and this code share the system's
// libsqlite3). A cursor's walk reads every value of every row it passes: through QSqlQuery
// each value went into Qt's row cache, was copied out and then converted to its field's
// type; here it goes from SQLite's column to the field's type once.
//
// A step that fails is never the end of the rows: next() returns false and error() says why,
// for the caller to report. finish() lets go of the file; a statement is never left holding
// it between calls. A cursor's UPDATE of its row runs through it too: next() runs it once.

#include "platform/table/fielddef.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class RowStatement {
public:
    // Prepares `sql` on `db`'s connection; when it cannot, isValid() is false and error() says why.
    RowStatement(const QSqlDatabase& db, const QString& sql);
    ~RowStatement();
    RowStatement(const RowStatement&) = delete;
    RowStatement& operator=(const RowStatement&) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    // Binds a stored-form value to parameter `index` (from 0) as QSqlQuery would bind it.
    void bind(int index, const QVariant& value);
    // The next row; false at the end of the rows and after a failed step (see failed()).
    bool next();
    bool failed() const { return m_error.isValid(); }
    // The rows the last write run through it (an UPDATE, a DELETE) changed.
    int changes() const;
    QSqlError error() const { return m_error; }
    // Lets go of the file and forgets an error; the bound values stay until bound again.
    void finish();

    qint64 integer(int column) const;
    // A column as QSqlQuery hands it over: the stored form.
    QVariant stored(int column) const;
    // A column in `field`'s type: storage::fromStorage of the stored form, made directly.
    QVariant value(int column, const FieldDef& field) const;

private:
    QVariant stored(int column, int type) const;   // `type`: the column's SQLite type
    void noteError(int code, const char* what);

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QSqlError m_error;
};

}  // namespace platform
