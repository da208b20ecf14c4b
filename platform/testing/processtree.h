#pragma once
// The processes a test program started, as /proc shows them, and their end. A test leaves
// none behind: the program adopts every process its children leave (a program started
// detached, as the launcher starts one, is this program's too), and as it ends it ends each
// one still running and names it (test_main.cpp); its outside watch (outsidewatch.h) ends
// them when the program itself ends another way.

#include <string>
#include <sys/types.h>
#include <vector>

namespace platform::testing {

struct Process {
    pid_t pid = 0;
    std::string name;
    char state = '?';                 // as /proc shows it; '?' once it is gone
    unsigned long long started = 0;   // after boot, in clock ticks: tells a process id given again
    long long ticks = 0;              // on a processor, every thread of it, in clock ticks
};

// What /proc shows of `pid` now (state '?' when there is no such process).
Process processNow(pid_t pid);

// Every process `pid` started and theirs, parents first, the ended ones too (zombies); the
// `leftOut` ones are left out with what they started.
std::vector<Process> descendantsOf(pid_t pid, const std::vector<pid_t>& leftOut = {});

// Gone, ended and not yet reaped, or its process id now another's.
bool hasEnded(const Process& process);

// "runs", "sleeps", "is stopped" ... as the state reads.
std::string stateInWords(char state);

// "sleep (1234), which is stopped": a process as a message names it.
std::string processInWords(const Process& process);

// How long a process asked to end may take before it is killed.
inline constexpr int kEndBoundMs = 5000;
// How long a process already killed (SIGKILL pending) may take to go before the end check
// names it: it goes when it next runs, which a machine busy enough may put off for seconds;
// one still there after a minute waits for the disk for good.
inline constexpr int kKilledBoundMs = 60000;

// Ends the processes: each is continued (a stopped one takes no signal but SIGKILL) and asked
// to end (SIGTERM), and those not ended within `boundMs` (a window manager waiting on its
// font thread, which sleeps on a lock) are killed. Ends only those still running as the
// process each was (never another given its id since). The ones it had to kill, in words, one
// a line.
std::string endProcesses(const std::vector<Process>& processes, int boundMs = kEndBoundMs);

// This program adopts every process one it started leaves running as it ends: a process
// started detached stays its own, to be found and ended with the rest.
void adoptOrphans();

// Ends every process this program started that still runs, but the `kept` ones and what they
// started: what the tests left behind (one already killed is given kKilledBoundMs to go
// first). Each one ended in words, one a line; empty when none was left.
std::string endProcessesLeft(const std::vector<pid_t>& kept);

} // namespace platform::testing
