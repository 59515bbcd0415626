#include "platform/regular_files.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <string>

#include "platform/file_stamp_of.h"
#include "platform/file_system.h"
#include "platform/system_calls.h"
#include "platform/unique_names.h"

namespace tovrelo::platform {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A C library descriptor that owns the handle from now on; -1 (handle closed)
// when none could be had.
int DescriptorFor(HANDLE handle, int flags) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        errno = EMFILE;
    }
    return fd;
}

// The reason a handle that is open on something other than a regular file is
// refused, or 0 when it is one (and then its stamp is filled in).
int RefusalFor(HANDLE handle, FileStamp& stamp) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)) {
        return EINVAL;
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return EISDIR;
    }
    stamp = StampOf(info.nFileSizeHigh, info.nFileSizeLow, info.ftLastWriteTime);
    return 0;
}

std::FILE* StreamOrClose(int fd, const char* mode) {
    std::FILE* stream = _fdopen(fd, mode);
    if (stream == nullptr) {
        const int error = errno;
        _close(fd);
        errno = error;
    }
    return stream;
}

// A file that someone still has open (a child that has just ended, whose
// handles the system closes a moment later) would only be marked for
// deletion and keep its name until then, so it is moved out of the way
// first.
void RemoveOldFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveDirectoryW(path.c_str());  // only an empty one: a user's folder keeps its files
        return;
    }
    const std::wstring away = path + L".old" + WideText(UniqueNameSuffix());
    if (Calls().moveFileEx(path.c_str(), away.c_str(), 0)) {
        Calls().deleteFile(away.c_str());
    } else {
        Calls().deleteFile(path.c_str());
    }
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
    // Backup semantics opens a directory too, so that it can be told apart
    // from a missing file.
    const HANDLE handle =
        Calls().createFile(WidePath(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = ErrnoFromLastError();
        return -1;
    }
    if (const int refusal = RefusalFor(handle, stamp); refusal != 0) {
        Calls().closeHandle(handle);
        errno = refusal;
        return -1;
    }
    return DescriptorFor(handle, _O_RDONLY);
}

void CloseFile(int fd) {
    _close(fd);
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
    const std::wstring wide = WidePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        errno = EISDIR;
        return nullptr;
    }
    // A read-only file refuses the write access itself.
    const HANDLE handle = Calls().createFile(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = ErrnoFromLastError();
        return nullptr;
    }
    const DWORD type = GetFileType(handle);
    if ((type != FILE_TYPE_DISK && type != FILE_TYPE_CHAR) ||
        (type == FILE_TYPE_DISK && !SetEndOfFile(handle))) {
        const int error = type == FILE_TYPE_DISK ? ErrnoFromLastError() : EINVAL;
        Calls().closeHandle(handle);
        errno = error;
        return nullptr;
    }
    const int fd = DescriptorFor(handle, _O_WRONLY);
    return fd < 0 ? nullptr : StreamOrClose(fd, "wb");
}

int CreateFreshFile(std::u16string_view path) {
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    const std::wstring wide = WidePath(path);
    RemoveOldFile(wide);
    const HANDLE handle =
        Calls().createFile(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                           nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = ErrnoFromLastError();
        return -1;
    }
    return DescriptorFor(handle, _O_WRONLY);
}

bool CreateFreshEmptyFile(std::u16string_view path) {
    const int fd = CreateFreshFile(path);
    if (fd < 0) {
        return false;
    }
    _close(fd);
    return true;
}

}  // namespace tovrelo::platform
