/*
 * Builds single SQL statements from a table's checked and quoted field names and runs them with
 * bound values. Callers' names go through fieldDef and values through placeholders, so neither
 * reaches the SQL text as given. Reads and row-id deletes step a RowStatement and end in
 * Table::finishRead, which turns a refused statement or failed step into an exception; the
 * filtered delete uses a QSqlQuery instead. Select lists are built in step with a list of field
 * definitions, by which typedRow later converts each column.
 */
#include "platform/table/bulk.h"

#include "platform/table/rowstatement.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"
#include "platform/table/tablestorage.h"

#include <QSqlError>
#include <QSqlQuery>

namespace platform {

namespace {

// Used for the filtered delete. Binds are positional: binds[0] fills the first placeholder, so
// their order must follow the SQL text.
QSqlQuery run(Table& table, const QString& sql, const QVariantList& binds)
{
    QSqlQuery q(table.session().database());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw TableError(TableError::Database,
                         QStringLiteral("Table '%1': %2").arg(table.name(), storage::failureText(q.lastError())));
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec())
        throw TableError(TableError::Database,
                         QStringLiteral("Table '%1': %2").arg(table.name(), storage::failureText(q.lastError())));
    return q;
}

// `fields` looked up (a name the table lacks throws) and quoted for a select list.
QString selectList(const Table& table, const QStringList& fields, QList<const FieldDef*>& defs)
{
    QStringList select;
    for (const QString& field : fields) {
        const FieldDef& f = table.fieldDef(field);
        // Keeps addresses, not copies: the table's field definitions must stay in place until the
        // last row is converted.
        defs << &f;
        select << storage::quoteIdent(f.name);
    }
    return select.join(QStringLiteral(", "));
}

}  // namespace

// Column i of the statement must be the field defs[i] describes; nothing here checks that the two
// lists agree.
QVariantList typedRow(const RowStatement& read, const QList<const FieldDef*>& defs)
{
    QVariantList row;
    row.reserve(defs.size());
    for (int i = 0; i < defs.size(); ++i)
        row << read.value(i, *defs[i]);
    return row;
}

void readRows(Table& table, const QString& sql, const QVariantList& binds,
              const std::function<void(const RowStatement& read)>& row)
{
    RowStatement read(table.session().database(), sql);
    for (int i = 0; i < binds.size(); ++i)
        read.bind(i, binds[i]);
    // next() is false both at the end and on an error; only finishRead below tells them apart, so
    // rows may already have been handed out when it throws.
    while (read.next())
        row(read);
    table.finishRead(read);   // also for a statement SQLite refused: then nothing was read
}

namespace {

// The first row (in the order of its row id) where `column` holds each of `values` (stored
// forms), `defs` of it; an empty list where none does. One statement, bound once a value.
QList<QVariantList> firstRowsWhereEach(Table& table, const QString& column, const QVariantList& values,
                                       const QList<const FieldDef*>& defs, const QString& select)
{
    // Without fields the select list would be blank and the SQL invalid. Both callers have looked
    // up their names by now, so an unknown field throws even for an empty list of values.
    if (defs.isEmpty() || values.isEmpty())
        return {};
    RowStatement read(table.session().database(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY \"_rid\" LIMIT 1")
                                                       .arg(select, table.sqlSource(), column));
    QList<QVariantList> rows;
    rows.reserve(values.size());
    for (const QVariant& value : values) {
        if (!read.isValid())
            break;
        read.bind(0, value);
        const QVariantList row = read.next() ? typedRow(read, defs) : QVariantList();
        // A failed step also yields no row, so it must be caught before the append or it would
        // pass for a key nobody holds.
        if (read.failed())
            break;
        read.finish();
        // Appending even an empty row keeps result i matched to value i: codes 12, 99, 11 with no
        // row for 99 give three entries, the middle one empty. A repeated value gets its row
        // again.
        rows << row;
    }
    table.finishRead(read);
    return rows;
}

}  // namespace

QList<QVariantList> rowsByKey(Table& table, const QString& keyField, const QVariantList& keys, const QStringList& fields)
{
    const FieldDef& key = table.fieldDef(keyField);
    QList<const FieldDef*> defs;
    const QString select = selectList(table, fields, defs);
    QVariantList values;
    values.reserve(keys.size());
    for (const QVariant& value : keys)
        values << storage::toComparable(key, value);
    return firstRowsWhereEach(table, storage::quoteIdent(key.name), values, defs, select);
}

QList<QVariantList> rowsById(Table& table, const QList<qint64>& rowIds, const QStringList& fields)
{
    QList<const FieldDef*> defs;
    const QString select = selectList(table, fields, defs);
    QVariantList values;
    values.reserve(rowIds.size());
    // Row ids are compared as the integers they are, so they need no toComparable as keys do.
    for (const qint64 id : rowIds)
        values << id;
    return firstRowsWhereEach(table, QStringLiteral("\"_rid\""), values, defs, select);
}

QList<QVariantList> groupedSum(Table& table, const GroupedSum& spec)
{
    const FieldDef& setField = table.fieldDef(spec.setField);
    const QString setColumn = storage::quoteIdent(setField.name);
    QStringList select, groupBy;
    QList<const FieldDef*> fields;
    bool latest = false;
    for (const GroupedSum::Column& c : spec.columns) {
        const FieldDef& f = table.fieldDef(c.field);   // throws for a name the table lacks
        const QString column = storage::quoteIdent(f.name);
        fields << &f;
        switch (c.role) {
        case GroupedSum::Role::Group:
            select << column;
            groupBy << column;
            break;
        // A column empty in every row of the group stays empty: a total of nothing is no 0.
        case GroupedSum::Role::Sum: select << QStringLiteral("SUM(%1)").arg(column); break;
        case GroupedSum::Role::Latest:
            // The CASE is NULL for all rows but number 1, and MAX skips NULLs, so it returns that
            // row's value. For code 10 in polls 1 "Bread" and 2 "Loaf", poll 2 is numbered 1 and
            // gives "Loaf". If row 1's own value is empty the result is empty, not an older value.
            select << QStringLiteral("MAX(CASE WHEN \"_latest\" = 1 THEN %1 END)").arg(column);
            latest = true;
            break;
        }
    }
    // Needed for a sum without Group columns: SQL would answer with one row of NULLs even when no
    // row is chosen.
    if (select.isEmpty() || spec.setValues.isEmpty())
        return {};
    QVariantList binds;
    for (const QVariant& v : spec.setValues)
        binds << storage::toComparable(setField, v);
    const QString marks = QStringList(int(binds.size()), QStringLiteral("?")).join(QLatin1Char(','));
    // The group's rows numbered from the largest setField down: row 1 gives the Latest values.
    const QString partition = groupBy.isEmpty() ? QString() : QStringLiteral("PARTITION BY %1 ").arg(groupBy.join(", "));
    // The numbering needs an inner select because the outer aggregates read its result. The key
    // condition sits inside too, so only chosen rows compete for number 1. If rows of a group tie
    // on the largest setField, which one gets it is left open.
    const QString source =
        latest ? QStringLiteral("(SELECT *, ROW_NUMBER() OVER (%1ORDER BY %2 DESC) AS \"_latest\" FROM %3 WHERE %2 IN (%4))")
                     .arg(partition, setColumn, table.sqlSource(), marks)
               : QStringLiteral("%1 WHERE %2 IN (%3)").arg(table.sqlSource(), setColumn, marks);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(select.join(QStringLiteral(", ")), source);
    if (!groupBy.isEmpty())
        sql += QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(groupBy.join(QStringLiteral(", ")));

    QList<QVariantList> rows;
    // Each role added exactly one select entry and one field, so a sum is read in the type of the
    // column it adds up.
    readRows(table, sql, binds, [&](const RowStatement& read) { rows << typedRow(read, fields); });
    return rows;
}

QList<QVariantList> columnValues(Table& table, const QStringList& fields)
{
    QList<const FieldDef*> defs;
    const QString select = selectList(table, fields, defs);
    if (defs.isEmpty())
        return {};
    QList<QVariantList> rows;
    readRows(table, QStringLiteral("SELECT %1 FROM %2").arg(select, table.sqlSource()), {},
             [&](const RowStatement& read) { rows << typedRow(read, defs); });
    return rows;
}

QHash<qint64, QString> storedTexts(Table& table, const QString& field)
{
    const FieldDef& def = table.fieldDef(field);
    QHash<qint64, QString> texts;
    readRows(table,
             QStringLiteral("SELECT \"_rid\", %1 FROM %2").arg(storage::quoteIdent(def.name), table.sqlSource()), {},
             [&](const RowStatement& read) {
                 // Takes the raw stored value rather than value(), which would pass a date and
                 // time through the local zone.
                 const QVariant stored = read.stored(1);
                 if (!stored.isNull())
                     texts.insert(read.integer(0), stored.toString());
             });
    return texts;
}

QString wallTextAsRead(const QString& stored)
{
    const FieldDef dateTime{QStringLiteral("DateTime"), FieldType::DateTime};
    const QVariant read = storage::fromStorage(dateTime, stored);
    // Text that does not parse as a date and time comes back unchanged. Where clocks jump from
    // 02:00 to 03:00, a stored 02:30 returns as 03:30.
    return read.toDateTime().isValid() ? storage::toStorage(dateTime, read).toString() : stored;
}

int deleteWhere(Table& table, const Filter& filter)
{
    if (filter.isEmpty())
        throw TableError(TableError::BadValue, QStringLiteral("A delete without a condition"));
    QVariantList binds;
    // toSql fills binds as it writes the condition, so it must finish before run receives them.
    const QString condition = filter.toSql(table.schema(), binds);
    QSqlQuery q = run(table, QStringLiteral("DELETE FROM %1 WHERE %2").arg(table.sqlSource(), condition), binds);
    return q.numRowsAffected();
}

int deleteRowIds(Table& table, const QList<qint64>& rowIds, const std::function<void()>& deleted)
{
    // through SQLite's own interface, as the cursor writes its rows
    RowStatement remove(table.session().database(),
                        QStringLiteral("DELETE FROM %1 WHERE \"_rid\" = ?").arg(table.sqlSource()));
    int removed = 0;
    for (const qint64 id : rowIds) {
        if (!remove.isValid())
            break;
        remove.bind(0, id);
        remove.next();
        if (remove.failed())
            break;
        // An id without a row adds 0 but still reaches the callback: two present ids and one
        // absent return 2 after three calls.
        removed += remove.changes();
        remove.finish();
        if (deleted)
            deleted();
    }
    // Ids before the failing one are already deleted when this throws; undoing them takes a
    // transaction opened by the caller.
    table.finishRead(remove);   // a statement refused or a step that failed throws
    return removed;
}

void compactTable(const QString& folder, const QString& name)
{
    // A session of its own, since SQLite refuses VACUUM inside an open transaction.
    TableSession session;
    session.openMain(tablefiles::filePath(folder, name));
    session.exec(QStringLiteral("VACUUM"));
}

}  // namespace platform
