/*
 * Reads byte ranges of a regular file. Open takes its descriptor from OpenRegularFileForReading,
 * which refuses anything else, and records the size. ReadAt serves only ranges inside that size,
 * and Close releases the descriptor and zeroes the size.
 */
#include "platform/random_access_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/regular_files.h"
#include "platform/system_calls.h"

namespace tovrelo::platform {

RandomAccessFile::~RandomAccessFile() {
    Close();
}

bool RandomAccessFile::Open(std::u16string_view path) {
    Close();
    const int fd = OpenRegularFileForReading(path);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_size < 0) {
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
    // The check subtracts rather than adds, so offset plus count can never overflow here.
    if (descriptor_ < 0 || offset > size_ || count > size_ - offset) {
        return false;
    }
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n =
            pread(descriptor_, destination + done, count - done, static_cast<off_t>(offset + done));
        // A read cut short by a signal is retried from the same point.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // Shrunk since it was opened, or unreadable.
            return false;
        }
        // pread may return fewer bytes than were asked for, so the loop goes on from where it
        // stopped.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace tovrelo::platform
