#include "platform/testing/desktop/desktopmotion.h"

#include "platform/testing/desktop/programstack.h"
#include "platform/testing/outsidewatch.h"
#include "platform/testing/processtree.h"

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
#include <optional>
#include <sstream>
#include <csignal>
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
// A test that no longer moves towards its end: no wait of the harness has turned for this
// long while nothing moved, or while the event loop's thread kept busy away from its loop; or
// for the last-resort bound whatever moved. NORVA_TEST_STUCK_MS sets the first two, and the
// last resort to ten times that (the harness's own tests of these ends).
constexpr int kStillHangMs = 120000;
constexpr int kBusyHangMs = 300000;

int stuckMs(int usual)
{
    const char* asked = std::getenv("NORVA_TEST_STUCK_MS");
    if (!asked || std::atoi(asked) <= 0)
        return usual;
    return usual == kDesktopLastResortMs ? 10 * std::atoi(asked) : std::atoi(asked);
}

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

std::string taskPath(int pid, int tid)
{
    return "/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid);
}

// Who holds each file lock that another process sleeps on (/proc/locks: a lock's line, then a
// line "->" for each process blocked on it): blocked process -> holder.
std::map<int, int> lockHolders()
{
    std::map<int, int> holderOfLock;   // the lock's number -> its holder
    std::map<int, int> blocked;        // a blocked process -> the lock's number
    std::istringstream lines(readFile("/proc/locks"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string number, word;
        words >> number >> word;
        const bool waits = word == "->";
        if (waits)
            words >> word;
        std::string advisory, access;
        int pid = 0;
        if (!(words >> advisory >> access >> pid))
            continue;
        const int lock = std::atoi(number.c_str());
        if (waits)
            blocked[pid] = lock;
        else
            holderOfLock.emplace(lock, pid);
    }
    std::map<int, int> holders;
    for (const auto& [pid, lock] : blocked)
        if (const auto holder = holderOfLock.find(lock); holder != holderOfLock.end() && holder->second != pid)
            holders[pid] = holder->second;
    return holders;
}

// A thread asleep in the kernel's wait for a file lock (fcntl's F_SETLKW, flock).
bool asleepOnLock(const std::string& wchan)
{
    return wchan.find("setlk") != std::string::npos || wchan.find("lock_inode_wait") != std::string::npos
           || wchan.find("lock_file_wait") != std::string::npos || wchan.find("flock") != std::string::npos;
}

// Every thread of `pid` and of the processes it started, and theirs.
void collect(int pid, std::vector<Task>& tasks, const std::vector<int>& leaveOut = {})
{
    if (std::find(leaveOut.begin(), leaveOut.end(), pid) != leaveOut.end())
        return;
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
            collect(child, tasks, leaveOut);
    }
}

std::string wchanOf(const Task& task)
{
    const std::string wchan = readFile(taskPath(task.pid, task.tid) + "/wchan");
    return wchan == "0" ? std::string() : wchan;
}

std::string whereItWaits(const Task& task, const std::map<int, int>& holders)
{
    std::string where = stateInWords(task.state);
    if (task.state == 'S' || task.state == 'D') {
        const std::string wchan = wchanOf(task);
        if (!wchan.empty())
            where += " in " + wchan;
        if (const auto holder = holders.find(task.pid); holder != holders.end() && asleepOnLock(wchan)) {
            const Process held = processNow(holder->second);
            where += ", waiting for a file lock held by " + held.name + " (" + std::to_string(holder->second) + "), which "
                     + stateInWords(held.state);
        }
    }
    return where;
}

std::mutex g_testMutex;
std::string g_test;   // the test that runs now

std::string runningTest()
{
    std::lock_guard lock(g_testMutex);
    return g_test;
}

class Watch {
public:
    Watch() : m_mainTid(threadId()) { m_lastMotion = m_lastTurn = nowMs(); }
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
    // From the first X call on (on the thread that sets the desktop up, the event loop's): a
    // stop of the X server then hangs the program in an X call, where no wait turns.
    void arm()
    {
        prepareStackOfThisThread();
        m_lastTurn = nowMs();
        m_armed = true;
    }
    void startBeating()
    {
        m_lastBeat = m_lastTurn = nowMs();
        m_loopWatched = true;
    }
    void harnessTurns() { m_lastTurn = nowMs(); }
    long long lastMotion() const { return m_lastMotion; }
    void harnessWaits(bool waits) { m_harnessWaits = waits; }
    bool harnessWaits() const { return m_harnessWaits; }
    void leaveOut(int pid) { m_leftOut = pid; }
    int leftOut() const { return m_leftOut; }

    std::string report() const
    {
        std::vector<Task> tasks;
        collect(getpid(), tasks, {m_leftOut});
        const std::map<int, int> holders = lockHolders();
        std::string text;
        for (const Task& task : tasks) {
            const bool own = task.pid == getpid();
            if (task.tid == m_monitorTid || (own && task.tid != m_mainTid) || (!own && task.tid != task.pid))
                continue;   // (a process by its first thread; the program by its event loop's)
            text += "\n  " + std::string(own ? "the test program" : task.name) + " (" + std::to_string(task.pid) + ")";
            // (the event loop's thread, asking, is the one that runs)
            if (!own || threadId() != m_mainTid)
                text += " " + whereItWaits(task, holders);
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
            checkStuck();
        }
    }

    // True when anything moved over the last second: some thread ran, waited for a processor
    // or for the disk in two samples of it at least, or slept on a file lock whose holder did,
    // or they used a fiftieth of a processor; or a thread or a process began or ended. (The
    // harness's own questions to the X server make it run a moment now and then: no motion.)
    bool sample()
    {
        std::vector<Task> tasks;
        collect(getpid(), tasks, {m_leftOut});
        std::map<int, long long> ran;
        Sample now;
        bool began = false;
        std::optional<std::map<int, int>> holders;   // (read only when a thread sleeps on a lock)
        std::map<int, long long> holderTicks;
        for (const Task& task : tasks) {
            if (task.tid == m_monitorTid)
                continue;
            ran[task.tid] = task.runNs;
            const auto before = m_ran.find(task.tid);
            const long long used = before == m_ran.end() ? 0 : task.runNs - before->second;
            if (task.tid == m_mainTid) {
                // The event loop's thread moves for the program only while it handles an event
                // (its loop not turning), or sets the desktop up before there is a loop: its waits
                // for events, and the harness's own waits, are not motion.
                const bool handling = (!m_loopWatched || nowMs() - m_lastBeat > kBeatLateMs) && !m_harnessWaits;
                m_mainMoves = moving(task.state) || used >= kWorkNs;
                if (!handling)
                    continue;
            } else {
                began = began || before == m_ran.end();
            }
            now.active = now.active || moving(task.state);
            now.usedNs += used;
            if (task.state == 'S' && asleepOnLock(wchanOf(task))) {
                if (!holders)
                    holders = lockHolders();
                if (const auto holder = holders->find(task.pid); holder != holders->end())
                    now.active = lockHolderMoves(holder->second, holderTicks) || now.active;
            }
        }
        m_holderTicks = std::move(holderTicks);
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

    // The holder of a lock a watched thread sleeps on, wherever it runs, moves: it runs, waits
    // for a processor or the disk, or has run since the sample before.
    bool lockHolderMoves(int holder, std::map<int, long long>& ticks) const
    {
        const Process process = processNow(holder);
        if (process.state == '?')
            return true;   // (gone: its lock goes with it)
        ticks[holder] = process.ticks;
        const auto before = m_holderTicks.find(holder);
        return moving(process.state) || (before != m_holderTicks.end() && process.ticks > before->second);
    }

    // A test that no longer moves towards its end, where no wait of the harness can see it as
    // the test runs on the event loop that is stuck: nothing moves and no wait has turned (a
    // dialog nobody answers, a loop that stopped, a lock nobody lets go, an X server stopped
    // as the desktop is set up, the program asleep in an X call); the event loop's thread busy
    // away from the loop and no wait turning (a handler that never returns); or no wait turning
    // at all for the last-resort bound. It is ended, saying where it stands.
    void checkStuck()
    {
        if (!m_armed)
            return;
        const long long now = nowMs();
        const long long sinceTurn = now - m_lastTurn;
        const long long sinceBeat = now - m_lastBeat;
        std::string what;
        if (sinceTurn >= stuckMs(kStillHangMs) && now - m_lastMotion >= stuckMs(kStillHangMs))
            what = "nothing has moved and no wait of the test has turned for " + std::to_string(sinceTurn / 1000) + " s";
        else if (m_loopWatched && sinceTurn >= stuckMs(kBusyHangMs) && sinceBeat >= stuckMs(kBusyHangMs))
            what = "the program's event loop has not turned, nor a wait of the test, for " + std::to_string(sinceBeat / 1000)
                   + " s while its thread " + (m_mainMoves ? "keeps busy" : "moves");
        else if (sinceTurn >= stuckMs(kDesktopLastResortMs))
            what = "no wait of the test has turned for " + std::to_string(sinceTurn / 1000) + " s, though the desktop moves";
        else
            return;
        const std::string test = runningTest();
        const std::string where = !m_loopWatched ? " as the test desktop was set up" : test.empty() ? "" : " in " + test;
        std::fprintf(stderr, "%s%s: the test is ended:%s\nthe event loop's thread stands in:\n%s", what.c_str(),
                     where.c_str(), report().c_str(), stackOfPreparedThread().c_str());
        std::fflush(stderr);
        // (the outside watch ends what the test started, a window manager held at a box too)
        std::abort();
    }

    const int m_mainTid;
    std::atomic<int> m_monitorTid{0};
    std::atomic<int> m_leftOut{0};
    std::atomic<long long> m_lastMotion{0};
    std::atomic<long long> m_lastBeat{0};
    std::atomic<long long> m_lastTurn{0};
    std::atomic<bool> m_armed{false};
    std::atomic<bool> m_loopWatched{false};
    std::atomic<bool> m_harnessWaits{false};
    bool m_mainMoves = false;
    std::map<int, long long> m_ran;           // each thread's time on a processor at the last sample
    std::map<int, long long> m_holderTicks;   // each lock holder's, at the last sample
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
    theWatch()->leaveOut(OutsideWatch::pid());
    theWatch()->arm();
    theWatch()->start();
}

void DesktopMotion::harnessTurns()
{
    if (theWatch())
        theWatch()->harnessTurns();
}

void DesktopMotion::testStarts(const std::string& name)
{
    {
        std::lock_guard lock(g_testMutex);
        g_test = name;
    }
    OutsideWatch::testStarts(name);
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

int DesktopMotion::stoppedProgramMs()
{
    return stuckMs(kStillHangMs);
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
        DesktopMotion::harnessTurns();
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
