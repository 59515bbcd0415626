#include "app/application_versions.h"

#include <algorithm>
#include <system_error>

#include <utility>
#include "platform/thread_priority.h"

namespace tovrelo {
namespace {

// A read is mostly the start of a large program, which keeps a processor
// core busy: one read per spare core, so that the core the program starts
// on stays its own.
std::size_t ReaderCount(std::size_t entries) {
    const unsigned cores = std::thread::hardware_concurrency();
    const std::size_t spare = cores > 1 ? cores - 1 : 1;
    return std::min(entries, spare);
}

}  // namespace

ApplicationVersionReader::~ApplicationVersionReader() {
    Join();
}

void ApplicationVersionReader::Start(const MameApplications& applications) {
    Join();
    entries_.clear();
    for (const auto& application : applications) {
        entries_.emplace_back().fullPath = application.fullPath;
    }
    next_ = 0;
    remaining_ = entries_.size();
    const std::size_t readers = ReaderCount(entries_.size());
    try {
        for (std::size_t i = 0; i < readers; ++i) {
            readers_.emplace_back([this] {
                // The answers are for menus: the list being built comes first.
                platform::LowerCallingThreadPriority();
                ReadEntries();
            });
        }
    } catch (const std::system_error&) {
        // Out of threads: the threads running, or this one, read them all.
    }
    if (readers_.empty()) {
        ReadEntries();
    }
}

bool ApplicationVersionReader::Ready() const {
    return remaining_.load(std::memory_order_acquire) == 0;
}

void ApplicationVersionReader::Collect(MameApplications& applications) {
    Join();
    ReadEntries();  // nothing left to read unless a thread failed to start
    for (auto& entry : entries_) {
        const int index = FindApplicationByPath(applications, entry.fullPath);
        if (index >= 0) {
            applications[static_cast<std::size_t>(index)] = std::move(entry);
        }
    }
    entries_.clear();
}

// Each entry is read by exactly one thread, the one that took its index.
void ApplicationVersionReader::ReadEntries() {
    for (;;) {
        const std::size_t index = next_.fetch_add(1, std::memory_order_relaxed);
        if (index >= entries_.size()) {
            return;
        }
        ReadApplicationVersion(entries_[index]);
        remaining_.fetch_sub(1, std::memory_order_release);
    }
}

void ApplicationVersionReader::Join() {
    for (auto& reader : readers_) {
        reader.join();
    }
    readers_.clear();
}

}  // namespace tovrelo
