// The Sam4s maker and its 7000/7040 model: what machine setup offers, the lists of files and
// reports with their classes, and the machine screen for a Sam4s.
#include "registers/sam4s7000/tecrsam4s7000.h"

#include "engine/ecrregistry.h"
#include "engine/testing/ecrtestbed.h"
#include "platform/desktop/navbarmodel.h"
#include "protocols/sam4s/tdmcommsam.h"
#include "registers/sam4s/sam4sfamily.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/programstate.h"
#include "shell/setup/tfrmmachine.h"

#include <QApplication>
#include <QLabel>

namespace sam4s7000modeltest {

// Checks the Sam4s 7000 from three sides: what the registry creates for a maker, model and ROM
// version, what the created model says of its files and reports, and how the machine screen offers
// and stores it. The fixture adds nothing to EcrTestBed, and the model tests get their objects
// through model() or the registry, where a missing class shows up as a null pointer. Expected
// names, indices and sizes are written out here, so a change to the model's tables has to be made
// here as well. The last test stores a machine and reads its rows back from the data folder.
class Sam4s7000ModelTest : public EcrTestBed {};

// Gives the 7000 for a ROM version, or null when the registry has nothing for it or returns
// another class. The cast is tried before release(), so ownership moves only on success; an object
// of another class stays with `ecr` and is deleted on return.
std::unique_ptr<tEcrSam4s7000> model(int rom)
{
    std::unique_ptr<tEcr> ecr = EcrModels().create(kSam4sMfg, 0, false, rom);
    auto* sam = dynamic_cast<tEcrSam4s7000*>(ecr.get());
    if (sam)
        ecr.release();
    return std::unique_ptr<tEcrSam4s7000>(sam);
}

// Keeps the order of the box, so comparing the result with a QStringList checks order and number
// as well as the words.
QStringList itemTexts(const kit::DbComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

}  // namespace sam4s7000modeltest

using namespace sam4s7000modeltest;

TEST_F(Sam4s7000ModelTest, TheMakerOffersItsModelsAndTheModelItsRomVersions)
{
    // Model -1 with ROM version -1 asks for the maker itself, not a model. Its names run from
    // index 0 to 6, and index 7, one past them, must answer "Unknown".
    const std::unique_ptr<tEcr> brand = EcrModels().create(kSam4sMfg, -1, false, -1);
    ASSERT_NE(brand, nullptr);
    EXPECT_EQ(brand->ModelCount(), 7);
    EXPECT_EQ(brand->ModelName(0), "ER - 7000");
    EXPECT_EQ(brand->ModelName(6), "ER - 600");
    EXPECT_EQ(brand->ModelName(7), "Unknown");
    // Models 1 to 6 are named by the maker and still give null: a name in the list does not mean
    // that the model can be created.
    for (int other = 1; other < 7; ++other)
        EXPECT_EQ(EcrModels().create(kSam4sMfg, other, false, 0), nullptr) << "model " << other << " has no class";

    for (int rom = 0; rom <= 4; ++rom)
        EXPECT_NE(model(rom), nullptr) << rom;
    // The versions run from 0 to 4, so 5 is the first one the registry must turn down.
    EXPECT_EQ(EcrModels().create(kSam4sMfg, 0, false, 5), nullptr);
    // The third argument picks the Maintain page's class for the same maker, model and ROM
    // version.
    const std::unique_ptr<tEcr> maint = EcrModels().create(kSam4sMfg, 0, true, 2);
    ASSERT_NE(maint, nullptr);
    EXPECT_EQ(maint->ClassName(), "tEcrMaintSam4s7000");

    const auto sam = model(0);
    // A created model counts itself alone, where the maker's object above counts seven.
    EXPECT_EQ(sam->ModelCount(), 1);
    EXPECT_EQ(sam->ModelName(0), "ER - 7000");
    EXPECT_EQ(sam->ModelName(1), "Unknown");
    EXPECT_EQ(sam->RomVersionCount(), 5);
    QStringList roms;
    // Goes one past the five versions: i = 5 must give "Skip", which is why the expected list has
    // six texts.
    for (int i = 0; i <= 5; ++i)
        roms << sam->RomVersionName(i);
    EXPECT_EQ(roms, (QStringList{"1.24", "1.34", "1.34 ( 7040 )", "1.37", "1.37 ( 7040 )", "Skip"}));
    EXPECT_EQ(sam->BaudRateList(), (QStringList{"4800", "9600", "19200", "38400"}));
    EXPECT_FALSE(sam->SupportsTcpIp());
    // CreateCommModule returns a raw pointer that the caller owns, so the unique_ptr takes it at
    // once.
    std::unique_ptr<TdmCommBase> module(sam->CreateCommModule(nullptr, false));
    EXPECT_NE(dynamic_cast<TdmCommSam*>(module.get()), nullptr);
}

TEST_F(Sam4s7000ModelTest, FilesAndReportsByIndexWithTheir7040Classes)
{
    const auto sam = model(0);
    EXPECT_EQ(sam->ProgramCount(), 71);
    EXPECT_EQ(sam->ReportCount(), 33);
    EXPECT_EQ(sam->ProgramName(0), "Authority Levels");
    EXPECT_EQ(sam->ProgramName(46), "Recipe Table");
    EXPECT_EQ(sam->ProgramClassName(46), "tEcrPrgSam4s7000Recipe");
    EXPECT_EQ(sam->ProgramName(70), "WLU");
    EXPECT_EQ(sam->ProgramName(71), "") << "past the list: nothing, the caller keeps its name";
    // The name past the end is an empty text, not "Unknown" as for models, and the object is null.
    // Callers can ask for index 71 without a range check.
    EXPECT_EQ(sam->CreateProgram(71), nullptr);
    EXPECT_EQ(sam->ReportName(21), "Product Mix group");
    EXPECT_EQ(sam->ReportName(33), "");

    for (int rom = 0; rom <= 4; ++rom) {
        // Spelled out instead of asking Is7040(), so a mistake there fails the test. Versions 2
        // and 4 change the classes of files 21 and 28, while file 17 keeps its class on all five.
        const bool is7040 = rom == 2 || rom == 4;
        const auto m = model(rom);
        EXPECT_EQ(m->ProgramClassName(21), is7040 ? "tEcrPrgSam4s7040Keyboard" : "tEcrPrgSam4s7000Keyboard") << rom;
        EXPECT_EQ(m->ProgramClassName(28), is7040 ? "tEcrPrgSam4s7040Macro" : "tEcrPrgSam4s7000Macro") << rom;
        EXPECT_EQ(m->ProgramClassName(17), "tEcrPrgSam4s7000Group") << rom;
    }
    // These six reports have a name but no class, so the class name is empty and no object is
    // made. They keep their place in the list because reports are addressed by index; taking one
    // out would shift those behind it.
    for (int none : {0, 1, 2, 3, 17, 22}) {
        EXPECT_EQ(sam->ReportClassName(none), "") << none;
        EXPECT_EQ(sam->CreateReport(none), nullptr) << none;
        EXPECT_FALSE(sam->ReportName(none).isEmpty()) << none << " is listed all the same";
    }
    EXPECT_EQ(sam->ReportClassName(24), "tEcrRptSam4s7000TimeKeeping");
    // The same index as the literal 71 above, but taken from the constant, which ties kPrograms to
    // the real end of the list.
    EXPECT_EQ(sam->CreateProgram(tEcrSam4s7000::kPrograms), nullptr) << "an index past the list gives nothing";
}

TEST_F(Sam4s7000ModelTest, EachBuiltFileAnswersItsRowOfTheList)
{
    // One row for each of the 71 indices, in no particular order. Size times records per block
    // stays within 1300 in every row, for example 25 * 52 = 1300 for file 19 and 33 * 39 = 1287
    // for file 67. Two indices can share a register file: 34 and 35 both use 67 and differ in
    // their capabilities. Indices 36, 40 and 63 have file number 0 and record size 0.
    const struct {
        int index;
        const char* className;
        int file, size, perBlock, caps;
        const char* group;
    } built[] = {
        {17, "tEcrPrgSam4s7000Group", 1, 13, 99, 55, "N/A"},
        {29, "tEcrPrgSam4s7000MemAllocation", 241, 110, 1, 6, "N/A"},
        // no allocation saved yet: no price level
        {34, "tEcrPrgSam4s7000PLU", 67, 33, 39, 55, "PLU"},
        {35, "tEcrPrgSam4s7000PLUChangesOnly", 67, 33, 39, 9, "PLU"},
        {11, "tEcrPrgSam4s7000EmployeeMsg", 22, 17, 76, 55, "Employee"},
        {14, "tEcrPrgSam4s7000FinancialMsg", 21, 17, 76, 55, "N/A"},
        {36, "tEcrPrgSam4s7000PLUSale", 0, 0, 1, 52, "N/A"},
        {40, "tEcrPrgSam4s7000PLUTemplate", 0, 0, 1, 52, "N/A"},
        // no allocation saved yet: counters of 8 digits
        {38, "tEcrPrgSam4s7000PLUStock", 81, 12, 108, 3, "PLU"},
        {39, "tEcrPrgSam4s7000PLUStockMin", 68, 12, 108, 3, "PLU"},
        {46, "tEcrPrgSam4s7000Recipe", 60, 132, 9, 55, "N/A"},
        {51, "tEcrPrgSam4s7000ShiftTime", 42, 16, 5, 55, "N/A"},
        {60, "tEcrPrgSam4s7000TareTable", 35, 3, 20, 55, "N/A"},
        {65, "tEcrPrgSam4s7000TP", 64, 5, 96, 55, "N/A"},
        {37, "tEcrPrgSam4s7000PLUStatusGroup", 65, 41, 31, 55, "PLU"},
        // no allocation saved yet: no line a WLU
        {70, "tEcrPrgSam4s7000Wlu", 57, 19, 68, 55, "N/A"},
        {41, "tEcrPrgSam4s7000PrintOption", 11, 55, 1, 55, "N/A"},
        {47, "tEcrPrgSam4s7000ReportOption", 13, 34, 1, 55, "N/A"},
        {48, "tEcrPrgSam4s7000ReportPrintOption", 12, 32, 1, 55, "N/A"},
        {64, "tEcrPrgSam4s7000TKOption", 14, 37, 1, 55, "N/A"},
        {66, "tEcrPrgSam4s7000TrackingFileOption", 8, 74, 1, 55, "N/A"},
        {67, "tEcrPrgSam4s7000TrainingOptions", 6, 35, 1, 55, "N/A"},
        {68, "tEcrPrgSam4s7000ValidOptions", 10, 32, 1, 55, "N/A"},
        {54, "tEcrPrgSam4s7000SysDescription", 19, 25, 52, 55, "N/A"},
        {69, "tEcrPrgSam4s7000ValidationMsg", 24, 97, 1, 55, "N/A"},
        {52, "tEcrPrgSam4s7000StringReport", 28, 97, 4, 55, "N/A"},
        {53, "tEcrPrgSam4s7000SuperMacro", 62, 2, 650, 55, "N/A"},
        {56, "tEcrPrgSam4s7000TAKeyboardLevel", 37, 4, 20, 55, "N/A"},
        {57, "tEcrPrgSam4s7000TAMacro", 39, 6, 40, 55, "N/A"},
        {58, "tEcrPrgSam4s7000TAPriceLevel", 38, 4, 20, 55, "N/A"},
        {59, "tEcrPrgSam4s7000TAStringReport", 40, 8, 4, 55, "N/A"},
        {16, "tEcrPrgSam4s7000GeneralFunction", 3, 89, 1, 55, "N/A"},
        {2, "tEcrPrgSam4s7000CheckMsg", 25, 321, 1, 55, "N/A"},
        {18, "tEcrPrgSam4s7000GuestCheckMsg", 26, 321, 1, 55, "N/A"},
        {12, "tEcrPrgSam4s7000ErrorMsg", 20, 30, 43, 55, "N/A"},
        {6, "tEcrPrgSam4s7000EJ", 84, 36, 35, 6, "N/A"},
        {5, "tEcrPrgSam4s7000EJPrintOptions", 36, 33, 1, 55, "N/A"},
        {42, "tEcrPrgSam4s7000PrinterDriver", 43, 88, 14, 55, "N/A"},
        {22, "tEcrPrgSam4s7000KPRouting", 46, 400, 3, 55, "N/A"},
        {23, "tEcrPrgSam4s7000KPTimePeriod", 18, 4, 4, 55, "N/A"},
        {24, "tEcrPrgSam4s7000KPKVOption", 9, 35, 1, 55, "N/A"},
        {25, "tEcrPrgSam4s7000KVRouting", 47, 13, 1, 55, "N/A"},
        {45, "tEcrPrgSam4s7000ReceiptRouting", 48, 5, 32, 55, "N/A"},
        {62, "tEcrPrgSam4s7000TaxTable", 29, 222, 5, 55, "N/A"},
        {61, "tEcrPrgSam4s7000TaxOption", 4, 33, 1, 55, "N/A"},
        {31, "tEcrPrgSam4s7000NLU", 17, 7, 185, 55, "N/A"},
        {32, "tEcrPrgSam4s7000NonPLU", 30, 4, 11, 55, "N/A"},
        {30, "tEcrPrgSam4s7000MixMatch", 70, 17, 76, 55, "N/A"},
        {43, "tEcrPrgSam4s7000ProductMixGroup", 58, 18, 72, 55, "N/A"},
        {44, "tEcrPrgSam4s7000ProductMixTP", 59, 5, 96, 55, "N/A"},
        {26, "tEcrPrgSam4s7000LevelModOption", 7, 34, 1, 55, "N/A"},
        {28, "tEcrPrgSam4s7000Macro", 27, 113, 11, 55, "N/A"},
        {13, "tEcrPrgSam4s7000FinancialReport", 50, 1, 200, 55, "N/A"},
        {10, "tEcrPrgSam4s7000EmployeeReport", 51, 1, 118, 55, "Employee"},
        {3, "tEcrPrgSam4s7000CustomReport", 41, 21, 50, 55, "N/A"},
        {15, "tEcrPrgSam4s7000FunctionKeys", 2, 20, 65, 55, "N/A"},
        {21, "tEcrPrgSam4s7000Keyboard", 16, 2, 632, 55, "N/A"},
        {49, "tEcrPrgSam4s7000SModeOption", 15, 60, 1, 55, "N/A"},
        {63, "tEcrPrgSam4s7000TermConnectTbl", 0, 0, 1, 4, "N/A"},
        {50, "tEcrPrgSam4s7000SerialPort", 44, 23, 7, 55, "N/A"},
        {55, "tEcrPrgSam4s7000SysPrinterConfig", 45, 13, 40, 55, "N/A"},
        {1, "tEcrPrgSam4s7000CashDrawer", 5, 37, 1, 55, "N/A"},
        {4, "tEcrPrgSam4s7000DetailPrinter", 49, 5, 32, 55, "N/A"},
        {19, "tEcrPrgSam4s7000Ingredient", 61, 15, 86, 55, "N/A"},
        {0, "tEcrPrgSam4s7000AuthLevels", 32, 20, 9, 55, "N/A"},
        {7, "tEcrPrgSam4s7000Employee", 63, 42, 30, 55, "Employee"},
        {8, "tEcrPrgSam4s7000EmployeeCard", 53, 10, 1, 55, "Employee"},
        {9, "tEcrPrgSam4s7000EmployeeGroup", 69, 30, 43, 55, "Employee"},
        {20, "tEcrPrgSam4s7000JobCode", 33, 12, 20, 55, "N/A"},
        {27, "tEcrPrgSam4s7000LogoMsg", 23, 321, 1, 55, "N/A"},
        {33, "tEcrPrgSam4s7000PayRate", 34, 2, 50, 55, "N/A"},
    };
    // Version 3 is not a 7040, so rows 21 and 28 expect the 7000's own keyboard and macro classes.
    const auto sam = model(3);
    for (const auto& b : built) {
        const std::unique_ptr<tEcrPrg> prg = sam->CreateProgram(b.index);
        // Stops the test here, since the checks below go through the pointer.
        ASSERT_NE(prg, nullptr) << b.className;
        EXPECT_EQ(prg->ClassName(), b.className);
        // Compares the file object's own name with the list's name for that index, so the two
        // cannot drift apart unnoticed.
        EXPECT_EQ(prg->GetPrgName(), sam->ProgramName(b.index));
        EXPECT_EQ(prg->GetFileNumber(), b.file) << b.className;
        EXPECT_EQ(prg->GetRecordSize(), b.size) << b.className;
        EXPECT_EQ(prg->GetRecordsPerBlock(), b.perBlock) << b.className;
        EXPECT_EQ(prg->GetCapabilities(), b.caps) << b.className;
        EXPECT_EQ(prg->GetGroupName(), b.group) << b.className;
    }
    // the Maintain page keeps a place for every file and shows the built ones
    const QList<platform::NavItem> items = sam->ProgramListItems();
    // 71 files and the blank closing item make 72. Hidden files still take up a place, so an
    // item's position remains its file index.
    ASSERT_EQ(items.size(), 72);
    QStringList shown;
    for (const platform::NavItem& item : items)
        if (item.visible)
            shown << item.text;
    // 68 names and the blank, in index order. The three files left out are 35, 38 and 39, whose
    // capabilities in the table above (9, 3 and 3) are the ones that do not contain the value 4.
    EXPECT_EQ(shown, (QStringList{"Authority Levels", "Cash Drawer Option", "Check Endorsement Message", "Custom Report",
                            "Detail Printer Routing", "EJrnl/Detail Print Option", "Electronic Journal", "Employee",
                            "Employee Card Read Format", "Employee Groups", "Employee Report",
                            "Employee Report Message", "Error Message", "Financial Report",
                            "Financial Report Message", "Function Keys", "General Function Option", "Group",
                            "Guest Check Message", "Ingredient", "Job Code", "Keyboard", "KP Routing",
                            "KP Time Period", "KP/KV Option", "KV Routing", "Level/Modifier Option", "Logo Message",
                            "Macro", "Memory and Version", "Mix and Match", "NLU", "Non PLU", "Pay Rate", "PLU",
                            "PLU Sale", "PLU Status Group", "PLU Template", "Print Option", "Printer Driver Table",
                            "Product Mix Group", "Product Mix Time Period", "Receipt Printer Routing",
                            "Recipe Table", "Report Option", "Report Print Option", "S Mode Option",
                            "Serial Port Parameter", "Shift Time", "String Report", "Super Macro",
                            "System Descriptor", "System Printer Configuration", "TA Keyboard Level", "TA Macro",
                            "TA Price Level", "TA String Report", "Tare Table", "Tax Option", "Tax Table",
                            "Terminal Connection", "Time Keeping Option", "Time Period",
                            "Tracking File Option", "Training Mode Option", "Valid/Subttl Print Option",
                            "Validation Message", "WLU", " "})) << "and the blank item closing the page";
}

// The machine screen for a Sam4s: one model, five ROM versions, four baud rates, no TCP/IP.
TEST_F(Sam4s7000ModelTest, TheMachineScreenOffersTheSam4s7000Only)
{
    // Shared program state, not part of the fixture's screen: it is pointed at the test's folder
    // before the screen is made and cleared again at the end.
    PollingDataPath = dataFolder();
    TfrmMachine screen(nullptr, -1, nullptr);
    screen.show();
    kit::DataTable& t = screen.tblToUse;
    // Setting the field does not stand for the user's choice by itself, so the test calls the
    // change handler too. The order matters: the maker fills the model list, the model fills the
    // ROM versions, and the baud rates come last.
    t.setValue("Mfg", kSam4sMfg);
    screen.cbxMFGChange();
    // One entry although the maker names seven models: those without a class are not offered.
    EXPECT_EQ(itemTexts(screen.cbxModel), QStringList{"ER - 7000"});
    t.setValue("Model", 0);
    screen.cbxModelChange();
    // Five entries, without the "Skip" that RomVersionName gives past the end.
    EXPECT_EQ(itemTexts(screen.cbxRomVersion), (QStringList{"1.24", "1.34", "1.34 ( 7040 )", "1.37", "1.37 ( 7040 )"}));
    t.setValue("ROM Version", 4);
    screen.cbxRomVersionChange();
    // The baud rates are read after the box's drop-down handler has run, so that handler is called
    // here by hand.
    screen.cbxBaudRateDropDown();
    EXPECT_EQ(itemTexts(screen.cbxBaudRate), (QStringList{"4800", "9600", "19200", "38400"}));
    EXPECT_FALSE(screen.edtPCAddress->isEnabled()) << "no TCP/IP";
    // The address box is disabled, but its label must not be hidden.
    EXPECT_FALSE(screen.lblTCPIP->isHidden());

    // stored, the machine gets a program row for each of the 71 files
    t.setValue("MachineId", "SAM 1");
    t.setValue("ProgramId", "S1");
    t.setValue("MachineNumber", 1);
    t.setValue("StoreNumber", 1);
    t.setValue("CommType", 0);
    t.setValue("BaudRate", "9600");
    t.setValue("CommPort", "COM1");
    t.post();
    // If the record is refused, the table does not return to Browse; the collected dialog texts
    // then tell why, and the row checks below are not reached.
    ASSERT_EQ(t.state(), kit::DataTable::State::Browse) << dialogs.messageTexts().join("\n").toStdString();
    // The test never sets EcrClass, so this value has to come from the chosen maker, model and ROM
    // version.
    EXPECT_EQ(t.value("EcrClass"), "tEcrSam4s7000");
    // Opened apart from the screen's own tables, so the check sees what was really stored.
    platform::Table prgs(dataFolder(), "MachinePrgs");
    prgs.open();
    QStringList names;
    for (bool more = prgs.first(); more; more = prgs.next())
        if (prgs.value("MachineId").toString() == "SAM 1")
            names << prgs.value("PrgName").toString();
    // All 71 files get a row, including the three that the Maintain page hides.
    EXPECT_EQ(names.size(), 71);
    EXPECT_TRUE(names.contains("Group") && names.contains("Memory and Version") && names.contains("Recipe Table"));
    PollingDataPath.clear();
}
