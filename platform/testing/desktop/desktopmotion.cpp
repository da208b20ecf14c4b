#include "platform/testing/desktop/desktopmotion.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform::testing {

namespace {

constexpr int kSampleMs = 100;
constexpr int kSamplesASecond = 1000 / kSampleMs;
// Less of a processor than this in a second is no motion: a server answering the harness's
// questions, a window manager reading a request it does nothing with, a blinking cursor.
constexpr long long kWorkASecondNs = 20'000'000;
// The event loop's thread does something of its own when it uses this much of a sample.
constexpr long long kWorkNs = 1'000'000;
// The event loop beats this often while it turns; a beat this late means it is not turning.
constexpr int kBeatMs = 50;
constexpr int kBeatLateMs = 250;
// The program's event loop stopped and nothing moving for this long: it hangs.
constexpr int kHangMs = 120000;

long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int threadId()
{
    return int(syscall(SYS_gettid));
}

std::string readFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// What the watched threads did in one sample.
struct Sample {
    bool active = false;   // one ran, or waited for a processor or the disk
    long long usedNs = 0;
};

struct Task {
    int pid = 0;
    int tid = 0;
    std::string name;
    char state = '?';
    long long runNs = 0;   // on a processor
};

bool moving(char state)
{
    return state == 'R' || state == 'D';
}

std::string stateInWords(char state)
{
    switch (state) {
    case 'R': return "runs";
    case 'D': return "waits for the disk";
    case 'S': return "sleeps";
    case 'T': case 't': return "is stopped";
    case 'Z': return "has ended";
    default: return std::string("is in state ") + state;
    }
}

std::string taskPath(int pid, int tid)
{
    return "/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid);
}

// Every thread of `pid` and of the processes it started, and theirs.
void collect(int pid, std::vector<Task>& tasks)
{
    DIR* dir = opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
    if (!dir)
        return;
    std::vector<int> tids;
    while (const dirent* entry = readdir(dir))
        if (const int tid = std::atoi(entry->d_name); tid > 0)
            tids.push_back(tid);
    closedir(dir);
    for (const int tid : tids) {
        const std::string stat = readFile(taskPath(pid, tid) + "/stat");
        const auto open = stat.find('(');
        const auto close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 2 >= stat.size())
            continue;
        Task task;
        task.pid = pid;
        task.tid = tid;
        task.name = stat.substr(open + 1, close - open - 1);
        task.state = stat[close + 2];
        std::sscanf(readFile(taskPath(pid, tid) + "/schedstat").c_str(), "%lld", &task.runNs);
        tasks.push_back(task);
        std::istringstream children(readFile(taskPath(pid, tid) + "/children"));
        for (int child = 0; children >> child;)
            collect(child, tasks);
    }
}

std::string whereItWaits(const Task& task)
{
    std::string where = stateInWords(task.state);
    if (task.state == 'S' || task.state == 'D') {
        const std::string wchan = readFile(taskPath(task.pid, task.tid) + "/wchan");
        if (!wchan.empty() && wchan != "0")
            where += " in " + wchan;
    }
    return where;
}

class Watch {
public:
    Watch() : m_mainTid(threadId()) { m_lastMotion = nowMs(); }
    ~Watch() { stop(); }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    void start()
    {
        m_thread = std::thread([this] { run(); });
    }

    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void beat() { m_lastBeat = nowMs(); }
    void startBeating() { m_lastBeat = nowMs(); m_loopWatched = true; }
    long long lastMotion() const { return m_lastMotion; }
    void harnessWaits(bool waits) { m_harnessWaits = waits; }
    bool harnessWaits() const { return m_harnessWaits; }

    std::string report() const
    {
        std::vector<Task> tasks;
        collect(getpid(), tasks);
        std::string text;
        for (const Task& task : tasks) {
            const bool own = task.pid == getpid();
            if (task.tid == m_monitorTid || (own && task.tid != m_mainTid) || (!own && task.tid != task.pid))
                continue;   // (a process by its first thread; the program by its event loop's)
            text += "\n  " + std::string(own ? "the test program" : task.name) + " (" + std::to_string(task.pid) + ")";
            // (the event loop's thread, asking, is the one that runs)
            if (!own || threadId() != m_mainTid)
                text += " " + whereItWaits(task);
            if (own && m_loopWatched)
                text += (threadId() != m_mainTid ? ", its" : " its") + std::string(" event loop last turned ")
                        + std::to_string(nowMs() - m_lastBeat) + " ms ago";
        }
        return text;
    }

private:
    void run()
    {
        m_monitorTid = threadId();
        std::unique_lock lock(m_mutex);
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(kSampleMs), [this] { return m_stopping; })) {
            if (sample())
                m_lastMotion = nowMs();
            else
                checkForHang();
        }
    }

    // True when anything moved over the last second: some thread ran, waited for a processor
    // or for the disk in two samples of it at least, or they used a fiftieth of a processor;
    // or a thread or a process began or ended. (The harness's own questions to the X server
    // make it run a moment now and then: no motion.)
    bool sample()
    {
        std::vector<Task> tasks;
        collect(getpid(), tasks);
        std::map<int, long long> ran;
        Sample now;
        bool began = false;
        for (const Task& task : tasks) {
            if (task.tid == m_monitorTid)
                continue;
            ran[task.tid] = task.runNs;
            const auto before = m_ran.find(task.tid);
            const long long used = before == m_ran.end() ? 0 : task.runNs - before->second;
            if (task.tid == m_mainTid) {
                // The event loop's thread moves for the program only while it handles an event
                // (its loop not turning): its waits for events, and the harness's own waits, are not motion.
                const bool handling = m_loopWatched && nowMs() - m_lastBeat > kBeatLateMs && !m_harnessWaits;
                m_mainMoves = moving(task.state) || used >= kWorkNs;
                if (!handling)
                    continue;
            } else {
                began = began || before == m_ran.end();
            }
            now.active = now.active || moving(task.state);
            now.usedNs += used;
        }
        const bool ended = std::any_of(m_ran.begin(), m_ran.end(), [&](const auto& t) { return !ran.count(t.first); });
        m_ran = std::move(ran);
        m_samples[m_next++ % kSamplesASecond] = now;
        int active = 0;
        long long used = 0;
        for (const Sample& s : m_samples) {
            active += s.active ? 1 : 0;
            used += s.usedNs;
        }
        return began || ended || active >= 2 || used >= kWorkASecondNs;
    }

    // The event loop has not turned, its thread does nothing and nothing else moves: nothing
    // will, and no wait of the test can tell, as it runs on that loop.
    void checkForHang()
    {
        const long long now = nowMs();
        if (!m_loopWatched || m_harnessWaits || m_mainMoves || now - m_lastBeat < kHangMs || now - m_lastMotion < kHangMs)
            return;
        std::fprintf(stderr, "the program's event loop has not turned for %lld s and nothing moves:%s\n",
                     (now - m_lastBeat) / 1000, report().c_str());
        std::fflush(stderr);
        std::abort();
    }

    const int m_mainTid;
    std::atomic<int> m_monitorTid{0};
    std::atomic<long long> m_lastMotion{0};
    std::atomic<long long> m_lastBeat{0};
    std::atomic<bool> m_loopWatched{false};
    std::atomic<bool> m_harnessWaits{false};
    bool m_mainMoves = false;
    std::map<int, long long> m_ran;   // each thread's time on a processor at the last sample
    Sample m_samples[kSamplesASecond];
    unsigned m_next = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
};

std::unique_ptr<Watch>& theWatch()
{
    static std::unique_ptr<Watch> watch;
    return watch;
}

std::unique_ptr<QTimer>& theBeat()
{
    static std::unique_ptr<QTimer> beat;
    return beat;
}

// The harness's own wait on the event loop's thread, counted as none of the program's motion.
class HarnessWaiting {
public:
    explicit HarnessWaiting(bool waits) : m_was(theWatch() && theWatch()->harnessWaits())
    {
        if (theWatch() && waits)
            theWatch()->harnessWaits(true);
    }
    ~HarnessWaiting()
    {
        if (theWatch())
            theWatch()->harnessWaits(m_was);
    }
    HarnessWaiting(const HarnessWaiting&) = delete;
    HarnessWaiting& operator=(const HarnessWaiting&) = delete;

private:
    bool m_was;
};

std::string seconds(long long ms)
{
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

} // namespace

void DesktopMotion::start()
{
    if (theWatch())
        return;
    theWatch() = std::make_unique<Watch>();
    theWatch()->start();
}

void DesktopMotion::stop()
{
    theBeat().reset();
    if (theWatch())
        theWatch()->stop();
    theWatch().reset();
}

void DesktopMotion::watchEventLoop()
{
    if (!theWatch() || theBeat())
        return;
    theBeat() = std::make_unique<QTimer>();
    QObject::connect(theBeat().get(), &QTimer::timeout, [] { theWatch()->beat(); });
    theBeat()->start(kBeatMs);
    theWatch()->startBeating();
}

Stillness::Stillness() : m_started(nowMs()) {}

long long Stillness::stillMs() const
{
    const long long now = nowMs();
    return now - std::max(m_started, theWatch() ? theWatch()->lastMotion() : now);
}

long long Stillness::elapsedMs() const
{
    return nowMs() - m_started;
}

std::string DesktopMotion::report()
{
    return theWatch() ? theWatch()->report() : std::string();
}

DesktopWait waitWhileMoving(const std::function<bool()>& done, bool serveEvents, int stillMs)
{
    const Stillness stillness;
    const bool serve = serveEvents && QCoreApplication::instance();
    const HarnessWaiting waiting(!serve);
    QTimer check;   // (for conditions no event announces)
    if (serve)
        check.start(10);
    // A thread that does not serve events looks again soon, then less and less often: what
    // it asks of the X server is no motion of the server's own.
    int pauseMs = 1;
    while (!done()) {
        if (stillness.stillMs() >= stillMs)
            return {false, "nothing has moved for " + seconds(stillMs) + ":" + DesktopMotion::report()};
        if (stillness.elapsedMs() >= kDesktopLastResortMs)
            return {false, "not done after " + seconds(kDesktopLastResortMs) + ", though the desktop kept moving:"
                               + DesktopMotion::report()};
        if (serve) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            pauseMs = std::min(pauseMs * 2, kSampleMs);
        }
    }
    return {true, {}};
}

} // namespace platform::testing
