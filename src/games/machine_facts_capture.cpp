#include "games/machine_facts_capture.h"

#include "app/file_helpers.h"
#include "app/machine_facts_file.h"
#include "games/listxml_stream.h"
#include "platform/file_lock.h"
#include "platform/file_stamp.h"
#include "platform/file_system.h"
#include "platform/process.h"

namespace tovrelo {
namespace {

// The lock is tried, not waited for: another instance asking the same MAME
// takes minutes, and its answer serves this one too.
constexpr std::chrono::milliseconds kNoWait{0};

}  // namespace

FactsCapture CaptureMachineFacts(std::u16string_view executablePath, std::u16string_view factsPath,
                                 const FactsCaptureOptions& options) {
    const std::u16string lockPath = platform::LockPathFor(factsPath);
    const platform::FileLock lock(lockPath, kNoWait);
    // Without a lock file someone holds, the folder takes no lock at all;
    // the facts cannot be written there either, which the writer finds out.
    if (!lock.Held() && platform::PathExists(lockPath)) {
        return FactsCapture::kBusy;
    }
    const auto stamp = platform::StampOfFile(executablePath);
    if (!stamp) {
        return FactsCapture::kFailed;
    }
    MachineFactsWriter writer(factsPath, *stamp, executablePath);
    if (!writer.IsOpen()) {
        return FactsCapture::kFailed;
    }
    ListXmlStream stream([&](MachineFact&& machine) {
        if (options.visit) {
            options.visit(machine);
        }
        writer.Add(machine);
    });
    bool stopped = false;
    const auto keepGoing = [&] {
        stopped = stopped || (options.keepGoing && !options.keepGoing());
        return !stopped;
    };
    const auto consume = [&](std::string_view bytes) {
        stream.Feed(bytes);
        if (options.progress) {
            options.progress(stream.BytesRead(), stream.MachinesRead());
        }
        return keepGoing();
    };
    const platform::PipedRun run = platform::RunWithOutputToPipe(
        {std::u16string(executablePath), u"-listxml"}, GetParentDirectory(executablePath, false),
        options.timeLimit, consume, keepGoing);
    stream.Finish();
    if (!run.succeeded) {
        return stopped ? FactsCapture::kStopped : FactsCapture::kFailed;
    }
    return writer.Commit(stream.Build(), stream.BytesRead()) ? FactsCapture::kCaptured
                                                             : FactsCapture::kFailed;
}

}  // namespace tovrelo
