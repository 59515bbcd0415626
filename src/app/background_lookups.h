#pragma once
// Look-ups for what the window shows (the sizes of ROM sets, their icons),
// made on a thread of their own: each costs the file system a call or more,
// and on a network share each may take long while the rows must scroll.

#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <vector>

namespace tovrelo {

class BackgroundLookups {
  public:
    // Runs on the look-ups' thread; it hands its answer on by itself.
    using Lookup = std::function<void()>;

    BackgroundLookups() = default;
    BackgroundLookups(const BackgroundLookups&) = delete;
    BackgroundLookups& operator=(const BackgroundLookups&) = delete;
    ~BackgroundLookups();  // Stop

    // The look-ups still waiting are dropped for these, made in their order:
    // what the user sees now comes before what was shown a moment ago.
    void Replace(std::vector<Lookup> lookups);
    // One more, after those waiting.
    void Add(Lookup lookup);

    // Drops the look-ups not yet begun and waits for the one under way: none
    // runs after it returns.
    void Stop();

  private:
    void StartIfIdle(std::unique_lock<std::mutex>& lock);
    void RunAll();

    std::mutex mutex_;
    std::deque<Lookup> waiting_;
    bool running_ = false;
    std::future<void> runner_;
};

}  // namespace tovrelo
