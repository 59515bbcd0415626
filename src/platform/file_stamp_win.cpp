#include "platform/file_stamp.h"
#include "platform/file_stamp_of.h"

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
    return StampOf(data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime);
}

}  // namespace tovrelo::platform
