/*
 * Reads byte ranges of a regular file on Windows. Open takes a C library descriptor from
 * OpenRegularFileForReading and asks its handle for the size. ReadAt reads through that handle at
 * explicit offsets, and Close gives the descriptor back to CloseFile.
 */
#include "platform/random_access_file.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/regular_files.h"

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
    LARGE_INTEGER size{};
    // The size is asked of the system handle behind the descriptor; the descriptor still owns that
    // handle, so only CloseFile releases it.
    if (!GetFileSizeEx(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &size) || size.QuadPart < 0) {
        CloseFile(fd);
        return false;
    }
    descriptor_ = fd;
    size_ = static_cast<std::uint64_t>(size.QuadPart);
    return true;
}

void RandomAccessFile::Close() {
    if (descriptor_ >= 0) {
        CloseFile(descriptor_);
    }
    descriptor_ = -1;
    size_ = 0;
}

bool RandomAccessFile::ReadAt(std::uint64_t offset, char* destination, std::size_t count) const {
    if (descriptor_ < 0 || offset > size_ || count > size_ - offset) {
        return false;
    }
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor_));
    std::size_t done = 0;
    while (done < count) {
        // The offset travels with each read, so reads on other threads
        // never move it.
        OVERLAPPED at{};
        const std::uint64_t position = offset + done;
        // OVERLAPPED takes the 64-bit position as two 32-bit halves: position 0x100000010 gives
        // Offset 0x10 and OffsetHigh 1.
        at.Offset = static_cast<DWORD>(position);
        at.OffsetHigh = static_cast<DWORD>(position >> 32);
        // ReadFile takes a DWORD count, so each read asks for at most 1 << 30 bytes and the loop
        // covers the rest.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - done, 1 << 30));
        DWORD n = 0;
        if (!ReadFile(handle, destination + done, chunk, &n, &at) || n == 0) {
            return false;  // shrunk since it was opened, or unreadable
        }
        done += n;
    }
    return true;
}

}  // namespace tovrelo::platform
