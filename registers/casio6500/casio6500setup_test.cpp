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

// A register whose blocks are filled out with zero bytes and whose last PLU its block's end
// cuts off: the zero bytes are no PLU, the cut PLU is saved with the rest of its record zero,
// and the session's log says so.
TEST_F(Casio6500SetupTest, ZeroPaddingIsNoPluAndACutPluIsSavedAndNoted)
{
    // "CAKE", twelve zero bytes (16-27), the price 9.99 in packed BCD, thirteen zero bytes
    const QByteArray cake = QByteArray("CAKE").leftJustified(16, ' ') + QByteArray::fromHex("FE0C" "00000999" "FE0D");
    const QByteArray soup = QByteArray("SOUP").leftJustified(16, ' ') + QByteArray::fromHex("FE0C" "00000340" "FE0D");
    QList<QByteArray> blocks{cake + QByteArray(40, '\0'), cake + soup.left(22)};   // SOUP stops after its price
    while (blocks.size() < 7)
        blocks << QByteArray(45, '\0');
    sim::Fixture fixture;
    fixture.setBlocks(QStringLiteral("file-FILE0004"), blocks);
    serve(std::make_unique<sim::Casio6500Dialect>(), fixture);
    runChecked("TILL 6", "Save Programs From Register", {"PLU"});
    auto table = pluTable();
    EXPECT_EQ(ReadRows(*table, {"PLUCode", "Description", "Price1"}),
              (Rows{{1, "CAKE            ", 9.99}, {2, "CAKE            ", 9.99}, {3, "SOUP            ", 3.40}}))
        << historyLogs().toStdString();
    EXPECT_TRUE(historyLogs().contains("PLU: block 2 ends inside record 3")) << historyLogs().toStdString();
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
