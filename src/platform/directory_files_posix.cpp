#include "platform/directory_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/file_system.h"
#include "platform/name_endings.h"
#include "platform/system_calls.h"
#include "platform/unicode.h"

namespace tovrelo::platform {
namespace {

std::u16string WithSeparator(std::u16string_view directory) {
    std::u16string prefix(directory);
    if (prefix.empty() || prefix.back() != kPathSeparator) {
        prefix.push_back(kPathSeparator);
    }
    return prefix;
}

// The prefix and the name in one string of its final size: a whole ROM
// folder's names are nearly all ASCII, which is widened as it is copied.
std::u16string PathOf(const std::u16string& prefix, std::string_view name) {
    for (const char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return prefix + FromNativePath(name);
        }
    }
    std::u16string path(prefix.size() + name.size(), u'\0');
    char16_t* next = std::copy(prefix.begin(), prefix.end(), path.data());
    std::copy(name.begin(), name.end(), next);
    return path;
}

// Room for every entry the directory may hold, taken once: a vector grown by
// doubling through a whole ROM set copies its entries again and again, into
// ever fresh memory, while room reserved but never written costs nothing. A
// directory's size is a cheap sign of its entries; on ext4 each takes at
// least 12 bytes of it (tmpfs counts 20, btrfs twice the name).
void ReserveForListing(int fd, std::vector<ListedEntry>& entries) {
    constexpr std::uint64_t kSmallestEntry = 12, kMostReserved = 1 << 18;
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_size <= 0) {
        return;
    }
    const std::uint64_t estimate =
        std::min(static_cast<std::uint64_t>(info.st_size) / kSmallestEntry, kMostReserved);
    entries.reserve(entries.size() + static_cast<std::size_t>(estimate));
}

void AddListed(std::vector<ListedEntry>& entries, std::u16string path, int extension) {
    ListedEntry& listed = entries.emplace_back();
    listed.path = std::move(path);
    listed.extension = static_cast<std::uint8_t>(extension);
    listed.sizeKnown = false;
}

}  // namespace

bool ListFilesByExtension(std::u16string_view directory, std::string_view extension,
                          std::vector<FileRecord>& files) {
    DIR* dir = Calls().opendir(NativePath(directory).c_str());
    if (dir == nullptr) {
        return false;
    }
    const std::u16string prefix = WithSeparator(directory);
    // Names are looked up relative to the open directory: one path step each
    // instead of the whole path again.
    const int fd = dirfd(dir);
    while (const dirent* entry = Calls().readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !EndsWithIgnoringAsciiCase(name, extension)) {
            continue;
        }
        struct stat info {};
        std::uint64_t size = 0;
        if (fstatat(fd, entry->d_name, &info, 0) == 0) {
            if (S_ISDIR(info.st_mode)) {
                continue;
            }
            size = static_cast<std::uint64_t>(info.st_size);
        } else if (entry->d_type == DT_DIR) {
            continue;
        }
        files.push_back({PathOf(prefix, name), size});
    }
    Calls().closedir(dir);
    return true;
}

bool ListFilesAndFolders(std::u16string_view directory,
                         std::initializer_list<std::string_view> extensions,
                         std::vector<ListedEntry>& entries, ListedSizes sizes) {
    DIR* dir = Calls().opendir(NativePath(directory).c_str());
    if (dir == nullptr) {
        return false;
    }
    const std::u16string prefix = WithSeparator(directory);
    const int fd = dirfd(dir);
    ReserveForListing(fd, entries);
    while (const dirent* entry = Calls().readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        const int extension = MatchingExtension(name, extensions);
        bool isFolder = entry->d_type == DT_DIR;
        std::uint64_t size = 0;
        if (!isFolder) {
            const bool mayBeFolder = entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
            if (extension < 0 && !mayBeFolder) {
                continue;
            }
            if (!mayBeFolder && sizes == ListedSizes::kLater) {
                AddListed(entries, PathOf(prefix, name), extension);
                continue;
            }
            struct stat info {};
            if (fstatat(fd, entry->d_name, &info, 0) == 0) {
                isFolder = S_ISDIR(info.st_mode);
                size = isFolder ? 0 : static_cast<std::uint64_t>(info.st_size);
            }
            if (!isFolder && extension < 0) {
                continue;
            }
        }
        ListedEntry& listed = entries.emplace_back();
        listed.path = PathOf(prefix, name);
        listed.size = size;
        listed.isFolder = isFolder;
        listed.extension = isFolder ? 0 : static_cast<std::uint8_t>(extension);
    }
    Calls().closedir(dir);
    return true;
}

std::uint64_t SizeOfFilesIn(std::u16string_view folder) {
    DIR* dir = Calls().opendir(NativePath(folder).c_str());
    if (dir == nullptr) {
        return 0;
    }
    const int fd = dirfd(dir);
    std::uint64_t total = 0;
    while (const dirent* entry = Calls().readdir(dir)) {
        if (entry->d_type == DT_DIR) {
            continue;  // "." and ".." among them
        }
        // A look at what stands there, never an open: a pipe cannot keep the
        // refresh waiting.
        struct stat info {};
        if (fstatat(fd, entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode)) {
            total += static_cast<std::uint64_t>(info.st_size);
        }
    }
    Calls().closedir(dir);
    return total;
}

std::uint64_t SizeOfSet(std::u16string_view path) {
    struct stat info {};
    if (Calls().stat(NativePath(path).c_str(), &info) != 0) {
        return 0;
    }
    return S_ISDIR(info.st_mode) ? SizeOfFilesIn(path) : static_cast<std::uint64_t>(info.st_size);
}

}  // namespace tovrelo::platform
