#pragma once
// A test program stopped whole (every thread of it, by a signal: SIGSTOP, a terminal's
// Ctrl+Z) cannot tell it itself, and nothing but CTest's time limit would end it. A small
// process of its own, forked as the desktop run starts, watches it from outside: a program
// that stays stopped for two minutes is ended with what it started, saying so and in which
// test. The watch ends with the program.

#include <string>
#include <sys/types.h>

namespace platform::testing {

class OutsideWatch {
public:
    // Forks the watch, while the program has no thread but its first; its process id, 0 when
    // it could not be started. A stop of `stoppedMs` ends the program.
    static pid_t start(int stoppedMs);
    // The test that runs now, named in the watch's words.
    static void testStarts(const std::string& name);
};

} // namespace platform::testing
