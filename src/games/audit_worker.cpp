#include "games/audit_worker.h"

#include <chrono>
#include <system_error>
#include <utility>

#include "app/machine_facts_file.h"
#include "games/on_two_cores.h"
#include "platform/freed_memory.h"
#include "platform/thread_priority.h"

namespace tovrelo {
namespace {

// Verdicts are handed over at least this often, and in batches no larger,
// so that the rows fill in steadily without a repaint per set.
constexpr std::chrono::milliseconds kDeliveryPause{50};
constexpr std::size_t kLargestBatch = 256;

}  // namespace

AuditWorker::~AuditWorker() {
    Stop();
}

void AuditWorker::SetListener(std::function<void()> listener) {
    const std::lock_guard lock(listenerMutex_);
    listener_ = std::move(listener);
}

void AuditWorker::Start(Job job) {
    {
        const std::lock_guard lock(mutex_);
        if (stopped_) {
            return;
        }
        next_ = std::move(job);
        interrupt_ = true;
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
                next_.reset();  // no thread to be had: the rows stay unjudged
            }
        }
    }
    wake_.notify_one();
}

void AuditWorker::Stop() {
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        next_.reset();
    }
    interrupt_ = true;
    wake_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::vector<AuditWorker::Result> AuditWorker::TakeResults() {
    const std::lock_guard lock(mutex_);
    return std::exchange(results_, {});
}

bool AuditWorker::Idle() const {
    const std::lock_guard lock(mutex_);
    return !working_ && !next_;
}

void AuditWorker::Run() {
    // The windows go first.
    platform::LowerCallingThreadPriority();
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopped_ || next_.has_value(); });
        if (stopped_) {
            return;
        }
        const Job job = std::move(*next_);
        next_.reset();
        interrupt_ = false;
        working_ = true;
        lock.unlock();
        Work(job);
        // What the audit read (the facts, the sets' directories) was freed on
        // this thread's heap, which keeps it unless it is given back.
        platform::ReturnFreedMemory();
        lock.lock();
        working_ = false;
        lock.unlock();
        // Idle is worth telling too.
        std::vector<Result> nothing;
        Deliver(nothing);
        lock.lock();
    }
}

bool AuditWorker::Interrupted() const {
    return interrupt_.load();
}

const MachineTable* AuditWorker::FactsOf(const std::u16string& executable, const Source& source) {
    const auto stamp = platform::StampOfFile(source.factsPath);
    if (!stamp) {
        facts_.erase(executable);
        return nullptr;
    }
    const auto found = facts_.find(executable);
    if (found != facts_.end() && found->second.stamp == *stamp) {
        return &found->second.machines;
    }
    // Read in place: a table of every machine is too large to copy.
    Facts& entry = facts_[executable];
    entry.stamp = *stamp;
    entry.machines.clear();
    const bool read = ReadMachineFacts(
        source.factsPath, executable,
        [&](MachineFact&& machine) {
            const std::u16string name = machine.name;
            entry.machines.insert_or_assign(name, std::move(machine));
        },
        nullptr, [this] { return !Interrupted(); });
    if (!read) {
        facts_.erase(executable);
        return nullptr;
    }
    return &entry.machines;
}

// What one core reads and works out while judging its share of the sets.
struct AuditWorker::Judge {
    std::unordered_map<std::u16string, RomSetContents> contents;  // by executable
    std::unordered_map<const MachineTable*, AuditMemo> memos;
};

void AuditWorker::JudgeSets(const Job& job, const FactsTables& tables, const KeptDirectories* kept,
                            std::size_t from, std::size_t to, Judge& judge) {
    // The windows go first, on either core.
    platform::LowerCallingThreadPriority();
    const auto keepGoing = [this] { return !Interrupted(); };
    std::vector<Result> batch;
    auto lastDelivery = std::chrono::steady_clock::now();
    for (std::size_t i = from; i < to; ++i) {
        if (Interrupted()) {
            return;
        }
        const Set& set = job.sets[i];
        const auto facts = tables.find(set.executablePath);
        AuditVerdict verdict;
        if (facts != tables.end() && facts->second != nullptr) {
            const auto& romFolders = job.sources.at(set.executablePath).romFolders;
            auto [sets, added] =
                judge.contents.try_emplace(set.executablePath, romFolders, keepGoing, kept);
            verdict =
                AuditMachine(*facts->second, set.name, sets->second, &judge.memos[facts->second]);
        }
        batch.push_back({set.executablePath, set.name, SummariseVerdict(verdict)});
        const auto now = std::chrono::steady_clock::now();
        if (batch.size() >= kLargestBatch || now - lastDelivery >= kDeliveryPause) {
            Deliver(batch);
            lastDelivery = now;
        }
    }
    if (!Interrupted()) {
        Deliver(batch);
    }
}

void AuditWorker::Work(const Job& job) {
    if (!kept_ && !job.keptPath.empty()) {
        kept_ = ReadSetDirectories(job.keptPath);
    }
    const KeptDirectories* kept = job.keptPath.empty() ? nullptr : &*kept_;
    // Every executable's facts are read first: the judges share them.
    FactsTables tables;
    for (const auto& [executable, source] : job.sources) {
        if (Interrupted()) {
            return;
        }
        tables[executable] = FactsOf(executable, source);
    }
    // Opening and reading tens of thousands of archives is most of the
    // audit, and the sets' own files are apart: two cores share the sets,
    // each with what it reads (a parent or BIOS both need is read twice).
    Judge judges[2];
    OnTwoCores(job.sets.size(), kAuditedOnTwoCores, [&](std::size_t from, std::size_t to) {
        JudgeSets(job, tables, kept, from, to, judges[from == 0 ? 0 : 1]);
    });
    if (Interrupted()) {
        return;
    }
    // Every machine's facts take over a hundred megabytes; they are read again, in under
    // a second, by the next audit (a refresh, new facts).
    facts_.clear();
    if (kept != nullptr) {
        KeptDirectories lookedAt;
        bool readAny = false;
        for (const Judge& judge : judges) {
            for (const auto& [executable, sets] : judge.contents) {
                lookedAt.merge(sets.LookedAt());
                readAny = readAny || sets.ReadAnyArchive();
            }
        }
        // Nothing new is not written: a first start with nothing to judge
        // leaves no file behind.
        bool inTheFile = true;
        if (readAny || lookedAt.size() != kept->size()) {
            *kept_ = std::move(lookedAt);
            inTheFile = WriteSetDirectories(job.keptPath, *kept_);
        }
        // Every archive's members take tens of megabytes too; the next audit
        // reads them back from the file, unless it could not be written.
        if (inTheFile) {
            kept_.reset();
        }
    }
}

void AuditWorker::Deliver(std::vector<Result>& batch) {
    {
        const std::lock_guard lock(mutex_);
        for (auto& result : batch) {
            results_.push_back(std::move(result));
        }
    }
    batch.clear();
    const std::lock_guard lock(listenerMutex_);
    if (listener_) {
        listener_();
    }
}

}  // namespace tovrelo
