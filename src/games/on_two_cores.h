#pragma once
// Splitting a long run of work between two processor cores: the scan's
// lookups and the sort of a whole MAME set's catalogue.

#include <cstddef>
#include <future>
#include <system_error>

namespace tovrelo {

// Does work(from, to) for the positions [0, count): from worthASecondThread
// positions on, the second half on another core, when there is one. The work
// must not throw. True when the halves were done apart, at [0, count / 2)
// and [count / 2, count).
template <typename Work>
bool OnTwoCores(std::size_t count, std::size_t worthASecondThread, Work work) {
    const std::size_t half = count / 2;
    std::future<void> second;
    if (count >= worthASecondThread) {
        try {
            second = std::async(std::launch::async, [&] { work(half, count); });
        } catch (const std::system_error&) {
            // No thread to be had: the whole is done here.
        }
    }
    if (!second.valid()) {
        work(std::size_t{0}, count);
        return false;
    }
    work(std::size_t{0}, half);
    second.get();
    return true;
}

}  // namespace tovrelo
