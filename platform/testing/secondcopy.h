#pragma once
// A program of the build started as a second copy on the program folder, beside a first copy
// the test plays (holding its single-copy lock): a first copy whose window answers comes to
// the front, and the second copy ends saying so on the console. A first copy that does not
// answer (hung before its window came up, or stopped after) cannot: the second copy says why
// on the console and in a box, which waits for its user, then ends with a failure; one the
// scheduler started says it on the console only and ends.

#include "platform/ipc/messageendpoint.h"
#include "platform/ipc/messagerecorder.h"
#include "platform/ipc/schedulermessages.h"
#include "platform/ipc/singlecopyguard.h"
#include "platform/testing/toldprogram.h"
#include "platform/testing/waitfor.h"

#include <QCoreApplication>
#include <QProcess>
#include <QWidget>
#include <gtest/gtest.h>

#include <signal.h>

namespace platform::testing {

// A first copy's main window played by the test: it keeps what it gets and answers a request
// to come forward as a main window does.
class FirstCopyWindow final : public QObject {
public:
    explicit FirstCopyWindow(const WindowId& id) : m_endpoint(new MessageEndpoint(id, this)) {}
    bool event(QEvent* e) override
    {
        if (e->type() != WindowMessageEvent::eventType())
            return QObject::event(e);
        const WindowMessage& message = static_cast<WindowMessageEvent*>(e)->message();
        received.append(message);
        if (message.message == SingleCopyGuard::kActivateMessage)
            SingleCopyGuard::answerCameForward(message);
        return true;
    }
    QList<WindowMessage> received;

private:
    MessageEndpoint* m_endpoint;
};

// A real first copy's main window `window` (of this process, named `id`), minimised, on a
// later copy's request: it is back, and the copy that asked hears that it came, only once it
// came (the request is served from the event loop).
inline void expectTheRequestBringsTheWindowBackAndIsAnswered(QWidget& window, const WindowId& id)
{
    constexpr int kLastResortMs = 60000;
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    MessageRecorder asker;
    const MessageEndpoint answers(SingleCopyGuard::answerWindow(QCoreApplication::applicationPid()), &asker);
    ASSERT_TRUE(SingleCopyGuard::activateFirstCopy(id));
    EXPECT_TRUE(window.isMinimized());
    EXPECT_TRUE(asker.received.isEmpty());
    ASSERT_TRUE(waitFor([&] { return !asker.received.isEmpty(); }, kLastResortMs));
    EXPECT_FALSE(window.isMinimized());
    EXPECT_EQ(asker.received, (QList<WindowMessage>{{SingleCopyGuard::kCameForwardMessage, 0, 0}}));
}

// `executable` (a program beside the test program), called `name` in what it says, whose
// single-copy lock is named after `title` and whose main window is `window`, started against
// a first copy whose window answers, one that has no window yet and never answers, and a real
// one (the test peer) stopped after its window came up, whose window's socket still takes the
// request. `schedulerStarts`: the scheduler starts this program, and a copy it starts ends
// without a box.
inline void expectASecondCopyHandsOver(const QString& executable, const QString& name, const QString& title,
                                       const WindowId& window, bool schedulerStarts = false)
{
    constexpr int kLastResortMs = 300000;   // a start takes a second or two, tens under the sanitizers
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + executable;
    const auto silence = [&](qint64 holder) {
        return name + " is already running on this program folder, but its window has not answered for 10 seconds; "
                      "this copy ends. If no window of " + name + " comes up, the running copy (process " +
               QString::number(holder) + ") may have stopped responding: end it, then start " + name + " again.\n";
    };
    {
        SCOPED_TRACE("the first copy's window answers");
        const SingleCopyGuard first(title);
        ASSERT_TRUE(first.isFirstCopy());
        FirstCopyWindow firstWindow(window);
        QProcess second;
        second.start(path);
        ASSERT_TRUE(second.waitForStarted(kLastResortMs));
        const qint64 asker = second.processId();
        ASSERT_TRUE(waitFor([&] { return second.state() == QProcess::NotRunning; }, kLastResortMs));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(firstWindow.received, (QList<WindowMessage>{{SingleCopyGuard::kActivateMessage, asker, 0}}));
        const QString said = QString::fromUtf8(second.readAllStandardError());
        EXPECT_TRUE(said.endsWith(name + " is already running on this program folder: its window was brought to the front.\n"))
            << said.toStdString();
    }
    {
        SCOPED_TRACE("the first copy never answers");
        const SingleCopyGuard first(title);
        QProcess second;
        second.start(path);
        const QString line = silence(QCoreApplication::applicationPid());
        const Told told = followTold(second, line);
        EXPECT_TRUE(told.said.endsWith(line)) << told.said.toStdString();
        expectToldInABox(told, QStringLiteral("Error"), 1);
    }
    SCOPED_TRACE("the first copy stopped after its window came up");
    QProcess first;
    first.start(QCoreApplication::applicationDirPath() + QStringLiteral("/norva_ipc_peer"),
                {QStringLiteral("lock"), title, window.className, window.caption});
    ASSERT_TRUE(waitFor([&] { return first.canReadLine(); }, kLastResortMs));
    ASSERT_EQ(first.readLine().trimmed(), QByteArray("first"));
    ASSERT_TRUE(waitFor([&] { return first.canReadLine(); }, kLastResortMs));
    ASSERT_EQ(first.readLine().trimmed(), QByteArray("ready"));
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGSTOP), 0);
    const QString line = silence(first.processId());
    {
        QProcess second;
        second.start(path);
        const Told told = followTold(second, line);
        EXPECT_TRUE(told.said.endsWith(line)) << told.said.toStdString();
        expectToldInABox(told, QStringLiteral("Error"), 1);
    }
    if (schedulerStarts) {
        SCOPED_TRACE("started by the scheduler");
        QProcess second;
        second.start(path, {scheduler::startedBySchedulerOption()});
        // A box would keep it up until somebody answered it.
        ASSERT_TRUE(waitFor([&] { return second.state() == QProcess::NotRunning; }, kLastResortMs));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 1);
        const QString said = QString::fromUtf8(second.readAllStandardError());
        EXPECT_TRUE(said.endsWith(line)) << said.toStdString();
    }
    ::kill(pid_t(first.processId()), SIGCONT);
    first.kill();
    first.waitForFinished(kLastResortMs);
}

} // namespace platform::testing
