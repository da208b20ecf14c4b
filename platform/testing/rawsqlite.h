#pragma once
// The baselines of the benchmarks: what SQLite alone does with a table file's rows, through
// Qt's driver and nothing of our table layer.
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace platform {

// Every value of every row of `file`'s table in the order of `orderBy` (a quoted column);
// returns how many values were not empty.
inline int rawReadEveryValue(const QString& file, const QString& orderBy)
{
    int values = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT * FROM data ORDER BY %1").arg(orderBy));
        const int columns = q.record().count();
        while (q.next())
            for (int c = 0; c < columns; ++c)
                values += q.value(c).isNull() ? 0 : 1;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return values;
}

// The rows of `file`'s table in the order of `orderBy`, without the row id, and the names
// of their columns.
struct RawRows {
    QStringList columns;
    QList<QVariantList> rows;
};

inline RawRows rawRows(const QString& file, const QString& orderBy)
{
    RawRows result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery read(db);
        read.setForwardOnly(true);
        read.exec(QStringLiteral("SELECT * FROM data ORDER BY %1").arg(orderBy));
        const QSqlRecord record = read.record();
        const int columns = record.count();
        for (int c = 1; c < columns; ++c)   // the first column is the row id
            result.columns << record.fieldName(c);
        while (read.next()) {
            QVariantList r;
            for (int c = 1; c < columns; ++c)
                r << read.value(c);
            result.rows << r;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return result;
}

// `rows` inserted into `file`'s table in one transaction through one prepared insert; with
// `emptyFirst` the table is emptied in the same transaction.
inline void rawInsertRows(const QString& file, const RawRows& rows, bool emptyFirst = false)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(file);
        db.open();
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
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

// The rows of `file`'s table inserted again into it, emptied, in one transaction through one
// prepared insert.
inline void rawReinsertRows(const QString& file, const QString& orderBy)
{
    rawInsertRows(file, rawRows(file, orderBy), true);
}

// `column` of each row of `file`'s table (in the order of `orderBy`) set to `value` by a
// prepared UPDATE of its own, all in one transaction.
inline void rawUpdateEachRow(const QString& file, const QString& orderBy, const QString& column, const QVariant& value)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery read(db);
        read.exec(QStringLiteral("SELECT rowid FROM data ORDER BY %1").arg(orderBy));
        QList<qint64> rows;
        while (read.next())
            rows << read.value(0).toLongLong();
        read.finish();
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE data SET \"%1\" = ? WHERE rowid = ?").arg(column));
        for (qint64 id : rows) {
            q.bindValue(0, value);
            q.bindValue(1, id);
            q.exec();
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

// How many rows of `file`'s table hold `value` in `column`.
inline int rawCountEqual(const QString& file, const QString& column, const QVariant& value)
{
    int count = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM data WHERE \"%1\" = ?").arg(column));
        q.bindValue(0, value);
        q.exec();
        q.next();
        count = q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return count;
}

}  // namespace platform
