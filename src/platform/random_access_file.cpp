/*
 * Reads byte ranges of one regular file through a descriptor held by RandomAccessFile. Open checks
 * the path and records the size, ReadAt serves only ranges inside that size, and Close releases
 * the descriptor; the destructor and every new Open also run Close.
 */
#include "platform/random_access_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/file_system.h"
#include "platform/system_calls.h"

namespace tovrelo::platform {

RandomAccessFile::~RandomAccessFile() {
    Close();
}

bool RandomAccessFile::Open(std::u16string_view path) {
    // Any earlier descriptor is released first, so a failed Open leaves the object closed.
    Close();
    if (path.empty()) {
        return false;
    }
    // Non-blocking so that opening a FIFO by mistake returns at once.
    const int fd =
        Calls().open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    // Only a regular file is kept, and its size here bounds every later ReadAt.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        Calls().close(fd);
        return false;
    }
    descriptor_ = fd;
    size_ = static_cast<std::uint64_t>(info.st_size);
    return true;
}

void RandomAccessFile::Close() {
    if (descriptor_ >= 0) {
        Calls().close(descriptor_);
    }
    descriptor_ = -1;
    size_ = 0;
}

bool RandomAccessFile::ReadAt(std::uint64_t offset, char* destination, std::size_t count) const {
    // The check subtracts rather than adds, so it cannot overflow: with size 100, offset 90 and
    // count 20, the test 20 > 10 refuses the read.
    if (descriptor_ < 0 || offset > size_ || count > size_ - offset) {
        return false;
    }
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n =
            pread(descriptor_, destination + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // Shrunk since it was opened, or unreadable.
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace tovrelo::platform
