// Every report that every model of every family offers for polling (its report list, as
// Communications lists it) opens from the poll browser, through the templates the build
// ships, as a user opens it: Show Report, Print to PDF, Export, Show Graph where the report
// has one, and the "S" consolidation of two polls. The lists are walked as the families give
// them, so a family or report added later is covered without being named here: none can
// offer a report whose polls the browser cannot open.
#include "engine/ecrfamily.h"
#include "engine/machine.h"
#include "registers/families.h"
#include "shell/kit/dbgrid.h"
#include "shell/polls/pollstestbed.h"
#include "shell/polls/tfrmallpolls.h"
#include "shell/polls/tfrmbaseconsoptions.h"
#include "shell/report/reportpreview.h"

#include <QDateEdit>
#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QItemSelectionModel>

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

    void select(int pollId)
    {
        browser->tblToUse.refresh();
        browser->grdData->unselectAll();
        kit::DbTableModel* model = browser->grdData->tableModel();
        model->totalRows();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->value(row, "PollId").toInt() == pollId) {
                browser->grdData->selectionModel()->select(model->index(row, 0),
                                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
                browser->tblToUse.locate({"PollId"}, {pollId});
            }
    }

    // The texts of the next preview.
    static void capturePreview(platform::ScriptedDialogs& dialogs, QStringList& into)
    {
        dialogs.answerDialog([&into](QDialog& d) {
            if (auto* preview = qobject_cast<ReportPreview*>(&d))
                for (int p = 0; p < preview->document().pageCount(); ++p)
                    into << preview->document().texts(p);
            return int(QDialog::Accepted);
        });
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
        platform::ScriptedDialogs user;   // each report's own answers and messages
        platform::ScopedDialogService answering{user};

        select(first);
        // A reset that keeps no figures, only its poll, shows, prints and sums nothing.
        const bool figures = o.report->GetReportName() != QLatin1String("Dept/Trans Z");
        QStringList shown;
        if (figures)
            capturePreview(user, shown);
        browser->btnPreviewClick();
        EXPECT_EQ(!shown.isEmpty(), figures) << "Show Report";

        QFile::remove(pdf);
        browser->btnPrintClick();
        EXPECT_EQ(QFile::exists(pdf), figures) << "Print to PDF";

        const QString exported = home.filePath("export.txt");
        QFile::remove(exported);
        user.answerFile({true, {exported}, 2});
        browser->btnExportClick();
        EXPECT_TRUE(QFile::exists(exported)) << "Export";

        if (!o.report->GetGraphFields().isEmpty())
            browser->btnGraphClick();

        QStringList consolidated;
        if (o.report->CanConsolidate() && figures) {
        user.answerDialog([](QDialog& d) {
            auto& c = static_cast<TfrmBaseConsOptions&>(d);
            c.dtStart->setDate(QDate(2026, 12, 1));
            c.dtEnd->setDate(QDate(2026, 12, 1));
            c.edtFromReg->setText("1");
            c.edtToReg->setText("1");
            c.edtFromStore->setText("1");
            c.edtToStore->setText("1");
            c.cboType->setCurrentText("ALL");
            c.chkExport->setChecked(false);
            c.btnOKClick();
            return c.result();
        });
        capturePreview(user, consolidated);
        select(first);
        browser->btnConsolidateClick();
        EXPECT_FALSE(consolidated.isEmpty()) << "the consolidation";
        }

        EXPECT_EQ(user.messageTexts().join('|').toStdString(), "") << "nothing to say";
        EXPECT_TRUE(user.allAnswersUsed());
    }
}
