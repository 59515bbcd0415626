/*
 * Windows executable test and name lists: a path counts when its name ends in ".exe" in any ASCII
 * case and the system reports something there that is not a directory.
 */
#include <windows.h>

#include "platform/file_system.h"
#include "platform/mame_executable_search.h"

namespace tovrelo::platform {
namespace {

bool HasExeSuffix(std::u16string_view path) {
    constexpr std::u16string_view kSuffix = u".exe";
    if (path.size() < kSuffix.size()) {
        return false;
    }
    const std::u16string_view end = path.substr(path.size() - kSuffix.size());
    for (std::size_t i = 0; i < kSuffix.size(); ++i) {
        // Only A-Z are folded, so "MAME.EXE" matches while any other unit is compared as it is.
        const char16_t c = end[i] >= u'A' && end[i] <= u'Z' ? end[i] - u'A' + u'a' : end[i];
        if (c != kSuffix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsExecutableFile(std::u16string_view path) {
    if (path.empty() || !HasExeSuffix(path)) {
        return false;
    }
    // WidePath gives a long path its "\\?\" form before the attributes are read.
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::vector<std::u16string> MameExecutableNames() {
    return {u"mame.exe", u"mame64.exe"};
}

std::vector<std::u16string> MameExecutableFallbacks() {
    return {};
}

}  // namespace tovrelo::platform
