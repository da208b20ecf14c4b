// A Sharp 410 machine's tares sent to and saved back from the simulated register over a
// pseudo-terminal (real time, scaled ticks), on a direct line and through a modem; a file
// the register lacks; a row no register can hold.
#include "registers/sharp410/programming/scaletare.h"
#include "registers/sharp410/tecrsharp410.h"

#include "engine/testing/commtestbed.h"
#include "platform/clock/scopedtickspeed.h"
#include "registers/sharp/sharpfamily.h"
#include "tools/simulator/sharpdialect.h"
#include "tools/simulator/simulatorcore.h"

#include <QTest>

void RegisterSharpFamily();

namespace sharp410sessiontest {

constexpr int kWaitMs = 30000;
const int kGood = int(CommStatus::Successful);
const int kBad = int(CommStatus::Failed);

using Tares = QList<QVariantList>;   // TareNumber, Description, Tare

class Sharp410SessionTest : public CommTestBed {
protected:
    void SetUp() override
    {
        CommTestBed::SetUp();
        RegisterSharpFamily();
        RegisterSharp410Family();
        platform::Table machines(dataFolder(), "Machine");
        machines.open();
        ASSERT_TRUE(machines.locate({"MachineId"}, {"REG1"}));
        machines.edit();
        machines.setValue("Mfg", kSharpMfg);
        machines.setValue("Model", 0);
        machines.setValue("ROM Version", 0);
        machines.post();
    }

    // REG1 on a new simulated Sharp 410 (behind a modem when `modem`).
    tCommList list(bool modem)
    {
        auto dialect = std::make_unique<sim::SharpDialect>();
        EXPECT_EQ(dialect->setModel("410", "RCC1A"), QString());
        core = std::make_unique<sim::SimulatorCore>(std::move(dialect));
        if (modem)
            core->setModem({"CONNECT 9600"});
        tCommList l;
        l.Machine = machine();
        l.Machine->CommPort = core->openPty();
        if (modem) {
            l.Machine->CommType = kCommModem;
            l.Machine->Phone = QStringLiteral("555-0199");
        }
        return l;
    }

    void run(tCommList& l)
    {
        record = {};
        ASSERT_TRUE(DoComm(&l, record.onMachine(), record.onItem(), {}));
        QObject::connect(CurSession.get(), &tCommSession::finished, [this] {
            record.finished = true;
            sessionLog = CurSession->SessionMachine->CommLog.join('\n');
        });
        EXPECT_TRUE(QTest::qWaitFor([this] { return record.finished; }, kWaitMs)) << logText().toStdString();
    }

    void setTares(const Tares& tares)
    {
        auto table = OpenMachinePrgTable(*machine(), tEcrPrgSharp410ScaleTare());
        table->emptyTable();
        for (const QVariantList& t : tares) {
            table->append();
            table->setValue("TareNumber", t[0]);
            table->setValue("Description", t[1]);
            table->setValue("Tare", t[2]);
            table->post();
        }
    }

    Tares tares()
    {
        auto table = OpenMachinePrgTable(*machine(), tEcrPrgSharp410ScaleTare());
        Tares rows;
        for (bool more = table->first(); more; more = table->next())
            rows << QVariantList{table->value("TareNumber"), table->value("Description").toString(), table->value("Tare")};
        return rows;
    }

    static Tares nineTares()
    {
        Tares rows;
        const double weights[] = {0.05, 1.5, 12.25, 0, 0, 0, 0, 0, 99.99};
        for (int n = 1; n <= 9; ++n)
            rows << QVariantList{n, n == 2 ? QStringLiteral("Tray") : QString(), weights[n - 1]};
        return rows;
    }

    platform::ScopedTickSpeed speed{10};
    std::unique_ptr<sim::SimulatorCore> core;
    QString sessionLog;
};

} // namespace sharp410sessiontest

using namespace sharp410sessiontest;

TEST_F(Sharp410SessionTest, TaresSentAndSavedBackOnADirectLineAndThroughAModem)
{
    for (const bool modem : {false, true}) {
        SCOPED_TRACE(modem ? "modem" : "direct");
        tCommList l = list(modem);
        setTares(nineTares());
        l.Items.push_back(sendJob(std::make_unique<tEcrPrgSharp410ScaleTare>()));
        l.Items.push_back(saveJob(std::make_unique<tEcrPrgSharp410ScaleTare>()));
        run(l);
        EXPECT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();
        EXPECT_EQ(core->fixture().stored("file-DA"),
                  (QList<QByteArray>{"/HDR1/00DA" + QByteArray(46, '0'),
                                     "0000001201000501501225" + QByteArray(20, '0') + "9999"}));
        EXPECT_EQ(tares(), nineTares()) << "the weights come back, the descriptions stay";
        EXPECT_EQ(core->modemCalls(), modem ? 1 : 0);
    }
}

TEST_F(Sharp410SessionTest, ASaveOfAFileTheRegisterLacksIsSkipped)
{
    tCommList l = list(false);
    setTares(nineTares());
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSharp410ScaleTare>()));
    run(l);
    EXPECT_EQ(record.statuses, QList<int>{kGood}) << sessionLog.toStdString();
    EXPECT_TRUE(sessionLog.contains("Got Status: 4 2.")) << sessionLog.toStdString();
    EXPECT_TRUE(sessionLog.contains(" File Skipped ")) << sessionLog.toStdString();
    EXPECT_EQ(tares(), nineTares()) << "nothing stored over the table";
}

TEST_F(Sharp410SessionTest, ARowNoRegisterCanHoldSendsNoByteOfTheFile)
{
    tCommList l = list(false);
    Tares rows = nineTares();
    rows[4][2] = 100.0;
    setTares(rows);
    l.Items.push_back(sendJob(std::make_unique<tEcrPrgSharp410ScaleTare>()));
    run(l);
    EXPECT_EQ(record.statuses, QList<int>{kBad});
    EXPECT_TRUE(sessionLog.contains("Scale Tare Preset, row 5: Tare 100 does not fit the register's 4 digits"))
        << sessionLog.toStdString();
    EXPECT_TRUE(core->fixture().stored("file-DA").isEmpty());
}
