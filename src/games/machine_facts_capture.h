#pragma once
// Asking a MAME executable for its whole machine list (-listxml) and
// keeping what it says in its facts file, read as it arrives through a pipe.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/machine_facts.h"

namespace tovrelo {

// MAME 0.251 answers in some 25 seconds on a current machine; the limit only
// guards against one that never ends, on a slow machine too.
inline constexpr std::chrono::minutes kMachineListTimeLimit{10};

struct FactsCaptureOptions {
    std::chrono::milliseconds timeLimit = kMachineListTimeLimit;
    // Asked at least every 100 ms; false ends MAME and keeps the old facts.
    std::function<bool()> keepGoing;
    // Told the bytes and machines read so far, after each piece of output.
    std::function<void(std::uint64_t bytes, std::uint64_t machines)> progress;
    // Sees each machine as it is read, before it is written.
    std::function<void(const MachineFact&)> visit;
};

enum class FactsCapture {
    kCaptured,  // the facts file holds MAME's answer
    kBusy,      // another instance is asking the same MAME; nothing done
    kStopped,   // keepGoing said so; the old facts file stays
    kFailed,    // MAME did not start, did not end well or in time, or the file
                // could not be written; the old facts file stays
};

// Runs "-listxml" in the executable's folder and replaces the facts file
// with every machine of the answer that can be read, once MAME has ended by
// itself with success. Until then, and whenever it does not, the old file
// stays as it was: no half-written facts are ever put in its place. The
// facts file's lock keeps two instances from asking one MAME at once.
FactsCapture CaptureMachineFacts(std::u16string_view executablePath, std::u16string_view factsPath,
                                 const FactsCaptureOptions& options = {});

}  // namespace tovrelo
