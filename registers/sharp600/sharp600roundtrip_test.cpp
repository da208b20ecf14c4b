// The round trip of every file a Sharp 600 or 700 both sends and saves, through the queue
// against the simulated shop register: saved, sent back, saved again, over the serial line
// (text form, a pseudo-terminal) and over TCP/IP (binary form), each model in one run. The
// second save must bring exactly the rows the first one did: what the register was sent is
// what it had.
#include "engine/commmachine.h"
#include "engine/ecrregistry.h"
#include "engine/folders.h"
#include "engine/machine.h"
#include "engine/machinecontext.h"
#include "engine/tableschema.h"
#include "engine/testing/recordgolden.h"
#include "registers/sharp/sharpfamily.h"
#include "shell/setup/testing/machineentry.h"
#include "tools/simulator/fixture.h"
#include "tools/simulator/sharpdialect.h"

void RegisterSharp600Family();

namespace sharp600roundtriptest {

class Sharp600RoundTrip : public TillLineTest {
protected:
    void SetUp() override
    {
        TillLineTest::SetUp();
        RegisterSharpFamily();
        RegisterSharp600Family();
    }

    // The simulated shop register of `model` (allocation, store, running files and PLUs) on
    // the till line and on localhost TCP, and TILL 6 entered as that model.
    void startShop(const char* model, int number)
    {
        auto sharp = std::make_unique<sim::SharpDialect>();
        ASSERT_EQ(sharp->setModel(QLatin1String(model), {}), QString());
        sim::Fixture shop;
        for (const char* file : {"store", "running", "plu"})
            shop.add(sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp%1-%2.txt").arg(QLatin1String(model), QLatin1String(file))));
        if (number == 3) {
            // the 700's own shop keeps none of these; its allocation gives them the 600's
            // sizes, so it holds the 600 shop's logo, function texts, capture job, VP text,
            // menus, direct and auto keys
            const sim::Fixture of600 = sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp600-store.txt"));
            for (const char* file : {"file-A1", "file-A2", "file-A8", "file-AA", "file-AB", "file-B3", "file-B5"})
                shop.setBlocks(QLatin1String(file), of600.blocks(QLatin1String(file)));
        }
        serve(std::move(sharp), std::move(shop));
        tcpPort = simulator->listenTcp(0);
        EnterDirectMachine(dialogs, {"TILL 6", "P6", 6, kSharpMfg, number, 0, "Till Line"});
        ecr = tMachine::CreateRegisterObject(kSharpMfg, number, false, 0);
        ASSERT_NE(ecr, nullptr);
    }


    // `action` of each file `indexes` in one queued session; the items' statuses.
    QList<int> runAll(ActionType action, const QList<int>& indexes)
    {
        QList<QueuedJob> jobs;
        for (int index : indexes)
            jobs << QueuedJob{action, index};
        QueueJobs(dataFolder(), "TILL 6", jobs);
        pending.reset();
        pending = std::make_unique<TdmPending>();
        EXPECT_TRUE(pending->RunPending(0));
        return LastHistoryRun(dataFolder()).itemStatuses;
    }

    // The files the model both sends and saves, by index, but the allocation and the options
    // (saved first, never sent).
    QList<int> roundTripFiles() const
    {
        QList<int> files;
        for (int i = 0; i < ecr->ProgramCount(); ++i) {
            const std::unique_ptr<tEcrPrg> prg = ecr->CreateProgram(i);
            if (!prg || i == index("File Allocations") || i == srvIndex())
                continue;
            const quint8 caps = prg->GetCapabilities();
            if ((caps & kCapSend) && (caps & kCapSave))
                files << i;
        }
        return files;
    }

    int index(const QString& name) const
    {
        for (int i = 0; i < ecr->ProgramCount(); ++i)
            if (ecr->ProgramName(i) == name)
                return i;
        return -1;
    }
    int srvIndex() const { return std::max(index("SRV Parameters"), index("Srv Parameters")); }

    // Every row of file `index`'s table on TILL 6: the columns the register's record holds
    // (what the PC keeps beside them, such as when a row was sent or its place in the last
    // save, is the PC's own), every column of a file not declared as data.
    Rows rowsOf(int index)
    {
        const std::unique_ptr<tEcrPrg> prg = ecr->CreateProgram(index);
        const std::unique_ptr<platform::Table> table = tMachineContext::Of("TILL 6").OpenPrgTable(*prg);
        QStringList columns;
        if (const FileSpec* spec = prg->Spec()) {
            for (const FieldSpec& f : spec->layout.fields)
                if (f.column && f.inRecord())
                    columns << f.name();
        } else {
            for (const TSamFieldDef& f : prg->GetFieldDefs())
                columns << f.name;
        }
        return ReadRows(*table, columns);
    }

    // The round trip of every file over both lines: saved, sent, saved again, the same rows.
    void roundTripEveryFile()
    {
        const QList<int> files = roundTripFiles();
        ASSERT_FALSE(files.isEmpty());
        for (const bool tcp : {false, true}) {
            SCOPED_TRACE(tcp ? "binary over TCP/IP" : "text over a pseudo-terminal");
            putOnTcp("TILL 6", tcpPort, tcp);
            ASSERT_EQ(runAll(ActionType::SaveProgram, {index("File Allocations"), srvIndex()}), (QList<int>{kGood, kGood}))
                << historyLogs().toStdString();
            const QList<int> saved = runAll(ActionType::SaveProgram, files);
            QMap<int, Rows> first;
            for (int i = 0; i < files.size(); ++i)
                first[files[i]] = rowsOf(files[i]);
            const QList<int> sent = runAll(ActionType::SendProgram, files);
            const QList<int> savedAgain = runAll(ActionType::SaveProgram, files);
            for (int i = 0; i < files.size(); ++i) {
                const QString name = ecr->ProgramName(files[i]);
                SCOPED_TRACE(name.toStdString());
                const bool held = saved.value(i) == kGood;
                EXPECT_EQ(sent.value(i), saved.value(i)) << "a file saved is sent; one the register lacks is neither";
                EXPECT_EQ(savedAgain.value(i), saved.value(i));
                if (!held)
                    continue;
                heldFiles.insert(name);
                if (!first[files[i]].isEmpty())
                    filledFiles.insert(name);
                if (name == "Date Time")
                    continue;   // sending the clock sets the register to the PC's time
                const Rows again = rowsOf(files[i]);
                EXPECT_EQ(again, first[files[i]]) << RowTextsOf(again);
            }
        }
    }

    static constexpr int kGood = int(CommStatus::Successful);
    quint16 tcpPort = 0;
    std::unique_ptr<tEcr> ecr;
    QSet<QString> heldFiles;     // saved, sent and saved again
    QSet<QString> filledFiles;   // of those, the ones the register held rows of
};

}  // namespace sharp600roundtriptest

using namespace sharp600roundtriptest;

// The 600's shop holds rows of every one of its 21 files.
TEST_F(Sharp600RoundTrip, EverySendableFileOfTheSharp600)
{
    startShop("600", 2);
    roundTripEveryFile();
    EXPECT_EQ(heldFiles.size(), 21) << QStringList(heldFiles.values()).join(", ").toStdString();
    EXPECT_EQ(filledFiles, heldFiles);
}

// The 700's shop allocates no condiment tables, dynamic UPCs or customers and keeps no
// combo meals: those four round-trip empty, the other 17 with their rows.
TEST_F(Sharp600RoundTrip, EverySendableFileOfTheSharp700)
{
    startShop("700", 3);
    roundTripEveryFile();
    EXPECT_EQ(heldFiles.size(), 21) << QStringList(heldFiles.values()).join(", ").toStdString();
    QSet<QString> empty = heldFiles - filledFiles;
    EXPECT_EQ(empty, (QSet<QString>{"Combo Meal Table", "Condiment Table", "Customer Preset", "Dynamic UPC"}));
}
