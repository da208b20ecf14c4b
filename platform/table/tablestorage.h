#pragma once
// How a table is kept inside its SQLite file. The rows are in the SQL table "data", whose
// hidden column "_rid" identifies a row for as long as it lives. Because SQLite's column
// affinities cannot tell Boolean, Date, Time or Currency apart, the file also keeps its
// column list ("_fields"), its indexes ("_indexes") and the last value handed out by each
// AutoInc column ("_autoinc", so a deleted row's number is never used again).
//
// Stored forms: Boolean 0/1; Currency as an integer count of 1/10000 (exact sums); Date,
// Time and DateTime as ISO text, which sorts and compares correctly; Bytes/Blob as BLOB.

#include "platform/table/fielddef.h"
#include "platform/table/tableerror.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

struct sqlite3;

namespace platform::storage {

inline constexpr qint64 kCurrencyScale = 10000;

QString quoteIdent(const QString& name);
// "alias.data" style qualified name of one of the file's SQL tables.
QString qualified(const QString& alias, const QString& sqlTable);

// The stored form of a value written to `field`; TableError(BadValue) naming the field for one
// it cannot hold (text longer than the column, an amount past the Currency range, ...).
QVariant toStorage(const FieldDef& field, const QVariant& value);
// The same for a value a search or a view compares the stored ones with: a text longer than
// the column stays whole, so it matches none of them instead of the rows holding its start.
QVariant toComparable(const FieldDef& field, const QVariant& value);
// By value: a walk hands over each value just read, and one already of its type moves on.
QVariant fromStorage(const FieldDef& field, QVariant stored);

// Schema kept in the file; readSchema throws TableError(Damaged) when the file holds none or
// one that does not hold together. readStoredSchema reads it as it stands, for a repair.
TableSchema readSchema(const QSqlDatabase& db, const QString& alias);
TableSchema readStoredSchema(const QSqlDatabase& db, const QString& alias);
// Columns the rows have that `listed` lacks (its "_fields" row was lost): typed as `hint` types
// a column of that name where both keep the same kind of value, by their SQL type otherwise.
std::vector<FieldDef> unlistedColumns(const QSqlDatabase& db, const QString& alias, const TableSchema& listed,
                                      const TableSchema& hint);
void writeSchema(const QSqlDatabase& db, const QString& alias, const TableSchema& schema);

// CREATE TABLE for the rows, named `sqlTable` inside `alias`.
void createDataTable(const QSqlDatabase& db, const QString& alias, const QString& sqlTable,
                     const TableSchema& schema);
void createIndexes(const QSqlDatabase& db, const QString& alias, const TableSchema& schema);
void createMetaTables(const QSqlDatabase& db, const QString& alias);

// "ORDER BY" terms of an index (with its collation and directions), ending in "_rid".
QString orderTerms(const TableSchema& schema, const IndexDef* index);
// The column reference used when comparing values of `field` under `index`'s collation.
QString compareTerm(const FieldDef& field, bool caseInsensitive);

// A value below every stored value of `field` but the empty one, for "not empty" as a range.
QVariant lowestValue(const FieldDef& field);

// The AutoInc counters: a column's next value, and raising the counter past a value given
// explicitly. A cursor prepares these statements once per opening and runs them re-bound
// (preparing one per row cost most of a bulk insert); each use ends finished, so the file is
// never held between rows.
//
// Counted raises the counter and returns the value in one statement, atomic on its own, but
// for it SQLite keeps a statement journal (a page written and freed per row, again most of a
// bulk insert's time). Inside a transaction, which holds the file's write lock from its first
// write to its end, Count and then Read do the same without one.
enum class AutoIncStep { Counted, Count, Read };
QString nextAutoIncSql(const QString& alias, AutoIncStep step);   // binds the field's name
QString raiseAutoIncSql(const QString& alias);   // binds the field's name and the value used
// Runs one step on its prepared statement; returns the counter's value (Counted, Read). A
// failure names the field, the table's `file` and the cause (a full disk: DiskFull).
qint64 runAutoIncStep(QSqlQuery& prepared, AutoIncStep step, const QString& field, const QString& file);
void raiseAutoInc(QSqlQuery& prepared, const QString& field, qint64 used, const QString& file);
// The same on the connection's file `alias` ("main": the connection's own file).
void raiseAutoInc(const QSqlDatabase& db, const QString& alias, const QString& field, qint64 used);

void execOrThrow(const QSqlDatabase& db, const QString& sql);

// SQLite's own verdict that a file is damaged (corrupt, or not a database at all). Every other
// failure (a lock still held after the wait, a refused open, a full disk) says nothing about
// the file, and must never start a repair.
bool isDamage(const QSqlError& error);
// A statement that failed because the file lacks a table or column of ours: the file reads,
// but what it holds is not (or no longer) a whole table.
bool isMissingPart(const QSqlError& error);
// The TableError for a failed statement: Damaged for either of the above, Database for the rest.
TableError errorFor(const QSqlError& error, const QString& message);
// What `error` of a statement on `driver`'s connection says, as one sentence: SQLite's own
// words, never run together with the driver's ("database is locked Unable to commit
// transaction"), with the system's for the file operation that failed ("database or disk is
// full (File too large)") when SQLite kept them. A file another program holds (its read keeps
// our write from ending past the wait) says so and what to do, naming it as `file`.
QString failureText(const QSqlError& error, const QSqlDriver* driver = nullptr,
                    const QString& file = QStringLiteral("the file"));
// Whether `error` is a file another program holds past the wait (SQLITE_BUSY, SQLITE_LOCKED).
bool isBusy(const QSqlError& error);
// The SQLite connection under `driver` (Qt's driver links the same libsqlite3), or nullptr.
sqlite3* connectionOf(const QSqlDriver* driver);

}  // namespace platform::storage
