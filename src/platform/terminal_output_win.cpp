/*
 * Sends terminal text by the first route that works. A console handle gets UTF-16 through
 * WriteConsoleW, and a redirected handle gets the bytes through the C stream. With no handle at
 * all, the parent's console is attached and written to through CONOUT$.
 */
#include "platform/terminal_output.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/unicode.h"

namespace tovrelo::platform {
namespace {

bool IsHandle(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

void WriteToConsole(HANDLE console, std::string_view bytes) {
    const std::u16string text = FromUtf8(bytes);
    // wchar_t is 16 bits on Windows, so each UTF-16 unit is copied over unit for unit.
    const std::wstring wide(text.begin(), text.end());
    DWORD written = 0;
    WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

}  // namespace

void WriteToTerminal(std::string_view bytes, bool toError) {
    const HANDLE handle = GetStdHandle(toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console, which tells a console apart from a file or a
    // pipe.
    if (IsHandle(handle) && GetConsoleMode(handle, &mode)) {
        WriteToConsole(handle, bytes);
        return;
    }
    if (IsHandle(handle)) {
        // Redirected: the C library's stream, which ends lines in CR LF.
        std::FILE* stream = toError ? stderr : stdout;
        std::fwrite(bytes.data(), 1, bytes.size(), stream);
        std::fflush(stream);
        return;
    }
    // When there is no parent console to attach, nothing is written.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        return;
    }
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (IsHandle(console)) {
        WriteToConsole(console, bytes);
        CloseHandle(console);
    }
}

}  // namespace tovrelo::platform
