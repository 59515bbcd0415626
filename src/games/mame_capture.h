#pragma once
// Running a MAME executable for one of its listings and keeping what it
// prints in a capture file; reading the driver list into the descriptions.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/driver_clones.h"
#include "app/driver_descriptions.h"
#include "games/driver_list.h"

namespace tovrelo {

// "-listfull" (and "-listclones") of a current MAME takes well under a second; these only guard
// against a MAME that never ends.
inline constexpr std::chrono::seconds kListFullTimeLimit{120};
inline constexpr std::chrono::seconds kListXmlTimeLimit{60};

struct CaptureOptions {
    std::chrono::milliseconds timeLimit = kListFullTimeLimit;
    // Called about every 20 ms while MAME runs, so a window can keep painting.
    std::function<void()> poll;
};

// Starts the executable directly with the arguments (never through a shell),
// its stdout into captureFilePath (created or emptied first), in
// workingDirectory, and waits for its end. A MAME still running at the time
// limit is killed and counts as having printed nothing: the capture file is
// left empty. Exit codes are not looked at.
void CaptureMameOutput(std::u16string_view executablePath,
                       const std::vector<std::u16string>& arguments,
                       std::u16string_view workingDirectory, std::u16string_view captureFilePath,
                       const CaptureOptions& options = {});

// Runs "-listfull" in the executable's directory and sets the description of
// every driver it lists, replacing those already known under the same name.
void CaptureDriverDescriptions(std::u16string_view executablePath,
                               std::u16string_view captureFilePath,
                               DriverDescriptions& descriptions,
                               const CaptureOptions& options = {});

// Runs "-listclones" the same way and sets the parent of every clone it
// lists, replacing what is already known of the same clone.
void CaptureDriverClones(std::u16string_view executablePath, std::u16string_view captureFilePath,
                         DriverClones& clones, const CaptureOptions& options = {});

}  // namespace tovrelo
