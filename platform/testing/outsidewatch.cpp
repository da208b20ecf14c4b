#include "platform/testing/outsidewatch.h"

#include "platform/testing/processtree.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace platform::testing {

namespace {

int g_names = -1;    // the write end of the pipe to the watch
pid_t g_watch = 0;

// How often the watch looks at the program's processes: one started and left running just
// before a crash is found by the mark it carries.
constexpr int kLookMs = 100;

long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The program's processes as last seen, each by its start time: those still running once the
// program is gone are what it left.
void lookAgain(std::map<pid_t, Process>& seen, pid_t program)
{
    for (auto it = seen.begin(); it != seen.end();)
        it = hasEnded(it->second) ? seen.erase(it) : std::next(it);
    for (const Process& process : descendantsOf(program, {getpid()}))
        if (!hasEnded(process))
            seen[process.pid] = process;
}

// Every process whose environment, as it started, holds `mark`: started by the program or by
// one it started, wherever it went since.
void addMarked(const std::string& mark, std::map<pid_t, Process>& seen)
{
    DIR* proc = opendir("/proc");
    if (!proc)
        return;
    std::vector<pid_t> pids;
    while (const dirent* entry = readdir(proc))
        if (const int pid = std::atoi(entry->d_name); pid > 0 && pid != getpid())
            pids.push_back(pid);
    closedir(proc);
    const std::string wanted = std::string(1, '\0') + mark + '\0';
    for (const pid_t pid : pids) {
        std::ifstream file("/proc/" + std::to_string(pid) + "/environ");
        const std::string environment = '\0' + std::string(std::istreambuf_iterator<char>(file), {}) + '\0';
        if (environment.find(wanted) != std::string::npos)
            if (const Process process = processNow(pid); !hasEnded(process))
                seen.emplace(pid, process);
    }
}

// Those still running, as they are now.
std::vector<Process> running(const std::map<pid_t, Process>& seen)
{
    std::vector<Process> processes;
    for (const auto& [pid, process] : seen)
        if (!hasEnded(process))
            processes.push_back(processNow(pid));
    return processes;
}

void say(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

// The program is gone: whatever it started still runs is ended, named.
[[noreturn]] void endWhatItLeft(pid_t program, const std::string& test, const std::string& mark,
                                std::map<pid_t, Process>& seen)
{
    addMarked(mark, seen);
    const std::vector<Process> left = running(seen);
    if (!left.empty()) {
        std::string text = "the test program (" + std::to_string(program) + ") ended"
                           + (test.empty() ? std::string() : " in " + test) + " leaving processes running, now ended:";
        for (const Process& process : left)
            text += "\n  " + processInWords(process);
        text += endProcesses(left);
        say(text);
    }
    _exit(0);
}

// The program has been stopped whole for `stoppedMs`: what it started is ended first (a
// stopped X server or window manager is continued to end), then the program.
void endStopped(pid_t program, long long stoppedMs, const std::string& test, std::map<pid_t, Process>& seen)
{
    lookAgain(seen, program);
    const std::vector<Process> started = running(seen);
    std::string text = "the test program (" + std::to_string(program) + ") has been stopped for "
                       + std::to_string(stoppedMs / 1000) + " s" + (test.empty() ? std::string() : " in " + test)
                       + " (a signal stopped every thread of it): it is ended";
    for (const Process& process : started)
        text += "\n  " + process.name + " (" + std::to_string(process.pid) + ")"
                + (process.state == 'T' ? ", stopped too," : "") + " is ended";
    text += endProcesses(started);
    say(text);
    kill(program, SIGKILL);
}

[[noreturn]] void watch(pid_t program, int names, int stoppedMs, const std::string& mark)
{
    // (the watch outlives the program: no signal ends it with the program)
    if (getppid() != program)
        _exit(0);
    // (a stop sent to the program's whole process group, or a terminal's Ctrl+C, leaves the watch running)
    setpgid(0, 0);
    std::map<pid_t, Process> seen;
    std::string test, pending;
    long long stoppedSince = -1;
    for (;;) {
        pollfd in{names, POLLIN, 0};
        if (poll(&in, 1, kLookMs) > 0) {
            char buffer[1024];
            const ssize_t n = read(names, buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
                endWhatItLeft(program, test, mark, seen);
            if (n > 0)
                pending.append(buffer, size_t(n));
            for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
                if (end == 0)
                    endWhatItLeft(program, test, mark, seen);   // (the program's last words)
                test = pending.substr(0, end);
                pending.erase(0, end + 1);
            }
        }
        // (a process the program forked and left holds the pipe open: the watch goes by its parent too)
        if (getppid() != program)
            endWhatItLeft(program, test, mark, seen);
        lookAgain(seen, program);
        if (stoppedMs <= 0 || processNow(program).state != 'T') {
            stoppedSince = -1;
            continue;
        }
        if (stoppedSince < 0)
            stoppedSince = nowMs();
        if (nowMs() - stoppedSince >= stoppedMs)
            endStopped(program, nowMs() - stoppedSince, test, seen);
    }
}

} // namespace

OutsideWatch::OutsideWatch(int stoppedMs)
{
    int ends[2];
    if (g_names >= 0 || pipe2(ends, O_CLOEXEC) != 0)
        return;
    adoptOrphans();
    const pid_t program = getpid();
    // Every process started from here on carries the mark in the environment it starts with,
    // one that no other program's can (the program's id and its start).
    const std::string mark = "NORVA_TEST_PROGRAM=" + std::to_string(program) + "-" + std::to_string(processNow(program).started);
    setenv("NORVA_TEST_PROGRAM", mark.substr(mark.find('=') + 1).c_str(), 1);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[1]);
        watch(program, ends[0], stoppedMs, mark);
    }
    close(ends[0]);
    if (child < 0) {
        close(ends[1]);
        return;
    }
    // (the program never waits on its watch but at its end)
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    g_names = ends[1];
    g_watch = child;
}

OutsideWatch::~OutsideWatch()
{
    if (g_watch <= 0)
        return;
    [[maybe_unused]] const ssize_t written = write(g_names, "\n", 1);
    close(g_names);
    g_names = -1;
    waitpid(g_watch, nullptr, 0);
    g_watch = 0;
}

pid_t OutsideWatch::pid()
{
    return g_watch;
}

void OutsideWatch::testStarts(const std::string& name)
{
    if (g_names < 0)
        return;
    const std::string line = name + "\n";
    [[maybe_unused]] const ssize_t written = write(g_names, line.data(), line.size());
}

} // namespace platform::testing
