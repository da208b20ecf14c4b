// 10,000 Casio 8500 departments in one run: a save decoding the register's packed blocks
// against SQLite inserting the same rows through one prepared statement, and a send
// encoding them against SQLite reading every value. Prints both ratios (goal <= 3x).
#include "registers/casio/casio8500/dept.h"

#include "engine/folders.h"
#include "engine/machine.h"
#include "engine/tableschema.h"
#include "engine/workfile.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "platform/testing/benchtimer.h"
#include "platform/testing/scopedenv.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kRows = 10000;
constexpr int kRuns = 5;
const QString kMachine = QStringLiteral("BENCH");
const QString kRaw = QStringLiteral("raw");

void fillDepartments(platform::Table& t)
{
    t.open();
    t.emptyTable();
    platform::Transaction transaction = t.session().transaction();
    for (int i = 1; i <= kRows; ++i) {
        t.append();
        t.setValue("DeptNumber", i);
        t.setValue("Description", QStringLiteral("Dept %1").arg(i));
        t.setValue("Price1", (i % 5000) / 100.0);
        t.setValue("TaxStatus", i % 16);
        t.setValue("Group1", i % 99);
        t.setValue("Hash", i % 2 == 0);
        t.setValue("ListLink2", i % 1000);
        t.post();
    }
    transaction.commit();
    t.close();
}

QSqlDatabase openRaw(const QString& file)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kRaw);
    db.setDatabaseName(file);
    db.open();
    return db;
}

// Every value of every row in key order, straight from SQLite; the rows as they were read.
QList<QVariantList> rawRead(const QString& file, QStringList* columns = nullptr)
{
    QList<QVariantList> rows;
    {
        QSqlDatabase db = openRaw(file);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT * FROM data ORDER BY \"DeptNumber\""));
        const QSqlRecord record = q.record();
        for (int c = 1; columns && c < record.count(); ++c)
            *columns << QLatin1Char('"') + record.fieldName(c) + QLatin1Char('"');
        while (q.next()) {
            QVariantList r;
            for (int c = 1; c < record.count(); ++c)   // the first column is the row id
                r << q.value(c);
            rows << r;
        }
    }
    QSqlDatabase::removeDatabase(kRaw);
    return rows;
}

// `rows` inserted into the emptied table in one transaction through one prepared statement.
void rawInsert(const QString& file, const QStringList& columns, const QList<QVariantList>& rows)
{
    {
        QSqlDatabase db = openRaw(file);
        db.transaction();
        QSqlQuery q(db);
        q.exec(QStringLiteral("DELETE FROM data"));
        q.prepare(QStringLiteral("INSERT INTO data (%1) VALUES (%2)")
                      .arg(columns.join(','), QStringList(columns.size(), QStringLiteral("?")).join(',')));
        for (const QVariantList& r : rows) {
            for (int c = 0; c < r.size(); ++c)
                q.bindValue(c, r[c]);
            q.exec();
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(kRaw);
}

// The sent records, zero runs packed, in blocks of whole records as the register sends them.
void writePackedSave(const QString& sendPath, const QString& savePath, int headerBytes)
{
    tWorkFile sent(sendPath), save(savePath);
    sent.openForReading();
    save.create();
    int blocks = 0;
    for (QByteArray block; sent.readBlock(block); ++blocks) {
        QByteArray packed;
        const QByteArray records = blocks == 0 ? block.mid(headerBytes) : block;
        for (int i = 0; i < records.size();) {
            int zeros = 0;
            while (i + zeros < records.size() && records[i + zeros] == 0 && zeros < 255)
                ++zeros;
            if (zeros > 0) {
                packed += char(0xFE);
                packed += char(zeros);
                i += zeros;
            } else {
                packed += records[i++];
            }
        }
        save.appendBlock(packed);
    }
    save.finish(blocks);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    platform::ScopedEnv env("NORVAPOLL_HOME", home.path());
    const QString folder = dataPath(QStringLiteral("Polling"));
    CreateOrRestructureTable(folder, tMachine::MachineFieldDefs(), tMachine::MachineIndexDefs(), "Machine");
    CreateOrRestructureTable(folder, tMachine::PrgsFieldDefs(), tMachine::PrgsIndexDefs(), "MachinePrgs");
    {
        platform::Table machines(folder, "Machine");
        machines.open();
        machines.append();
        machines.setValue("MachineId", kMachine);
        machines.setValue("ProgramId", "1");
        machines.post();
    }

    tEcrPrgCasio8500Dept dept;
    dept.SetMachine(tMachineContext(kMachine));
    const QString name = dept.GetTableName();
    CreateOrRestructureTable(folder, dept.GetFieldDefs(), dept.GetIndexDefs(), name);
    platform::Table table(folder, name);
    std::printf("filling %d departments...\n", kRows);
    fillDepartments(table);
    const QString file = folder + "/" + name;

    const QString sendPath = home.path() + "/send.blk", savePath = home.path() + "/save.blk";
    tWorkFile sendFile(sendPath);
    QStringList columns;
    const QList<QVariantList> rows = rawRead(file, &columns);
    const double read = platform::medianMillis(kRuns, [&] { rawRead(file); });
    const double send = platform::medianMillis(kRuns, [&] {
        dept.TblToPrgFl(sendFile, table, true);
        sendFile.close();
    });
    writePackedSave(sendPath, savePath, 18 + int(dept.GetFileDescriptor().size()));
    const double insert = platform::medianMillis(kRuns, [&] { rawInsert(file, columns, rows); });
    tWorkFile saveFile(savePath);
    const double save = platform::medianMillis(kRuns, [&] {
        dept.PrgFlToTbl(saveFile, table);
        saveFile.close();
    });
    table.open();
    std::printf("SQLite read of every value: %.1f ms\n", read);
    std::printf("send of %d departments: %.1f ms -> %.2fx (goal <= 3x)\n", kRows, send, send / read);
    std::printf("SQLite prepared insert of the same rows: %.1f ms\n", insert);
    std::printf("save of %d packed departments: %.1f ms -> %.2fx (goal <= 3x)\n", table.recordCount(), save, save / insert);
    return 0;
}
