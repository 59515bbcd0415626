#include "app/application_versions.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "app/background_work.h"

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
    for (std::size_t i = 0; i < readers; ++i) {
        readers_.push_back(StartInBackground([this] { ReadEntries(); }));
    }
}

bool ApplicationVersionReader::Ready() const {
    return remaining_.load(std::memory_order_acquire) == 0;
}

void ApplicationVersionReader::Collect(MameApplications& applications) {
    Join();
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
        reader.wait();
    }
    readers_.clear();
}

}  // namespace tovrelo
