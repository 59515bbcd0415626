/*
 * Gathers machine facts for MAME executables on one background thread, one job at a time. Request
 * queues a job unless the same executable is already queued or in work, and starts the thread when
 * it is first needed. Run takes jobs under mutex_ and calls Work without holding the lock. Work
 * delivers summaries from the existing facts file when its stamp matches the executable; otherwise
 * it captures fresh facts, trying again while another instance holds the file's lock. Results,
 * progress and delivered stamps are shared under mutex_, and the listener is called under its own
 * mutex after each delivery or progress change.
 */
#include "games/machine_facts_worker.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

#include "games/machine_facts_capture.h"
#include "platform/file_stamp.h"
#include "platform/thread_priority.h"

namespace tovrelo {
namespace {

// How often a MAME another instance is asking is looked at again.
constexpr std::chrono::milliseconds kBusyPause{200};

// A later machine with the same name replaces the earlier summary.
void Collect(MachineSummaries& machines, const MachineFact& machine) {
    machines.insert_or_assign(machine.name,
                              MachineSummary{MachineFlagsOf(machine), machine.driverStatus});
}

// With no expected total the result is 0, and it is capped at 99: 50 of 200 gives 25, and 300 of
// 200 gives 99.
int Percent(std::uint64_t done, std::uint64_t expected) {
    if (expected == 0) {
        return 0;
    }
    return static_cast<int>(std::min<std::uint64_t>(99, done * 100 / expected));
}

}  // namespace

MachineFactsWorker::~MachineFactsWorker() {
    Stop();
}

void MachineFactsWorker::SetListener(std::function<void()> listener) {
    const std::lock_guard lock(listenerMutex_);
    listener_ = std::move(listener);
}

void MachineFactsWorker::Request(Job job) {
    {
        const std::lock_guard lock(mutex_);
        const bool known = working_ == job.executablePath ||
                           std::any_of(queue_.begin(), queue_.end(), [&](const Job& queued) {
                               return queued.executablePath == job.executablePath;
                           });
        // Once stopped, the worker takes no new jobs.
        if (stopped_ || known) {
            return;
        }
        queue_.push_back(std::move(job));
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
                // When no thread can be made, the whole queue is dropped and Request returns as if
                // the job had been queued.
                queue_.clear();  // no thread to be had: the facts wait for the next start
            }
        }
    }
    wake_.notify_one();
}

// Clearing the queue leaves only the job in work to finish, and join waits for it. A second call,
// as from the destructor, finds no joinable thread.
void MachineFactsWorker::Stop() {
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        queue_.clear();
    }
    stopping_ = true;
    wake_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::vector<MachineFactsWorker::Result> MachineFactsWorker::TakeResults() {
    const std::lock_guard lock(mutex_);
    // Hands over every result so far and leaves the list empty, so each result is taken exactly
    // once.
    return std::exchange(results_, {});
}

MachineFactsWorker::Progress MachineFactsWorker::CurrentProgress() const {
    const std::lock_guard lock(mutex_);
    return progress_;
}

bool MachineFactsWorker::Idle() const {
    const std::lock_guard lock(mutex_);
    // A popped job counts as work through working_ until Run clears it.
    return queue_.empty() && working_.empty();
}

void MachineFactsWorker::Run() {
    // The windows, and the first list, go first.
    platform::LowerCallingThreadPriority();
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopped_ || !queue_.empty(); });
        if (stopped_) {
            return;
        }
        const Job job = std::move(queue_.front());
        queue_.pop_front();
        // working_ is set before the lock is dropped, so Request treats this executable as known
        // while its job runs and does not queue it again.
        working_ = job.executablePath;
        lock.unlock();
        Work(job);
        lock.lock();
        working_.clear();
    }
}

void MachineFactsWorker::Work(const Job& job) {
    const auto deadline = std::chrono::steady_clock::now() + kMachineListTimeLimit;
    while (!Stopping()) {
        const auto summary = ReadMachineFactsSummary(job.factsPath, job.executablePath);
        const auto stamp = platform::StampOfFile(job.executablePath);
        // The facts are current when the stamp recorded in the file equals the executable's stamp
        // now.
        const bool current = summary && stamp && summary->source.stamp == *stamp;
        // A refresh asks about every MAME: one whose facts the windows hold
        // already costs neither a read of its file nor a copy of the list.
        if (current && Delivered(job.executablePath, *stamp)) {
            return;
        }
        MachineSummaries machines;
        // This read ends early when stopping. A failed read falls through to a fresh capture
        // unless the worker is stopping.
        if (current && ReadMachineFacts(
                           job.factsPath, job.executablePath,
                           [&](MachineFact&& machine) { Collect(machines, machine); }, nullptr,
                           [this] { return !Stopping(); })) {
            Deliver(job, std::move(machines), *stamp);
            return;
        }
        if (Stopping()) {
            return;
        }
        machines.clear();
        // The earlier output size, when known, lets progress be counted in bytes; otherwise it is
        // counted in machines against job.expectedMachines.
        const FactsCapture result =
            Capture(job, summary ? summary->source.outputSize : 0, machines);
        if (result == FactsCapture::kCaptured) {
            // The stamp the capture wrote, unless the executable changed meanwhile.
            const auto captured = ReadMachineFactsSummary(job.factsPath, job.executablePath);
            Deliver(job, std::move(machines),
                    captured ? std::optional(captured->source.stamp) : std::nullopt);
            return;
        }
        // Stopped, or MAME cannot answer now: the next start asks again.
        if (result != FactsCapture::kBusy || std::chrono::steady_clock::now() >= deadline) {
            return;
        }
        // Another instance is asking the same MAME; its answer is looked at
        // once it has one.
        std::unique_lock lock(mutex_);
        // Waits kBusyPause, or less if Stop is called, then loops back to read the file again,
        // which the other instance may have brought up to date. The deadline bounds these retries
        // by kMachineListTimeLimit.
        wake_.wait_for(lock, kBusyPause, [this] { return stopped_; });
    }
}

FactsCapture MachineFactsWorker::Capture(const Job& job, std::uint64_t expectedBytes,
                                         MachineSummaries& machines) {
    FactsCaptureOptions options;
    options.keepGoing = [this] { return !Stopping(); };
    options.progress = [&](std::uint64_t bytes, std::uint64_t read) {
        const int percent = expectedBytes != 0 ? Percent(bytes, expectedBytes)
                                               : Percent(read, job.expectedMachines);
        SetProgress({true, percent});
    };
    options.visit = [&](const MachineFact& machine) { Collect(machines, machine); };
    SetProgress({true, 0});
    const FactsCapture result = CaptureMachineFacts(job.executablePath, job.factsPath, options);
    // Progress goes back to its default once the capture ends, whatever the outcome.
    SetProgress({});
    return result;
}

void MachineFactsWorker::Deliver(const Job& job, MachineSummaries machines,
                                 std::optional<platform::FileStamp> stamp) {
    {
        const std::lock_guard lock(mutex_);
        results_.push_back({job.executablePath, std::move(machines)});
        // Without a stamp, the executable is dropped from delivered_, so the next request reads
        // its facts file again.
        if (stamp) {
            delivered_.insert_or_assign(job.executablePath, *stamp);
        } else {
            delivered_.erase(job.executablePath);
        }
    }
    Notify();
}

bool MachineFactsWorker::Delivered(const std::u16string& executablePath,
                                   const platform::FileStamp& stamp) const {
    const std::lock_guard lock(mutex_);
    const auto found = delivered_.find(executablePath);
    return found != delivered_.end() && found->second == stamp;
}

void MachineFactsWorker::SetProgress(Progress progress) {
    {
        const std::lock_guard lock(mutex_);
        // An unchanged progress notifies no one, so the listener hears only of changes.
        if (progress_ == progress) {
            return;
        }
        progress_ = progress;
    }
    Notify();
}

void MachineFactsWorker::Notify() {
    // Called without mutex_ held, so a listener may call TakeResults or CurrentProgress without
    // deadlock.
    const std::lock_guard lock(listenerMutex_);
    if (listener_) {
        listener_();
    }
}

MachineFactsWorker::Job MachineFactsJob(const ApplicationState& state,
                                        const std::u16string& executablePath) {
    // The number of known driver descriptions serves as the expected machine count when no earlier
    // output size is known.
    return {executablePath, MachineFactsPath(state.dataDirectory, executablePath),
            state.driverDescriptions.size()};
}

}  // namespace tovrelo
