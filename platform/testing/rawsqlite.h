#pragma once
// The baselines of the benchmarks: a table file read or written straight through SQLite,
// without our table layer, in the same run as the layer's own work on the same rows.
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {

// Every value of every row of the table file `file` in `orderBy` order; returns how many were
// not empty.
inline int RawSqliteReadAll(const QString& file, const QString& orderBy)
{
    int values = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT * FROM data ORDER BY \"%1\"").arg(orderBy));
        const int columns = q.record().count();
        while (q.next())
            for (int c = 0; c < columns; ++c)
                values += q.value(c).isNull() ? 0 : 1;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return values;
}

// The rows of the table file `file` inserted again into it, emptied, in one transaction, by a
// prepared insert.
inline void RawSqliteReinsert(const QString& file, const QString& orderBy)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery read(db);
        read.exec(QStringLiteral("SELECT * FROM data ORDER BY \"%1\"").arg(orderBy));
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

} // namespace platform
