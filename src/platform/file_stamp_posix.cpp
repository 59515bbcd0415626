#include "platform/file_stamp.h"
#include "platform/file_stamp_of.h"

#include <sys/stat.h>

#include "platform/file_system.h"

namespace tovrelo::platform {

std::optional<FileStamp> StampOfFile(std::u16string_view path) {
    struct stat info {};
    if (path.empty() || stat(NativePath(path).c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    return StampOf(info);
}

}  // namespace tovrelo::platform
