// The Casio 6500 model's lists and its place in machine setup: every file made by its class
// under its list entry, report names with no report behind them, ROM versions and baud rates.
#include "registers/casio6500/tecrcasio6500.h"

#include "engine/ecrprg.h"
#include "engine/ecrrpt.h"
#include "engine/machine.h"
#include "engine/testing/ecrtestbed.h"
#include "registers/casio/casiofamily.h"
#include "registers/casio6500/catalogue.h"

namespace tecrcasio6500test {

class Casio6500ModelTest : public EcrTestBed {
protected:
    void SetUp() override
    {
        // The base bed is set up first, then the families are registered, because the tests create
        // files and registers through those registrations.
        EcrTestBed::SetUp();
        RegisterCasioFamily();
        RegisterCasio6500Family();
    }
};

TEST_F(Casio6500ModelTest, ListsItsFilesReportsRomAndBaudRates)
{
    const tEcrCasio6500 ecr(0);
    ASSERT_EQ(ecr.ProgramCount(), 29);
    // Pairs the name in the model's list with the name the file gives itself. They often differ,
    // as "Clerk" and "Combo Meal Table" do, so an entry tied to the wrong class shows up here.
    const struct {
        int index;
        const char* entry;
        const char* prgName;
    } files[] = {
        {0, "AT Command", "Auto Key"},        {2, "Clerk", "Combo Meal Table"},   {5, "Department", "Department"},
        {6, "Dept Append", "Departmet Append"}, {9, "Free Function", "Direct Key"}, {10, "General PGM", "Function Text"},
        {16, "Online Password", "Logo Text"}, {17, "PLU", "PLU"},                 {25, "Set Menu", "Server"},
        {26, "Special Character", "Srv Parameters"}, {28, "Terminal Connection Table", "VP Text"},
    };
    for (const auto& f : files) {
        EXPECT_EQ(ecr.ProgramName(f.index), f.entry);
        const std::unique_ptr<tEcrPrg> prg = ecr.CreateProgram(f.index);
        // An assertion, not an expectation, because the next line dereferences the pointer.
        ASSERT_NE(prg, nullptr) << f.entry;
        EXPECT_EQ(prg->GetPrgName(), f.prgName);
    }
    // The sample above covers eleven files; this loop creates each one and tests its send bit
    // alone, leaving its other capabilities open.
    for (int i = 0; i < ecr.ProgramCount(); ++i) {
        const std::unique_ptr<tEcrPrg> prg = ecr.CreateProgram(i);
        ASSERT_NE(prg, nullptr) << ecr.ProgramName(i).toStdString();
        EXPECT_EQ(prg->GetCapabilities() & kCapSend, 0) << "nothing is sent: " << ecr.ProgramName(i).toStdString();
    }
    // Valid indices are 0 to 28, so 29 is the first one past the end: it gives no object and an
    // empty name.
    EXPECT_EQ(ecr.CreateProgram(29), nullptr);
    EXPECT_TRUE(ecr.ProgramName(29).isEmpty());

    ASSERT_EQ(ecr.ReportCount(), 18);
    EXPECT_EQ(ecr.ReportName(0), "Customer Sales 1");
    EXPECT_EQ(ecr.ReportName(7), "Dynamic UPC By Dept");
    EXPECT_EQ(ecr.ReportName(17), "Transactions");
    // A report has a name but no object, so null is the expected result for each index.
    for (int i = 0; i < ecr.ReportCount(); ++i)
        EXPECT_EQ(ecr.CreateReport(i), nullptr) << "no report is polled";

    EXPECT_EQ(ecr.RomVersionCount(), 3);
    EXPECT_EQ(ecr.RomVersionName(2), "ROM3");
    // Past the three versions the name is empty.
    EXPECT_TRUE(ecr.RomVersionName(5).isEmpty());
    EXPECT_EQ(ecr.BaudRateList(), (QStringList{"2400", "4800", "9600", "19200"}));
    EXPECT_FALSE(ecr.SupportsTcpIp());
}

TEST_F(Casio6500ModelTest, MachineSetupOffersItAsModel0)
{
    // No model is chosen here (-1), yet the object can still name model 0 of the maker.
    EXPECT_EQ(tMachine::CreateRegisterObject(kCasioMfg, -1, false, -1)->ModelName(0), "TK 6500");
    // Each ROM number in the registered range gives the same class; the third argument switches
    // from the plain model to its Maintain form.
    for (int rom : {0, 1, 2}) {
        EXPECT_EQ(tMachine::CreateRegisterObject(kCasioMfg, 0, false, rom)->ClassName(), "tEcrCasio6500");
        EXPECT_EQ(tMachine::CreateRegisterObject(kCasioMfg, 0, true, rom)->ClassName(), "tEcrMaintCasio6500");
    }
    // ROM 3 is one past the registered range of 0 to 2, so no register is made.
    EXPECT_EQ(tMachine::CreateRegisterObject(kCasioMfg, 0, false, 3), nullptr);
}

}  // namespace tecrcasio6500test
