// The system's requests to end reach the program through its event loop: the handler only
// notes them, so the step under way runs to its end first.
#include "platform/ipc/endrequests.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(EndRequests, EachRequestComesThroughTheLoopAfterTheStepUnderWay)
{
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        platform::EndRequests requests;
        ASSERT_TRUE(requests.catching());
        QSignalSpy asked(&requests, &platform::EndRequests::endRequested);
        bool stepDone = false;
        std::raise(signalNumber);   // in the middle of a step: the program goes on
        stepDone = true;
        EXPECT_TRUE(asked.isEmpty()) << "not before the loop runs again";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, 10000));   // upper bound only
        EXPECT_TRUE(stepDone);
        EXPECT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.first().first().toInt(), signalNumber);
    }
}

TEST(EndRequests, OneCatcherAtATime)
{
    platform::EndRequests first;
    const platform::EndRequests second;
    EXPECT_TRUE(first.catching());
    EXPECT_FALSE(second.catching());
}

} // namespace
