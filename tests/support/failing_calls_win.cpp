#include "support/failing_calls.h"

namespace tovrelo::test {
namespace {

// The Win32 error a system gives where POSIX gives the errno value; each
// maps back to the same errno.
DWORD Win32ErrorFor(int errorNumber) {
    // ENOSPC becomes ERROR_DISK_FULL, and an unlisted value such as EBADF falls through to
    // ERROR_CRC.
    switch (errorNumber) {
        case EACCES:
            return ERROR_ACCESS_DENIED;
        case ENOSPC:
            return ERROR_DISK_FULL;
        case ENOENT:
            return ERROR_FILE_NOT_FOUND;
        default:
            return ERROR_CRC;  // EIO
    }
}

DWORD failWith = 0;
bool wroteHalf = false;
platform::SystemCalls real;

HANDLE WINAPI FailCreate(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) {
    SetLastError(failWith);
    return INVALID_HANDLE_VALUE;
}
BOOL WINAPI FailWrite(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED) {
    SetLastError(failWith);
    return FALSE;
}
BOOL WINAPI ShortWrite(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD done,
                       LPOVERLAPPED overlapped) {
    // One real write goes through with half the bytes: 4096 asked gives 2048, with done set by the
    // real call. Every later write fails.
    if (!wroteHalf && count > 1) {
        wroteHalf = true;
        return real.writeFile(file, buffer, count / 2, done, overlapped);
    }
    SetLastError(failWith);
    return FALSE;
}
BOOL WINAPI FailFlush(HANDLE) {
    SetLastError(failWith);
    return FALSE;
}
BOOL WINAPI FailClose(HANDLE handle) {
    // The handle is closed for real, so the reported failure does not leak it.
    real.closeHandle(handle);
    SetLastError(failWith);
    return FALSE;
}
BOOL WINAPI FailReplace(LPCWSTR, LPCWSTR, LPCWSTR, DWORD, LPVOID, LPVOID) {
    SetLastError(failWith);
    return FALSE;
}
BOOL WINAPI FailMove(LPCWSTR, LPCWSTR, DWORD) {
    SetLastError(failWith);
    return FALSE;
}
HANDLE WINAPI FailFind(LPCWSTR, FINDEX_INFO_LEVELS, LPVOID, FINDEX_SEARCH_OPS, LPVOID, DWORD) {
    SetLastError(failWith);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

// The Win32 calls that stand where the POSIX ones do: a rename is the
// replace of an existing file and the move of a new one.
FailingCalls::FailingCalls(FailingCall call, int errorNumber) {
    // The table is reset first, so real holds the system's calls even if an entry had been
    // replaced before.
    platform::ResetSystemCalls();
    real = platform::Calls();
    failWith = Win32ErrorFor(errorNumber);
    wroteHalf = false;
    auto& calls = platform::Calls();
    switch (call) {
        case FailingCall::kOpen:
            calls.createFile = FailCreate;
            break;
        case FailingCall::kWrite:
            calls.writeFile = FailWrite;
            break;
        case FailingCall::kShortWrite:
            calls.writeFile = ShortWrite;
            break;
        case FailingCall::kFsync:
            calls.flushFileBuffers = FailFlush;
            break;
        case FailingCall::kClose:
            calls.closeHandle = FailClose;
            break;
        case FailingCall::kRename:
            calls.replaceFile = FailReplace;
            calls.moveFileEx = FailMove;
            break;
        case FailingCall::kOpendir:
            calls.findFirstFileEx = FailFind;
            break;
    }
}

FailingCalls::~FailingCalls() {
    platform::ResetSystemCalls();
}

}  // namespace tovrelo::test
