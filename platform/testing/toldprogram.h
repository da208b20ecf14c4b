#pragma once
// A program the test started that tells its user why it ends, on the console and in a box
// that waits for him (a copy that does not start), followed as far as a desktop lets the test
// follow it: on a real desktop its box is answered as the user answers it, and it ends then;
// offscreen nobody can answer it, and the test ends it.

#include "platform/testing/userinput.h"
#include "platform/testing/waitfor.h"

#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

#include <optional>

namespace platform::testing {

struct Told {
    QString said;                 // everything it said on the console
    std::optional<QString> box;   // on a real desktop: the title of its box, answered by Enter
    bool endedByItself = false;   // it ended after its box was answered
    int exitCode = -1;            // when it ended by itself
};

// Waits until `program` has said `line` on the console (it may first wait for something
// itself, which no desktop wait sees move: a bound of minutes only, as a last resort); then
// answers its box and waits until it ends, or ends it offscreen.
inline Told followTold(QProcess& program, const QString& line)
{
    constexpr int kLastResortMs = 300000;
    Told told;
    platform::waitFor(
        [&] {
            told.said += QString::fromUtf8(program.readAllStandardError());
            return told.said.contains(line) || program.state() == QProcess::NotRunning;
        },
        kLastResortMs);
    if (told.said.contains(line) && program.state() != QProcess::NotRunning) {
        told.box = userAnswerProgramBox(program.processId());
        if (told.box)
            userWaitFor([&] { return program.state() == QProcess::NotRunning; });
    }
    told.endedByItself = program.state() == QProcess::NotRunning && program.exitStatus() == QProcess::NormalExit;
    if (told.endedByItself)
        told.exitCode = program.exitCode();
    program.kill();
    program.waitForFinished(kLastResortMs);
    told.said += QString::fromUtf8(program.readAllStandardError());
    return told;
}

// What `told` must show of a program that tells its user in a box titled `title` and ends
// with `exitCode` once he answers it: on a real desktop the box was there and answered, and
// the program ended then; offscreen it still waited for its user when it was ended.
inline void expectToldInABox(const Told& told, const QString& title, int exitCode)
{
    if (onRealDesktop()) {
        EXPECT_TRUE(told.box && told.box->startsWith(title)) << told.box.value_or("no box").toStdString();
        EXPECT_TRUE(told.endedByItself) << "it did not end once its box was answered";
        EXPECT_EQ(told.exitCode, exitCode);
    } else {
        EXPECT_FALSE(told.endedByItself) << "it ended without a box waiting for its user";
    }
}

} // namespace platform::testing
