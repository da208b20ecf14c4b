#include "platform/testing/processtree.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace platform::testing {

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<int> numberedEntries(const std::string& folder)
{
    std::vector<int> numbers;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return numbers;
    while (const dirent* entry = readdir(dir))
        if (const int number = std::atoi(entry->d_name); number > 0)
            numbers.push_back(number);
    closedir(dir);
    return numbers;
}

void collect(pid_t pid, const std::vector<pid_t>& leftOut, std::vector<Process>& found)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task/";
    for (const int tid : numberedEntries(tasks)) {
        std::istringstream children(readFile(tasks + std::to_string(tid) + "/children"));
        for (pid_t child = 0; children >> child;) {
            if (std::find(leftOut.begin(), leftOut.end(), child) != leftOut.end())
                continue;
            found.push_back(processNow(child));
            collect(child, leftOut, found);
        }
    }
}

// Sends `signal` to `process` while its id is still its own.
void signalIfSame(const Process& process, int signal)
{
    if (!hasEnded(process))
        kill(process.pid, signal);
}

// Waits until every one has ended, at most `boundMs`; true when they have.
bool waitUntilEnded(const std::vector<Process>& processes, int boundMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    int pauseMs = 1;
    for (;;) {
        if (std::all_of(processes.begin(), processes.end(), hasEnded))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        pauseMs = std::min(pauseMs * 2, 50);
    }
}

// True when SIGKILL waits for `process` (its own or its whole group's pending signals): it
// goes when it next runs, which on a busy machine may be a moment later.
bool beingKilled(const Process& process)
{
    std::istringstream status(readFile("/proc/" + std::to_string(process.pid) + "/status"));
    constexpr unsigned long long kKill = 1ULL << (SIGKILL - 1);
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0)
            if (std::strtoull(line.c_str() + 7, nullptr, 16) & kKill)
                return !hasEnded(process);
    return false;
}

} // namespace

Process processNow(pid_t pid)
{
    Process process;
    process.pid = pid;
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const auto open = stat.find('(');
    const auto close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 2 >= stat.size())
        return process;
    process.name = stat.substr(open + 1, close - open - 1);
    process.state = stat[close + 2];
    // the fields after the state: ppid pgrp session tty_nr tpgid flags minflt cminflt majflt
    // cmajflt, utime stime, cutime cstime priority nice num_threads itrealvalue, starttime
    std::istringstream fields(stat.substr(close + 3));
    std::string skip;
    for (int i = 0; i < 10 && fields >> skip; ++i) {
    }
    long long user = 0, system = 0;
    fields >> user >> system;
    process.ticks = user + system;
    for (int i = 0; i < 6 && fields >> skip; ++i) {
    }
    fields >> process.started;
    return process;
}

std::vector<Process> descendantsOf(pid_t pid, const std::vector<pid_t>& leftOut)
{
    std::vector<Process> found;
    collect(pid, leftOut, found);
    return found;
}

bool hasEnded(const Process& process)
{
    const Process now = processNow(process.pid);
    return now.state == '?' || now.state == 'Z' || now.state == 'X' || now.started != process.started;
}

std::string stateInWords(char state)
{
    switch (state) {
    case 'R': return "runs";
    case 'D': return "waits for the disk";
    case 'S': return "sleeps";
    case 'T': case 't': return "is stopped";
    case 'Z': case 'X': return "has ended";
    case '?': return "is gone";
    default: return std::string("is in state ") + state;
    }
}

std::string processInWords(const Process& process)
{
    return process.name + " (" + std::to_string(process.pid) + "), which " + stateInWords(process.state);
}

std::string endProcesses(const std::vector<Process>& processes, int boundMs)
{
    std::vector<Process> running;
    std::copy_if(processes.begin(), processes.end(), std::back_inserter(running),
                 [](const Process& p) { return !hasEnded(p); });
    // (asked first, so that a stopped one wakes with the request waiting)
    for (const Process& process : running) {
        signalIfSame(process, SIGTERM);
        signalIfSame(process, SIGCONT);
    }
    if (waitUntilEnded(running, boundMs))
        return {};
    std::vector<Process> killed;
    std::string text;
    for (const Process& process : running)
        if (const char state = processNow(process.pid).state; !hasEnded(process)) {
            signalIfSame(process, SIGKILL);
            killed.push_back(process);
            text += "\n  " + process.name + " (" + std::to_string(process.pid) + ") had not ended "
                    + std::to_string(boundMs / 1000) + " s after SIGTERM (it " + stateInWords(state) + "): killed";
        }
    // (a process killed goes at once, unless it waits for the disk)
    waitUntilEnded(killed, boundMs);
    return text;
}

void adoptOrphans()
{
    prctl(PR_SET_CHILD_SUBREAPER, 1);
}

std::string endProcessesLeft(const std::vector<pid_t>& kept)
{
    const std::vector<Process> started = descendantsOf(getpid(), kept);
    std::vector<Process> left, going;
    for (const Process& process : started)
        if (!hasEnded(process))
            (beingKilled(process) ? going : left).push_back(process);
    // A test that killed what it started (a shell's whole group) may end before the kill is
    // taken: those are given the moment they need, and named only if still there after it.
    waitUntilEnded(going, kKilledBoundMs);
    for (const Process& process : going)
        if (!hasEnded(process))
            left.push_back(processNow(process.pid));
    std::string text;
    for (const Process& process : left)
        text += "\n  " + processInWords(process);
    text += endProcesses(left);
    // Those this program adopted and that ended are its children: reaped here, not left to
    // whoever adopts them next (waitpid leaves the others alone).
    for (const Process& process : started)
        waitpid(process.pid, nullptr, WNOHANG);
    return text;
}

} // namespace platform::testing
