/*
 * Implements the file helpers on POSIX, turning each UTF-16 path into native bytes with NativePath
 * first. Reading goes through OpenRegularFileForReading, and whole-file writes go through a
 * FileReplacement. Reads, writes, opens and directory listing go through Calls().
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/file_replacement.h"
#include "platform/regular_files.h"
#include "platform/system_calls.h"
#include "platform/unicode.h"
#include "platform/unique_names.h"

namespace tovrelo::platform {

std::string NativePath(std::u16string_view path) {
    return ToNativeBytes(path);
}

std::u16string FromNativePath(std::string_view path) {
    return FromNativeBytes(path);
}

bool IsExistingDirectory(std::u16string_view path) {
    struct stat info {};
    // stat follows links, so a link to a folder counts; an empty path is refused before any system
    // call.
    return !path.empty() && stat(NativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool PathExists(std::u16string_view path) {
    struct stat info {};
    // lstat does not follow links, so a dangling link still counts as existing.
    return !path.empty() && lstat(NativePath(path).c_str(), &info) == 0;
}

std::optional<std::string> ReadFileBytes(std::u16string_view path) {
    FileStamp stamp;
    const int fd = OpenRegularFileForReading(path, stamp);
    if (fd < 0) {
        return std::nullopt;
    }
    // Room for the file as it is (up to a bound, whatever size a file
    // claims), so that a large one is not copied again and again as it
    // grows; one that grows meanwhile is read whole still.
    constexpr std::uint64_t kMostReserved = 64u << 20;
    std::string bytes;
    // For example, a file that claims 1 GiB gets only 64 MiB reserved; the appends below grow the
    // string past that.
    bytes.reserve(static_cast<std::size_t>(std::min(stamp.size, kMostReserved)));
    char buffer[65536];
    for (;;) {
        const ssize_t n = Calls().read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // errno is kept across close so that the caller sees the read's own error.
            const int saved = errno;
            Calls().close(fd);
            errno = saved;
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    Calls().close(fd);
    return bytes;
}

bool ReplaceFileContents(std::u16string_view path, std::string_view bytes) {
    FileReplacement replacement(path);
    // The short-circuit keeps the order: Commit runs only after a successful write, and on an
    // early return the destructor removes the temporary file.
    return replacement.IsOpen() && replacement.Write(bytes) && replacement.Commit();
}

bool CreateOrTruncateFile(std::u16string_view path, bool truncate) {
    // Without truncate an existing file keeps its content; O_CREAT makes a missing file with 0666,
    // narrowed by the umask.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : 0);
    const int fd = Calls().open(NativePath(path).c_str(), flags, 0666);
    if (fd < 0) {
        return false;
    }
    Calls().close(fd);
    return true;
}

bool RemoveFile(std::u16string_view path) {
    return !path.empty() && Calls().unlink(NativePath(path).c_str()) == 0;
}

bool ListDirectory(std::u16string_view directory,
                   const std::function<void(const DirectoryEntry&)>& visit) {
    std::string native = NativePath(directory);
    DIR* dir = Calls().opendir(native.c_str());
    if (dir == nullptr) {
        return false;
    }
    // Entries are joined to the folder with exactly one slash, so "dir" and "dir/" both give
    // "dir/name".
    if (native.empty() || native.back() != '/') {
        native.push_back('/');
    }
    while (const dirent* entry = Calls().readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        DirectoryEntry item;
        item.name = FromNativePath(name);
        struct stat info {};
        const std::string full = native + std::string(name);
        // stat follows links, so a link to a folder is listed as a folder, with its target's size.
        if (stat(full.c_str(), &info) == 0) {
            item.isDirectory = S_ISDIR(info.st_mode);
            item.size = static_cast<std::uint64_t>(info.st_size);
        } else {
            // When stat fails, for example on a dangling link, the type comes from readdir and the
            // size stays 0; DT_UNKNOWN gives false.
            item.isDirectory = entry->d_type == DT_DIR;
        }
        visit(item);
    }
    Calls().closedir(dir);
    return true;
}

std::u16string ExecutablePath() {
    char buffer[PATH_MAX + 1];
    // readlink writes no terminating null, so the returned length bounds the view; reading at most
    // PATH_MAX stays within the buffer.
    const ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
    if (n <= 0) {
        return {};
    }
    return FromNativePath(std::string_view(buffer, static_cast<size_t>(n)));
}

std::optional<std::u16string> EnvironmentVariable(std::string_view name) {
    const char* value = getenv(std::string(name).c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return FromNativeBytes(value);
}

std::u16string ErrorMessage(int errorNumber) {
    char buffer[256];
    // This is the GNU form of strerror_r, which returns the text itself; that text may be a static
    // string rather than buffer.
    const char* text = strerror_r(errorNumber, buffer, sizeof buffer);
    std::string line = text != nullptr ? text : "";
    // Only the first line is kept, cut at the first CR or LF.
    const size_t end = line.find_first_of("\r\n");
    if (end != std::string::npos) {
        line.resize(end);
    }
    return FromUtf8(line);
}

}  // namespace tovrelo::platform
