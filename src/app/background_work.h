#pragma once
// Work handed to a thread of its own, its result to come through the future.
// Where no thread can be started, the work is done here and now instead: a
// program short of threads is slower, never wrong.

#include <future>
#include <memory>
#include <system_error>
#include <type_traits>
#include <utility>

namespace tovrelo {

template <typename Work>
auto StartInBackground(Work work) -> std::future<std::invoke_result_t<Work&>> {
    using Result = std::invoke_result_t<Work&>;
    // Kept outside the attempt, so that a thread that fails to start leaves
    // the work whole for doing it here.
    auto kept = std::make_shared<Work>(std::move(work));
    try {
        return std::async(std::launch::async, [kept] { return (*kept)(); });
    } catch (const std::system_error&) {
        std::packaged_task<Result()> here([&kept] { return (*kept)(); });
        std::future<Result> done = here.get_future();
        here();
        return done;
    }
}

}  // namespace tovrelo
