// The Sharp 410 and 420 end to end, on both ROM versions, through the queue over a
// pseudo-terminal against a simulated register holding every shipped fixture of its ROM:
// every file the model lists that may be saved is saved, every one that may be sent is sent
// (its defaults first when the register gave it nothing), saved back and sent again with
// the same bytes; every report is polled X and then Z and lands in the model's own table.
#include "engine/commitem.h"
#include "engine/ecrrpt.h"
#include "engine/folders.h"
#include "engine/testing/recordgolden.h"
#include "tools/simulator/sharpheldfile.h"
#include "registers/sharp410/tecrsharp420.h"
#include "registers/sharp410/testing/sharp410sessionbed.h"

#include <QDir>

namespace sharp410matrixtest {

class Sharp410MatrixTest : public Sharp410SessionBed {
protected:
    // Every shipped fixture of the ROM, and the reports.
    static sim::Fixture everyFixture(bool secondRom)
    {
        sim::Fixture fixture;
        const QDir folder(QStringLiteral(SHARP410_FIXTURES));
        const QString rom = secondRom ? QStringLiteral("rcc2a") : QStringLiteral("rcc1a");
        for (const QString& name : folder.entryList({QStringLiteral("sharp410-*-%1.txt").arg(rom), "sharp410-reports.txt"}))
            fixture.add(sim::Fixture::load(folder.filePath(name)));
        return fixture;
    }

    static std::unique_ptr<tCommItem> pollJob(const tCommMachine& machine, std::unique_ptr<tEcrRpt> rpt, int mode)
    {
        auto item = std::make_unique<tCommItem>();
        item->ActionType = int(ActionType::PollRegister);
        rpt->SetMachine(machine.Context());
        rpt->SetOption(ReportOption::Mode, mode);
        item->TableName = rpt->ClassName() + QStringLiteral(".Dat");
        item->Prg = rpt->CreateProgramObject();
        if (item->Prg)
            item->Prg->SetMachine(machine.Context());
        item->Rpt = std::move(rpt);
        return item;
    }

    // What the register got of `prg`'s file in the sends so far.
    QList<QByteArray> sentOf(const tEcrPrg& prg) { return core->fixture().stored(sim::SharpHeldFile::key(prg.GetFileNumber())); }

    Rows polls()
    {
        platform::Table all(reportFolder(), "AllPolls");
        return all.exists() ? ReadRows(all, {"ReportName", "EcrRptClass", "PollType"}) : Rows();
    }
};

} // namespace sharp410matrixtest

using namespace sharp410matrixtest;

TEST_F(Sharp410MatrixTest, EveryFileSentAndSavedAndEveryReportPolledOnBothModelsAndRoms)
{
    for (const auto& [model, rom] : {std::pair{0, 0}, std::pair{0, 2}, std::pair{1, 0}, std::pair{1, 2}}) {
        const std::string what = std::string(model == 1 ? "Sharp 420" : "Sharp 410") + (rom == 2 ? " RCC2A" : " RCC1A");
        SCOPED_TRACE(what);
        ASSERT_TRUE(setRegisterRow({{"Mfg", kSharpMfg}, {"Model", model}, {"ROM Version", rom}}));
        startSimulator(model == 1 ? "420" : "410", rom == 2 ? "RCC2A" : "RCC1A", everyFixture(rom == 2));
        const std::unique_ptr<tEcrSharp410> ecr =
            model == 1 ? std::make_unique<tEcrSharp420>(rom) : std::make_unique<tEcrSharp410>(rom);
        QList<int> saves, sends, variants;   // variants: sent from their parent's table
        for (int i = 0; i < ecr->ProgramCount(); ++i)
            if (const std::unique_ptr<tEcrPrg> prg = ecr->CreateProgram(i)) {
                EXPECT_EQ(prg->ClassName().contains(model == 1 ? "420" : "410"), true) << prg->ClassName().toStdString();
                if (prg->GetCapabilities() & kCapSave)
                    saves << i;
                if (prg->GetCapabilities() & kCapSend)
                    (prg->ParentClassName().isEmpty() ? sends : variants) << i;
            }
        ASSERT_EQ(variants.size(), 3) << what;
        ASSERT_GE(sends.size(), rom == 2 ? 24 : 21) << what;

        // what the register holds
        tCommList l = again();
        for (int i : saves)
            l.Items.push_back(saveJob(ecr->CreateProgram(i)));
        runOk(l, what + " saves");

        // a file the register gave nothing of goes out with its defaults (and a code the
        // register's PGM 2 mode can take)
        for (int i : sends) {
            const std::unique_ptr<tEcrPrg> prg = ecr->CreateProgram(i);
            auto table = OpenMachinePrgTable(*machine(), *prg);
            if (table->recordCount() == 0)
                prg->InsertDefaults(*table);
            if (table->hasField("SecretCode") && table->first() && table->value("SecretCode").isNull()) {
                table->edit();
                table->setValue("SecretCode", 1234);
                table->post();
            }
        }
        QHash<int, qsizetype> before;
        l = again();
        for (int i : sends) {
            before[i] = sentOf(*ecr->CreateProgram(i)).size();
            l.Items.push_back(sendJob(ecr->CreateProgram(i)));
        }
        runOk(l, what + " sends");

        // saved back, then sent again: the register gets the same bytes
        l = again();
        for (int i : saves)
            if (sends.contains(i))
                l.Items.push_back(saveJob(ecr->CreateProgram(i)));
        for (int i : saves)
            if (sends.contains(i))
                l.Items.push_back(sendJob(ecr->CreateProgram(i)));
        runOk(l, what + " saved back and sent again");
        for (int i : saves) {
            if (!sends.contains(i))
                continue;
            const std::unique_ptr<tEcrPrg> prg = ecr->CreateProgram(i);
            SCOPED_TRACE(prg->GetPrgName().toStdString());
            const QList<QByteArray> all = sentOf(*prg);
            const qsizetype first = all.size() - before[i];
            ASSERT_EQ(first % 2, 0) << "two sends of the same file";
            EXPECT_EQ(all.mid(before[i], first / 2), all.mid(before[i] + first / 2));
        }
        l = again();
        for (int i : variants)
            l.Items.push_back(sendJob(ecr->CreateProgram(i)));
        runOk(l, what + " Append and Changes Only sends");

        // every report, X then Z
        const qsizetype polled = polls().size();
        l = again();
        for (int mode : {0, 1})
            for (int i = 0; i < ecr->ReportCount(); ++i)
                l.Items.push_back(pollJob(*l.Machine, ecr->CreateReport(i), mode));
        runOk(l, what + " polls");
        const Rows stored = polls().mid(polled);
        ASSERT_EQ(stored.size(), 2 * ecr->ReportCount()) << sessionLog.toStdString();
        for (int k = 0; k < stored.size(); ++k) {
            const int i = k % ecr->ReportCount();
            EXPECT_EQ(stored[k][1], ecr->ReportClassName(i)) << k;
            EXPECT_EQ(stored[k][2], k < ecr->ReportCount() ? "X" : "Z") << k;
        }
    }
}
