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

// The rows of `file`'s table inserted again into it, emptied, in one transaction through one
// prepared insert.
inline void rawReinsertRows(const QString& file, const QString& orderBy)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery read(db);
        read.exec(QStringLiteral("SELECT * FROM data ORDER BY %1").arg(orderBy));
        QList<QVariantList> rows;
        const QSqlRecord record = read.record();
        const int columns = record.count();
        while (read.next()) {
            QVariantList r;
            for (int c = 1; c < columns; ++c)   // the first column is the row id
                r << read.value(c);
            rows << r;
        }
        read.finish();
        db.transaction();
        QSqlQuery q(db);
        q.exec(QStringLiteral("DELETE FROM data"));
        QStringList names, marks;
        for (int c = 1; c < columns; ++c) {
            names << QLatin1Char('"') + record.fieldName(c) + QLatin1Char('"');
            marks << QStringLiteral("?");
        }
        q.prepare(QStringLiteral("INSERT INTO data (%1) VALUES (%2)").arg(names.join(','), marks.join(',')));
        for (const QVariantList& r : rows) {
            for (int c = 0; c < r.size(); ++c)
                q.bindValue(c, r[c]);
            q.exec();
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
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
