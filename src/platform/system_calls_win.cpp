/*
 * Keeps the one table of Windows calls that file and process code goes through. It is filled with
 * the real functions on first use and refilled by ResetSystemCalls.
 */
#include "platform/system_calls.h"

namespace tovrelo::platform {
namespace {

SystemCalls RealCalls() {
    // Aggregate initialization assigns by position, so this order must follow the members of
    // SystemCalls.
    return SystemCalls{::CreateFileW,      ::ReadFile,      ::WriteFile,   ::FlushFileBuffers,
                       ::CloseHandle,      ::ReplaceFileW,  ::MoveFileExW, ::DeleteFileW,
                       ::FindFirstFileExW, ::FindNextFileW, ::FindClose,   ::CreateProcessW};
}

SystemCalls& Table() {
    static SystemCalls table = RealCalls();
    return table;
}

}  // namespace

SystemCalls& Calls() {
    return Table();
}

void ResetSystemCalls() {
    Table() = RealCalls();
}

}  // namespace tovrelo::platform
