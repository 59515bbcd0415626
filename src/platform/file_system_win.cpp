/*
 * Windows versions of the file-system calls: each takes a UTF-16 path and turns it into a wide
 * string with WidePath, which gives long paths the "\\?\" form, before any system call. Opening,
 * reading, deleting and listing go through the Calls() table, and Handle closes what CreateFile
 * opened. Failures either return false or set errno from the thread's last error through
 * ErrnoFromLastError, so callers on both systems test one errno scheme.
 */
#include "platform/file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/file_replacement.h"
#include "platform/system_calls.h"
#include "platform/unicode.h"
#include "platform/unique_names.h"

namespace tovrelo::platform {
namespace {

// A handle closed through the call table when it goes out of scope.
class Handle {
  public:
    // Handle takes ownership of the handle; both INVALID_HANDLE_VALUE and null count as no handle,
    // so a failed open of either kind is never closed.
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE Get() const { return handle_; }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    // True when there was nothing to close; the handle is marked invalid even when closing fails,
    // so the destructor never closes it a second time.
    bool Close() {
        const bool ok = !IsOpen() || Calls().closeHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return ok;
    }

  private:
    HANDLE handle_;
};

// Other openers keep read, write and delete access to a file while it is open here.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// From this length on a path goes to the system in its long form: folders
// stop at MAX_PATH less room for an 8.3 name, files at MAX_PATH.
constexpr std::size_t kLongPathFrom = MAX_PATH - 12;

// An empty path counts as missing without asking the system.
bool GetAttributes(std::u16string_view path, WIN32_FILE_ATTRIBUTE_DATA& data) {
    return !path.empty() &&
           GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data) != 0;
}

}  // namespace

// The first call returns the size needed with its terminator, the second the length without it;
// for "a" in C:\x that is 7, then 6. A second answer of at least needed means the path grew
// between the calls, and the result is then empty.
std::wstring FullWidePath(const std::wstring& path) {
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return {};
    }
    std::wstring full(needed, L'\0');
    const DWORD n = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (n == 0 || n >= needed) {
        return {};
    }
    full.resize(n);
    return full;
}

// Each UTF-16 unit is copied unchanged, since wchar_t is 16 bits on Windows.
std::wstring WideText(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

// Paths shorter than kLongPathFrom (248 units) pass unchanged, as do those already in "\\?\" or
// "\\.\" form. Longer ones are made absolute: "\\server\share\x" becomes "\\?\UNC\server\share\x"
// and "C:\x" becomes "\\?\C:\x". Anything else, including a failed FullWidePath, stays as it was
// given.
std::wstring WidePath(std::u16string_view path) {
    std::wstring wide = WideText(path);
    if (wide.size() < kLongPathFrom || wide.starts_with(L"\\\\?\\") ||
        wide.starts_with(L"\\\\.\\")) {
        return wide;
    }
    const std::wstring full = FullWidePath(wide);
    // substr(2) drops the two leading backslashes that the UNC prefix already supplies.
    if (full.starts_with(L"\\\\")) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') {
        return L"\\\\?\\" + full;
    }
    return wide;
}

std::u16string FromWidePath(std::wstring_view path) {
    return std::u16string(path.begin(), path.end());
}

// Reads the thread's last error, so it must run straight after the failing call, before another
// system call can overwrite it; unlisted codes become EIO.
int ErrnoFromLastError() {
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
        case ERROR_INVALID_DRIVE:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        default:
            return EIO;
    }
}

std::string NativePath(std::u16string_view path) {
    return ToUtf8(path);
}

std::u16string FromNativePath(std::string_view path) {
    return FromUtf8(path);
}

bool IsExistingDirectory(std::u16string_view path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return GetAttributes(path, data) && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool PathExists(std::u16string_view path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return GetAttributes(path, data);
}

// Every failure sets errno and returns nullopt; an empty path gives ENOENT without a system call.
std::optional<std::string> ReadFileBytes(std::u16string_view path) {
    if (path.empty()) {
        errno = ENOENT;
        return std::nullopt;
    }
    Handle file(Calls().createFile(WidePath(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) {
        errno = ErrnoFromLastError();
        return std::nullopt;
    }
    // A pipe or device named like a file could block or never end.
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) {
        errno = EINVAL;
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        if (!Calls().readFile(file.Get(), buffer, sizeof buffer, &n, nullptr)) {
            errno = ErrnoFromLastError();
            return std::nullopt;
        }
        // A successful read of zero bytes marks the end of the file; until then the 64 KiB pieces
        // are appended in order.
        if (n == 0) {
            break;
        }
        bytes.append(buffer, n);
    }
    return bytes;
}

// Succeeds only when the replacement opened, took every byte and committed, and stops at the first
// step that fails.
bool ReplaceFileContents(std::u16string_view path, std::string_view bytes) {
    FileReplacement replacement(path);
    return replacement.IsOpen() && replacement.Write(bytes) && replacement.Commit();
}

bool CreateOrTruncateFile(std::u16string_view path, bool truncate) {
    if (path.empty()) {
        return false;
    }
    // OPEN_ALWAYS and then emptying keeps the file's attributes, which
    // CREATE_ALWAYS would reset.
    Handle file(Calls().createFile(WidePath(path).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) {
        return false;
    }
    // The handle from OPEN_ALWAYS stands at offset 0, so SetEndOfFile empties the file; without
    // truncate an existing file is left as it is and a missing one is created empty.
    return !truncate || SetEndOfFile(file.Get());
}

bool RemoveFile(std::u16string_view path) {
    return !path.empty() && Calls().deleteFile(WidePath(path).c_str());
}

bool ListDirectory(std::u16string_view directory,
                   const std::function<void(const DirectoryEntry&)>& visit) {
    if (directory.empty()) {
        return false;
    }
    // "C:\games" becomes "C:\games\*"; a trailing "\" or "/" is not doubled.
    std::u16string pattern(directory);
    if (pattern.back() != u'\\' && pattern.back() != u'/') {
        pattern.push_back(u'\\');
    }
    pattern.push_back(u'*');
    WIN32_FIND_DATAW data{};
    const HANDLE find =
        Calls().findFirstFileEx(WidePath(pattern).c_str(), FindExInfoBasic, &data,
                                FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        return false;
    }
    do {
        const std::wstring_view name = data.cFileName;
        // continue in a do-while goes to its condition, so the next entry is still fetched.
        if (name == L"." || name == L"..") {
            continue;
        }
        DirectoryEntry item;
        item.name = FromWidePath(name);
        item.isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // The two 32-bit halves join into one size: high 1 and low 5 give 4294967301.
        item.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        visit(item);
    } while (Calls().findNextFile(find, &data));
    Calls().findClose(find);
    return true;
}

// The buffer starts at MAX_PATH and doubles while the name fills it completely, which means it was
// cut off. The sizes run 260, 520 and so on up to 33280; if that is still too small, the result is
// empty.
std::u16string ExecutablePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) {
            return {};
        }
        if (n < buffer.size()) {
            return FromWidePath(std::wstring_view(buffer.data(), n));
        }
        if (buffer.size() >= 32768) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<std::u16string> EnvironmentVariable(std::string_view name) {
    const std::wstring wide = WidePath(FromUtf8(name));
    // Returns the size needed with its terminator, or 0 when the variable is not set.
    const DWORD needed = GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
    if (needed == 0) {
        return std::nullopt;
    }
    std::wstring value(needed, L'\0');
    const DWORD n = GetEnvironmentVariableW(wide.c_str(), value.data(), needed);
    // A second answer of at least needed means the value grew between the two calls.
    if (n >= needed) {
        return std::nullopt;  // changed meanwhile
    }
    value.resize(n);
    return FromWidePath(value);
}

std::u16string ErrorMessage(int errorNumber) {
    char buffer[256] = {};
    if (strerror_s(buffer, sizeof buffer, errorNumber) != 0) {
        buffer[0] = '\0';
    }
    // strerror_s failing leaves an empty text; the text is cut at its first line break and read as
    // UTF-8.
    std::string line = buffer;
    const size_t end = line.find_first_of("\r\n");
    if (end != std::string::npos) {
        line.resize(end);
    }
    return FromUtf8(line);
}

}  // namespace tovrelo::platform
