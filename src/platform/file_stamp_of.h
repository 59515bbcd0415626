#pragma once
// A file's stamp from what the system says of the file, the one conversion
// for every look at a file: by its path, or by the handle a reader opened.

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "platform/file_stamp.h"

namespace tovrelo::platform {

#ifdef _WIN32
inline FileStamp StampOf(DWORD sizeHigh, DWORD sizeLow, const FILETIME& written) {
    FileStamp stamp;
    stamp.size = (static_cast<std::uint64_t>(sizeHigh) << 32) | sizeLow;
    stamp.modified = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime);
    return stamp;
}
#else
inline FileStamp StampOf(const struct stat& info) {
    FileStamp stamp;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
                     static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return stamp;
}
#endif

}  // namespace tovrelo::platform
