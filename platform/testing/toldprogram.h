#pragma once
// A program the test started that tells its user why it ends, on the console and in a box
// that waits for him (a copy that does not start), followed as far as a desktop lets the test
// follow it: on a real desktop its box is answered as the user answers it, and it ends then;
// offscreen nobody can answer it, and the test ends it.

#include "platform/testing/userinput.h"
#include "platform/testing/waitfor.h"

#include <QProcess>
#include <QString>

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

} // namespace platform::testing
