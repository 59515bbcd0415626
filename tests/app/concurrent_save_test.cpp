// Two processes saving the same file at the same time, as two instances of
// the program closing together do, leave one of their two whole contents;
// a reader meanwhile sees only whole contents too. Each save is complete in
// itself, so this holds for every interleaving and the outcome never varies.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "file_savers.h"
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

}  // namespace
}  // namespace tovrelo
