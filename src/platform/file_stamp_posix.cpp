#include "platform/file_stamp.h"

#include <sys/stat.h>

#include "platform/file_system.h"

namespace tovrelo::platform {

std::optional<FileStamp> StampOfFile(std::u16string_view path) {
    struct stat info {};
    if (path.empty() || stat(NativePath(path).c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    FileStamp stamp;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
                     static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return stamp;
}

}  // namespace tovrelo::platform
