#include "platform/user_directories.h"

#include <windows.h>

#include <cerrno>
#include <string>

#include "platform/file_system.h"
#include "platform/unique_names.h"

namespace tovrelo::platform {
namespace {

bool IsFileInPlaceOfParent(std::u16string_view path) {
    while (!path.empty() && (path.back() == kPathSeparator || path.back() == u'/')) {
        path.remove_suffix(1);
    }
    const std::size_t slash = path.find_last_of(u"\\/");
    if (slash == std::u16string_view::npos || slash == 0) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(WidePath(path.substr(0, slash)).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Whether the directory's entries may be read, as its files will be.
bool CanList(std::u16string_view directory) {
    std::u16string pattern(directory);
    if (pattern.back() != kPathSeparator && pattern.back() != u'/') {
        pattern.push_back(kPathSeparator);
    }
    pattern.push_back(u'*');
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(WidePath(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(search);
    return true;
}

}  // namespace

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

std::u16string AbsolutePath(std::u16string_view path) {
    const std::wstring full = FullWidePath(WideText(path));
    if (full.empty()) {
        errno = path.empty() ? ENOENT : ErrnoFromLastError();
        return {};
    }
    return FromWidePath(full);
}

int PrepareNamedDirectory(std::u16string_view directory) {
    if (directory.empty()) {
        return ENOENT;
    }
    const std::wstring wide = WidePath(directory);
    if (!CreateDirectoryW(wide.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        // The system says "not found" where a file stands in for the parent.
        const int error = ErrnoFromLastError();
        return error == ENOENT && IsFileInPlaceOfParent(directory) ? ENOTDIR : error;
    }
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return ErrnoFromLastError();
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return ENOTDIR;
    }
    return CanList(directory) && IsWritableDirectory(directory) ? 0 : EACCES;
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
