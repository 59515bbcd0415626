#include "platform/file_system.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/regular_files.h"
#include "platform/system_calls.h"
#include "platform/unicode.h"
#include "platform/unique_names.h"

namespace tovrelo::platform {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = Calls().write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

constexpr int kMaximumLinkHops = 40;

// A link is written through to the file it names, so the link stays; a
// dangling link names the file to create. Nothing when the links loop.
std::optional<std::string> ResolveLink(std::string path) {
    for (int hop = 0; hop < kMaximumLinkHops; ++hop) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        char buffer[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) {
            return path;
        }
        std::string target(buffer, static_cast<size_t>(n));
        const size_t slash = path.rfind('/');
        if (target.front() != '/' && slash != std::string::npos) {
            target.insert(0, path, 0, slash + 1);
        }
        path = std::move(target);
    }
    errno = ELOOP;
    return std::nullopt;
}

// The file may be replaced only where a plain write would be allowed: a
// regular file this user may write to.
bool MayReplace(const std::string& path, const struct stat& info) {
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

std::string TemporaryPathBeside(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return directory + "." + name + ".tmp" + ToUtf8(UniqueNameSuffix());
}

}  // namespace

std::string NativePath(std::u16string_view path) {
    return ToNativeBytes(path);
}

std::u16string FromNativePath(std::string_view path) {
    return FromNativeBytes(path);
}

bool IsExistingDirectory(std::u16string_view path) {
    struct stat info {};
    return !path.empty() && stat(NativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool PathExists(std::u16string_view path) {
    struct stat info {};
    return !path.empty() && lstat(NativePath(path).c_str(), &info) == 0;
}

std::optional<std::string> ReadFileBytes(std::u16string_view path) {
    const int fd = OpenRegularFileForReading(path);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = Calls().read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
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
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    const auto resolved = ResolveLink(NativePath(path));
    if (!resolved) {
        return false;
    }
    const std::string& target = *resolved;
    struct stat info {};
    const bool exists = lstat(target.c_str(), &info) == 0;
    if (exists && !MayReplace(target, info)) {
        return false;
    }
    const mode_t mode = exists ? info.st_mode & 07777 : 0666;
    const std::string temporary = TemporaryPathBeside(target);
    const int fd = Calls().open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        return false;
    }
    if (exists) {
        // As the owner's own file would stay after a plain write; only a
        // privileged process may give it away, and the mode follows the owner.
        [[maybe_unused]] const int owned = fchown(fd, info.st_uid, info.st_gid);
        [[maybe_unused]] const int moded = fchmod(fd, mode);
    }
    bool ok = WriteAll(fd, bytes) && Calls().fsync(fd) == 0;
    int saved = errno;
    if (Calls().close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && Calls().rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        Calls().unlink(temporary.c_str());
        errno = saved;
    }
    return ok;
}

bool CreateOrTruncateFile(std::u16string_view path, bool truncate) {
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
        if (stat(full.c_str(), &info) == 0) {
            item.isDirectory = S_ISDIR(info.st_mode);
            item.size = static_cast<std::uint64_t>(info.st_size);
        } else {
            item.isDirectory = entry->d_type == DT_DIR;
        }
        visit(item);
    }
    Calls().closedir(dir);
    return true;
}

std::u16string ExecutablePath() {
    char buffer[PATH_MAX + 1];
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
    const char* text = strerror_r(errorNumber, buffer, sizeof buffer);
    std::string line = text != nullptr ? text : "";
    const size_t end = line.find_first_of("\r\n");
    if (end != std::string::npos) {
        line.resize(end);
    }
    return FromUtf8(line);
}

}  // namespace tovrelo::platform
