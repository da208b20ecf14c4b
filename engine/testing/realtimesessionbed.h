#pragma once
// Sessions against a simulated register in real time (a pseudo-terminal or a localhost
// socket), the communications ticks scaled so the protocols' pauses pass quickly: a job list
// run to its end and the session's log.
#include "engine/testing/commtestbed.h"
#include "platform/clock/scopedtickspeed.h"
#include "platform/testing/waitfor.h"

#include <QTest>

class RealTimeSessionBed : public CommTestBed {
protected:
    static constexpr int kWaitMs = 60000;   // a bound only: a run ends as soon as its session does
    static constexpr int kGood = int(CommStatus::Successful);
    static constexpr int kBad = int(CommStatus::Failed);

    // Runs `list` to its end, what it reported in `record` and its log in `sessionLog`, on
    // the program's lines or those `setup` makes.
    void run(tCommList& list, tCommSetup setup = {})
    {
        record = {};
        ASSERT_TRUE(DoComm(&list, record.onMachine(), record.onItem(), std::move(setup)));
        QObject::connect(CurSession.get(), &tCommSession::finished, [this] {
            record.finished = true;
            sessionLog = CurSession->SessionMachine->CommLog.join('\n');
        });
        EXPECT_TRUE(platform::waitFor([this] { return record.finished; }, kWaitMs)) << logText().toStdString();
    }

    platform::ScopedTickSpeed speed{10};
    // The prescribed pauses (five seconds after each program RJE) ten times faster still: the
    // answers keep the ticks' pace, so a loaded machine's late ones are still in time.
    platform::ScopedPauseSpeed pauses{10};
    QString sessionLog;
};
