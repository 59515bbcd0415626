#include "platform/regular_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/file_stamp_of.h"
#include "platform/file_system.h"
#include "platform/system_calls.h"

namespace tovrelo::platform {
namespace {

std::FILE* StreamOrClose(int fd, const char* mode) {
    std::FILE* stream = fdopen(fd, mode);
    if (stream == nullptr) {
        const int error = errno;
        Calls().close(fd);
        errno = error;
    }
    return stream;
}

}  // namespace

int OpenRegularFileForReading(std::u16string_view path) {
    FileStamp stamp;
    return OpenRegularFileForReading(path, stamp);
}

int OpenRegularFileForReading(std::u16string_view path, FileStamp& stamp) {
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    // O_NONBLOCK lets a FIFO open at once; on a regular file it has no effect,
    // so it may stay set.
    const int fd =
        Calls().open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        Calls().close(fd);
        errno = error;
        return -1;
    }
    stamp = StampOf(info);
    return fd;
}

void CloseFile(int fd) {
    Calls().close(fd);
}

std::FILE* OpenRegularFileStream(std::u16string_view path) {
    const int fd = OpenRegularFileForReading(path);
    return fd < 0 ? nullptr : StreamOrClose(fd, "rb");
}

std::FILE* OpenRegularFileStreamForWriting(std::u16string_view path) {
    if (path.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    // Not emptied on opening: what stands there is looked at first. Not
    // through the call table either, as the stream's own close never goes
    // through it.
    const int fd = ::open(NativePath(path).c_str(),
                          O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    const bool ok = fstat(fd, &info) == 0 && (S_ISREG(info.st_mode) || S_ISCHR(info.st_mode)) &&
                    (!S_ISREG(info.st_mode) || ftruncate(fd, 0) == 0);
    if (!ok) {
        const int error = S_ISREG(info.st_mode) ? errno : EINVAL;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    return StreamOrClose(fd, "wb");
}

int CreateFreshFile(std::u16string_view path) {
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    const std::string native = NativePath(path);
    if (Calls().unlink(native.c_str()) != 0 && (errno == EISDIR || errno == EPERM)) {
        rmdir(native.c_str());  // only an empty one: a user's folder keeps its files
    }
    return Calls().open(native.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
}

bool CreateFreshEmptyFile(std::u16string_view path) {
    const int fd = CreateFreshFile(path);
    if (fd < 0) {
        return false;
    }
    Calls().close(fd);
    return true;
}

}  // namespace tovrelo::platform
