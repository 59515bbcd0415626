/*
 * Resolves the name given at start to an absolute directory, has the platform prepare it, and
 * returns it with a final separator, or an error number and no directory.
 */
#include "app/named_data_directory.h"

#include <cerrno>

#include "platform/file_system.h"
#include "platform/user_directories.h"

namespace tovrelo {

NamedDataDirectory UseNamedDataDirectory(std::u16string_view name) {
    if (name.empty()) {
        return {{}, ENOENT};
    }
    std::u16string directory = platform::AbsolutePath(name);
    if (directory.empty()) {
        // A failed resolution with errno still 0 reports ENOENT, so a refused result never carries
        // 0.
        return {{}, errno != 0 ? errno : ENOENT};
    }
    if (const int error = platform::PrepareNamedDirectory(directory); error != 0) {
        return {{}, error};
    }
    if (directory.back() != platform::kPathSeparator) {
        directory.push_back(platform::kPathSeparator);
    }
    return {directory, 0};
}

}  // namespace tovrelo
