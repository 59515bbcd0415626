#include "platform/user_directories.h"

#include <windows.h>

#include <string>

#include "platform/file_system.h"
#include "platform/unique_names.h"

namespace tovrelo::platform {

// The read-only attribute means nothing on a folder, and permissions are
// hard to read beforehand, so a file is made there and removed again.
bool IsWritableDirectory(std::u16string_view directory) {
    if (!IsExistingDirectory(directory)) {
        return false;
    }
    std::u16string probe(directory);
    if (probe.back() != kPathSeparator && probe.back() != u'/') {
        probe.push_back(kPathSeparator);
    }
    probe += u".writable" + UniqueNameSuffix();
    const HANDLE file = CreateFileW(WidePath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(file);
    return true;
}

bool CreateDirectories(std::u16string_view directory) {
    if (directory.empty()) {
        return false;
    }
    // Each prefix ending before a separator is a parent to create first; a
    // drive or a share root simply fails to be made.
    for (std::size_t slash = directory.find_first_of(u"\\/", 1); slash != std::u16string_view::npos;
         slash = directory.find_first_of(u"\\/", slash + 1)) {
        CreateDirectoryW(WidePath(directory.substr(0, slash)).c_str(), nullptr);
    }
    CreateDirectoryW(WidePath(directory).c_str(), nullptr);
    return IsExistingDirectory(directory);
}

// %LOCALAPPDATA%, where a program keeps a user's files that do not roam.
std::u16string UserDataDirectory(std::u16string_view applicationName) {
    const auto base = EnvironmentVariable("LOCALAPPDATA");
    if (!base || base->find(u":\\") == std::u16string::npos) {
        return {};
    }
    std::u16string directory = *base;
    if (directory.back() != kPathSeparator) {
        directory.push_back(kPathSeparator);
    }
    directory += applicationName;
    directory.push_back(kPathSeparator);
    return directory;
}

}  // namespace tovrelo::platform
