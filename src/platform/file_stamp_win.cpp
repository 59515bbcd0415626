/*
 * Takes file and directory stamps from GetFileAttributesExW and compares a stamp with the system
 * time, both in FILETIME units.
 */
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

std::optional<FileStamp> StampOfDirectory(std::u16string_view path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() ||
        GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data) == 0 ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return std::nullopt;
    }
    // Size 0 keeps directory stamps comparable by time alone.
    return StampOf(0, 0, data.ftLastWriteTime);
}

bool MayStillChange(const FileStamp& stamp) {
    constexpr std::int64_t kSettledSteps = 30'000'000;  // 3 s in steps of 100 ns
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // The current time goes through StampOf so that both sides use one conversion; a stamp newer
    // than now minus 30,000,000 steps counts as fresh.
    return stamp.modified > StampOf(0, 0, now).modified - kSettledSteps;
}

}  // namespace tovrelo::platform
