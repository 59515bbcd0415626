/*
 * Looks for MAME's executable: each name from MameExecutableNames in turn is sought in every
 * absolute directory of a PATH-style list, and then the platform's fixed fallback paths are tried.
 * The first file that IsExecutableFile accepts is returned, and "" when none is found.
 */
#include "platform/mame_executable_search.h"

#include "platform/file_system.h"
#include "platform/search_path_entries.h"

namespace tovrelo::platform {

std::u16string FindInSearchPath(std::u16string_view name, std::u16string_view searchPath) {
    // A name holding a separator is refused, so a candidate always lies directly inside a searched
    // directory.
    if (name.empty() || name.find_first_of(kNameSeparators) != std::u16string_view::npos) {
        return {};
    }
    for (const std::u16string& directory : AbsoluteSearchPathEntries(searchPath)) {
        std::u16string candidate = directory;
        // "/usr/bin" plus "mame" gives "/usr/bin/mame"; a directory already ending in the
        // separator gets no second one.
        if (candidate.back() != kPathSeparator) {
            candidate += kPathSeparator;
        }
        candidate += name;
        if (IsExecutableFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

std::u16string FindMameExecutable(std::u16string_view searchPath,
                                  const std::vector<std::u16string>& fallbacks) {
    // Each name is sought through all directories before the next name, so "mame.exe" anywhere
    // outranks "mame64.exe" in an earlier directory.
    for (const std::u16string& name : MameExecutableNames()) {
        if (std::u16string found = FindInSearchPath(name, searchPath); !found.empty()) {
            return found;
        }
    }
    for (const auto& path : fallbacks) {
        if (IsExecutableFile(path)) {
            return path;
        }
    }
    return {};
}

std::u16string FindMameExecutable() {
    // With PATH unset the search list is empty and only the fallbacks count.
    return FindMameExecutable(EnvironmentVariable("PATH").value_or(std::u16string()),
                              MameExecutableFallbacks());
}

}  // namespace tovrelo::platform
