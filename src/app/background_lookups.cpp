#include "app/background_lookups.h"

#include <iterator>
#include <utility>

#include "app/background_work.h"

namespace tovrelo {

BackgroundLookups::~BackgroundLookups() {
    Stop();
}

void BackgroundLookups::Replace(std::vector<Lookup> lookups) {
    std::unique_lock lock(mutex_);
    waiting_.assign(std::make_move_iterator(lookups.begin()),
                    std::make_move_iterator(lookups.end()));
    StartIfIdle(lock);
}

void BackgroundLookups::Add(Lookup lookup) {
    std::unique_lock lock(mutex_);
    waiting_.push_back(std::move(lookup));
    StartIfIdle(lock);
}

void BackgroundLookups::Stop() {
    {
        std::lock_guard lock(mutex_);
        waiting_.clear();
    }
    if (runner_.valid()) {
        runner_.wait();
    }
}

// Called by the thread that owns this, never by the runner itself.
void BackgroundLookups::StartIfIdle(std::unique_lock<std::mutex>& lock) {
    if (running_ || waiting_.empty()) {
        return;
    }
    running_ = true;
    lock.unlock();
    // The runner before has given up its last look-up and ends at once.
    if (runner_.valid()) {
        runner_.wait();
    }
    runner_ = StartInBackground([this] { RunAll(); });
}

void BackgroundLookups::RunAll() {
    for (;;) {
        Lookup lookup;
        {
            std::lock_guard lock(mutex_);
            if (waiting_.empty()) {
                running_ = false;
                return;
            }
            lookup = std::move(waiting_.front());
            waiting_.pop_front();
        }
        lookup();
    }
}

}  // namespace tovrelo
