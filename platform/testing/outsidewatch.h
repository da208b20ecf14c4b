#pragma once
// A test program that ends in a way that cannot end what it started (a crash, the harness's
// abort of a stuck test, a kill such as CTest's time limit) would leave its processes running
// for good: an X server and a window manager, stopped ones among them, a program a test started
// detached. A small process of its own, forked as the program starts, watches it from outside:
// it keeps the list of every process the program started (those carrying the mark the program
// puts in their environment too, wherever they went), and once the program is gone it ends
// each one still running, naming it. In a desktop run it also ends a program stopped whole
// (every thread of it, by a signal: SIGSTOP, a terminal's Ctrl+Z), which nothing but CTest's
// time limit would end, after two minutes: what it started first, then the program, saying so
// and in which test.

#include <string>
#include <sys/types.h>

namespace platform::testing {

class OutsideWatch {
public:
    // Makes the program adopt what its children leave (processtree.h) and forks the watch,
    // while the program has no thread but its first. A stop of `stoppedMs` ends the program;
    // 0: no stop does.
    explicit OutsideWatch(int stoppedMs);
    // The program's last act: the watch ends whatever is still running and ends itself, so a
    // program that ends as it should leaves no watch behind either (a test program run by a
    // test, say).
    ~OutsideWatch();
    OutsideWatch(const OutsideWatch&) = delete;
    OutsideWatch& operator=(const OutsideWatch&) = delete;

    // The watch's process id; 0 when there is none.
    static pid_t pid();
    // The test that runs now, named in the watch's words.
    static void testStarts(const std::string& name);
};

} // namespace platform::testing
