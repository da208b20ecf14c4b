// The guide's steps for the staff files and the logo message: a Sam4s 7000 entered on the
// machine setup screen, on the port the program settings map to the simulated register; the
// files checked in the communications selection, saved with the PLUs and WLUs, then sent back.
#include "registers/sam4s/sam4sfamily.h"

#include "shell/setup/testing/machineentry.h"
#include "tools/simulator/fixture.h"
#include "tools/simulator/sam4sdialect.h"

namespace sam4sstaffsetuptest {

const QString kStaffSave = QStringLiteral("Save Programs From Register"), kStaffSend = QStringLiteral("Send Programs To Register");
// Each file and the group the selection lists it under ("": beside the groups).
const std::pair<const char*, const char*> kStaffFiles[] = {
    {"Employee", "Employee"}, {"Employee Card Read Format", "Employee"}, {"Employee Groups", "Employee"},
    {"Job Code", ""},         {"Authority Levels", ""},                  {"Pay Rate", ""},
    {"Logo Message", ""},     {"PLU", "PLU"},                            {"WLU", ""}};

class Sam4sStaffSetupTest : public TillLineTest {
protected:
    void SetUp() override
    {
        TillLineTest::SetUp();
        serve(std::make_unique<sim::Sam4sDialect>(),
              sim::Fixture::load(QStringLiteral(SAM4S_FIXTURES "/sam4s-7000.txt")));
    }

    // Each file checked under `action` and begun; every session is to end well.
    void run(const QString& action)
    {
        for (const auto& [name, group] : kStaffFiles)
            runJob("SAM 7", action, QLatin1String(name), QLatin1String(group), {});
        platform::Table history(dataFolder(), "History");
        history.open();
        for (bool more = history.first(); more; more = history.next())
            EXPECT_EQ(history.value("Status").toInt(), int(CommStatus::Successful))
                << history.value("CommLog").toString().toStdString();
    }
};

}  // namespace sam4sstaffsetuptest

using namespace sam4sstaffsetuptest;

TEST_F(Sam4sStaffSetupTest, TheStaffFilesAreSavedAndSentBack)
{
    EnterDirectMachine(dialogs, {"SAM 7", "S7", 7, kSam4sMfg, 0, 3, "Till Line"});
    run(kStaffSave);
    const tMachineContext sam7 = tMachineContext::Of("SAM 7");
    const auto rows = [&](const QString& name, const QString& cls, const QStringList& columns) {
        auto table = sam7.OpenExistingPrgTable(name, cls);
        return table ? ReadRows(*table, columns) : Rows{};
    };
    EXPECT_EQ(rows("Employee", "tEcrPrgSam4s7000Employee", {"Description", "Training"}),
              (Rows{{"ANNA", false}, {"BOB~", true}}))
        << historyLogs().toStdString();
    EXPECT_EQ(rows("Job Code", "tEcrPrgSam4s7000JobCode", {"Description"}), (Rows{{"COOK"}, {"WAITER"}}));
    EXPECT_EQ(rows("Pay Rate", "tEcrPrgSam4s7000PayRate", {"PayRate"}), (Rows{{7.5}, {12.34}, {99.99}}));
    EXPECT_EQ(rows("Authority Levels", "tEcrPrgSam4s7000AuthLevels", {"Description", "Authority", "PLUStockInX"}),
              (Rows{{"MANAGER", true, true}}));
    EXPECT_EQ(rows("Logo Message", "tEcrPrgSam4s7000LogoMsg", {"Preamble1"}), (Rows{{"THANK YOU"}}));
    EXPECT_EQ(rows("WLU", "tEcrPrgSam4s7000Wlu", {"Description"}), (Rows{{"FRIES"}}));

    run(kStaffSend);
    for (int file : {63, 53, 69, 33, 32, 34, 23}) {
        const QString name = QStringLiteral("sam4s-%1").arg(file);
        const QList<QByteArray> held = simulator->fixture().blocks(name);
        const QList<QByteArray> stored = simulator->fixture().stored(name);
        ASSERT_EQ(stored.size(), held.size()) << file << historyLogs().toStdString();
        for (int i = 0; i < held.size(); ++i)
            EXPECT_EQ(stored[i].mid(2).toHex(' '), held[i].toHex(' ')) << file << " block " << i;
    }
}
