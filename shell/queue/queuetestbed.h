/*
 * Lets a test queue jobs, run them against a simulated register and read back what the run
 * recorded. SetUp builds a TdmPending on the sandbox and puts REG1 and REG2 on the port; the test
 * then calls simulate for the far end of the line, adds rows with queue or addNightlySchedule,
 * runs them through pending and compares history with kGood and kFailed. The parts meet in the
 * tables of dataFolder(), so a helper posts its rows before the run starts.
 */
#pragma once
// A sandbox for queue runs: the communications sandbox (machines REG1..REG3 of the test
// family on an in-memory line with a fake clock), the queue on that line and clock, the
// register simulator speaking the echo protocol, and helpers to queue rows and read the
// history back.
#include "engine/calendartables.h"
#include "engine/pendingdialogs.h"
#include "engine/tdmpending.h"
#include "engine/testing/commtestbed.h"
#include "tools/simulator/echodialect.h"
#include "tools/simulator/simulatorcore.h"

#include <QTime>

namespace queuetest {

using platform::Table;

// Writes the lowest `width` bytes of the value, least significant first: le(500, 4) gives f4 01 00
// 00. The cast to quint64 keeps a negative number in two's complement, so le(-20, 4) gives ec ff
// ff ff.
inline QByteArray le(qint64 value, int width)
{
    QByteArray bytes;
    for (int i = 0; i < width; ++i)
        bytes += char((quint64(value) >> (8 * i)) & 0xff);
    return bytes;
}

inline sim::Fixture registerFixture()
{
    sim::Fixture fixture;
    // One block of two records, each a 2-byte and a 4-byte number: 10 with 500, then 11 with -20.
    // In hex it is 0a00f40100000b00ecffffff.
    fixture.setBlocks("tEcrRptTestSales", {(le(10, 2) + le(500, 4) + le(11, 2) + le(-20, 4)).toHex()});
    return fixture;
}

// `action` holds an ActionType as int, for which kPoll, kSave and kSend below are ready;
// `classNumber` goes to ClassNumber unchanged.
struct Job {
    int action;
    int classNumber;
    QString consolidateOpts = QStringLiteral("1");   // stored options: no dialog
};

class QueueTestBed : public CommTestBed {
protected:
    void SetUp() override
    {
        CommTestBed::SetUp();
        pending = std::make_unique<TdmPending>();
        pending->Setup = setup();
        for (const char* id : {"REG1", "REG2"}) {
            Table machines(dataFolder(), "Machine");
            machines.open();
            ASSERT_TRUE(machines.findKey({id}));
            machines.edit();
            machines.setValue("CommPort", "COM1");
            machines.post();
        }
    }

    void TearDown() override
    {
        // Destroyed before the sandbox that its Setup came from is taken down.
        pending.reset();
        CommTestBed::TearDown();
    }

    void simulate(sim::FaultPlan faults = {})
    {
        // A second call replaces the simulator, with a fresh fixture and its own faults.
        core = std::make_unique<sim::SimulatorCore>(std::make_unique<sim::EchoDialect>(), registerFixture(), faults,
                                                    clock);
        core->serve(pair.device());
    }

    int queue(const QString& machine, const QList<Job>& jobs)
    {
        Table rows(dataFolder(), "Pending"), items(dataFolder(), "PendingItems");
        rows.open();
        items.open();
        // The highest number so far plus one, so with 7 as the highest the job gets 8. The items
        // repeat the number, which ties them to their job.
        const int number = rows.maxOf("PendingNumber").toInt() + 1;
        rows.append();
        rows.setValue("PendingNumber", number);
        rows.setValue("MachineId", machine);
        rows.setValue("CurrentStatus", 0);
        rows.post();
        int priority = 0;
        for (const Job& job : jobs) {
            items.append();
            items.setValue("PendingNumber", number);
            // Counts from 1 in the order of `jobs`.
            items.setValue("PriorityNumber", ++priority);
            items.setValue("ClassNumber", job.classNumber);
            items.setValue("ActionType", job.action);
            items.setValue("CurrentStatus", 0);
            items.setValue("ConsolidateOpts", job.consolidateOpts);
            items.post();
        }
        return number;
    }

    // Schedule `scheduleId` with item 1: REG1 runs script "Nightly" (a sales poll with stored
    // options) at 23:00.
    void addNightlySchedule(int scheduleId, const QString& description)
    {
        Table schedule(dataFolder(), "Schedule.Dat"), scheduleItems(dataFolder(), "ScheduleItems.Dat");
        // ASSERT_TRUE leaves only this function, so the test body goes on after a failure here.
        ASSERT_TRUE(OpenScheduleTables(dataFolder(), schedule, scheduleItems));
        schedule.append();
        schedule.setValue("ScheduleId", scheduleId);
        schedule.setValue("Description", description);
        schedule.post();
        scheduleItems.append();
        scheduleItems.setValue("ScheduleId", scheduleId);
        scheduleItems.setValue("ScheduleItemsId", 1);
        scheduleItems.setValue("MachineId", "REG1");
        scheduleItems.setValue("ScriptId", "Nightly");
        scheduleItems.setValue("TimeToPoll", QTime(23, 0));
        scheduleItems.post();
        Table script(dataFolder(), "Script.Dat"), scriptItems(dataFolder(), "ScriptItems.Dat");
        ASSERT_TRUE(OpenScriptTables(dataFolder(), script, scriptItems));
        script.append();
        script.setValue("ScriptId", "Nightly");
        script.post();
        scriptItems.append();
        scriptItems.setValue("ScriptItemId", 1);
        scriptItems.setValue("ActionType", int(ActionType::PollRegister));
        scriptItems.setValue("ClassNumber", 0);
        scriptItems.setValue("ConsolidateOpts", "1");
        scriptItems.post();
    }

    struct HistoryRow {
        QString machine;
        int status = 0;
        QString log;
        QList<int> itemStatuses;
    };
    QList<HistoryRow> history()
    {
        QList<HistoryRow> rows;
        Table h(dataFolder(), "History"), items(dataFolder(), "HistoryItems");
        h.open();
        items.open();
        for (bool more = h.first(); more; more = h.next()) {
            HistoryRow row{h.value("MachineId").toString(), h.value("Status").toInt(), h.value("CommLog").toString(), {}};
            // Replaces the filter of the previous history row, so a row collects only its own
            // items' statuses.
            items.setFilter(platform::Filter::eq("HistoryId", h.value("HistoryId")));
            for (bool it = items.first(); it; it = items.next())
                row.itemStatuses << items.value("Status").toInt();
            rows << row;
        }
        return rows;
    }

    std::unique_ptr<TdmPending> pending;
    std::unique_ptr<sim::SimulatorCore> core;
};

constexpr int kPoll = int(ActionType::PollRegister), kSave = int(ActionType::SaveProgram),
              kSend = int(ActionType::SendProgram);
// Plain ints, to compare directly with HistoryRow's status and itemStatuses.
const int kGood = int(CommStatus::Successful), kFailed = int(CommStatus::Failed);

} // namespace queuetest
