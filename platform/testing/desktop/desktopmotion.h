#pragma once
// Whether the test desktop still moves, for the desktop run's waits: a wait gives up only
// when nothing it could be waiting on has moved for a while, never because a busy machine is
// slow. Watched: the X server, the window manager and every other process the test program
// started (with what they start), the test program's own threads and the time its event loop
// spends handling events. A process moves while it runs, waits for a processor or for the
// disk, or has used a processor since the sample before; one asleep on a file lock moves as
// the lock's holder does, whichever program holds it. A thread of its own samples them ten
// times a second. The same thread ends a test program that no longer moves towards its end
// where no wait of the test can see it (the test runs on the event loop that hangs): nothing
// moves and no wait of the harness turns (a dialog nobody answers, a loop that stopped), or
// the event loop's thread is busy without coming back to the loop or to a wait (a handler
// that never returns), saying where that thread stands.

#include <QElapsedTimer>

#include <algorithm>

#include <functional>
#include <string>

namespace platform::testing {

class DesktopMotion {
public:
    // The watch begins (before the X server starts, on the thread that sets the desktop up and
    // later runs the event loop: a stuck set-up is ended as a stuck test is) and ends.
    static void start();
    // How long the whole program may be stopped before its outside watch ends it.
    static int stoppedProgramMs();
    static void stop();
    // Once the application exists: its event loop is watched too (a beat each turn).
    static void watchEventLoop();

    // A wait of the harness turns: the test still goes towards its end.
    static void harnessTurns();
    // The test that runs now, named where the run ends a test that no longer moves.
    static void testStarts(const std::string& name);

    // What each watched process is doing now: for a wait that gave up.
    static std::string report();
};

// Counts from its start: how long nothing has moved since (the time since its start at most).
class Stillness {
public:
    Stillness();
    long long stillMs() const;
    long long elapsedMs() const;

private:
    long long m_started;
};

// How long nothing may move before a wait gives up, and the bound of a wait that keeps
// moving without coming to an end: a last resort against a hang that keeps busy.
inline constexpr int kDesktopStillMs = 10000;
inline constexpr int kDesktopLastResortMs = 600000;

// How a wait on the desktop ended: `done`, or why not ("nothing has moved for 10 s ...").
struct DesktopWait {
    bool done = false;
    std::string stopped;
    explicit operator bool() const { return done; }
};

// Waits until `done` holds, serving the program's events (a thread that must not serve them
// sleeps a moment between checks instead), for as long as the desktop moves: gives up once
// nothing has moved for `stillMs`, or past the last-resort bound.
DesktopWait waitWhileMoving(const std::function<bool()>& done, bool serveEvents = true, int stillMs = kDesktopStillMs);

// A question a wait asks of the X server (where the focus is, what lies under the pointer):
// asked at once, then again less and less often, at most every half second. Asked at every
// turn of a long wait, the harness's own questions would keep the server busy, which counts
// as the desktop moving.
template <typename T>
class AskedLessAndLess {
public:
    explicit AskedLessAndLess(std::function<T()> ask) : m_ask(std::move(ask)) {}
    T operator()()
    {
        constexpr int kMostMs = 500;
        if (!m_asked.isValid() || m_asked.elapsed() >= m_pauseMs) {
            m_answer = m_ask();
            m_asked.restart();
            m_pauseMs = std::min(m_pauseMs * 2, kMostMs);
        }
        return m_answer;
    }

private:
    std::function<T()> m_ask;
    QElapsedTimer m_asked;
    int m_pauseMs = 10;
    T m_answer{};
};

} // namespace platform::testing
