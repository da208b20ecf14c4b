// Every report that every model of every family offers for polling (its report list, as
// Communications lists it) opens from the poll browser, through the templates the build
// ships, as a user opens it: Show Report, Print to PDF, Export, Show Graph where the report
// has one, and the "S" consolidation of two polls. The lists are walked as the families give
// them, so a family or report added later is covered without being named here: none can
// offer a report whose polls the browser cannot open.
#include "engine/ecrfamily.h"
#include "engine/machine.h"
#include "registers/families.h"
#include "shell/polls/pollstestbed.h"
#include "shell/polls/testing/pollwalk.h"

using namespace pollstest;

namespace {

struct Offered {
    int mfg, model, rom;
    int index;
    std::unique_ptr<tEcrRpt> report;
};

// Every report each model offers on each ROM version machine setup offers (each class once a
// model).
std::vector<Offered> everyOfferedReport()
{
    std::vector<Offered> offered;
    for (const tEcrFamily* family : EcrFamilies().all()) {
        const int mfg = family->MakerCode();
        if (mfg == kTestMfg)   // the test beds' stand-in, opened by the poll browser's own tests
            continue;
        const std::unique_ptr<tEcr> brand = tMachine::CreateRegisterObject(mfg, -1, false, -1);
        for (int model = 0; brand && model < brand->ModelCount(); ++model) {
            const std::unique_ptr<tEcr> anyRom = tMachine::CreateRegisterObject(mfg, model, false, -1);
            if (!anyRom)
                continue;
            QList<int> roms;
            for (int rom = 0; rom < anyRom->RomVersionCount(); ++rom)
                if (anyRom->RomVersionName(rom) != QLatin1String("Skip"))
                    roms << rom;
            if (roms.isEmpty())
                roms << 0;
            QSet<QString> classes;   // a class a ROM version shares with another is opened once
            for (int rom : roms) {
                const std::unique_ptr<tEcr> ecr = tMachine::CreateRegisterObject(mfg, model, false, rom);
                for (int index = 0; ecr && index < ecr->ReportCount(); ++index)
                    if (std::unique_ptr<tEcrRpt> report = ecr->CreateReport(index);
                        report && !classes.contains(report->ClassName())) {
                        classes.insert(report->ClassName());
                        offered.push_back({mfg, model, rom, index, std::move(report)});
                    }
            }
        }
    }
    return offered;
}

class EveryReportOpensTest : public PollsTestBed {
protected:
    void SetUp() override
    {
        PollsTestBed::SetUp();
        RegisterFamilyScreens();   // as the program does: the families' own print and graph windows
        browser = std::make_unique<TfrmAllPolls>(nullptr, nullptr);
        browser->show();
    }

    void TearDown() override
    {
        browser.reset();
        PollsTestBed::TearDown();
    }

    std::unique_ptr<TfrmAllPolls> browser;
    // What the build ships beside the executables: every family's templates.
    platform::ScopedEnv shipped{"NORVAPOLL_SHARE_DIR", ""};
};

}  // namespace

TEST_F(EveryReportOpensTest, EveryReportEveryModelOffersOpensFromThePollBrowser)
{
    const std::vector<Offered> offered = everyOfferedReport();
    QSet<int> families;
    for (const Offered& o : offered)
        families.insert(o.mfg);
    EXPECT_GE(families.size(), 4) << "every family with reports";
    for (const Offered& o : offered) {
        const QString id = QStringLiteral("M%1-%2-%3").arg(o.mfg).arg(o.model).arg(o.rom);
        SCOPED_TRACE((id + QLatin1Char(' ') + o.report->GetReportName()).toStdString());
        platform::Table machines(dataFolder(), "Machine");
        machines.open();
        if (!machines.locate({"MachineId"}, {id}))
            appendRow("Machine", {{"MachineId", id}, {"ProgramId", "11"}, {"StoreNumber", 1}, {"MachineNumber", 1},
                                  {"Mfg", o.mfg}, {"Model", o.model}, {"ROM Version", o.rom}});
        // its detail tables, as a poll makes them, and two polls of one row each, its columns
        // empty but the poll's
        for (const auto& [name, fields, indexes] :
             {std::tuple{o.report->GetDetailTableName(), o.report->GetDetailFieldDefs(), o.report->GetDetailIndexDefs()},
              std::tuple{o.report->GetDetail2TableName(), o.report->GetDetail2FieldDefs(), o.report->GetDetail2IndexDefs()}})
            if (!name.isEmpty())
                ASSERT_TRUE(CreateOrRestructureTable(reportFolder(), fields, indexes, name));
        const int first = storeRows(*o.report, {}, {{}}, {.machineId = id});
        storeRows(*o.report, {}, {{}}, {.machineId = id, .pollDate = QDateTime(QDate(2026, 12, 1), QTime(11, 0))});

        PollWalk walk{pdf, home.filePath("export.txt")};
        // A reset that keeps no figures, only its poll, shows, prints and sums nothing.
        walk.figures = o.report->GetReportName() != QLatin1String("Dept/Trans Z");
        // the graph's caption: the family's own window's, else the report's name
        if (std::unique_ptr<TfrmBaseGraph> graph{PollReportWindows::makeGraph(*o.report, PollContext{first})})
            walk.graphTitle = graph->windowTitle();
        EXPECT_EQ(WalkPoll(*browser, first, *o.report, walk).join('\n').toStdString(), "");
    }
}
