// The Sharp 420 model: the Sharp 410's lists under classes of its own on both ROM versions,
// its reports reading the Sharp 420's programming, and its Maintain page.
#include "registers/sharp410/tecrsharp420.h"

#include "engine/ecrregistry.h"
#include "engine/machine.h"
#include "engine/testing/maintpagebed.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp410/reports/sharp420.h"

// Holds the Sharp 420 against the Sharp 410, which serves as the expected result. The first test
// walks both models in step, file by file and report by report, on each ROM version, and requires
// equal numbers and sizes under different class names. The second builds reports directly and
// checks which programming classes they look up, and the third goes through the Maintain page. A
// change to one model's rows that is not made to the other's shows up in the first test.
void RegisterSharpFamily();

namespace tecrsharp420test {

class Sharp420ModelTest : public MaintPageBed {
protected:
    void SetUp() override
    {
        // RegisterSharp420Model is not called here by name. The two registrations below have to
        // bring model 1 in, since the tests create it by its number.
        MaintPageBed::SetUp();
        RegisterSharpFamily();
        RegisterSharp410Family();
    }
    tEcr& maint(int rom) { return MaintPageBed::maint(kSharpMfg, tEcrSharp420::kModel, rom); }
};

// The Sharp 410 class a Sharp 420 class twins: the same name with "410" (two of them spell
// "PLU" otherwise on the Sharp 410).
QString sharp410Twin(QString className)
{
    // Lower case removes the spelling difference, so the other side of a comparison must be
    // lowered too: "tEcrPrgSharp420LinkPLU" becomes "tecrprgsharp410linkplu". The parameter is a
    // copy, so the caller's string is not changed.
    return className.replace(QLatin1String("420"), QLatin1String("410")).toLower();
}

// A report's lookup classes, which its class keeps to itself.
template <class Report>
struct Lookups : Report {
    using Report::SrvParametersClass;
};

} // namespace tecrsharp420test

using namespace tecrsharp420test;

TEST_F(Sharp420ModelTest, EveryFileAndReportIsTheSharp410sUnderAClassOfItsOwn)
{
    // ROM version 1 is included although it is not offered, because it must fall back to the first
    // ROM's lists in both models.
    for (const int rom : {0, 1, 2}) {
        SCOPED_TRACE(rom);
        const tEcrSharp410 sharp410(rom);
        const tEcrSharp420 sharp420(rom);
        ASSERT_EQ(sharp420.ProgramCount(), rom == 2 ? 34 : 31);
        EXPECT_EQ(sharp420.RomVersionName(rom), sharp410.RomVersionName(rom));
        EXPECT_EQ(sharp420.BaudRateList(), sharp410.BaudRateList());
        for (int i = 0; i < sharp420.ProgramCount(); ++i) {
            SCOPED_TRACE(sharp420.ProgramName(i).toStdString());
            EXPECT_EQ(sharp420.ProgramName(i), sharp410.ProgramName(i));
            const std::unique_ptr<tEcrPrg> own = sharp420.CreateProgram(i), twin = sharp410.CreateProgram(i);
            // Either both models have an object or neither has. "Function Keys" has none, and the
            // loop leaves it after this check, before the pointers are used.
            ASSERT_EQ(own == nullptr, twin == nullptr);
            if (!own)
                continue;
            EXPECT_TRUE(own->ClassName().startsWith("tEcrPrgSharp420"));
            EXPECT_EQ(sharp410Twin(own->ClassName()), twin->ClassName().toLower());
            EXPECT_EQ(own->GetPrgName(), twin->GetPrgName());
            EXPECT_EQ((QList<int>{own->GetFileNumber(), own->GetPrgNumber(), own->GetRecordSize(), own->GetCapabilities()}),
                      (QList<int>{twin->GetFileNumber(), twin->GetPrgNumber(), twin->GetRecordSize(), twin->GetCapabilities()}));
            const QString screen = sharp420.ProgramScreenName(i);
            // The send-only variants have no screen in either model, so an empty name is accepted
            // below as long as both names are empty.
            EXPECT_EQ(screen.isEmpty(), sharp410.ProgramScreenName(i).isEmpty());
            EXPECT_TRUE(screen.isEmpty() || screen.startsWith("TfrmEcrPrgSharp420")) << screen.toStdString();
        }
        ASSERT_EQ(sharp420.ReportCount(), 13);
        for (int i = 0; i < 13; ++i) {
            SCOPED_TRACE(sharp420.ReportName(i).toStdString());
            EXPECT_EQ(sharp420.ReportName(i), sharp410.ReportName(i));
            const std::unique_ptr<tEcrRpt> own = sharp420.CreateReport(i), twin = sharp410.CreateReport(i);
            ASSERT_NE(own, nullptr);
            EXPECT_EQ(sharp410Twin(own->ClassName()), twin->ClassName().toLower());
            EXPECT_EQ(own->GetReportName(), twin->GetReportName());
            EXPECT_EQ((QList<int>{own->GetFileNumber(), own->GetRecordSize()}), (QList<int>{twin->GetFileNumber(), twin->GetRecordSize()}));
            // A cast to a reference throws if the report is of another class, so a report outside
            // the Sharp family fails the test here.
            const auto& ownSharp = dynamic_cast<const tEcrRptSharp&>(*own);
            const auto& twinSharp = dynamic_cast<const tEcrRptSharp&>(*twin);
            EXPECT_EQ(ownSharp.GetReportJobCode(), twinSharp.GetReportJobCode());
            EXPECT_EQ(ownSharp.GetRequestParam(), twinSharp.GetRequestParam());
            EXPECT_EQ(own->GetFieldDefs().size(), twin->GetFieldDefs().size());
            // One Z counter class is expected for every report on every ROM version, as both
            // columns of the "Current Z Counters" row name the same class.
            EXPECT_EQ(dynamic_cast<const tEcrRptSharp410&>(*own).CreateZCounterObject()->ClassName(), "tEcrPrgSharp420CurrentZ");
        }
        EXPECT_EQ(sharp420.CreateReport(13), nullptr);
    }
    EXPECT_EQ(tEcrSharp420(0).ProgramClassName(12), "tEcrPrgSharp420LinkPLU") << "spelled as the 420 spells it";
    EXPECT_EQ(tEcrSharp420(2).ProgramScreenName(17), "TfrmEcrPrgSharp420MixMatch");
    // On the first ROM the two logos are files 10 and 11; they have separate classes but share a
    // screen.
    EXPECT_EQ(tEcrSharp420(0).ProgramScreenName(10), "TfrmEcrPrgSharp420GraphicLogo");
    EXPECT_EQ(tEcrSharp420(0).ProgramScreenName(11), "TfrmEcrPrgSharp420GraphicLogo") << "one screen for both logos";
    EXPECT_EQ(tMachine::CreateRegisterObject(kSharpMfg, 1, true, 2)->ClassName(), "tEcrMaintSharp420");
    EXPECT_EQ(tMachine::CreateRegisterObject(kSharpMfg, 1, false, 0)->ClassName(), "tEcrSharp420");
}

TEST_F(Sharp420ModelTest, ReportsNameAndReadTheSharp420sProgramming)
{
    // The reports are made directly, without the model's tables, so each class must know its
    // programming class by itself. The 2A ending does not settle it: the price category report
    // expects tEcrPrgSharp420PLU, the stock report tEcrPrgSharp420PLU2A.
    const struct {
        std::unique_ptr<tEcrRpt> report;
        const char* programObject;   // "": none
    } reports[] = {
        {std::make_unique<tEcrRptSharp420Cashier>(), "tEcrPrgSharp420Cashier"},
        {std::make_unique<tEcrRptSharp420Daily>(), ""},
        {std::make_unique<tEcrRptSharp420Dept>(), "tEcrPrgSharp420Dept"},
        {std::make_unique<tEcrRptSharp420Dept2A>(), "tEcrPrgSharp420Dept2A"},
        {std::make_unique<tEcrRptSharp420DeptZero>(), "tEcrPrgSharp420Dept"},
        {std::make_unique<tEcrRptSharp420Hourly2A>(), ""},
        {std::make_unique<tEcrRptSharp420PBLU2A>(), ""},
        {std::make_unique<tEcrRptSharp420PLU>(), "tEcrPrgSharp420PLU"},
        {std::make_unique<tEcrRptSharp420PLU2A>(), "tEcrPrgSharp420PLU2A"},
        {std::make_unique<tEcrRptSharp420PLUPriceCat2A>(), "tEcrPrgSharp420PLU"},
        {std::make_unique<tEcrRptSharp420PLUStock2A>(), "tEcrPrgSharp420PLU2A"},
        {std::make_unique<tEcrRptSharp420PLUByDept2A>(), "tEcrPrgSharp420Dept2A"},
        {std::make_unique<tEcrRptSharp420Trans>(), ""},
    };
    for (const auto& r : reports) {
        SCOPED_TRACE(r.report->ClassName().toStdString());
        const std::unique_ptr<tEcrPrg> prg = r.report->CreateProgramObject();
        // A report without a programming object gives a null string here, which Qt compares as
        // equal to the empty one in the table.
        EXPECT_EQ(prg ? prg->ClassName() : QString(), QLatin1String(r.programObject));
        // If the table name did not contain "420", the replacement would change nothing and the
        // two sides would be equal, so this proves that the name is the Sharp 420's own.
        EXPECT_NE(r.report->GetTableName(), QString(r.report->GetTableName()).replace("420", "410"));
    }
    // Lookups only widens access to the method; the class that answers is still the report's own.
    EXPECT_EQ(Lookups<tEcrRptSharp420Dept2A>().SrvParametersClass(), "tEcrPrgSharp420SrvParameters2A");
    EXPECT_EQ(Lookups<tEcrRptSharp420PLU>().SrvParametersClass(), "tEcrPrgSharp420SrvParameters");
    EXPECT_EQ(Lookups<tEcrRptSharp420PBLU2A>().SrvParametersClass(), "tEcrPrgSharp420SrvParameters2A");
    EXPECT_EQ(Lookups<tEcrRptSharp410PLU2A>().SrvParametersClass(), "tEcrPrgSharp410SrvParameters2A") << "the 410's unchanged";
    EXPECT_EQ(tMachine::CreateReportByName(kSharpMfg, 1, "Department", 2)->ClassName(), "tEcrRptSharp420Dept2A");
    EXPECT_EQ(tMachine::CreateReportByName(kSharpMfg, 0, "Department", 2)->ClassName(), "tEcrRptSharp410Dept2A");
}

TEST_F(Sharp420ModelTest, TheMaintainPageOpensTheSharp420sFiles)
{
    tEcr& ecr = maint(0);
    // The first ROM has 31 files, and the blank makes 32.
    EXPECT_EQ(items(0, false).size(), 32) << "every file keeps its place, then the blank";
    EXPECT_FALSE(items(0).contains("Function Keys"));
    EXPECT_FALSE(items(0).contains("PLU Append")) << "a send-only variant has no screen";

    // Entry 1 is "Cashier" on this ROM version; on the second it would be "Barcode Reader Table".
    bar.clickItem(0, 1);
    EXPECT_EQ(screens.calls, (QStringList{"close", "show 1 tEcrPrgSharp420Cashier"}));
    screens.calls.clear();
    ecr.OpenProgramScreen(8);   // "Function Keys"
    EXPECT_EQ(screens.calls, QStringList{"close"});
    EXPECT_EQ(CurrentEcrPrg, nullptr);
    EXPECT_EQ(ecr.Recent[0], 8);

    // the same program id, two models: two cashier tables
    CurrentEcrPrg.reset();
    // Both names start with the same number, and only the class name in them keeps the two models'
    // records in separate tables.
    EXPECT_EQ(tEcrSharp420(0).CreateProgram(1)->GetTableName(), "11.tEcrPrgSharp420Cashier.dat");
    EXPECT_EQ(tEcrSharp410(0).CreateProgram(1)->GetTableName(), "11.tEcrPrgSharp410Cashier.dat");
}
