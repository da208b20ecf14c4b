// Importing a QuickBooks list file of 10,000 items, against SQLite alone inserting the same
// rows with one prepared statement in one transaction (goal: at most 3x). One run each.
#include "quickbooks/qblistimport.h"
#include "platform/testing/benchsize.h"
#include "quickbooks/qbtables.h"

#include "platform/desktop/scripteddialogs.h"
#include "platform/testing/benchtimer.h"
#include "platform/testing/scopedenv.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// This one count sizes both the list file built in main and the rows written by rawInsert, so the
// two times compare equal work.
const int kItems = platform::benchSize(10000, 300);

// The reader goes by position, so a field added or dropped here shifts every later value into the
// wrong column. The price repeats every 100 items: item 123 gets the name "Item 123" and the price
// "23.50".
QByteArray itemLine(int i)
{
    // Columns 0..17: keyword, name, 2 unused, type, 2 unused, income account, 4 unused, price,
    // unused, taxable, 2 unused, tax vendor.
    return QStringLiteral("INVITEM\tItem %1\tx\tx\tINVENTORY\tx\tx\tSales\tx\tx\tx\tx\t%2.50\tx\tY\tx\tx\tState Board\r\n")
        .arg(i)
        .arg(i % 100)
        .toLatin1();
}

void rawInsert(const QString& file)
{
    {
        // The inner block ends the life of db and q before removeDatabase runs; Qt warns and
        // leaves queries broken when a connection is removed while still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE items (ItemName TEXT COLLATE NOCASE PRIMARY KEY, ItemType TEXT, "
                              "IncomeAcct TEXT, Price TEXT, Taxable INTEGER, TaxVend TEXT)"));
        // Without the surrounding transaction SQLite would commit, and sync the disk, once for
        // each insert.
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO items VALUES (?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < kItems; ++i) {
            q.bindValue(0, QStringLiteral("Item %1").arg(i));
            q.bindValue(1, QStringLiteral("INVENTORY"));
            q.bindValue(2, QStringLiteral("Sales"));
            q.bindValue(3, QStringLiteral("%1.50").arg(i % 100));
            q.bindValue(4, 1);
            q.bindValue(5, QStringLiteral("State Board"));
            q.exec();
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    platform::ScopedEnv env{"NORVAPOLL_HOME", home.path()};
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService service{dialogs};

    QByteArray file = "!INVITEM\tNAME\r\n";
    for (int i = 0; i < kItems; ++i)
        file += itemLine(i);
    const QString path = home.filePath(QStringLiteral("lists.iif"));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(file);
    out.close();
    // Run before the timer starts, so making the tables is not measured; importFile calls
    // createTables again through store, and that check is part of the time.
    qb::QbListImport::createTables();

    bool ok = false;
    const double ours = platform::millis([&] { ok = qb::QbListImport::importFile(path, 5).ok; });
    // The measured baseline includes opening the database and creating its table, not just the
    // inserts.
    const double raw = platform::millis([&] { rawInsert(home.filePath(QStringLiteral("raw.db"))); });
    if (!ok) {
        std::printf("import failed\n");
        return 1;
    }
    std::printf("QuickBooks list import, %d items: %.0f ms; SQLite prepared inserts %.0f ms: %.2fx (goal <= 3x)\n",
                kItems, ours, raw, ours / raw);
    return 0;
}
