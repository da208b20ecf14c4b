#pragma once
// A benchmark's size. `make bench` runs each benchmark at its full size for its figures;
// `make test` runs each once at a small size (NORVA_BENCH_SMALL set, by the CTest test
// norva_add_bench makes) so a change to a layer cannot break a benchmark unseen. The small run
// prints its ratios too; at that size they say little.
#include <QtGlobal>

namespace platform {

inline bool benchIsSmall()
{
    return !qEnvironmentVariableIsEmpty("NORVA_BENCH_SMALL");
}

// `full` under make bench, `small` under make test.
inline int benchSize(int full, int small)
{
    return benchIsSmall() ? small : full;
}

} // namespace platform
