// 10,000 Casio 8500 departments in one run: a save decoding the register's packed blocks
// against SQLite inserting the same rows through one prepared statement, and a send
// encoding them against SQLite reading every value. Prints both ratios (goal <= 3x).
#include "registers/casio/casio8500/dept.h"

#include "engine/folders.h"
#include "engine/machine.h"
#include "engine/tableschema.h"
#include "engine/testing/benchmachine.h"
#include "engine/workfile.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "platform/testing/benchtimer.h"
#include "platform/testing/rawsqlite.h"
#include "platform/testing/scopedenv.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kRows = 10000;
constexpr int kRuns = 5;
const QString kMachine = QStringLiteral("BENCH");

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
    AddBenchMachine(folder, kMachine);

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
    const QString order = QStringLiteral("\"DeptNumber\"");
    const platform::RawRows rows = platform::rawRows(file, order);
    const double read = platform::medianMillis(kRuns, [&] { platform::rawRows(file, order); });
    const double send = platform::medianMillis(kRuns, [&] {
        dept.TblToPrgFl(sendFile, table, true);
        sendFile.close();
    });
    writePackedSave(sendPath, savePath, 18 + int(dept.GetFileDescriptor().size()));
    const double insert = platform::medianMillis(kRuns, [&] { platform::rawInsertRows(file, rows, true); });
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
