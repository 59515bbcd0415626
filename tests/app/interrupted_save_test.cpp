// A process killed at any moment of a save leaves the old or the new file,
// never a mix. A child saves two contents in turn without end and is killed
// after a pseudo-random delay, many times; whatever the moment, the file must
// be one of the two whole contents. The delays are drawn from a fixed seed,
// and the property holds for every interleaving, so the outcome never varies.

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "file_savers.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

using test::FileSaver;
using test::kFileSavers;
using test::ReadBytes;
using test::TemporaryDirectory;
using test::WriteBytes;

constexpr int kEntries = 1000;
constexpr int kKills = 200;

// Runs in the forked child, where no other thread exists: saves B, A, B, ...
// until it is killed. The alarm ends it should the test die first.
[[noreturn]] void SaveWithoutEnd(const FileSaver& saver, const std::u16string& path) {
    alarm(60);
    for (int version = 1;; version ^= 1) {
        saver.save(path, version, kEntries);
    }
}

void SleepMicroseconds(std::int64_t microseconds) {
    timespec delay{static_cast<time_t>(microseconds / 1000000),
                   static_cast<long>(microseconds % 1000000) * 1000};
    while (nanosleep(&delay, &delay) != 0) {
    }
}

// The saves a killed child could not finish leave their temporary files;
// they are cleared so that the next round starts from the target alone.
void RemoveAllBut(const std::filesystem::path& directory, const std::filesystem::path& keep) {
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (entry.path() != keep) {
            std::filesystem::remove(entry.path());
        }
    }
}

TEST(InterruptedSave, AKilledSaveLeavesTheOldOrTheNewFile) {
    std::minstd_rand delays(20240611);
    for (const FileSaver& saver : kFileSavers) {
        TemporaryDirectory dir;
        const auto path = dir.Path() / saver.fileName;
        const std::u16string pathText = dir.Text(saver.fileName);
        WriteBytes(path, test::UnrelatedSettings(kEntries));
        saver.save(pathText, 1, kEntries);
        const std::string contentB = ReadBytes(path);
        const auto started = std::chrono::steady_clock::now();
        saver.save(pathText, 0, kEntries);
        const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(
                                  std::chrono::steady_clock::now() - started)
                                  .count();
        const std::string contentA = ReadBytes(path);
        ASSERT_NE(contentA, contentB);

        // Kills spread over about two saves, so that they land in every step.
        const std::int64_t range = std::max<std::int64_t>(2 * saveTime, 3000) + 1;
        for (int attempt = 0; attempt < kKills; ++attempt) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                SaveWithoutEnd(saver, pathText);
            }
            SleepMicroseconds(static_cast<std::int64_t>(delays() % range));
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            const std::string content = ReadBytes(path);
            ASSERT_TRUE(content == contentA || content == contentB)
                << saver.fileName << ": kill " << attempt << " left " << content.size() << " bytes";
            RemoveAllBut(dir.Path(), path);
        }
    }
}

}  // namespace
}  // namespace tovrelo
