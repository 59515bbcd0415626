#pragma once
// Keeping the registered MAMEs' machine facts up to date in the background:
// a thread of its own checks each MAME it is asked about, asks MAME again
// when its facts are missing, damaged or older than the executable (a MAME
// upgrade), and hands what each MAME's machines are to the windows. Nothing
// the windows do waits for it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "app/application_state.h"
#include "app/machine_facts_file.h"
#include "games/machine_facts_capture.h"
#include "platform/file_stamp.h"

namespace tovrelo {

class MachineFactsWorker {
  public:
    struct Job {
        std::u16string executablePath;
        std::u16string factsPath;
        // How many machines MAME is likely to list, for the progress of a
        // first capture (later ones go by the last answer's size).
        std::uint64_t expectedMachines = 0;
    };
    struct Result {
        std::u16string executablePath;
        MachineSummaries machines;  // every machine of its facts
    };
    struct Progress {
        bool capturing = false;  // MAME is being asked
        int percent = 0;         // 0 to 99, while capturing
        friend bool operator==(const Progress&, const Progress&) = default;
    };

    MachineFactsWorker() = default;
    // Stops the work, as Stop does.
    ~MachineFactsWorker();
    MachineFactsWorker(const MachineFactsWorker&) = delete;
    MachineFactsWorker& operator=(const MachineFactsWorker&) = delete;

    // Called on the worker's thread whenever a result is ready or the
    // progress changed; it should only pass the news on. Once SetListener
    // has returned, the old listener is neither running nor called again.
    void SetListener(std::function<void()> listener);

    // Queues the MAME unless it is queued or in work already; ignored once
    // stopped. A MAME whose current facts were handed on already gives no
    // result again.
    void Request(Job job);
    // Ends a running MAME at once (the old facts file stays, nothing
    // half-written is left), drops what is queued and waits for the thread.
    void Stop();

    std::vector<Result> TakeResults();
    Progress CurrentProgress() const;
    // Nothing queued and nothing in work.
    bool Idle() const;

  private:
    void Run();
    void Work(const Job& job);
    FactsCapture Capture(const Job& job, std::uint64_t expectedBytes, MachineSummaries& machines);
    // Hands the machines on; with the executable's stamp their facts hold,
    // later requests with that stamp still current deliver nothing again.
    void Deliver(const Job& job, MachineSummaries machines,
                 std::optional<platform::FileStamp> stamp);
    bool Delivered(const std::u16string& executablePath, const platform::FileStamp& stamp) const;
    void SetProgress(Progress progress);
    void Notify();
    bool Stopping() const { return stopping_.load(); }

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::u16string working_;  // the executable in work, "" when none
    std::vector<Result> results_;
    // The executable's stamp in the facts last handed on, by executable.
    std::unordered_map<std::u16string, platform::FileStamp> delivered_;
    Progress progress_;
    std::atomic<bool> stopping_{false};
    bool stopped_ = false;
    std::thread thread_;

    std::mutex listenerMutex_;
    std::function<void()> listener_;
};

// The job for one registered executable of the state.
MachineFactsWorker::Job MachineFactsJob(const ApplicationState& state,
                                        const std::u16string& executablePath);

}  // namespace tovrelo
