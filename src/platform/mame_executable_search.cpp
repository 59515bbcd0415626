#include "platform/mame_executable_search.h"

#include "platform/file_system.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tovrelo::platform {

#ifdef _WIN32

bool IsExecutableFile(std::u16string_view) {
    return false;
}

std::u16string FindInSearchPath(std::u16string_view, std::u16string_view) {
    return {};
}

// A Windows MAME is unpacked wherever its user likes; there is no usual place.
std::vector<std::u16string> MameExecutableFallbacks() {
    return {};
}

#else

bool IsExecutableFile(std::u16string_view path) {
    const std::string native = NativePath(path);
    struct stat info {};
    return !native.empty() && stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           faccessat(AT_FDCWD, native.c_str(), X_OK, AT_EACCESS) == 0;
}

std::u16string FindInSearchPath(std::u16string_view name, std::u16string_view searchPath) {
    if (name.empty() || name.find(u'/') != std::u16string_view::npos) {
        return {};
    }
    std::size_t start = 0;
    while (start <= searchPath.size()) {
        std::size_t end = searchPath.find(u':', start);
        if (end == std::u16string_view::npos) {
            end = searchPath.size();
        }
        std::u16string_view directory = searchPath.substr(start, end - start);
        start = end + 1;
        if (directory.empty() || directory.front() != u'/') {
            continue;
        }
        while (directory.size() > 1 && directory.back() == u'/') {
            directory.remove_suffix(1);
        }
        std::u16string candidate(directory);
        if (candidate.back() != u'/') {
            candidate += u'/';
        }
        candidate += name;
        if (IsExecutableFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

std::vector<std::u16string> MameExecutableFallbacks() {
    return {u"/usr/games/mame"};
}

#endif

std::u16string FindMameExecutable(std::u16string_view searchPath,
                                  const std::vector<std::u16string>& fallbacks) {
    if (std::u16string found = FindInSearchPath(u"mame", searchPath); !found.empty()) {
        return found;
    }
    for (const auto& path : fallbacks) {
        if (IsExecutableFile(path)) {
            return path;
        }
    }
    return {};
}

std::u16string FindMameExecutable() {
    return FindMameExecutable(EnvironmentVariable("PATH").value_or(std::u16string()),
                              MameExecutableFallbacks());
}

}  // namespace tovrelo::platform
