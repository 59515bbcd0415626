/*
 * Replaces a file's contents on POSIX by writing them to a temporary file beside it and renaming
 * that file over the target on commit. The constructor follows links to the file they name, checks
 * that a plain write would be allowed, and creates the temporary file with O_EXCL and the old
 * file's owner and mode. Write appends through WriteAll and remembers the first failure. Commit
 * flushes, closes and renames. Abandon, which the destructor also runs, closes and unlinks. Both
 * leave errno as the caller should see it.
 */
#include "platform/file_replacement.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/file_system.h"
#include "platform/system_calls.h"
#include "platform/unicode.h"
#include "platform/unique_names.h"

namespace tovrelo::platform {
namespace {

// Loops because write may take fewer bytes than asked; on EINTR the same piece is tried again.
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
        // A write that takes nothing would loop forever, so it is reported as a full disk.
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
    // Each hop replaces path by the link's target; a path that is no link, or is missing, ends the
    // walk as it stands.
    for (int hop = 0; hop < kMaximumLinkHops; ++hop) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        char buffer[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
        // An empty target, or one that fills the whole buffer and may be cut short, is not
        // followed; the path reached so far is used.
        if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) {
            return path;
        }
        std::string target(buffer, static_cast<size_t>(n));
        const size_t slash = path.rfind('/');
        // A relative target counts from the link's folder, so "dir/ln" naming "f" becomes "dir/f".
        if (target.front() != '/' && slash != std::string::npos) {
            target.insert(0, path, 0, slash + 1);
        }
        path = std::move(target);
    }
    // Reaching kMaximumLinkHops links in a row is reported as a loop.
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
    // AT_EACCESS checks with the effective user and group, the ones an open for writing is checked
    // against.
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

std::string TemporaryPathBeside(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // For "dir/a.txt" this gives "dir/.a.txt.tmp" followed by the unique suffix, in the same
    // folder, so the later rename stays within one file system.
    return directory + "." + name + ".tmp" + ToUtf8(UniqueNameSuffix());
}

}  // namespace

FileReplacement::FileReplacement(std::u16string_view path) {
    if (path.empty()) {
        errno = ENOENT;
        return;
    }
    const auto resolved = ResolveLink(NativePath(path));
    if (!resolved) {
        return;
    }
    struct stat info {};
    const bool exists = lstat(resolved->c_str(), &info) == 0;
    if (exists && !MayReplace(*resolved, info)) {
        return;
    }
    // Only the permission bits are kept; a new file asks for 0666, which the umask narrows.
    const mode_t mode = exists ? info.st_mode & 07777 : 0666;
    std::string temporary = TemporaryPathBeside(*resolved);
    // O_EXCL refuses an existing file, so a leftover file or another writer's temporary file is
    // never reused.
    const int fd = Calls().open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        return;
    }
    if (exists) {
        // As the owner's own file would stay after a plain write; only a
        // privileged process may give it away, and the mode follows the owner.
        [[maybe_unused]] const int owned = fchown(fd, info.st_uid, info.st_gid);
        // The mode is set again because open narrowed it by the umask.
        [[maybe_unused]] const int moded = fchmod(fd, mode);
    }
    // The fields are set only on success, so IsOpen stays false after any refusal.
    descriptor_ = fd;
    target_ = *resolved;
    temporary_ = std::move(temporary);
}

FileReplacement::~FileReplacement() {
    Abandon();
}

bool FileReplacement::IsOpen() const {
    return descriptor_ >= 0;
}

bool FileReplacement::Write(std::string_view bytes) {
    if (descriptor_ < 0 || failed_) {
        return false;
    }
    if (!WriteAll(descriptor_, bytes)) {
        failed_ = true;
        error_ = errno;
        return false;
    }
    return true;
}

bool FileReplacement::Commit() {
    if (descriptor_ < 0) {
        return false;
    }
    // After a failed write the flush is skipped and the saved errno of that write is reported.
    bool ok = !failed_ && Calls().fsync(descriptor_) == 0;
    int saved = failed_ ? error_ : errno;
    // The descriptor is closed whatever happened before; a close error counts only when nothing
    // failed earlier.
    if (Calls().close(descriptor_) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    descriptor_ = -1;
    // The rename is tried only after a clean flush and close, so a partial file never takes the
    // target's place.
    if (ok && Calls().rename(temporary_.c_str(), target_.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        // The temporary file is removed on failure, and errno is restored afterwards because
        // unlink may change it.
        Calls().unlink(temporary_.c_str());
        errno = saved;
    }
    return ok;
}

void FileReplacement::Abandon() {
    if (descriptor_ < 0) {
        return;
    }
    // errno is kept so that Abandon, run from the destructor, does not change an error the caller
    // is about to read.
    const int saved = errno;
    Calls().close(descriptor_);
    descriptor_ = -1;
    Calls().unlink(temporary_.c_str());
    errno = saved;
}

}  // namespace tovrelo::platform
