/*
 * Checks the connected pair of in-memory lines that takes the place of real ports in tests, and
 * the rule for reading modem signals. Lambdas record what one end signals while the test drives
 * the pair, and the record is compared as a whole, so order counts. Written bytes wait in a queue
 * until flush() delivers them; signal changes and openings are seen without it.
 */
#include "platform/line/memoryline.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ModemSignals, UnknownCountsAsOn)
{
    EXPECT_FALSE(countsAsOn(SignalState::Off));
    EXPECT_TRUE(countsAsOn(SignalState::On));
    // Only a definite Off counts as off, so a line that cannot tell its signals is not taken for
    // one that has dropped them.
    EXPECT_TRUE(countsAsOn(SignalState::Unknown));
}

TEST(MemoryLine, DeliversThroughTheEventQueueInOrder)
{
    MemoryLinePair pair;
    pair.host().open();
    pair.device().open();
    QByteArray got;
    QObject::connect(&pair.device(), &Line::received, [&](const QByteArray& bytes) {
        got += bytes;
        pair.device().write("<" + bytes + ">"); // a reply from inside the handler
    });
    QByteArray replies;
    QObject::connect(&pair.host(), &Line::received, [&](const QByteArray& bytes) { replies += bytes; });

    ASSERT_TRUE(pair.host().write("A"));
    ASSERT_TRUE(pair.host().write("B"));
    EXPECT_TRUE(got.isEmpty()); // never inside the writer's write()
    // One flush also has to deliver what is written while it runs: both replies come from the
    // device's handler.
    pair.flush();
    EXPECT_EQ(got, "AB");
    EXPECT_EQ(replies, "<A><B>");
}

TEST(MemoryLine, ModemSignalsAreWhatTheTestSets)
{
    MemoryLinePair pair;
    std::vector<ModemSignals> seen;
    QObject::connect(&pair.host(), &Line::modemSignalsChanged, [&](ModemSignals s) { seen.push_back(s); });
    const ModemSignals ctsOff{SignalState::Off, SignalState::On, SignalState::On};
    pair.host().setModemSignals(ctsOff);
    pair.host().setModemSignals(ctsOff); // no change, no signal
    EXPECT_EQ(pair.host().modemSignals(), ctsOff);
    EXPECT_EQ(seen, std::vector<ModemSignals>{ctsOff});
    // Each end has its own signals: turning CTS off at the host leaves the device's at On.
    EXPECT_EQ(pair.device().modemSignals().cts, SignalState::On);
}

TEST(MemoryLine, FaultsTheTestSets)
{
    MemoryLinePair pair;
    QStringList events;
    QObject::connect(&pair.host(), &Line::opened, [&] { events << "opened"; });
    QObject::connect(&pair.host(), &Line::openFailed, [&](OpenFailure, const QString& why) { events << "failed " + why; });
    QObject::connect(&pair.host(), &Line::hungUp, [&] { events << "hung up"; });
    QObject::connect(&pair.host(), &Line::lineError,
                     [&](LineError e, const QString&) { events << "error " + lineErrorText(e); });
    QObject::connect(&pair.host(), &Line::received, [&](const QByteArray& b) { events << "rx " + b; });

    pair.host().failNextOpen(OpenFailure::Unavailable, "busy");
    // The first open() uses up the prepared failure, so the second gives "opened".
    pair.host().open();
    pair.host().open();
    pair.device().open();
    pair.host().setWriteRefused(true);
    EXPECT_FALSE(pair.host().write("x"));
    pair.host().raiseLineError(LineError::Framing);
    // A refused host write does not stop the device's, and bytes queued before hangUp() still
    // arrive ahead of hungUp().
    pair.device().write("last");
    pair.hangUp();
    pair.flush();
    EXPECT_EQ(events, (QStringList{"failed busy", "opened", "error framing", "rx last", "hung up"}));
    EXPECT_FALSE(pair.host().isOpen());
    EXPECT_FALSE(pair.device().isOpen());
    EXPECT_FALSE(pair.device().write("gone"));
}

// Only the next opening is told, once, whichever way it ends; openings after it are not.
TEST(MemoryLine, TheNextOpeningIsToldOnce)
{
    for (const bool fails : {false, true}) {
        MemoryLinePair pair;
        QObject context;
        QList<QPair<bool, QString>> told;
        onNextOpening(pair.host(), &context, [&](bool opened, const QString& reason) { told.append({opened, reason}); });
        if (fails)
            pair.host().failNextOpen(OpenFailure::Unavailable, "gone");
        pair.host().open();
        pair.host().close();
        // This second opening succeeds in both rounds and must add nothing to the single entry,
        // {true, ""} or {false, "gone"}.
        pair.host().open();
        EXPECT_EQ(told, (QList<QPair<bool, QString>>{{!fails, fails ? "gone" : ""}}));
    }
}
