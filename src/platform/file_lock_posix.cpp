#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_system.h"

namespace tovrelo::platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr long kRetryNanoseconds = 2'000'000;

void PauseBeforeRetry() {
    const timespec pause{0, kRetryNanoseconds};
    nanosleep(&pause, nullptr);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Waits for the lock on the open file; false at the deadline or on failure.
bool LockBefore(int fd, Clock::time_point deadline) {
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || Clock::now() >= deadline) {
            return false;
        }
        PauseBeforeRetry();
    }
}

}  // namespace

FileLock::FileLock(std::u16string_view lockPath, std::chrono::milliseconds timeLimit)
    : path_(NativePath(lockPath)) {
    const auto deadline = Clock::now() + timeLimit;
    while (!path_.empty()) {
        const int fd = ::open(
            path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666);
        if (fd < 0) {
            return;
        }
        struct stat opened {};
        if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || !LockBefore(fd, deadline)) {
            ::close(fd);
            return;
        }
        // The holder before us removes the file on release, possibly after we
        // opened it; a lock on a removed file excludes nobody.
        struct stat current {};
        if (lstat(path_.c_str(), &current) == 0 && SameFile(opened, current)) {
            descriptor_ = fd;
            return;
        }
        ::close(fd);
    }
}

FileLock::~FileLock() {
    if (descriptor_ >= 0) {
        // Removed while still held, so that no one can take the old file
        // after this and believe it holds the lock.
        ::unlink(path_.c_str());
        ::close(descriptor_);
    }
}

}  // namespace tovrelo::platform
