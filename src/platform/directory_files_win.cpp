/*
 * Lists folders on Windows through FindFirstFileEx, asking for basic information and large
 * fetches. ForEachEntry runs the search for the prefix plus "*" and hands every entry except "."
 * and ".." to a visitor. The three listing functions supply visitors that filter by extension, sum
 * sizes or record files and folders, and they take sizes and kinds straight from the find data, so
 * ListedSizes has no effect here. SizeOfSet instead reads one path's attributes and walks the path
 * only when it is a folder.
 */
#include "platform/directory_files.h"

#include <windows.h>

#include "platform/file_system.h"
#include "platform/name_endings.h"
#include "platform/system_calls.h"

namespace tovrelo::platform {
namespace {

std::u16string WithSeparator(std::u16string_view directory) {
    std::u16string prefix(directory);
    // Calls back() unchecked, so the directory must not be empty; every caller here tests for that
    // first. A trailing '/' also counts as a separator.
    if (prefix.back() != kPathSeparator && prefix.back() != u'/') {
        prefix.push_back(kPathSeparator);
    }
    return prefix;
}

std::uint64_t SizeOf(const WIN32_FIND_DATAW& data) {
    // Example: high 1 and low 5 give 4294967301.
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool IsFolder(const WIN32_FIND_DATAW& data) {
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Calls visit for every entry of the folder but "." and "..": the system
// gives each entry's size and kind with the listing. False when the folder
// cannot be read.
template <typename Visit>
bool ForEachEntry(const std::u16string& prefix, Visit visit) {
    WIN32_FIND_DATAW data{};
    const HANDLE find =
        Calls().findFirstFileEx(WidePath(prefix + u"*").c_str(), FindExInfoBasic, &data,
                                FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_FILE_NOT_FOUND;  // an empty drive root
    }
    do {
        const std::wstring_view name = data.cFileName;
        if (name != L"." && name != L"..") {
            visit(name, data);
        }
    } while (Calls().findNextFile(find, &data));
    Calls().findClose(find);
    return true;
}

}  // namespace

bool ListFilesAndFolders(std::u16string_view directory,
                         std::initializer_list<std::string_view> extensions,
                         std::vector<ListedEntry>& entries, ListedSizes) {
    if (directory.empty()) {
        return false;
    }
    const std::u16string prefix = WithSeparator(directory);
    return ForEachEntry(prefix, [&](std::wstring_view name, const WIN32_FIND_DATAW& data) {
        const bool isFolder = IsFolder(data);
        // Folders get 0, so they are never dropped; a file matching none of the extensions gets -1
        // and is skipped.
        const int extension = isFolder ? 0 : MatchingExtension(name, extensions);
        if (extension < 0) {
            return;
        }
        ListedEntry& listed = entries.emplace_back();
        listed.path = prefix + FromWidePath(name);
        listed.size = isFolder ? 0 : SizeOf(data);
        listed.isFolder = isFolder;
        listed.extension = static_cast<std::uint8_t>(extension);
    });
}

std::uint64_t SizeOfFilesIn(std::u16string_view folder) {
    if (folder.empty()) {
        return 0;
    }
    std::uint64_t total = 0;
    // ForEachEntry's result is ignored, so an unreadable folder simply adds nothing and gives 0.
    ForEachEntry(WithSeparator(folder), [&](std::wstring_view, const WIN32_FIND_DATAW& data) {
        // Devices are left out of the sum, as are folders.
        if (!IsFolder(data) && (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) == 0) {
            total += SizeOf(data);
        }
    });
    return total;
}

bool ListFilesByExtension(std::u16string_view directory, std::string_view extension,
                          std::vector<FileRecord>& files) {
    if (directory.empty()) {
        return false;
    }
    // The names are filtered here, as a pattern would also match the short
    // 8.3 names.
    const std::u16string prefix = WithSeparator(directory);
    return ForEachEntry(prefix, [&](std::wstring_view name, const WIN32_FIND_DATAW& data) {
        if (!IsFolder(data) && EndsWithIgnoringAsciiCase(name, extension)) {
            files.push_back({prefix + FromWidePath(name), SizeOf(data)});
        }
    });
}

std::uint64_t SizeOfSet(std::u16string_view path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() ||
        GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data) == 0) {
        return 0;
    }
    // A folder is summed through a listing; anything else reports its own size.
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return SizeOfFilesIn(path);
    }
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace tovrelo::platform
