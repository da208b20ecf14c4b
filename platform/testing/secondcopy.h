#pragma once
// A program of the build started as a second copy on the program folder, beside a first copy
// the test plays (holding its single-copy lock): a first copy whose window answers is brought
// to the front, and the second copy ends saying so on the console. A first copy that holds
// the lock but never answers (hung before its window came up) cannot be: the second copy says
// why on the console and in a box, which waits for its user, then ends with a failure.

#include "platform/ipc/messageendpoint.h"
#include "platform/ipc/messagerecorder.h"
#include "platform/ipc/singlecopyguard.h"
#include "platform/testing/toldprogram.h"
#include "platform/testing/waitfor.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace platform::testing {

// `executable` (a program beside the test program), called `name` in what it says, whose
// single-copy lock is named after `title` and whose main window is `window`, started once
// against a first copy whose window answers and once against one that never does.
inline void expectASecondCopyHandsOver(const QString& executable, const QString& name, const QString& title,
                                       const WindowId& window)
{
    constexpr int kLastResortMs = 300000;   // a start takes a second or two, tens under the sanitizers
    const SingleCopyGuard first(title);
    ASSERT_TRUE(first.isFirstCopy());
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + executable;
    {
        SCOPED_TRACE("the first copy's window answers");
        MessageRecorder recorder;
        const MessageEndpoint endpoint(window, &recorder);
        QProcess second;
        second.start(path);
        ASSERT_TRUE(waitFor([&] { return second.state() == QProcess::NotRunning; }, kLastResortMs));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        ASSERT_TRUE(waitFor([&] { return !recorder.received.isEmpty(); }, kLastResortMs));
        EXPECT_EQ(recorder.received.first().message, SingleCopyGuard::kActivateMessage);
        const QString said = QString::fromUtf8(second.readAllStandardError());
        EXPECT_TRUE(said.endsWith(name + " is already running on this program folder: its window was brought to the front.\n"))
            << said.toStdString();
    }
    SCOPED_TRACE("the first copy never answers");
    QProcess second;
    second.start(path);
    const QString line = name + " is already running on this program folder, but its window has not answered for 10 "
                                "seconds; this copy ends. If no window of " + name + " comes up, the running copy "
                                "(process " + QString::number(QCoreApplication::applicationPid()) +
                         ") may have stopped responding: end it, then start " + name + " again.\n";
    const Told told = followTold(second, line);
    EXPECT_TRUE(told.said.endsWith(line)) << told.said.toStdString();
    expectToldInABox(told, QStringLiteral("Error"), 1);
}

} // namespace platform::testing
