#include "engine/machine.h"

#include "engine/testing/ecrtestbed.h"
#include "engine/testing/testprg.h"
#include "platform/table/tableerror.h"

#include <QDir>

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
