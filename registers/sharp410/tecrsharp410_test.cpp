// The Sharp 410 model's lists on both ROM versions, and its Maintain and Most Recent pages.
#include "registers/sharp410/tecrsharp410.h"

#include "engine/ecrregistry.h"
#include "engine/machine.h"
#include "engine/recentlist.h"
#include "engine/testing/maintpagebed.h"
#include "registers/sharp/sharpfamily.h"

// Checks the Sharp 410 model twice over: directly, by building model objects for ROM versions 0, 1
// and 2 and reading names, classes and screens by list index, and through the Maintain page, by
// watching the menu items, the recorded screen calls, CurrentEcrPrg and the recent list. The
// indexes depend on the ROM version. The first ROM lacks three rows of the second's list, so the
// files after them move up by as many places: "Department" is 7 on the second ROM and 5 on the
// first.
void RegisterSharpFamily();

namespace tecrsharp410test {

class Sharp410ModelTest : public MaintPageBed {
protected:
    void SetUp() override
    {
        // Overriding SetUp replaces the bed's own, so it has to be called by hand. The
        // registrations must be in place before a test asks for an object by maker and model
        // number.
        MaintPageBed::SetUp();
        RegisterSharpFamily();
        RegisterSharp410Family();
    }
    tEcr& maint(int rom) { return MaintPageBed::maint(kSharpMfg, 0, rom); }
};

} // namespace tecrsharp410test

using namespace tecrsharp410test;

TEST_F(Sharp410ModelTest, ListsFilesAndReportsByRomVersion)
{
    const tEcrSharp410 second(2), first(0), skipped(1);
    EXPECT_EQ(second.ProgramCount(), 34);
    EXPECT_EQ(second.ProgramName(7), "Department");
    EXPECT_EQ(second.ProgramClassName(7), "tEcrPrgSharp410Dept2A");
    EXPECT_EQ(second.ProgramScreenName(7), "TfrmEcrPrgSharp410Dept2A");
    EXPECT_EQ(second.ProgramName(1), "Barcode Reader Table");
    // ROM version 1 has no lists of its own and answers with the first ROM's, so both objects must
    // pass the same checks. Index 31 is one past the last of the 31 files and gives an empty name.
    for (const tEcrSharp410* ecr : {&first, &skipped}) {
        EXPECT_EQ(ecr->ProgramCount(), 31);
        EXPECT_EQ(ecr->ProgramClassName(5), "tEcrPrgSharp410Dept");
        EXPECT_EQ(ecr->ProgramName(30), "Department Append");
        EXPECT_EQ(ecr->ProgramName(31), "");
    }
    EXPECT_EQ(second.ProgramName(33), "Department Append");
    EXPECT_EQ(second.ProgramScreenName(12), "TfrmEcrPrgSharp410GraphicLogo");
    EXPECT_EQ(first.ProgramScreenName(28), "") << "send-only variants have no screen";

    // the files built so far give objects; "Function Keys" and the rest give none
    EXPECT_EQ(first.CreateProgram(21)->ClassName(), "tEcrPrgSharp410ScaleTare");
    // The file is at 21 on the first ROM and at 24 here, because "Barcode Reader Table", "Currency
    // Descriptor Text" and "Kitchen Printer Table" come before it only on the second ROM.
    EXPECT_EQ(second.CreateProgram(24)->ClassName(), "tEcrPrgSharp410ScaleTare");
    EXPECT_EQ(first.CreateProgram(5)->ClassName(), "tEcrPrgSharp410Dept");
    EXPECT_EQ(second.CreateProgram(33)->ClassName(), "tEcrPrgSharp410DeptAppend2A");
    EXPECT_EQ(first.CreateProgram(0)->ClassName(), "tEcrPrgSharp410AutoKey");
    EXPECT_EQ(second.CreateProgram(8)->ClassName(), "tEcrPrgSharp410DirectKey2A");
    EXPECT_EQ(first.CreateProgram(10)->ClassName(), "tEcrPrgSharp410GraphicLogo1");
    EXPECT_EQ(second.CreateProgram(13)->ClassName(), "tEcrPrgSharp410GraphicLogo2");
    EXPECT_EQ(first.CreateProgram(12)->ClassName(), "tEcrPrgSharp410LinkPlu");
    EXPECT_EQ(second.CreateProgram(15)->ClassName(), "tEcrPrgSharp410LinkPlu2A");
    EXPECT_EQ(first.CreateProgram(22)->ClassName(), "tEcrPrgSharp410SetPlu");
    EXPECT_EQ(second.CreateProgram(25)->ClassName(), "tEcrPrgSharp410SetPlu2A");
    EXPECT_EQ(first.CreateProgram(25)->ClassName(), "tEcrPrgSharp410StackReport");
    EXPECT_EQ(second.CreateProgram(28)->ClassName(), "tEcrPrgSharp410StackReport2A");
    EXPECT_EQ(first.CreateProgram(13)->ClassName(), "tEcrPrgSharp410MessageText");
    EXPECT_EQ(first.CreateProgram(23)->ClassName(), "tEcrPrgSharp410SlipLogoText");
    EXPECT_EQ(second.CreateProgram(1)->ClassName(), "tEcrPrgSharp410BarcodeTable");
    EXPECT_EQ(second.CreateProgram(3)->ClassName(), "tEcrPrgSharp410CurrencyText");
    EXPECT_EQ(second.CreateProgram(14)->ClassName(), "tEcrPrgSharp410KitchenPrinter");
    // "Function Keys" is at 8 on the first ROM and at 10 on the second. The last two pairs lie
    // just outside the list at either end and must give null too.
    for (const auto& [ecr, index] : {std::pair{&first, 8}, {&second, 10}, {&first, 31}, {&first, -1}})
        EXPECT_EQ(ecr->CreateProgram(index), nullptr) << index;

    EXPECT_EQ(first.RomVersionName(0), "RCC1A");
    EXPECT_EQ(first.RomVersionName(1), "Skip");
    EXPECT_EQ(first.RomVersionName(2), "RCC2A");
    EXPECT_EQ(first.BaudRateList(), (QStringList{"4800", "9600", "19200", "38400"}));
    EXPECT_FALSE(first.SupportsTcpIp());
    EXPECT_EQ(first.ReportCount(), 13);
    EXPECT_EQ(second.ReportName(3), "Department/Trans Z Out");
    EXPECT_EQ(second.CreateReport(13), nullptr);

    // With model and ROM version both -1 the object stands for the maker and can be asked for its
    // models. Four models means indexes 0 to 3, so index 4 is answered with "Unknown".
    const auto brand = tMachine::CreateRegisterObject(kSharpMfg, -1, false, -1);
    ASSERT_NE(brand, nullptr);
    EXPECT_EQ(brand->ModelCount(), 4);
    EXPECT_EQ(brand->ModelName(2), "600");
    EXPECT_EQ(brand->ModelName(4), "Unknown");
    EXPECT_EQ(tMachine::CreateRegisterObject(kSharpMfg, 0, false, 3), nullptr) << "no ROM version 3";
    EXPECT_EQ(tMachine::CreateRegisterObject(kSharpMfg, 0, true, 2)->ClassName(), "tEcrMaintSharp410");
}

TEST_F(Sharp410ModelTest, TheMaintainPageShowsTheFilesBuiltAndOpensThem)
{
    tEcr& ecr = maint(2);
    // The count of 35 includes hidden entries. The visible list below is four shorter, without
    // "Function Keys" and the three send-only variants.
    EXPECT_EQ(items(0, false).size(), 35) << "every file keeps its place, then the blank";
    EXPECT_EQ(items(0), (QStringList{"Auto Key", "Barcode Reader Table", "Cashier", "Currency Descriptor Text", "Current GT",
                                     "Current Z Counters", "Date / Time", "Department", "Direct Key", "File Allocations",
                                     "Free Key (Keyboard)", "Graphic Logo 1", "Graphic Logo 2", "Kitchen Printer Table",
                                     "Link PLU", "Message Text", "Mix And Match", "PBLU Code Format", "PGM 2 Secret Code", "PLU",
                                     "PLU Sale", "PLU Template", "Preset Options", "Scale Tare Preset", "Set PLU",
                                     "Slip Logo Text", "SRV Parameters", "Stack Report", "Tax Table", "Transaction Text", " "}));

    // The position counts hidden entries as well, so it equals the file's list index: 24 is "Scale
    // Tare Preset", although only 23 visible names come before it.
    bar.clickItem(0, 24);
    EXPECT_EQ(screens.calls, (QStringList{"close", "show 24 tEcrPrgSharp410ScaleTare"}));
    ecr.OpenProgramScreen(24);   // the same file twice keeps one entry
    EXPECT_EQ(ecr.Recent, (std::array<int, 5>{24, kRecentEmpty, kRecentEmpty, kRecentEmpty, kRecentEmpty}));

    // a file without a class: the screen closes, nothing is current, the file is recent
    screens.calls.clear();
    // The newest entry goes to the front, so 24 moves to the second place and both names show on
    // the recent page.
    ecr.OpenProgramScreen(10);
    EXPECT_EQ(screens.calls, QStringList{"close"});
    EXPECT_EQ(CurrentEcrPrg, nullptr);
    EXPECT_EQ(ecr.Recent[0], 10);
    EXPECT_EQ(items(1), (QStringList{"Function Keys", "Scale Tare Preset"}));

    // the send-only variants have no screen: picking one makes no programming object
    for (int variant : {31, 32, 33}) {
        // Unlike "Function Keys", these three files do have classes, so a null CurrentEcrPrg shows
        // that the missing screen alone is enough to stop the object being made.
        SCOPED_TRACE(variant);
        screens.calls.clear();
        ecr.OpenProgramScreen(variant);
        EXPECT_EQ(screens.calls, QStringList{"close"});
        EXPECT_EQ(CurrentEcrPrg, nullptr);
        EXPECT_EQ(ecr.Recent[0], variant);
    }
}

TEST_F(Sharp410ModelTest, TheMostRecentPageComesFromTheMachinesSection)
{
    // Written before the page is opened, because the machine takes its recent list from this
    // section at that point. On ROM version 0 index 5 is "Department"; on the second ROM it would
    // be "Current Z Counters".
    WriteRecentList("REG1", {5, kRecentEmpty, kRecentEmpty, kRecentEmpty, kRecentEmpty});
    maint(0);
    EXPECT_EQ(items(1), QStringList{"Department"});

    // With no machine selected there is no section to read, so the five places come back empty and
    // nothing carries over from the list above.
    selectMachine("");
    EXPECT_EQ(maint(0).Recent, (std::array<int, 5>{kRecentEmpty, kRecentEmpty, kRecentEmpty, kRecentEmpty, kRecentEmpty}));
    EXPECT_TRUE(items(1).isEmpty());
}
