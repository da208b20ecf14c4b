#pragma once
// The baselines of the benchmarks: what SQLite alone does with a table file's rows, through
// Qt's driver and nothing of our table layer.
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace platform {

// Runs `work` on a connection of its own to `file`, closed after.
inline void onRawConnection(const QString& file, const std::function<void(QSqlDatabase& db)>& work)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(file);
        db.open();
        work(db);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

// Every value of every row of `file`'s table in the order of `orderBy` (a quoted column);
// returns how many values were not empty.
inline int rawReadEveryValue(const QString& file, const QString& orderBy)
{
    int values = 0;
    onRawConnection(file, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT * FROM data ORDER BY %1").arg(orderBy));
        const int columns = q.record().count();
        while (q.next())
            for (int c = 0; c < columns; ++c)
                values += q.value(c).isNull() ? 0 : 1;
    });
    return values;
}

// The rows of `file`'s table (those `where` takes, else all) in the order of `orderBy`: the
// names of their columns, their values without the row id, and their row ids apart.
struct RawRows {
    QStringList columns;
    QList<QVariantList> rows;
    QList<qint64> ids;
};

inline RawRows rawRows(const QString& file, const QString& orderBy, const QString& where = {})
{
    RawRows result;
    onRawConnection(file, [&](QSqlDatabase& db) {
        QSqlQuery read(db);
        read.setForwardOnly(true);
        read.exec(QStringLiteral("SELECT * FROM data %1 ORDER BY %2")
                      .arg(where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where, orderBy));
        const QSqlRecord record = read.record();
        const int columns = record.count();
        for (int c = 1; c < columns; ++c)   // the first column is the row id
            result.columns << record.fieldName(c);
        while (read.next()) {
            QVariantList r;
            for (int c = 1; c < columns; ++c)
                r << read.value(c);
            result.rows << r;
            result.ids << read.value(0).toLongLong();
        }
    });
    return result;
}

// The columns of `after` whose value differs from `before`'s in a row of the same row id.
inline QStringList rawChangedColumns(const RawRows& before, const RawRows& after)
{
    QHash<qint64, int> at;
    for (int r = 0; r < before.ids.size(); ++r)
        at.insert(before.ids[r], r);
    QStringList changed;
    for (int c = 0; c < after.columns.size(); ++c)
        for (int r = 0; r < after.rows.size(); ++r)
            if (const auto b = at.constFind(after.ids[r]); b == at.cend() || before.rows[*b][c] != after.rows[r][c]) {
                changed << after.columns[c];
                break;
            }
    return changed;
}

// `rows` inserted into `file`'s table in one transaction through one prepared insert; with
// `emptyFirst` the table is emptied in the same transaction.
inline void rawInsertRows(const QString& file, const RawRows& rows, bool emptyFirst = false)
{
    onRawConnection(file, [&](QSqlDatabase& db) {
        db.transaction();
        QSqlQuery q(db);
        if (emptyFirst)
            q.exec(QStringLiteral("DELETE FROM data"));
        QStringList names, marks;
        for (const QString& column : rows.columns) {
            names << QLatin1Char('"') + column + QLatin1Char('"');
            marks << QStringLiteral("?");
        }
        q.prepare(QStringLiteral("INSERT INTO data (%1) VALUES (%2)").arg(names.join(','), marks.join(',')));
        for (const QVariantList& r : rows.rows) {
            for (int c = 0; c < r.size(); ++c)
                q.bindValue(c, r[c]);
            q.exec();
        }
        db.commit();
    });
}

// The rows of `file`'s table inserted again into it, emptied, in one transaction through one
// prepared insert.
inline void rawReinsertRows(const QString& file, const QString& orderBy)
{
    rawInsertRows(file, rawRows(file, orderBy), true);
}

// The row ids of `file`'s table in the order of `orderBy`.
inline QList<qint64> rawRowIds(const QString& file, const QString& orderBy)
{
    QList<qint64> rows;
    onRawConnection(file, [&](QSqlDatabase& db) {
        QSqlQuery read(db);
        read.setForwardOnly(true);
        read.exec(QStringLiteral("SELECT rowid FROM data ORDER BY %1").arg(orderBy));
        while (read.next())
            rows << read.value(0).toLongLong();
    });
    return rows;
}

// Runs `statement` on `db`, prepared once and bound with each of `binds` in turn, in one
// transaction: what SQLite alone does to write a batch of rows.
inline void rawEachInOneTransaction(QSqlDatabase& db, const QString& statement, const QList<QVariantList>& binds)
{
    db.transaction();
    QSqlQuery q(db);
    q.prepare(statement);
    for (const QVariantList& values : binds) {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        q.exec();
    }
    db.commit();
}

// `column` of each row of `file`'s table (in the order of `orderBy`) set to `value` by a
// prepared UPDATE of its own, all in one transaction.
inline void rawUpdateEachRow(const QString& file, const QString& orderBy, const QString& column, const QVariant& value)
{
    onRawConnection(file, [&](QSqlDatabase& db) {
        QSqlQuery read(db);
        read.exec(QStringLiteral("SELECT rowid FROM data ORDER BY %1").arg(orderBy));
        QList<QVariantList> binds;
        while (read.next())
            binds << QVariantList{value, read.value(0).toLongLong()};
        read.finish();
        rawEachInOneTransaction(db, QStringLiteral("UPDATE data SET \"%1\" = ? WHERE rowid = ?").arg(column), binds);
    });
}

// The rows `rows` of `file`'s table deleted by their row ids, a prepared DELETE each, in one
// transaction.
inline void rawDeleteRows(const QString& file, const QList<qint64>& rows)
{
    QList<QVariantList> binds;
    for (qint64 id : rows)
        binds << QVariantList{id};
    onRawConnection(file, [&](QSqlDatabase& db) {
        rawEachInOneTransaction(db, QStringLiteral("DELETE FROM data WHERE rowid = ?"), binds);
    });
}

// `columns` of each of `rows` (by its row id) set to its values there by a prepared UPDATE of
// its own, all in one transaction.
inline void rawUpdateRows(const QString& file, const RawRows& rows, const QStringList& columns)
{
    QStringList sets;
    QList<int> at;
    for (const QString& column : columns) {
        sets << QStringLiteral("\"%1\" = ?").arg(column);
        at << int(rows.columns.indexOf(column));
    }
    QList<QVariantList> binds;
    for (int r = 0; r < rows.rows.size(); ++r) {
        QVariantList values;
        for (int c : at)
            values << rows.rows[r][c];
        binds << (values << rows.ids[r]);
    }
    onRawConnection(file, [&](QSqlDatabase& db) {
        rawEachInOneTransaction(db, QStringLiteral("UPDATE data SET %1 WHERE rowid = ?").arg(sets.join(',')), binds);
    });
}

// The rows of `file`'s table that `where` takes deleted, in one statement.
inline void rawDeleteWhere(const QString& file, const QString& where)
{
    onRawConnection(file, [&](QSqlDatabase& db) { QSqlQuery(db).exec(QStringLiteral("DELETE FROM data WHERE ") + where); });
}

// How many rows of `file`'s table hold `value` in `column`.
inline int rawCountEqual(const QString& file, const QString& column, const QVariant& value)
{
    int count = 0;
    onRawConnection(file, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM data WHERE \"%1\" = ?").arg(column));
        q.bindValue(0, value);
        q.exec();
        q.next();
        count = q.value(0).toInt();
    });
    return count;
}

}  // namespace platform
