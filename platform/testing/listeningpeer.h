#pragma once
// The peer program norva_ipc_peer for tests of window messages between programs: it lies
// beside the test programs in the runtime output folder.

#include "platform/ipc/windowmessage.h"

#include <QCoreApplication>
#include <QList>
#include <QProcess>
#include <QtCore/qtestsupport_core.h>

namespace platform::testing {

constexpr int kPeerWaitMs = 10000;   // upper bound only

inline QString peerProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/norva_ipc_peer");
}

// A peer program that listens as window `id` and reports what it receives.
class ListeningPeer {
public:
    explicit ListeningPeer(const WindowId& id)
    {
        m_process.start(peerProgram(), {QStringLiteral("listen"), id.className, id.caption});
        m_ready = QTest::qWaitFor([this] { return m_process.canReadLine(); }, kPeerWaitMs)
            && m_process.readLine().trimmed() == "ready";
    }
    ~ListeningPeer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kPeerWaitMs);
        }
    }
    bool ready() const { return m_ready; }
    // Waits until the peer has printed `count` messages in all; false when they did not come.
    // A test that sends the stop message next waits here first: the peer ends on the stop
    // message and would miss what was still on its way.
    bool waitForMessages(qsizetype count)
    {
        return QTest::qWaitFor([&] { return readPrinted().size() >= count; }, kPeerWaitMs);
    }
    // Waits for the peer to end (after the stop message) and gives what it printed.
    QList<WindowMessage> finish()
    {
        (void)QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning; }, kPeerWaitMs);
        return readPrinted();
    }

private:
    // The messages printed so far, each line "<id> <wParam> <lParam>".
    const QList<WindowMessage>& readPrinted()
    {
        while (m_process.canReadLine()) {
            const QList<QByteArray> f = m_process.readLine().trimmed().split(' ');
            if (f.size() == 3)
                m_got.append(WindowMessage{f[0].toUInt(), f[1].toLongLong(), f[2].toLongLong()});
        }
        return m_got;
    }

    QProcess m_process;
    bool m_ready = false;
    QList<WindowMessage> m_got;
};

} // namespace platform::testing
