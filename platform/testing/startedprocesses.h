#pragma once
// What a test started that still runs. A test that starts programs (a shell writing a file, an
// opener) waits for them to end before it does: a file a program writes is there before the
// program has ended, and the run fails on any process left running at its end.

#include "platform/testing/processtree.h"
#include "platform/testing/waitfor.h"

#include <string>
#include <unistd.h>
#include <vector>

namespace platform::testing {

class StartedProcesses {
public:
    // Taken before the test starts any: what runs already (the program's outside watch, a
    // server) is not the test's.
    StartedProcesses()
    {
        for (const Process& process : descendantsOf(getpid()))
            m_before.push_back(process.pid);
    }

    // Waits, serving events, until every process started since has ended; empty then, else
    // what still runs, one a line.
    std::string waitForEnd(int timeoutMs) const
    {
        if (platform::waitFor([this] { return running().empty(); }, timeoutMs))
            return {};
        std::string text;
        for (const Process& process : running())
            text += processInWords(process) + "\n";
        return text;
    }

    // Ends what still runs, as the run's end would (see endProcesses).
    void endRunning() const { endProcesses(running()); }

private:
    std::vector<Process> running() const
    {
        std::vector<Process> left;
        for (const Process& process : descendantsOf(getpid(), m_before))
            if (!hasEnded(process))
                left.push_back(process);
        return left;
    }

    std::vector<pid_t> m_before;
};

} // namespace platform::testing
