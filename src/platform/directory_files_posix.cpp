#include "platform/directory_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/file_system.h"
#include "platform/system_calls.h"
#include "platform/unicode.h"

namespace tovrelo::platform {
namespace {

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EndsWithIgnoringAsciiCase(std::string_view name, std::string_view extension) {
    if (name.size() < extension.size()) {
        return false;
    }
    const std::string_view tail = name.substr(name.size() - extension.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        if (FoldAscii(tail[i]) != FoldAscii(extension[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ListFilesByExtension(std::u16string_view directory, std::string_view extension,
                          std::vector<FileRecord>& files) {
    DIR* dir = Calls().opendir(NativePath(directory).c_str());
    if (dir == nullptr) {
        return false;
    }
    std::u16string prefix(directory);
    if (prefix.empty() || prefix.back() != kPathSeparator) {
        prefix.push_back(kPathSeparator);
    }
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
        files.push_back({prefix + FromNativePath(name), size});
    }
    Calls().closedir(dir);
    return true;
}

}  // namespace tovrelo::platform
