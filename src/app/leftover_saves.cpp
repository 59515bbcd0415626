/*
 * Walks the files the data directory listing gives and recognizes the staging names of the
 * program's own saves: fixed prefixes for its fixed-name files and a pattern for machine facts
 * files. A file is removed only when its name's process suffix belongs to a process that has
 * ended, so the saves of a running instance stay.
 */
#include "app/leftover_saves.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/machine_facts_file.h"
#include "platform/directory_files.h"
#include "platform/file_system.h"
#include "platform/unique_names.h"

namespace tovrelo {
namespace {

// ".<file>.tmp-<pid>-<n>" from the text file writer, ".Apps.xml.saving-..."
// from the registry.
constexpr std::array<std::u16string_view, 5> kStagingPrefixes = {
    u".Tovrelo.ini.tmp-", u".Drivers.lst.tmp-", u".Clones.lst.tmp-", u".System.lst.tmp-",
    u".Apps.xml.saving-"};

// ".Machines-<hash>.lst.tmp-<pid>-<n>": a machine facts file's.
bool IsFactsStagingName(std::u16string_view name) {
    const std::size_t suffix = name.find(u".tmp-");
    // The leading dot and everything from ".tmp-" on are cut away, and the rest must be a facts
    // file name such as "Machines-<16 hex>.lst".
    return name.starts_with(u'.') && suffix != std::u16string_view::npos &&
           IsMachineFactsFileName(name.substr(1, suffix - 1));
}

bool IsStagingName(std::u16string_view name) {
    return IsFactsStagingName(name) ||
           std::any_of(kStagingPrefixes.begin(), kStagingPrefixes.end(), [&](auto prefix) {
               // The name must be strictly longer than the prefix, so a bare prefix with no
               // process suffix does not count.
               return name.size() > prefix.size() && name.starts_with(prefix);
           });
}

}  // namespace

void RemoveLeftoverSaves(std::u16string_view dataDirectory) {
    std::vector<platform::FileRecord> files;
    platform::ListFilesByExtension(dataDirectory, "", files);
    for (const auto& file : files) {
        const std::size_t slash = file.path.rfind(platform::kPathSeparator);
        const std::u16string_view name =
            std::u16string_view(file.path).substr(slash == std::u16string::npos ? 0 : slash + 1);
        // Both conditions must hold, and the name test comes first, so the process check runs only
        // for staging names.
        if (IsStagingName(name) && platform::EndsInSuffixOfEndedProcess(name)) {
            platform::RemoveFile(file.path);
        }
    }
}

}  // namespace tovrelo
