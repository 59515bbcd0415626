/*
 * Takes file and directory stamps with stat, which follows links, and judges how fresh a stamp is
 * against the real-time clock.
 */
#include "platform/file_stamp.h"
#include "platform/file_stamp_of.h"

#include <sys/stat.h>

#include <ctime>

#include "platform/file_system.h"

namespace tovrelo::platform {

std::optional<FileStamp> StampOfFile(std::u16string_view path) {
    struct stat info {};
    if (path.empty() || stat(NativePath(path).c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    return StampOf(info);
}

std::optional<FileStamp> StampOfDirectory(std::u16string_view path) {
    struct stat info {};
    if (path.empty() || stat(NativePath(path).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    FileStamp stamp = StampOf(info);
    // A directory's size says nothing of its entries, so it is zeroed and directory stamps compare
    // by time alone.
    stamp.size = 0;
    return stamp;
}

bool MayStillChange(const FileStamp& stamp) {
    constexpr std::int64_t kSettledNanoseconds = 3'000'000'000;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t nanoseconds =
        static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    // For example, a stamp made 1 s ago lies inside the 3 s window, so it may still change.
    return stamp.modified > nanoseconds - kSettledNanoseconds;
}

}  // namespace tovrelo::platform
