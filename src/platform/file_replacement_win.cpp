/*
 * Replaces a file's contents on Windows by writing them to a temporary file beside the target and
 * moving that file into place on commit. The constructor refuses directories, read-only files and
 * files that another handle keeps from writers. It then creates the temporary file with CREATE_NEW
 * and no sharing. Write sends pieces through WriteAll and keeps the first error. Commit flushes,
 * closes and moves the file with ReplaceFileW or MoveFileExW. Abandon, which the destructor also
 * runs, closes and deletes the file. errno is derived from GetLastError for callers that report
 * errno.
 */
#include "platform/file_replacement.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_system.h"
#include "platform/system_calls.h"
#include "platform/unique_names.h"

namespace tovrelo::platform {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool WriteAll(HANDLE file, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // WriteFile takes a DWORD count, so a large buffer goes in pieces of at most 1 << 30 bytes
        // (1 GiB).
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
        DWORD written = 0;
        if (!Calls().writeFile(file, bytes.data() + done, chunk, &written, nullptr)) {
            return false;
        }
        // A write that succeeds with zero bytes would loop forever, so it is reported as a full
        // disk.
        if (written == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        done += written;
    }
    return true;
}

std::wstring TemporaryPathBeside(std::u16string_view path) {
    // Either separator ends the folder part, since Windows paths may use both.
    const std::size_t slash = path.find_last_of(u"\\/");
    const std::size_t nameStart = slash == std::u16string_view::npos ? 0 : slash + 1;
    std::u16string temporary(path.substr(0, nameStart));
    temporary += u'.';
    temporary += path.substr(nameStart);
    temporary += u".tmp";
    // The unique suffix keeps writers of the same file from choosing one temporary name;
    // CREATE_NEW refuses the name if it is taken anyway.
    temporary += UniqueNameSuffix();
    return WidePath(temporary);
}

// A file that another program holds against writers would not take a plain
// write either. Asking first also spares the system's replace a failure
// halfway, which can leave a temporary file of its own behind (Wine does).
bool CanWriteInPlace(const std::wstring& target) {
    // Opening for write with every sharing flag fails when another handle denies writers or when
    // access is refused.
    const HANDLE file = Calls().createFile(target.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE || file == nullptr) {
        return false;
    }
    // The handle serves only as a probe and is closed at once.
    Calls().closeHandle(file);
    return true;
}

// Puts the written temporary file in the target's place. ReplaceFileW keeps
// the target's attributes, security and streams as a plain write would; a
// target that is not there (or went meanwhile) is a plain move.
bool MoveInPlace(const std::wstring& temporary, const std::wstring& target, bool exists) {
    // REPLACEFILE_IGNORE_MERGE_ERRORS lets the replace go on when the target's attributes or
    // security cannot be merged.
    if (exists && Calls().replaceFile(target.c_str(), temporary.c_str(), nullptr,
                                      REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        return true;
    }
    // Only a target that has gone since the constructor falls back to a move; any other replace
    // error fails.
    if (exists && GetLastError() != ERROR_FILE_NOT_FOUND) {
        return false;
    }
    // MOVEFILE_WRITE_THROUGH makes the call return only once the move has been flushed to disk.
    return Calls().moveFileEx(temporary.c_str(), target.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

FileReplacement::FileReplacement(std::u16string_view path) {
    if (path.empty()) {
        errno = ENOENT;
        return;
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // The attributes are read once; exists later decides between replacing and moving.
    const bool exists =
        GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data) != 0;
    if (exists && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        errno = EISDIR;
        return;
    }
    // A read-only file would not take a plain write, so it is not replaced.
    if (exists && (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        errno = EACCES;
        return;
    }
    std::wstring target = WidePath(path);
    if (exists && !CanWriteInPlace(target)) {
        errno = ErrnoFromLastError();
        return;
    }
    std::wstring temporary = TemporaryPathBeside(path);
    // Share mode 0 keeps other openers away from the temporary file while it is being written.
    const HANDLE file = Calls().createFile(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE || file == nullptr) {
        errno = ErrnoFromLastError();
        return;
    }
    // The fields are set only on success, so IsOpen stays false after any refusal.
    handle_ = file;
    target_ = std::move(target);
    temporary_ = std::move(temporary);
    targetExists_ = exists;
}

FileReplacement::~FileReplacement() {
    Abandon();
}

bool FileReplacement::IsOpen() const {
    return handle_ != nullptr;
}

bool FileReplacement::Write(std::string_view bytes) {
    if (handle_ == nullptr || failed_) {
        return false;
    }
    if (!WriteAll(static_cast<HANDLE>(handle_), bytes)) {
        failed_ = true;
        error_ = static_cast<int>(GetLastError());
        errno = ErrnoFromLastError();
        return false;
    }
    return true;
}

bool FileReplacement::Commit() {
    if (handle_ == nullptr) {
        return false;
    }
    bool ok = !failed_ && Calls().flushFileBuffers(static_cast<HANDLE>(handle_));
    // The error is taken before closeHandle can overwrite it; after a failed write, that write's
    // saved code is used.
    DWORD error = failed_ ? static_cast<DWORD>(error_) : GetLastError();
    const bool closed = Calls().closeHandle(static_cast<HANDLE>(handle_)) != 0;
    handle_ = nullptr;
    if (!closed && ok) {
        ok = false;
        error = GetLastError();
    }
    // The move is tried only after a clean flush and close, so a partial file never takes the
    // target's place.
    if (ok && !MoveInPlace(temporary_, target_, targetExists_)) {
        ok = false;
        error = GetLastError();
    }
    if (!ok) {
        // SetLastError after deleteFile restores the failure's own code, and errno is derived from
        // that code.
        Calls().deleteFile(temporary_.c_str());
        SetLastError(error);
        errno = ErrnoFromLastError();
    }
    return ok;
}

void FileReplacement::Abandon() {
    if (handle_ == nullptr) {
        return;
    }
    // The last error is kept so that cleanup from the destructor does not change what the caller
    // reads.
    const DWORD error = GetLastError();
    Calls().closeHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
    Calls().deleteFile(temporary_.c_str());
    SetLastError(error);
}

}  // namespace tovrelo::platform
