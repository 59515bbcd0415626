// The lock that instances take around changing a shared file: one holder at a
// time, a bounded wait, nothing left behind, and a leftover lock file taken over.

#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/special_files.h"
#include "support/temporary_directory.h"

namespace tovrelo::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::TemporaryDirectory;

TEST(FileLock, IsNamedBesideTheFile) {
    // The lock path is the file's name with a leading dot and a ".lock" suffix, in the same
    // folder; a bare name gets no folder part.
    EXPECT_EQ(LockPathFor(u"/data/Tovrelo.ini"), u"/data/.Tovrelo.ini.lock");
    EXPECT_EQ(LockPathFor(u"Tovrelo.ini"), u".Tovrelo.ini.lock");
}

TEST(FileLock, OneHolderAtATimeAndTheWaitEndsAtTheLimit) {
    TemporaryDirectory dir;
    const std::u16string lockPath = dir.Text(".f.lock");
    {
        const FileLock first(lockPath);
        ASSERT_TRUE(first.Held());
        EXPECT_TRUE(fs::exists(dir.Path() / ".f.lock"));
        // A second lock on the same path, waiting 50 ms while the first is held, must come back
        // not held.
        const FileLock second(lockPath, 50ms);
        EXPECT_FALSE(second.Held());
    }
    EXPECT_FALSE(fs::exists(dir.Path() / ".f.lock")) << "the lock file was left";
    const FileLock again(lockPath, 50ms);
    EXPECT_TRUE(again.Held());
}

TEST(FileLock, ALeftoverLockFileIsTakenOver) {
    TemporaryDirectory dir;
    // A plain file with content already at the lock path must not block the lock.
    test::WriteBytes(dir.Path() / ".f.lock", "left by an instance that ended");
    {
        const FileLock lock(dir.Text(".f.lock"), 50ms);
        EXPECT_TRUE(lock.Held());
    }
    EXPECT_FALSE(fs::exists(dir.Path() / ".f.lock"));
}

TEST(FileLock, SomethingElseAtTheLockPathIsNotTakenNorRemoved) {
    for (const auto& special : test::kSpecialFiles) {
        TemporaryDirectory dir;
        const fs::path path = dir.Path() / ".f.lock";
        ASSERT_TRUE(special.make(path)) << special.name;
        const std::string before = test::Describe(path);
        // The child writes "held" to the descriptor only when it got the lock, so an empty report
        // means the lock was refused.
        const std::string report = test::RunInChild([&](int reportFd) {
            const FileLock lock(dir.Text(".f.lock"), 50ms);
            if (lock.Held()) {
                test::Report(reportFd, "held");
            }
        });
        EXPECT_EQ(report, "") << special.name;
        // Comparing the descriptions from before and after shows that the special file at the lock
        // path was not changed or removed.
        EXPECT_EQ(test::Describe(path), before) << special.name;
    }
}

}  // namespace
}  // namespace tovrelo::platform
