#include "platform/file_lock.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/file_system.h"
#include "platform/unicode.h"

namespace tovrelo::platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD kRetryMilliseconds = 2;

// Removed when the last instance that has it open closes it, so that a lock
// file is never taken over while someone still waits on it.
HANDLE OpenLockFile(const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

// A file that another instance is just removing refuses new openers for a
// moment; anything else (a read-only folder, a folder at the path) lasts.
bool IsPassing(const std::wstring& path) {
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION) {
        return true;
    }
    return error == ERROR_ACCESS_DENIED &&
           GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
           GetLastError() == ERROR_ACCESS_DENIED;
}

bool LockBefore(HANDLE file, Clock::time_point deadline) {
    for (;;) {
        OVERLAPPED whole{};
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                       &whole)) {
            return true;
        }
        if (GetLastError() != ERROR_LOCK_VIOLATION || Clock::now() >= deadline) {
            return false;
        }
        Sleep(kRetryMilliseconds);
    }
}

}  // namespace

FileLock::FileLock(std::u16string_view lockPath, std::chrono::milliseconds timeLimit)
    : path_(ToUtf8(lockPath)) {
    if (lockPath.empty()) {
        return;
    }
    const auto deadline = Clock::now() + timeLimit;
    const std::wstring wide = WidePath(lockPath);
    for (;;) {
        const HANDLE file = OpenLockFile(wide);
        if (file == INVALID_HANDLE_VALUE) {
            if (!IsPassing(wide) || Clock::now() >= deadline) {
                return;
            }
            Sleep(kRetryMilliseconds);
            continue;
        }
        if (GetFileType(file) != FILE_TYPE_DISK || !LockBefore(file, deadline)) {
            CloseHandle(file);
            return;
        }
        descriptor_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR);
        if (descriptor_ < 0) {
            CloseHandle(file);
        }
        return;
    }
}

FileLock::~FileLock() {
    if (descriptor_ >= 0) {
        _close(descriptor_);  // unlocks, and removes the file with the last handle
    }
}

}  // namespace tovrelo::platform
