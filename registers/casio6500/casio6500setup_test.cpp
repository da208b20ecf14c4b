// A Casio 6500 entered on the machine setup screen ("TK 6500"), on a port the program settings
// map to the simulated register (its PLUs written by hand in the fixture): the PLU file saved
// from the communications selection through the queue into the machine's PLU table, the
// PC's own columns of the PLUs that come back kept; the files the register neither gives nor
// takes offered neither way.
#include "registers/casio6500/catalogue.h"
#include "registers/casio6500/programming/plu.h"
#include "registers/casio6500/tecrcasio6500.h"

#include "engine/commmachine.h"
#include "engine/testing/commtestbed.h"
#include "engine/testing/recordgolden.h"
#include "registers/casio/casiofamily.h"
#include "shell/queue/tfrmcommselection.h"
#include "shell/setup/testing/machineentry.h"
#include "tools/simulator/casio6500dialect.h"
#include "tools/simulator/simulatorcore.h"

namespace casio6500setuptest {

class Casio6500SetupTest : public TillLineTest {
protected:
    void SetUp() override
    {
        TillLineTest::SetUp();
        RegisterCasioFamily();
        RegisterCasio6500Family();
        serve(std::make_unique<sim::Casio6500Dialect>(),
              sim::Fixture::load(QStringLiteral(CASIO_FIXTURES "/casio6500-plu.txt")));
        EnterDirectMachine(dialogs, {"TILL 6", "P6", 6, kCasioMfg, tEcrCasio6500::kModel, 0, "Till Line"});
    }

    std::unique_ptr<platform::Table> pluTable()
    {
        tEcrPrgCasio6500Plu plu;
        plu.SetMachine(tMachineContext::Of("TILL 6"));
        return plu.OpenPrgTable(std::make_unique<tEcrPrgCasio6500Plu>());
    }
};

TEST_F(Casio6500SetupTest, ThePluFileIsSavedWithTheUserGroupsKept)
{
    {
        auto table = pluTable();
        for (const auto& [code, name, group] : {std::tuple{2, "OLD TEA", 7}, std::tuple{20, "GONE", 3}}) {
            table->append();
            table->setValue("PLUCode", code);
            table->setValue("Description", QLatin1String(name));
            table->setValue("UserGroup1", group);
            table->setValue("Hash", true);
            table->post();
        }
    }
    runChecked("TILL 6", "Save Programs From Register", {"PLU"});
    auto table = pluTable();
    const QVariant none;
    EXPECT_EQ(ReadRows(*table, {"PLUCode", "Description", "Price1", "LinkPLU", "UnitQuantity", "Random", "UserGroup1", "Hash"}),
              (Rows{{1, "COFFEE          ", 1.50, 0, 0, 0, none, false},
                    {2, "TEA             ", 1.25, 1, 1, 0, 7, true},
                    {3, "MUFFIN          ", 2.75, 0, 0, 123456, none, false},
                    {4, "SANDWICH        ", 4.95, 0, 0, 0, none, false},
                    {5, "SOUP            ", 3.40, 0, 0, 0, none, false},
                    {6, "WATER           ", 0.99, 0, 0, 0, none, false},
                    {7, "JUICE           ", 2.10, 0, 0, 0, none, false},
                    {8, "CAKE            ", 999999.99, 0, 0, 0, none, false}}))
        << historyLogs().toStdString();
}

TEST_F(Casio6500SetupTest, OnlyThePluFileIsOfferedAndOnlyToSave)
{
    TfrmCommSelection selection(nullptr, CommSelectionMode::Communicate);
    EXPECT_NE(jobItem(selection, "TILL 6", "Save Programs From Register", "PLU"), nullptr);
    for (const char* name : {"PLU", "Department", "Tax Table", "Function Text"})
        EXPECT_EQ(jobItem(selection, "TILL 6", "Send Programs To Register", name), nullptr) << name;
    for (const char* name : {"Department", "Tax Table", "Server", "Keyboard"})
        EXPECT_EQ(jobItem(selection, "TILL 6", "Save Programs From Register", name), nullptr) << name;
}

}  // namespace casio6500setuptest
