#include "engine/machine.h"

#include "engine/testing/ecrtestbed.h"
#include "engine/testing/testprg.h"
#include "platform/table/bulk.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablesession.h"

#include <QDir>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class MachineTest : public EcrTestBed {
protected:
    void addPrgRow(const QString& machineId, const QString& prgName, const QString& prgId)
    {
        appendRow("MachinePrgs", {{"MachineId", machineId}, {"PrgName", prgName}, {"PrgId", prgId}});
    }

    void setProgramId(const QString& machineId, const QString& programId)
    {
        platform::Table t(dataFolder(), "Machine");
        t.open();
        ASSERT_TRUE(t.findKey({machineId}));
        t.edit();
        t.setValue("ProgramId", programId);
        t.post();
    }
};

}  // namespace

TEST_F(MachineTest, ProgramIdsAreFoundWithoutRegardToCaseAndAddedOnce)
{
    addPrgRow("REG1", "PLU", "77");
    tMachine& m = *CurrentMachine;
    EXPECT_EQ(m.GetPrgId("plu"), "77");

    EXPECT_EQ(m.GetPrgId("Department"), "11");
    EXPECT_EQ(m.GetPrgId("Department"), "11");
    EXPECT_EQ(rowCount(dataFolder(), "MachinePrgs"), 2) << "the first look-up adds exactly one row";

    platform::Table prgs(dataFolder(), "MachinePrgs");
    prgs.open();
    ASSERT_TRUE(prgs.findKey({"REG1", "Department"}));
    EXPECT_EQ(prgs.value("PrgId").toString(), "11");
}

TEST_F(MachineTest, StampsNeedTheExactName)
{
    addPrgRow("REG1", "PLU", "11");
    tMachine& m = *CurrentMachine;
    const QDateTime sent(QDate(2024, 3, 1), QTime(10, 30));
    const QDateTime saved(QDate(2024, 3, 2), QTime(8, 0));

    m.SetLastSent("plu", sent);   // no row of that exact name: nothing happens
    EXPECT_TRUE(m.GetLastSent("PLU").isNull());
    m.SetLastSent("PLU", sent);
    m.SetLastSaved("PLU", saved);
    EXPECT_EQ(m.GetLastSent("PLU"), sent);
    EXPECT_EQ(m.GetLastSaved("PLU"), saved);
    EXPECT_TRUE(m.GetLastSent("plu").isNull());
    EXPECT_TRUE(m.GetLastSent("Department").isNull());
    EXPECT_EQ(rowCount(dataFolder(), "MachinePrgs"), 1);
}

TEST_F(MachineTest, MachinesSharingAProgramIdShareTables)
{
    tEcrPrgTestDept dept;
    const QString reg1 = dept.GetTableName();
    selectMachine("REG3");
    EXPECT_EQ(dept.GetTableName(), reg1);
    EXPECT_EQ(reg1, "11.tEcrPrgTestDept.dat");
    selectMachine("REG2");
    EXPECT_EQ(dept.GetTableName(), "22.tEcrPrgTestDept.dat");

    // A file given its own program id in machine setup leaves the shared table.
    platform::Table prgs(dataFolder(), "MachinePrgs");
    prgs.open();
    ASSERT_TRUE(prgs.findKey({"REG3", "Department"}));
    prgs.edit();
    prgs.setValue("PrgId", "33");
    prgs.post();
    selectMachine("REG3");
    EXPECT_EQ(dept.GetTableName(), "33.tEcrPrgTestDept.dat");
}

TEST_F(MachineTest, ProgramIdsThatCannotNameATableAreRefusedClearly)
{
    const QStringList outside = QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const char* bad : {"", "../x", "a/b", ".hidden", "x..y", "a\\b", "tab\tid"}) {
        SCOPED_TRACE(bad);
        setProgramId("REG1", QString::fromUtf8(bad));
        tEcrPrgTestDept dept;
        try {
            dept.GetTableName();
            ADD_FAILURE() << "accepted";
        } catch (const platform::TableError& e) {
            EXPECT_EQ(e.kind(), platform::TableError::BadName);
            EXPECT_TRUE(e.message().contains(QStringLiteral("program id \"%1\"").arg(QString::fromUtf8(bad))))
                << e.message().toStdString();
        }
        EXPECT_ANY_THROW(dept.OpenPrgTable(std::make_unique<tEcrPrgTestDept>()));
        platform::Table prgs(dataFolder(), "MachinePrgs");
        prgs.open();
        prgs.emptyTable();
    }
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), outside);
}

TEST_F(MachineTest, AnUnknownMachineOrMissingTablesAreErrors)
{
    selectMachine("NOSUCH");
    EXPECT_THROW(CurrentMachine->GetPrgId("PLU"), platform::TableError);
    EXPECT_EQ(rowCount(dataFolder(), "MachinePrgs"), 0);

    QFile::remove(dataFolder() + "/Machine.dat");
    tMachine fresh;
    fresh.SetMachineId("REG1");
    EXPECT_FALSE(fresh.OpenTables());
    EXPECT_EQ(dialogs.messageTexts(), QStringList({"Error opening the Machine table"}));
    EXPECT_THROW(fresh.GetPrgId("PLU"), platform::TableError);
}

TEST_F(MachineTest, RowsAddedElsewhereAreSeen)
{
    tMachine& m = *CurrentMachine;
    EXPECT_EQ(m.GetPrgId("Department"), "11");   // the tables are open from now on
    addPrgRow("REG1", "PLU", "44");              // machine setup, through its own cursor
    setProgramId("REG1", "55");
    EXPECT_EQ(m.GetPrgId("PLU"), "44");
    EXPECT_EQ(m.GetPrgId("Cashier"), "55");
}

// Rows deleted on the PC are counted for every machine whose file is kept in that table
// (same file, same program id), in the machine tables: a program started again reads them.
TEST_F(MachineTest, RowsDeletedAreCountedForEveryMachineSharingTheTableAndKept)
{
    addPrgRow("REG1", "PLU", "11");
    addPrgRow("REG2", "PLU", "22");
    addPrgRow("REG3", "PLU", "11");
    addPrgRow("REG1", "Department", "11");
    tMachine::NoteRowsDeleted(dataFolder(), "plu", "11", 2);
    tMachine::NoteRowsDeleted(dataFolder(), "PLU", "11", 1);

    const struct {
        const char* machine;
        const char* file;
        int deleted;
    } cases[] = {{"REG1", "PLU", 3}, {"REG3", "PLU", 3}, {"REG2", "PLU", 0}, {"REG1", "Department", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.machine, c.file).toStdString());
        tMachine restarted;   // its own cursors, opened afresh
        restarted.SetMachineId(c.machine);
        EXPECT_EQ(restarted.GetDeletedSinceSent(c.file), c.deleted);
    }
    tMachine& m = *CurrentMachine;
    m.SetDeletedSinceSent("PLU", 0);
    EXPECT_EQ(m.GetDeletedSinceSent("PLU"), 0);
    selectMachine("REG3");
    EXPECT_EQ(CurrentMachine->GetDeletedSinceSent("PLU"), 3) << "a send to one register leaves the other's count";
}

// Rows deleted on the PC and their count for the next send are one write: a program killed
// before its commit leaves both the rows and the count as they were, one killed after it
// leaves neither (the count is never kept for rows still there, nor lost for rows gone). So
// too when the deletion is refused on the way: the write is undone whole.
TEST_F(MachineTest, RowsDeletedAndTheirCountAreOneWriteWhereverTheWorkStops)
{
    tEcrPrgTestPlu plu;
    addPrgRow("REG1", "PLU", "11");
    addPrgRow("REG3", "PLU", "11");   // keeps its PLUs in the same table
    const QString table = plu.GetTableName();
    CurrentMachine->CloseTables();
    ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), plu.GetFieldDefs(), plu.GetIndexDefs(), table));
    enum class Stop { KilledBeforeTheCommit, RefusedAfterTheCount, KilledAfterTheCommit };
    const struct {
        const char* name;
        Stop stop;
        int rowsLeft;
        int counted;
    } cases[] = {{"killed before the commit", Stop::KilledBeforeTheCommit, 5, 0},
                 {"refused after the count", Stop::RefusedAfterTheCount, 5, 0},
                 {"killed after the commit", Stop::KilledAfterTheCommit, 2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            platform::Table rows(dataFolder(), table);
            rows.open();
            rows.emptyTable();
            for (int code = 1; code <= 5; ++code) {
                rows.append();
                rows.setValue("Code", code);
                rows.post();
            }
        }
        // the deletion of three rows the register may hold (no stamp of their adding)
        const auto deleteThree = [&] {
            platform::Table rows(dataFolder(), table);
            rows.open();
            QList<qint64> ids;
            for (bool more = rows.first(); more && ids.size() < 3; more = rows.next())
                ids << rows.rowId();
            platform::Transaction write = rows.session().transaction();
            NoteRowsDeletedHere(plu, QList<QDateTime>(ids.size()), rows.sharedSession());
            platform::deleteRowIds(rows, ids);
            if (c.stop == Stop::RefusedAfterTheCount)
                throw platform::TableError(platform::TableError::Database, "refused");
            if (c.stop == Stop::KilledAfterTheCommit)
                write.commit();
            ::raise(SIGKILL);   // no destructor runs: the write's journal is left as a kill leaves it
        };
        if (c.stop == Stop::RefusedAfterTheCount) {
            EXPECT_THROW(deleteThree(), platform::TableError);
        } else {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                deleteThree();
                ::_exit(3);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the deletion ran to its stop";
        }
        EXPECT_EQ(rowCount(dataFolder(), table), c.rowsLeft);
        for (const char* machine : {"REG1", "REG3"}) {
            tMachine restarted;   // as the program started again reads it
            restarted.SetMachineId(machine);
            EXPECT_EQ(restarted.GetDeletedSinceSent("PLU"), c.counted) << machine;
            restarted.SetDeletedSinceSent("PLU", 0);
        }
    }
}

// A row may be on the register unless it was added after the file last went there or came
// from it.
TEST_F(MachineTest, ARowAddedSinceTheFileLastWentOutOrCameInIsNotOnTheRegister)
{
    addPrgRow("REG1", "PLU", "11");
    tMachine& m = *CurrentMachine;
    const QDateTime day(QDate(2026, 12, 1), QTime(9, 0));
    const struct {
        const char* name;
        QDateTime sent, saved, added;
        bool mayHold;
    } cases[] = {
        {"no stamp of its adding", day, day, QDateTime(), true},
        {"added before the last send", day, QDateTime(), day.addSecs(-60), true},
        {"added after the last send", day, QDateTime(), day.addSecs(60), false},
        {"added before the last save", QDateTime(), day, day.addSecs(-60), true},
        {"added after both", day, day.addDays(-1), day.addSecs(60), false},
        {"file never sent nor saved", QDateTime(), QDateTime(), day, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            platform::Table prgs(dataFolder(), "MachinePrgs");
            prgs.open();
            ASSERT_TRUE(prgs.findKey({"REG1", "PLU"}));
            prgs.edit();
            for (const auto& [field, stamp] : {std::pair{"LastSent", c.sent}, std::pair{"LastSaved", c.saved}}) {
                if (stamp.isValid())
                    prgs.setValue(field, stamp);
                else
                    prgs.clearValue(field);
            }
            prgs.post();
        }
        EXPECT_EQ(m.RowsRegisterMayHold("PLU", {c.added}), c.mayHold ? 1 : 0);
    }
}
