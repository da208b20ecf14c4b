#pragma once
// A Sharp 410 machine (REG1) talking to a simulated register over a pseudo-terminal, in real
// time with scaled ticks: the job list, a run through the queue to its end, and the
// session's log.
#include "registers/sharp410/tecrsharp410.h"

#include "engine/testing/commtestbed.h"
#include "platform/clock/scopedtickspeed.h"
#include "registers/sharp/sharpfamily.h"
#include "tools/simulator/sharpdialect.h"
#include "tools/simulator/simulatorcore.h"

#include <QTest>

void RegisterSharpFamily();

class Sharp410SessionBed : public CommTestBed {
protected:
    static constexpr int kWaitMs = 30000;
    static constexpr int kGood = int(CommStatus::Successful);
    static constexpr int kBad = int(CommStatus::Failed);

    void SetUp() override
    {
        CommTestBed::SetUp();
        RegisterSharpFamily();
        RegisterSharp410Family();
        setRom(0);
    }

    // REG1 is a Sharp 410 on ROM `rom` (0 or 2).
    void setRom(int rom)
    {
        platform::Table machines(dataFolder(), "Machine");
        machines.open();
        ASSERT_TRUE(machines.locate({"MachineId"}, {"REG1"}));
        machines.edit();
        machines.setValue("Mfg", kSharpMfg);
        machines.setValue("Model", 0);
        machines.setValue("ROM Version", rom);
        machines.post();
    }

    // REG1 on a simulated Sharp 410 of `rom` holding `fixture` (behind a modem when `modem`).
    tCommList list(bool modem, const QString& rom = QStringLiteral("RCC1A"), sim::Fixture fixture = {})
    {
        auto dialect = std::make_unique<sim::SharpDialect>();
        EXPECT_EQ(dialect->setModel("410", rom), QString());
        core = std::make_unique<sim::SimulatorCore>(std::move(dialect), std::move(fixture));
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

    platform::ScopedTickSpeed speed{10};
    std::unique_ptr<sim::SimulatorCore> core;
    QString sessionLog;
};
