#pragma once
// A write of files stopped at one of its steps as a kill would stop it: run in a forked
// child that ends there, without a destructor or another step run.

#include "platform/drive/owntemporary.h"

#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::testing {

inline WriteStep& stopStep()
{
    static WriteStep step = WriteStep::NameListed;
    return step;
}

// Runs `write` in a child that ends at `step`; false when the child ran past the end of
// `write` without reaching the step, or ended otherwise.
inline bool runStoppedAt(WriteStep step, const std::function<void()>& write)
{
    const pid_t child = ::fork();
    if (child == 0) {
        stopStep() = step;
        setWriteStepHook([](WriteStep reached) {
            if (reached == stopStep())
                _exit(0);
        });
        write();
        _exit(3);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The steps by name, for parameterised tests.
inline std::string writeStepName(WriteStep step)
{
    switch (step) {
    case WriteStep::NameListed:
        return "NameListed";
    case WriteStep::Made:
        return "TemporaryMade";
    case WriteStep::Listed:
        return "TemporaryListed";
    case WriteStep::Whole:
        return "TemporaryWhole";
    case WriteStep::Renamed:
        return "FileInPlace";
    }
    return "Unknown";
}

inline constexpr WriteStep kEveryWriteStep[] = {WriteStep::NameListed, WriteStep::Made, WriteStep::Listed,
                                                WriteStep::Renamed};

}  // namespace platform::testing
