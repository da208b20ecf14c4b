/*
 * Forks a child that looks at its parent's state in /proc about once a second and sends it SIGKILL
 * after an unbroken stop of the given length. The two share a pipe: the program writes each test's
 * name as a line, and the child keeps the latest for its message. End of file on that pipe tells
 * the child to leave. Names sent before a successful start are dropped.
 */
#include "platform/testing/desktop/outsidewatch.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace platform::testing {

namespace {

// Stays -1 until a start succeeds, and a second start is then refused. Nothing here closes it: the
// kernel does as the program ends.
int g_names = -1;   // the write end of the pipe to the watch

std::string readFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The state letter and name of `pid` ('?' when it is gone).
char stateOf(pid_t pid, std::string* name = nullptr)
{
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const auto open = stat.find('(');
    // The name may itself hold parentheses, so the last one counts: "812 (my (app)) T 1" gives "my
    // (app)" and 'T'.
    const auto close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 2 >= stat.size())
        return '?';
    if (name)
        *name = stat.substr(open + 1, close - open - 1);
    return stat[close + 2];
}

// Every process `pid` started, and theirs.
void descendants(pid_t pid, std::vector<pid_t>& found)
{
    DIR* dir = opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
    if (!dir)
        return;
    // Each thread lists only the children it started. They are gathered first, so the directory is
    // closed before the recursion.
    std::vector<pid_t> children;
    while (const dirent* entry = readdir(dir))
        if (const int tid = std::atoi(entry->d_name); tid > 0) {
            std::istringstream list(readFile("/proc/" + std::to_string(pid) + "/task/" + entry->d_name + "/children"));
            for (pid_t child = 0; list >> child;)
                children.push_back(child);
        }
    closedir(dir);
    for (const pid_t child : children) {
        found.push_back(child);
        descendants(child, found);
    }
}

long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

[[noreturn]] void watch(pid_t program, int names, int stoppedMs)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before prctl took effect sends no death signal; the changed parent id
    // shows it.
    if (getppid() != program)
        _exit(0);
    // (a stop sent to the program's whole process group leaves the watch running)
    setpgid(0, 0);
    std::string test, pending;
    long long stoppedSince = -1;
    for (;;) {
        pollfd in{names, POLLIN, 0};
        if (poll(&in, 1, 1000) > 0) {
            char buffer[1024];
            const ssize_t n = read(names, buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
                _exit(0);   // the program has ended
            if (n > 0)
                pending.append(buffer, size_t(n));
            // A read may end inside a name: "A.b\nC." sets test to "A.b" and keeps "C." for the
            // next read.
            for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
                test = pending.substr(0, end);
                pending.erase(0, end + 1);
            }
        }
        // A tracer's stop shows as a small 't', so a program held in a debugger does not count.
        if (stateOf(program) != 'T') {
            stoppedSince = -1;
            continue;
        }
        if (stoppedSince < 0)
            stoppedSince = nowMs();
        // With 120000, a stop first seen at 5000 passes at 124000 and ends the program from 125000
        // on.
        if (nowMs() - stoppedSince < stoppedMs)
            continue;
        // Read before the kill, as a dead process's children pass to another parent.
        std::vector<pid_t> started;
        descendants(program, started);
        std::string text = "the test program (" + std::to_string(program) + ") has been stopped for "
                           + std::to_string((nowMs() - stoppedSince) / 1000) + " s"
                           + (test.empty() ? std::string() : " in " + test)
                           + " (a signal stopped every thread of it): it is ended";
        for (const pid_t pid : started) {
            std::string name;
            const char state = stateOf(pid, &name);
            text += "\n  " + name + " (" + std::to_string(pid) + ")" + (state == 'T' ? ", stopped too," : "") + " is ended";
        }
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
        kill(program, SIGKILL);
        for (const pid_t pid : started)
            kill(pid, SIGKILL);
        _exit(0);
    }
}

} // namespace

pid_t OutsideWatch::start(int stoppedMs)
{
    int ends[2];
    if (g_names >= 0 || pipe2(ends, O_CLOEXEC) != 0)
        return 0;
    const pid_t program = getpid();
    const pid_t child = fork();
    if (child == 0) {
        // With its own copy of the write end open, the watch would never read end of file.
        close(ends[1]);
        watch(program, ends[0], stoppedMs);
    }
    close(ends[0]);
    if (child < 0) {
        close(ends[1]);
        return 0;
    }
    // (the program never waits on its watch)
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    g_names = ends[1];
    return child;
}

void OutsideWatch::testStarts(const std::string& name)
{
    if (g_names < 0)
        return;
    const std::string line = name + "\n";
    // On a full pipe the non-blocking write loses the name rather than holding up the test.
    [[maybe_unused]] const ssize_t written = write(g_names, line.data(), line.size());
}

} // namespace platform::testing
