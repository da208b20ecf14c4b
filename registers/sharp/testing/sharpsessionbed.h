#pragma once
// A Sharp machine (REG1) talking to a simulated Sharp register in real time with scaled
// ticks: the simulator started, REG1's machine row set, a job list run through the queue to
// its end, and the session's log.
#include "engine/testing/commtestbed.h"
#include "platform/clock/scopedtickspeed.h"
#include "tools/simulator/fixture.h"
#include "tools/simulator/sharpdialect.h"
#include "tools/simulator/simulatorcore.h"

#include <QTest>

class SharpSessionBed : public CommTestBed {
protected:
    static constexpr int kWaitMs = 30000;
    static constexpr int kGood = int(CommStatus::Successful);
    static constexpr int kBad = int(CommStatus::Failed);

    // A simulated register of `model` (and ROM `rom`) holding `fixture`, not yet on a line.
    void startSimulator(const QString& model, const QString& rom, sim::Fixture fixture)
    {
        auto sharpRegister = std::make_unique<sim::SharpDialect>();
        EXPECT_EQ(sharpRegister->setModel(model, rom), QString());
        dialect = sharpRegister.get();
        core = std::make_unique<sim::SimulatorCore>(std::move(sharpRegister), std::move(fixture));
    }

    // REG1's machine row given `values`; false when there is no such row.
    bool setRegisterRow(const QList<QPair<QString, QVariant>>& values)
    {
        platform::Table machines(dataFolder(), "Machine");
        machines.open();
        if (!machines.locate({"MachineId"}, {"REG1"}))
            return false;
        machines.edit();
        for (const auto& [field, value] : values)
            machines.setValue(field, value);
        machines.post();
        return true;
    }

    void run(tCommList& list)
    {
        record = {};
        ASSERT_TRUE(DoComm(&list, record.onMachine(), record.onItem(), {}));
        QObject::connect(CurSession.get(), &tCommSession::finished, [this] {
            record.finished = true;
            sessionLog = CurSession->SessionMachine->CommLog.join('\n');
        });
        EXPECT_TRUE(QTest::qWaitFor([this] { return record.finished; }, kWaitMs)) << logText().toStdString();
    }

    platform::ScopedTickSpeed speed{10};
    std::unique_ptr<sim::SimulatorCore> core;
    sim::SharpDialect* dialect = nullptr;
    QString sessionLog;
};
