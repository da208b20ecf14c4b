#pragma once
// Where the test program's event loop thread stands, function by function, for a test the
// harness ends because it no longer moves towards its end: a handler that never returns, a
// dialog's own loop nobody answers. Asked from another thread, which it interrupts a moment.

#include <string>

namespace platform::testing {

// Called once on the thread whose stack is wanted: readies what taking it needs, so that
// taking it later loads nothing.
void prepareStackOfThisThread();

// The functions on that thread's stack, innermost first, one a line (with file and line where
// the test program's debug information has them); says so when it does not answer.
std::string stackOfPreparedThread();

} // namespace platform::testing
