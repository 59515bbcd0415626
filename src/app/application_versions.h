#pragma once
// The names and versions of the registered executables, read in the
// background. An executable without a version resource is asked with
// "-version", and that answer costs a whole start of it (a fifth of a second
// for Debian's MAME), so the reads start as soon as the registry has been
// read and are collected only when something shows what they found.

#include <atomic>
#include <cstddef>
#include <future>
#include <vector>

#include "app/mame_application.h"

namespace tovrelo {

class ApplicationVersionReader {
  public:
    ApplicationVersionReader() = default;
    ApplicationVersionReader(const ApplicationVersionReader&) = delete;
    ApplicationVersionReader& operator=(const ApplicationVersionReader&) = delete;
    ~ApplicationVersionReader();  // waits for the reads still running

    // Starts reading every entry's names and version (ReadApplicationVersion)
    // on threads of its own; the list itself is not touched. Reads not yet
    // collected from an earlier start are dropped.
    void Start(const MameApplications& applications);

    // True when every read has ended (or none was started).
    bool Ready() const;

    // Waits for every read and puts each result into the entry with its
    // path; an entry removed meanwhile is skipped. The results are collected
    // once: later calls do nothing until the next start.
    void Collect(MameApplications& applications);

  private:
    void ReadEntries();
    void Join();

    std::vector<MameApplication> entries_;
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> remaining_{0};
    std::vector<std::future<void>> readers_;
};

}  // namespace tovrelo
