/*
 * Tries endpoints inside the test process and against a separate peer program: lookup by name,
 * order, restarts and the taking over of a name. The fixture gives each test its own socket
 * folder. A window of this process is found before any socket, so the socket route is tested by
 * posting to a name that has no endpoint here, or by letting the peer program do the posting. A
 * MessageRecorder gets its messages only while the event loop runs, which is why the tests process
 * events or wait with qWaitFor() before they compare.
 */
#include "platform/ipc/messageendpoint.h"

#include "platform/ipc/messagerecorder.h"
#include "platform/testing/listeningpeer.h"
#include "platform/testing/scopedenv.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

using platform::MessageEndpoint;
using platform::MessageRecorder;
using platform::WindowId;
using platform::WindowMessage;
using platform::testing::ListeningPeer;
using platform::testing::peerProgram;

namespace {

constexpr int kWaitMs = 10000;   // upper bound only; the tests end as soon as the condition holds
// Sent last to make a ListeningPeer end. It counts as received, so it appears in the list that
// finish() returns.
constexpr quint32 kStop = 0x464;

// Messages that all differ, so a lost, doubled or swapped one shows when lists are compared.
// numbered(0x500, 3) ends with {0x502, 2, -2000}; the negative values check that the sign of
// lParam survives the way through the socket.
QList<WindowMessage> numbered(quint32 base, int count)
{
    QList<WindowMessage> list;
    for (int i = 0; i < count; ++i)
        list.append(WindowMessage{base + i, i, -qint64(i) * 1000});
    return list;
}

class MessageEndpointTest : public ::testing::Test {
protected:
    // Declared before m_env, which takes its path from it. Destruction runs the other way round,
    // so the variable is given up before the folder is deleted.
    QTemporaryDir m_dir;
    platform::ScopedEnv m_env{"NORVAPOLL_IPC_DIR", m_dir.path()};
};

} // namespace

TEST_F(MessageEndpointTest, TwoWindowsInOneProgramEachGetTheirOwnInOrder)
{
    MessageRecorder first;
    MessageRecorder second;
    MessageEndpoint a({"TfrmMainMenu", "Vantrel Norva"}, &first);
    MessageEndpoint b({"TfrmCommWindow", "Communications Window"}, &second, MessageEndpoint::Reach::ThisProgram);

    const auto toFirst = numbered(0x500, 50);
    const auto toSecond = numbered(0x600, 50);
    // The posts alternate between the windows, so a message that reached the wrong one would break
    // both lists.
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(MessageEndpoint::post(a.id(), toFirst.at(i)));
        ASSERT_TRUE(MessageEndpoint::post(b.id(), toSecond.at(i)));
    }
    // Posted, not sent: nothing is handled before the event loop runs.
    EXPECT_TRUE(first.received.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(first.received, toFirst);
    EXPECT_EQ(second.received, toSecond);
}

TEST_F(MessageEndpointTest, MessagesToAMissingWindowGoNowhere)
{
    MessageRecorder window;
    MessageEndpoint endpoint({"TfrmMainMenu", "Vantrel Norva"}, &window);
    const WindowId missing[] = {
        {"TfrmChronovaMain", "Norva Calendar Poll"},
        {"TfrmMainMenu", "Vantrel Norva "},   // the caption must match exactly
        {"tfrmmainmenu", "Vantrel Norva"},
    };
    // False needs both lookups to fail: no live endpoint with exactly this id, and no socket that
    // answers under its file name.
    for (const WindowId& id : missing)
        EXPECT_FALSE(MessageEndpoint::post(id, 0x4BE)) << id.className.toStdString();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.received.isEmpty());
}

TEST_F(MessageEndpointTest, AWindowThatClosedTakesNoMore)
{
    const WindowId id{"TfrmMainMenu", "Vantrel Norva"};
    {
        MessageRecorder window;
        // Goes before `window` at the end of the block, and its destructor takes the socket file
        // with it. After that neither the list nor the folder leads to this name.
        MessageEndpoint endpoint(id, &window);
        EXPECT_TRUE(QFile::exists(MessageEndpoint::socketPath(id)));
    }
    EXPECT_FALSE(QFile::exists(MessageEndpoint::socketPath(id)));
    EXPECT_FALSE(MessageEndpoint::post(id, 0x4BE));
}

TEST_F(MessageEndpointTest, AnotherProgramReceivesInOrder)
{
    const WindowId id{"TfrmChronovaMain", "Norva Calendar Poll"};
    // No endpoint in this process has this id, so each post has to go through the socket.
    ListeningPeer peer(id);
    ASSERT_TRUE(peer.ready());

    const auto sent = numbered(0x500, 100);
    for (const WindowMessage& m : sent)
        ASSERT_TRUE(MessageEndpoint::post(id, m));
    ASSERT_TRUE(MessageEndpoint::post(id, kStop, 7, 8));
    // 101 messages: the hundred numbered ones and the stop. Comparing whole lists checks count,
    // order and values at once.
    const QList<WindowMessage> expected = sent + QList<WindowMessage>{{kStop, 7, 8}};
    EXPECT_EQ(peer.finish(), expected);
}

TEST_F(MessageEndpointTest, MessagesFromAnotherProgramArriveInOrder)
{
    MessageRecorder window;
    MessageEndpoint endpoint({"TfrmMainMenu", "Vantrel Norva"}, &window);
    ASSERT_TRUE(endpoint.listening());

    QStringList args{QStringLiteral("post"), endpoint.id().className, endpoint.id().caption};
    const auto sent = numbered(0x700, 60);
    // Three decimal arguments for each message, so one run of the peer posts all 60.
    for (const WindowMessage& m : sent)
        args << QString::number(m.message) << QString::number(m.wParam) << QString::number(m.lParam);
    QProcess poster;
    poster.start(peerProgram(), args);
    // qWaitFor() keeps the event loop turning, and the endpoint needs that to accept the
    // connection and hand over its messages. A wait that blocked the loop would leave `received`
    // empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.received.size() == sent.size(); }, kWaitMs));
    EXPECT_EQ(window.received, sent);
    (void)QTest::qWaitFor([&] { return poster.state() == QProcess::NotRunning; }, kWaitMs);
    EXPECT_EQ(poster.exitCode(), 0);
}

TEST_F(MessageEndpointTest, ARestartedProgramIsFoundAgain)
{
    const WindowId id{"TfrmChronovaMain", "Norva Calendar Poll"};
    {
        ListeningPeer first(id);
        ASSERT_TRUE(first.ready());
        ASSERT_TRUE(MessageEndpoint::post(id, 0x500, 1, 1));
        ASSERT_TRUE(MessageEndpoint::post(id, kStop));
        EXPECT_EQ(first.finish().size(), 2);
    }
    // The connection kept to the first copy is dead now: nothing is there ...
    EXPECT_FALSE(MessageEndpoint::post(id, 0x501));
    // ... until a new copy listens under the same name.
    ListeningPeer second(id);
    ASSERT_TRUE(second.ready());
    // The path is the same as for the first copy, so a connection still kept under it has to be
    // replaced by one to the second.
    EXPECT_TRUE(MessageEndpoint::post(id, 0x502, 2, 2));
    EXPECT_TRUE(MessageEndpoint::post(id, kStop));
    EXPECT_EQ(second.finish(), (QList<WindowMessage>{{0x502, 2, 2}, {kStop, 0, 0}}));
}

TEST_F(MessageEndpointTest, ASocketLeftByACrashIsTakenOver)
{
    const WindowId id{"TfrmMainMenu", "Vantrel Norva"};
    // An ordinary file stands in for the socket of a crashed program: it exists, so the post gets
    // as far as connecting, but no one answers.
    QFile stale(MessageEndpoint::socketPath(id));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    EXPECT_FALSE(MessageEndpoint::post(id, 0x500));   // nobody answers there

    MessageRecorder window;
    MessageEndpoint endpoint(id, &window);
    // The probe in listen() got no answer, so the file was removed and the name taken.
    EXPECT_TRUE(endpoint.listening());
}

// A live program keeps its name: the second endpoint says why no other program reaches it,
// once, and tries again until the first has ended (killed, its socket file left behind, or
// ended as it should); then messages from other programs reach it.
TEST_F(MessageEndpointTest, ALiveProgramKeepsItsNameUntilItEnds)
{
    const WindowId id{"TfrmChronovaMain", "Norva Calendar Poll"};
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed" : "ended");
        // Held by pointer so that the "killed" round can destroy the peer while the second
        // endpoint is still trying.
        auto peer = std::make_unique<ListeningPeer>(id);
        ASSERT_TRUE(peer->ready());
        MessageRecorder window;
        MessageEndpoint second(id, &window);
        QList<QString> changes;
        QObject::connect(&second, &MessageEndpoint::problemChanged, [&](const QString& p) { changes << p; });
        EXPECT_FALSE(second.listening());
        EXPECT_EQ(second.problem(), "another program already takes the messages of TfrmChronovaMain \"Norva Calendar Poll\"");
        // Within this program the newest window of that name is found first.
        EXPECT_TRUE(MessageEndpoint::post(id, 0x500));
        QCoreApplication::processEvents();
        EXPECT_EQ(window.received.size(), 1);
        // 2000 + 500 ms leaves time for at least one retry. It fails for the same reason as the
        // first try, so problemChanged must stay silent.
        QTest::qWait(MessageEndpoint::kRetryMs + 500);
        EXPECT_FALSE(second.listening());
        EXPECT_TRUE(changes.isEmpty()) << "said once";

        if (killed) {
            peer.reset();
        } else {
            QProcess stopper;
            stopper.start(peerProgram(), {"post", id.className, id.caption, QString::number(kStop), "0", "0"});
            // The local window would take it: the peer is stopped from another program.
            ASSERT_TRUE(QTest::qWaitFor([&] { return stopper.state() == QProcess::NotRunning; }, kWaitMs));
            // Only the stop message: the 0x500 posted above went to the window in this process and
            // never reached the peer.
            EXPECT_EQ(peer->finish().size(), 1);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return second.listening(); }, kWaitMs));
        // One change in all, with an empty text: the retry that succeeded.
        EXPECT_EQ(changes, QList<QString>{QString()});
        EXPECT_TRUE(second.problem().isEmpty());
        QProcess poster;
        // 1281 is 0x501. It comes from another program, so it shows that the socket now leads to
        // this endpoint; with the 0x500 from before, the window has two messages.
        poster.start(peerProgram(), {"post", id.className, id.caption, "1281", "4", "5"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.received.size() == 2; }, kWaitMs));
        EXPECT_EQ(window.received.last(), (WindowMessage{1281, 4, 5}));
        (void)QTest::qWaitFor([&] { return poster.state() == QProcess::NotRunning; }, kWaitMs);
    }
}
