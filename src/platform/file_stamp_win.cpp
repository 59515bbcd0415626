#include "platform/file_stamp.h"

#include <windows.h>

#include "platform/file_system.h"

namespace tovrelo::platform {

std::optional<FileStamp> StampOfFile(std::u16string_view path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() ||
        GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data) == 0 ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    FileStamp stamp;
    stamp.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    stamp.modified = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
        data.ftLastWriteTime.dwLowDateTime);
    return stamp;
}

}  // namespace tovrelo::platform
