#pragma once
// The audit of the catalogue's sets on a thread of its own, in the order the
// rows are shown, handing the verdicts over in small batches as it goes so
// that the rows change while the user looks at them. What it read of each
// archive is kept in a file between starts (see set_directories_file.h), so
// that only sets that changed are opened again. Nothing the windows do
// waits for it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "app/set_directories_file.h"
#include "games/audit_summary.h"
#include "games/rom_audit.h"
#include "platform/file_stamp.h"
#include "text/shared_text.h"

namespace tovrelo {

// Audits of this many sets or more are shared between two cores.
inline constexpr std::size_t kAuditedOnTwoCores = 1024;

class AuditWorker {
  public:
    struct Source {
        std::u16string factsPath;  // the executable's machine facts
        std::vector<std::u16string> romFolders;
    };
    struct Set {
        SharedText executablePath;  // one copy for all the sets of a MAME
        std::u16string name;
    };
    struct Job {
        std::vector<Set> sets;                               // in the order the rows are shown
        std::unordered_map<std::u16string, Source> sources;  // by executable
        std::u16string keptPath;                             // "" keeps nothing
    };
    struct Result {
        std::u16string executablePath;
        std::u16string name;
        // What the windows show of the verdict, and no more: the whole lists
        // of tens of thousands of sets would pile up here and in the window.
        AuditSummary verdict;
    };

    AuditWorker() = default;
    ~AuditWorker();
    AuditWorker(const AuditWorker&) = delete;
    AuditWorker& operator=(const AuditWorker&) = delete;

    // Called on the worker's thread whenever verdicts are ready; it should
    // only pass the news on. Once SetListener has returned, the old listener
    // is neither running nor called again.
    void SetListener(std::function<void()> listener);
    // Takes the job in place of any other, which ends at its next set.
    void Start(Job job);
    // Ends the work and waits for the thread; Start is ignored from then on.
    void Stop();
    std::vector<Result> TakeResults();
    // No job waiting or in work.
    bool Idle() const;

  private:
    struct Facts {
        platform::FileStamp stamp;
        MachineTable machines;
    };

    void Run();
    struct Judge;
    using FactsTables = std::unordered_map<std::u16string, const MachineTable*>;

    void Work(const Job& job);
    void JudgeSets(const Job& job, const FactsTables& tables, const KeptDirectories* kept,
                   std::size_t from, std::size_t to, Judge& judge);
    const MachineTable* FactsOf(const std::u16string& executable, const Source& source);
    bool Interrupted() const;
    void Deliver(std::vector<Result>& batch);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> next_;
    bool working_ = false;
    bool stopped_ = false;
    std::atomic<bool> interrupt_{false};
    std::vector<Result> results_;
    std::thread thread_;

    // The worker thread's own, kept while audits follow one another.
    std::unordered_map<std::u16string, Facts> facts_;
    std::optional<KeptDirectories> kept_;

    std::mutex listenerMutex_;
    std::function<void()> listener_;
};

}  // namespace tovrelo
