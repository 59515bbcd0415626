// A save that fails at any step of any of its writes leaves the previous file
// byte for byte (or no file, when there was none) and no stray temporary
// file. The fault strikes the n-th call of its kind, for every n the save
// reaches, so it also lands in the later writes of a save made of several
// (Apps.xml is staged, read back and then replaced; Tovrelo.ini is read
// before it is written).

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

enum class Step { kOpen, kWrite, kShortWrite, kFsync, kClose, kRename };

// The state the replaced calls share; function pointers cannot carry it.
struct FaultPlan {
    Step step = Step::kOpen;
    int error = 0;
    int failAt = 0;
    int seen = 0;
    bool hit = false;
    bool cutShort = false;
    std::set<int> writing;  // descriptors open for writing
};

FaultPlan plan;
platform::SystemCalls real;

// True when this call of the planned kind is the one to fail.
bool Strikes(Step step) {
    if (plan.step != step || ++plan.seen != plan.failAt) {
        return false;
    }
    plan.hit = true;
    errno = plan.error;
    return true;
}

// A missing file fails to open for reading with ENOENT whatever else is
// wrong with the system, so only opens that could succeed are struck.
int Open(const char* path, int flags, mode_t mode) {
    const bool reading = (flags & O_ACCMODE) == O_RDONLY;
    if ((!reading || access(path, F_OK) == 0) && Strikes(Step::kOpen)) {
        return -1;
    }
    const int fd = real.open(path, flags, mode);
    if (fd >= 0 && !reading) {
        plan.writing.insert(fd);
    }
    return fd;
}

ssize_t Write(int fd, const void* buffer, size_t count) {
    if (plan.cutShort) {
        return errno = plan.error, -1;
    }
    if (plan.step == Step::kShortWrite && count > 1 && Strikes(Step::kShortWrite)) {
        plan.cutShort = true;
        return real.write(fd, buffer, count / 2);
    }
    return Strikes(Step::kWrite) ? -1 : real.write(fd, buffer, count);
}

int Fsync(int fd) {
    return Strikes(Step::kFsync) ? -1 : real.fsync(fd);
}

// Only closing a written file can lose data; a failed close after reading
// is harmless and ignored by design.
int Close(int fd) {
    const bool written = plan.writing.erase(fd) > 0;
    if (written && Strikes(Step::kClose)) {
        real.close(fd);
        return -1;
    }
    return real.close(fd);
}

int Rename(const char* from, const char* to) {
    return Strikes(Step::kRename) ? -1 : real.rename(from, to);
}

class InjectedFault {
  public:
    InjectedFault(Step step, int error, int failAt) {
        platform::ResetSystemCalls();
        real = platform::Calls();
        plan = FaultPlan();
        plan.step = step;
        plan.error = error;
        plan.failAt = failAt;
        auto& calls = platform::Calls();
        calls.open = Open;
        calls.write = Write;
        calls.fsync = Fsync;
        calls.close = Close;
        calls.rename = Rename;
    }
    ~InjectedFault() { platform::ResetSystemCalls(); }
    InjectedFault(const InjectedFault&) = delete;
    InjectedFault& operator=(const InjectedFault&) = delete;

    bool Hit() const { return plan.hit; }
};

constexpr int kEntries = 40;

TEST(FileFaults, AFailureAtAnyStepKeepsThePreviousFile) {
    const std::pair<Step, const char*> steps[] = {
        {Step::kOpen, "open"},   {Step::kWrite, "write"}, {Step::kShortWrite, "short write"},
        {Step::kFsync, "fsync"}, {Step::kClose, "close"}, {Step::kRename, "rename"},
    };
    const std::pair<int, const char*> errors[] = {
        {ENOSPC, "ENOSPC"}, {EACCES, "EACCES"}, {EROFS, "EROFS"}, {EIO, "EIO"}};

    for (const FileSaver& saver : kFileSavers) {
        const std::optional<std::string> previousFiles[] = {OlderFile(saver, kEntries),
                                                            std::nullopt};
        for (const auto& previous : previousFiles) {
            const std::string expectedNew = NewContent(saver, previous, kEntries);
            ASSERT_NE(std::optional(expectedNew), previous) << saver.fileName;
            for (const auto& [step, stepName] : steps) {
                for (const auto& [error, errorName] : errors) {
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
                        EXPECT_EQ(FileBytes(path), previous) << where << ", call " << failAt;
                        EXPECT_EQ(EntryCount(dir.Path()), previous ? 1u : 0u)
                            << where << ", call " << failAt << ": a stray file was left";
                    }
                    EXPECT_GT(failAt, 1) << where << ": the save never reached the step";
                    EXPECT_EQ(FileBytes(path), expectedNew) << where << ", no fault";
                    EXPECT_EQ(EntryCount(dir.Path()), 1u) << where;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tovrelo
