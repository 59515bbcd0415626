// Two processes saving the same file at the same time, as two instances of
// the program closing together do, leave one of their two whole contents;
// a reader meanwhile sees only whole contents too. Each save is complete in
// itself, so this holds for every interleaving and the outcome never varies.
// Two instances changing different keys of Tovrelo.ini keep both changes.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/settings_store.h"
#include "file_savers.h"
#include "platform/file_lock.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

using test::FileSaver;
using test::ReadBytes;
using test::TemporaryDirectory;
using test::WriteBytes;

constexpr int kEntries = 2000;
constexpr int kSavesEach = 40;

// Runs in a forked child, where no other thread exists.
[[noreturn]] void SaveRepeatedly(const FileSaver& saver, const std::u16string& path, int version) {
    alarm(60);
    for (int i = 0; i < kSavesEach; ++i) {
        saver.save(path, version, kEntries);
    }
    _exit(0);
}

std::u16string KeyName(int instance, int index) {
    const std::string name = "Instance" + std::to_string(instance) + "Key" + std::to_string(index);
    return std::u16string(name.begin(), name.end());
}

bool Exited(pid_t child) {
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG);
    return done == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(ConcurrentSave, TwoProcessesLeaveOneWholeFile) {
    for (const FileSaver& saver : test::kFileSavers) {
        TemporaryDirectory dir;
        const auto path = dir.Path() / saver.fileName;
        const std::u16string pathText = dir.Text(saver.fileName);
        WriteBytes(path, test::UnrelatedSettings(kEntries));
        saver.save(pathText, 1, kEntries);
        const std::string contentB = ReadBytes(path);
        saver.save(pathText, 0, kEntries);
        const std::string contentA = ReadBytes(path);

        pid_t children[2] = {};
        for (int version = 0; version < 2; ++version) {
            children[version] = fork();
            ASSERT_GE(children[version], 0);
            if (children[version] == 0) {
                SaveRepeatedly(saver, pathText, version);
            }
        }
        bool running[2] = {true, true};
        while (running[0] || running[1]) {
            const std::string content = ReadBytes(path);
            EXPECT_TRUE(content == contentA || content == contentB)
                << saver.fileName << ": a reader saw " << content.size() << " bytes";
            for (int i = 0; i < 2; ++i) {
                if (running[i] && Exited(children[i])) {
                    running[i] = false;
                }
            }
        }
        const std::string content = ReadBytes(path);
        EXPECT_TRUE(content == contentA || content == contentB)
            << saver.fileName << ": " << content.size() << " bytes were left";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
            << saver.fileName << ": a temporary file was left";
    }
}

// Each instance changes only its own keys; with the file read, changed and
// replaced under the shared lock, neither writes back a copy that misses the
// other's latest key.
TEST(ConcurrentSave, TwoProcessesWritingDifferentKeysKeepThemAll) {
    constexpr int kKeysEach = 300;
    TemporaryDirectory dir;
    const std::u16string pathText = dir.Text("Tovrelo.ini");
    pid_t children[2] = {};
    for (int instance = 0; instance < 2; ++instance) {
        children[instance] = fork();
        ASSERT_GE(children[instance], 0);
        if (children[instance] == 0) {
            alarm(120);
            SettingsStore store;
            store.settingsFilePath = pathText;
            for (int i = 0; i < kKeysEach; ++i) {
                store.WriteInt(u"Keys", KeyName(instance, i), i);
            }
            _exit(0);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    SettingsStore store;
    store.settingsFilePath = pathText;
    int kept = 0;
    for (int instance = 0; instance < 2; ++instance) {
        for (int i = 0; i < kKeysEach; ++i) {
            kept += store.ReadInt(u"Keys", KeyName(instance, i), -1) == i ? 1 : 0;
        }
    }
    EXPECT_EQ(kept, 2 * kKeysEach);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
        << "a temporary or lock file was left";
}

// An instance that holds the lock and hangs delays a write, but does not
// cost it.
TEST(ConcurrentSave, AWriterDoesNotWaitForeverForAHungInstance) {
    TemporaryDirectory dir;
    const std::u16string pathText = dir.Text("Tovrelo.ini");
    const platform::FileLock hung(platform::LockPathFor(pathText));
    ASSERT_TRUE(hung.Held());
    SettingsStore store;
    store.settingsFilePath = pathText;
    store.WriteInt(u"Keys", u"Written", 7);
    EXPECT_EQ(store.ReadInt(u"Keys", u"Written", -1), 7);
}

}  // namespace
}  // namespace tovrelo
