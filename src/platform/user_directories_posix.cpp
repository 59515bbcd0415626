/*
 * Carries out the POSIX side of the user-directory functions on native byte paths from NativePath,
 * checking directories with access and stat and making them with mkdir. CreateDirectories tries
 * every level and ignores each mkdir failure, judging only the end state, while
 * PrepareNamedDirectory makes one level and reports the first errno it meets. AbsolutePath joins
 * getcwd's text to a relative path, and UserDataDirectory builds its path from environment
 * variables alone.
 */
#include "platform/user_directories.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include <string>

#include "platform/file_system.h"

namespace tovrelo::platform {

bool IsWritableDirectory(std::u16string_view directory) {
    // X_OK on a directory is search permission, which creating entries inside it needs as much as
    // W_OK.
    return IsExistingDirectory(directory) &&
           access(NativePath(directory).c_str(), W_OK | X_OK) == 0;
}

bool CreateDirectories(std::u16string_view directory) {
    const std::string native = NativePath(directory);
    if (native.empty()) {
        return false;
    }
    // Each prefix ending before a separator is a parent to create first.
    for (std::size_t slash = native.find('/', 1); slash != std::string::npos;
         slash = native.find('/', slash + 1)) {
        // Failures are ignored here: an existing parent gives EEXIST, and a parent that cannot be
        // made shows up in the final check.
        mkdir(native.substr(0, slash).c_str(), 0777);
    }
    mkdir(native.c_str(), 0777);
    return IsExistingDirectory(directory);
}

std::u16string AbsolutePath(std::u16string_view path) {
    if (!path.empty() && path.front() == kPathSeparator) {
        return std::u16string(path);
    }
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) == nullptr) {
        return {};
    }
    std::u16string absolute = FromNativePath(buffer);
    // A root working directory "/" already ends in the separator, so "x" becomes "/x" with no
    // doubled slash.
    if (absolute.back() != kPathSeparator) {
        absolute.push_back(kPathSeparator);
    }
    return absolute + std::u16string(path);
}

int PrepareNamedDirectory(std::u16string_view directory) {
    const std::string native = NativePath(directory);
    if (native.empty()) {
        return ENOENT;
    }
    // EEXIST is let through so that stat below decides whether what already stands there is a
    // directory.
    if (mkdir(native.c_str(), 0777) != 0 && errno != EEXIST) {
        return errno;
    }
    struct stat info {};
    if (stat(native.c_str(), &info) != 0) {
        return errno;  // e.g. a link to nowhere
    }
    if (!S_ISDIR(info.st_mode)) {
        return ENOTDIR;
    }
    return access(native.c_str(), R_OK | W_OK | X_OK) == 0 ? 0 : errno;
}

std::u16string UserDataDirectory(std::u16string_view applicationName) {
    std::u16string base;
    // A relative XDG_DATA_HOME is passed over in favour of HOME.
    if (const auto data = EnvironmentVariable("XDG_DATA_HOME");
        data && !data->empty() && data->front() == kPathSeparator) {
        base = *data;
    } else if (const auto home = EnvironmentVariable("HOME"); home && !home->empty()) {
        base = *home + u"/.local/share";
    } else {
        return {};
    }
    if (base.back() != kPathSeparator) {
        base.push_back(kPathSeparator);
    }
    base += applicationName;
    base.push_back(kPathSeparator);
    return base;
}

}  // namespace tovrelo::platform
