#include "support/file_ages.h"

#include <chrono>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/file_system.h"

namespace tovrelo::test {

namespace fs = std::filesystem;

namespace {

// MinGW's std::filesystem cannot set a folder's time (it opens folders as
// files); Windows itself can, with a handle of backup semantics.
void SetChangedAgo(const fs::path& path, std::chrono::seconds ago) {
#ifdef _WIN32
    // In steps of 100 ns since 1601.
    constexpr long long kStepsTo1970 = 116444736000000000LL;
    const auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
        (std::chrono::system_clock::now() - ago).time_since_epoch());
    const long long steps = since1970.count() / 100 + kStepsTo1970;
    const FILETIME written{static_cast<DWORD>(steps), static_cast<DWORD>(steps >> 32)};
    HANDLE file = CreateFileW(path.wstring().c_str(), FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const bool set = file != INVALID_HANDLE_VALUE && SetFileTime(file, nullptr, nullptr, &written);
    const DWORD error = GetLastError();
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
    if (!set) {
        throw fs::filesystem_error(
            "cannot set file time", path,
            std::error_code(static_cast<int>(error), std::system_category()));
    }
#else
    fs::last_write_time(path, fs::file_time_type::clock::now() - ago);
#endif
}

// Walked one folder at a time, each entry looked at once: MinGW's recursive
// walk steps on a file that is being removed for ever.
void AgeTree(const fs::path& path, fs::file_time_type recently, std::chrono::seconds ago) {
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(path, error))) {
        std::vector<fs::path> children;
        fs::directory_iterator it(path, error);
        for (; !error && it != fs::directory_iterator(); it.increment(error)) {
            children.push_back(it->path());
        }
        for (const auto& child : children) {
            AgeTree(child, recently, ago);
        }
    }
    const auto changed = fs::last_write_time(path, error);
    if (!error && changed > recently) {
        SetChangedAgo(path, ago);
    }
}

}  // namespace

void AgeRecentChanges(const fs::path& root, int seconds) {
    AgeTree(root, fs::file_time_type::clock::now() - std::chrono::minutes(1),
            std::chrono::hours(1) + std::chrono::seconds(seconds));
}

void WaitUntilTheProgramHasSettled() {
    const fs::path program(platform::ExecutablePath());
    std::error_code error;
    const auto settled = fs::last_write_time(program, error) + std::chrono::seconds(4);
    if (!error && settled > fs::file_time_type::clock::now()) {
        std::this_thread::sleep_for(settled - fs::file_time_type::clock::now());
    }
}

}  // namespace tovrelo::test
