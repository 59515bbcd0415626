/*
 * Runs a MAME executable for one listing with its standard output sent to a capture file, then
 * reads that file back line by line into a map of drivers. CaptureMameOutput does the running for
 * both readers, which only choose the argument and the line parser; both run MAME in the
 * executable's own directory. A run killed at the time limit leaves an empty file, so the reader
 * after it adds nothing.
 */
#include "games/mame_capture.h"

#include "app/file_helpers.h"
#include "app/list_files.h"
#include "games/clone_list.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/regular_files.h"

namespace tovrelo {

void CaptureMameOutput(std::u16string_view executablePath,
                       const std::vector<std::u16string>& arguments,
                       std::u16string_view workingDirectory, std::u16string_view captureFilePath,
                       const CaptureOptions& options) {
    platform::ArgumentVector commandLine;
    commandLine.reserve(arguments.size() + 1);
    // The executable comes first in the vector, followed by the arguments in their given order.
    commandLine.emplace_back(executablePath);
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    const auto outcome = platform::RunWithOutputToFile(
        commandLine, workingDirectory, captureFilePath, options.timeLimit, options.poll);
    if (outcome == platform::ProcessOutcome::kKilled) {
        // Half a listing would pass for a whole one.
        platform::CreateFreshEmptyFile(captureFilePath);
    }
}

void CaptureDriverDescriptions(std::u16string_view executablePath,
                               std::u16string_view captureFilePath,
                               DriverDescriptions& descriptions, const CaptureOptions& options) {
    CaptureMameOutput(executablePath, {u"-listfull"}, GetParentDirectory(executablePath, false),
                      captureFilePath, options);
    // Line by line: a listing is never held whole beside the descriptions.
    ForEachLine(captureFilePath, false, [&](std::u16string&& line) {
        if (auto driver = ParseDriverListLine(line)) {
            // insert_or_assign means a later line for the same driver replaces an earlier one, and
            // both replace what the map held before.
            descriptions.insert_or_assign(std::move(driver->first), std::move(driver->second));
        }
        // Returning true lets the reading go on through every line; lines the parser rejects are
        // skipped.
        return true;
    });
}

void CaptureDriverClones(std::u16string_view executablePath, std::u16string_view captureFilePath,
                         DriverClones& clones, const CaptureOptions& options) {
    CaptureMameOutput(executablePath, {u"-listclones"}, GetParentDirectory(executablePath, false),
                      captureFilePath, options);
    ForEachLine(captureFilePath, false, [&](std::u16string&& line) {
        if (auto clone = ParseCloneListLine(line)) {
            clones.insert_or_assign(std::move(clone->first), std::move(clone->second));
        }
        return true;
    });
}

}  // namespace tovrelo
