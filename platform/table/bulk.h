#pragma once
// Set-wise work on an open table that a cursor would do row by row: a grouped sum over the
// rows of a set of keys (the consolidation of polls), a few columns of every row (a lookup
// built from a whole table), the rows of a list of keys or row ids (a selection), the delete
// of every row that matches a filter or of a list of row ids, and the compaction of a file
// after large deletes. Statements are built from the
// table's own field names (a name the table does not have is refused) and bound values.
// Each runs on the table's session, so it joins a transaction open there; a cursor open on
// the table should be refreshed afterwards.

#include "platform/table/filter.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace platform {

struct FieldDef;
class RowStatement;
class Table;

struct GroupedSum {
    enum class Role { Group, Sum, Latest };
    struct Column {
        QString field;
        // Latest: the value of the group's row with the largest setField; Sum: the group's
        // total, empty when the column is empty in every row of the group.
        Role role = Role::Latest;
    };
    QString setField;            // the rows taken are those whose setField is in setValues
    QVariantList setValues;
    QList<Column> columns;       // the result's columns, in this order
};

// One row per group (in the order of the group columns), each value in its field's type.
// Throws TableError for a field the table does not have.
QList<QVariantList> groupedSum(Table& table, const GroupedSum& spec);

// The values of `fields` of every row of the table (whatever the cursor's view), in no
// particular order, each in its field's type: a lookup built from a whole table reads only
// the columns it needs, where a walk reads every field of every row. Throws TableError for a
// field the table does not have.
QList<QVariantList> columnValues(Table& table, const QStringList& fields);

// The rows holding each of `keys` in `keyField` (the first such row of each), `fields` of
// each in its field's type, in the order of `keys`; an empty list in place of a key no row
// holds. One statement, bound once a key: a selection of years of polls costs one lookup a
// key, not one opening. Throws TableError for a field the table does not have.
QList<QVariantList> rowsByKey(Table& table, const QString& keyField, const QVariantList& keys,
                              const QStringList& fields);

// The rows of `rowIds` (row ids, as a grid's bookmarks hold them): `fields` of each in its
// field's type, in the order of `rowIds`; an empty list in place of an id no row holds. One
// statement, bound once an id.
QList<QVariantList> rowsById(Table& table, const QList<qint64>& rowIds, const QStringList& fields);

// The stored text of `field` in every row of the table (whatever the cursor's view), by row
// id; an empty field is absent. A date and time is stored as the wall time it was written
// with ("2026-10-25T01:30:00.000"), the same whatever zone reads it, where value() hands out
// the moment that wall time names in the local zone (a time the clocks skip there moved on
// by the gap). Keys that must name a row in every zone (a poll's identity) are built from it.
// Throws TableError for a field the table does not have.
QHash<qint64, QString> storedTexts(Table& table, const QString& field);
// A stored date and time as value() reads it and a write stores it again: the wall time of
// the moment it names in the local zone. The same text but for a time the clocks skip here;
// keys written from read values before they were built from stored texts have this form.
QString wallTextAsRead(const QString& stored);

// Runs `sql` with `binds` (stored forms) on the table's connection and hands `row` each row
// read: a read of the caller's own that fails as the cursor's reads do (Table::finishRead).
void readRows(Table& table, const QString& sql, const QVariantList& binds,
              const std::function<void(const RowStatement& read)>& row);
// The read's current row, column i in the type of `defs[i]`.
QVariantList typedRow(const RowStatement& read, const QList<const FieldDef*>& defs);

// Deletes every row matching `filter` (never all rows for an empty filter: that is
// Table::emptyTable); returns the number deleted.
int deleteWhere(Table& table, const Filter& filter);

// Deletes the rows of `rowIds` (row ids), whatever the cursor's view, calling `deleted` after
// each id (a progress window's step); an id no row holds is passed over. One statement, bound
// once an id; returns the number deleted.
int deleteRowIds(Table& table, const QList<qint64>& rowIds, const std::function<void()>& deleted = {});

// Rewrites the file without the space deleted rows left. Throws TableError when the file
// cannot be compacted (for instance while a transaction is open on it elsewhere).
void compactTable(const QString& folder, const QString& name);

}  // namespace platform
