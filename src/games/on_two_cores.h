#pragma once
// Splitting a long run of work between two processor cores: the sort of a
// whole MAME set's catalogue, and the audit of its sets.
//
// What it buys: with Debian's MAME registered over one zip per driver
// (45,294), the whole start to the first painted list took 163 ms with the
// sort on two cores and 179 ms with one std::sort of the same comparisons
// (bench/run-startup, 30 runs each in turns, medians; the empty start 43 ms).
// Looking the listed sets up on two cores bought 3 ms and was dropped, and so
// was reading a kept catalogue's games in two halves: 64 against 67 ms to the
// first painted list (4.5%, bench/run-startup, 15 runs each in turns).
// The audit of those 45,294 zips, every directory read, took 1.07 s on two
// cores against 1.68 s on one (bench/audit_bench, 4 runs each in turns,
// means; "ls -l" of the folder 0.48 s).

#include <cstddef>

#include "app/background_work.h"

namespace tovrelo {

// Does work(from, to) for the positions [0, count): from worthASecondThread
// positions on, the second half on another core. The work must not throw.
// True when the halves were done apart, at [0, count / 2) and
// [count / 2, count).
template <typename Work>
bool OnTwoCores(std::size_t count, std::size_t worthASecondThread, Work work) {
    if (count < worthASecondThread) {
        work(std::size_t{0}, count);
        return false;
    }
    const std::size_t half = count / 2;
    auto second = StartInBackground([&work, half, count] { work(half, count); });
    work(std::size_t{0}, half);
    second.get();
    return true;
}

}  // namespace tovrelo
