/*
 * POSIX executable test and name lists: a path counts when stat, following links, finds a regular
 * file and faccessat with AT_EACCESS grants execute to the effective user.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_system.h"
#include "platform/mame_executable_search.h"

namespace tovrelo::platform {

bool IsExecutableFile(std::u16string_view path) {
    const std::string native = NativePath(path);
    struct stat info {};
    return !native.empty() && stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           faccessat(AT_FDCWD, native.c_str(), X_OK, AT_EACCESS) == 0;
}

std::vector<std::u16string> MameExecutableNames() {
    return {u"mame"};
}

std::vector<std::u16string> MameExecutableFallbacks() {
    return {u"/usr/games/mame"};
}

}  // namespace tovrelo::platform
