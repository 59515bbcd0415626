// The Windows side of the saves' safety: a save that fails at any Win32 call
// of any of its writes (CreateFileW, WriteFile, FlushFileBuffers,
// CloseHandle, ReplaceFileW, MoveFileExW) leaves the previous file byte for
// byte (or no file, when there was none) and no stray temporary file. The
// fault strikes the n-th call of its kind, for every n the save reaches. A
// read-only file and one another program holds without sharing are kept
// whole too.

#ifdef _WIN32

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "file_savers.h"
#include "platform/system_calls.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

using test::EntryCount;
using test::FileBytes;
using test::FileSaver;
using test::kFileSavers;
using test::NewContent;
using test::OlderFile;
using test::ReadBytes;
using test::TemporaryDirectory;
using test::WriteBytes;

enum class Step { kCreate, kWrite, kShortWrite, kFlush, kClose, kReplace, kMove };

// The state the replaced calls share; function pointers cannot carry it.
struct FaultPlan {
    Step step = Step::kCreate;
    DWORD error = 0;
    int failAt = 0;
    int seen = 0;
    bool hit = false;
    bool cutShort = false;
    std::set<HANDLE> written;  // handles written through
};

FaultPlan plan;
platform::SystemCalls real;

// True when this call of the planned kind is the one to fail.
bool Strikes(Step step) {
    if (plan.step != step || ++plan.seen != plan.failAt) {
        return false;
    }
    plan.hit = true;
    SetLastError(plan.error);
    return true;
}

// A missing file fails to open for reading whatever else is wrong with the
// system, so only opens that could succeed are struck.
HANDLE WINAPI Create(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                     DWORD disposition, DWORD flags, HANDLE templateFile) {
    const bool writing = (access & (GENERIC_WRITE | FILE_WRITE_DATA)) != 0;
    if ((writing || GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) &&
        Strikes(Step::kCreate)) {
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE handle =
        real.createFile(path, access, share, security, disposition, flags, templateFile);
    // A handle the C library closed is not seen here, and its value may come
    // back for another file.
    plan.written.erase(handle);
    return handle;
}

BOOL WINAPI Write(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD done, LPOVERLAPPED overlapped) {
    plan.written.insert(file);
    if (plan.cutShort) {
        SetLastError(plan.error);
        return FALSE;
    }
    if (plan.step == Step::kShortWrite && count > 1 && Strikes(Step::kShortWrite)) {
        plan.cutShort = true;
        return real.writeFile(file, buffer, count / 2, done, overlapped);
    }
    return Strikes(Step::kWrite) ? FALSE : real.writeFile(file, buffer, count, done, overlapped);
}

BOOL WINAPI Flush(HANDLE file) {
    return Strikes(Step::kFlush) ? FALSE : real.flushFileBuffers(file);
}

// Only closing a written file can lose data; a failed close after reading
// (or after opening to see whether writing is allowed) is harmless and
// ignored by design.
BOOL WINAPI Close(HANDLE handle) {
    const bool written = plan.written.erase(handle) > 0;
    if (written && Strikes(Step::kClose)) {
        real.closeHandle(handle);
        SetLastError(plan.error);
        return FALSE;
    }
    return real.closeHandle(handle);
}

BOOL WINAPI Replace(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags,
                    LPVOID exclude, LPVOID reserved) {
    return Strikes(Step::kReplace)
               ? FALSE
               : real.replaceFile(replaced, replacement, backup, flags, exclude, reserved);
}

BOOL WINAPI Move(LPCWSTR from, LPCWSTR to, DWORD flags) {
    return Strikes(Step::kMove) ? FALSE : real.moveFileEx(from, to, flags);
}

class InjectedFault {
  public:
    InjectedFault(Step step, DWORD error, int failAt) {
        platform::ResetSystemCalls();
        real = platform::Calls();
        plan = FaultPlan();
        plan.step = step;
        plan.error = error;
        plan.failAt = failAt;
        auto& calls = platform::Calls();
        calls.createFile = Create;
        calls.writeFile = Write;
        calls.flushFileBuffers = Flush;
        calls.closeHandle = Close;
        calls.replaceFile = Replace;
        calls.moveFileEx = Move;
    }
    ~InjectedFault() { platform::ResetSystemCalls(); }
    InjectedFault(const InjectedFault&) = delete;
    InjectedFault& operator=(const InjectedFault&) = delete;

    bool Hit() const { return plan.hit; }
};

constexpr int kEntries = 40;

std::string Entries(const std::filesystem::path& directory) {
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names += " " + entry.path().filename().string();
    }
    return names;
}

TEST(WindowsFileFaults, AFailureAtAnyCallKeepsThePreviousFile) {
    const std::pair<Step, const char*> steps[] = {
        {Step::kCreate, "CreateFileW"},     {Step::kWrite, "WriteFile"},
        {Step::kShortWrite, "short write"}, {Step::kFlush, "FlushFileBuffers"},
        {Step::kClose, "CloseHandle"},      {Step::kReplace, "ReplaceFileW"},
        {Step::kMove, "MoveFileExW"},
    };
    const std::pair<DWORD, const char*> errors[] = {
        {ERROR_DISK_FULL, "ERROR_DISK_FULL"},
        {ERROR_ACCESS_DENIED, "ERROR_ACCESS_DENIED"},
        {ERROR_SHARING_VIOLATION, "ERROR_SHARING_VIOLATION"},
        {ERROR_WRITE_PROTECT, "ERROR_WRITE_PROTECT"},
        {ERROR_CRC, "ERROR_CRC"},
        // What a vanished target looks like to ReplaceFileW (only there: a
        // file that vanished before it was read is rightly written anew).
        {ERROR_FILE_NOT_FOUND, "ERROR_FILE_NOT_FOUND"},
    };
    for (const FileSaver& saver : kFileSavers) {
        const std::optional<std::string> previousFiles[] = {OlderFile(saver, kEntries),
                                                            std::nullopt};
        for (const auto& previous : previousFiles) {
            const std::string expectedNew = NewContent(saver, previous, kEntries);
            ASSERT_NE(std::optional(expectedNew), previous) << saver.fileName;
            for (const auto& [step, stepName] : steps) {
                int reached = 0;
                for (const auto& [error, errorName] : errors) {
                    if (error == ERROR_FILE_NOT_FOUND && step != Step::kReplace) {
                        continue;
                    }
                    const std::string where = std::string(saver.fileName) + ", " + stepName + ", " +
                                              errorName + (previous ? "" : ", no previous file");
                    TemporaryDirectory dir;
                    const auto path = dir.Path() / saver.fileName;
                    int failAt = 1;
                    for (;; ++failAt) {
                        ASSERT_LT(failAt, 100) << where;
                        std::filesystem::remove(path);
                        if (previous) {
                            WriteBytes(path, *previous);
                        }
                        bool hit = false;
                        {
                            InjectedFault fault(step, error, failAt);
                            saver.save(dir.Text(saver.fileName), 1, kEntries);
                            hit = fault.Hit();
                        }
                        if (!hit) {
                            break;
                        }
                        const auto now = FileBytes(path);
                        // ReplaceFileW said the target was gone while it was
                        // not: a plain move puts the new file in its place,
                        // which is as whole as the old one.
                        if (!(step == Step::kReplace && error == ERROR_FILE_NOT_FOUND &&
                              now == expectedNew)) {
                            EXPECT_EQ(now, previous) << where << ", call " << failAt;
                        }
                        EXPECT_EQ(EntryCount(dir.Path()), previous || now ? 1u : 0u)
                            << where << ", call " << failAt << ": a stray file was left";
                    }
                    reached = std::max(reached, failAt - 1);
                    EXPECT_EQ(FileBytes(path), expectedNew) << where << ", no fault";
                    EXPECT_EQ(EntryCount(dir.Path()), 1u) << where;
                }
                // ReplaceFileW is for an existing file, MoveFileExW for a new one.
                const bool expected = step == Step::kReplace ? previous.has_value()
                                      : step == Step::kMove  ? !previous.has_value()
                                                             : true;
                if (expected) {
                    EXPECT_GT(reached, 0) << saver.fileName << ", " << stepName
                                          << (previous ? "" : ", no previous file")
                                          << ": the save never reached the call";
                }
            }
        }
    }
}

// A file the user made read-only would refuse a plain write, so no save
// replaces it, whatever it is.
TEST(WindowsFileFaults, AReadOnlyFileIsNotReplaced) {
    for (const FileSaver& saver : kFileSavers) {
        const std::string previous = OlderFile(saver, kEntries);
        TemporaryDirectory dir;
        const auto path = dir.Path() / saver.fileName;
        WriteBytes(path, previous);
        ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
        saver.save(dir.Text(saver.fileName), 1, kEntries);
        EXPECT_EQ(ReadBytes(path), previous) << saver.fileName;
        EXPECT_EQ(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY,
                  static_cast<DWORD>(FILE_ATTRIBUTE_READONLY))
            << saver.fileName;
        EXPECT_EQ(EntryCount(dir.Path()), 1u) << saver.fileName << ": a stray file was left";
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// Another program (an editor, a virus scanner) holding the file without
// sharing makes the replace fail; the file it holds stays as it was.
TEST(WindowsFileFaults, AFileHeldWithoutSharingIsKeptWhole) {
    for (const FileSaver& saver : kFileSavers) {
        const std::string previous = OlderFile(saver, kEntries);
        TemporaryDirectory dir;
        const auto path = dir.Path() / saver.fileName;
        WriteBytes(path, previous);
        const HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        saver.save(dir.Text(saver.fileName), 1, kEntries);
        CloseHandle(held);
        EXPECT_EQ(ReadBytes(path), previous) << saver.fileName;
        EXPECT_EQ(EntryCount(dir.Path()), 1u)
            << saver.fileName << ": a stray file was left:" << Entries(dir.Path());
        // Once let go, the same save goes through.
        saver.save(dir.Text(saver.fileName), 1, kEntries);
        EXPECT_EQ(ReadBytes(path), NewContent(saver, previous, kEntries)) << saver.fileName;
    }
}

}  // namespace
}  // namespace tovrelo

#endif  // _WIN32
