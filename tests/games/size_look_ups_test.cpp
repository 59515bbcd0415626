// Sizes of rows looked up away from the asking thread: each arrives once
// worked out, and a new question puts the rows asked for before it aside.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/file_helpers.h"
#include "games/game_list_model.h"
#include "platform/system_calls.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

using namespace std::chrono_literals;
using test::TemporaryDirectory;

// Sets of 1 to 8 KB in a folder, scanned without their sizes.
std::vector<GameEntry> SetsIn(const TemporaryDirectory& dir, int count) {
    std::vector<GameEntry> entries;
    for (int i = 0; i < count; ++i) {
        const std::string name = "set" + std::to_string(i);
        test::WriteBytes(dir.Path() / (name + ".zip"), std::string(1024 * (1 + i % 8), 'x'));
        GameEntry& entry = entries.emplace_back();
        entry.description = u"Game " + std::u16string(1, static_cast<char16_t>(u'A' + i));
        entry.shortName = std::u16string(name.begin(), name.end());
        entry.romPath = dir.Text(name + ".zip");
    }
    return entries;
}

// Counts the sizes that arrived, and lets a test wait for a number of them.
struct Arrivals {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;

    std::function<void()> Counter() {
        return [this] {
            std::lock_guard lock(mutex);
            ++count;
            changed.notify_all();
        };
    }
    bool WaitFor(int wanted) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 30s, [&] { return count >= wanted; });
    }
};

TEST(SizeLookUps, EachAskedRowGetsItsSizeFromAnotherThread) {
    TemporaryDirectory dir;
    GameListModel model;
    Arrivals arrivals;
    model.sizesArrived = arrivals.Counter();
    model.SetCatalogue(SetsIn(dir, 6));
    model.RebuildShownEntries();
    for (std::size_t row = 0; row < 6; ++row) {
        EXPECT_EQ(model.KnownSizeText(row), u"") << row;
    }
    model.LookUpSizes(1, 4);
    ASSERT_TRUE(arrivals.WaitFor(3));
    for (std::size_t row = 0; row < 6; ++row) {
        const bool asked = row >= 1 && row < 4;
        const std::u16string expected =
            FormatSize(static_cast<double>(1024 * (1 + row % 8)), false);
        EXPECT_EQ(model.KnownSizeText(row), asked ? expected : u"") << row;
    }
    // Known sizes are not asked again: the last of the three others arrives
    // as the sixth.
    model.LookUpSizes(0, 6);
    ASSERT_TRUE(arrivals.WaitFor(6));
    model.StopSizeLookups();
    EXPECT_EQ(arrivals.count, 6);
    for (std::size_t row = 0; row < 6; ++row) {
        EXPECT_EQ(model.KnownSizeText(row),
                  FormatSize(static_cast<double>(1024 * (1 + row % 8)), false))
            << row;
    }
}

#ifndef _WIN32
// The thread answering the first question is held at its first look; by the
// time it is let go, a newer question has put the rest of the first aside.
TEST(SizeLookUps, ANewQuestionPutsTheRowsAskedBeforeAside) {
    TemporaryDirectory dir;
    static std::mutex mutex;
    static std::condition_variable changed;
    static bool held = false, released = false;
    struct Restore {
        ~Restore() { platform::ResetSystemCalls(); }
    } restore;
    platform::Calls().stat = [](const char* path, struct stat* info) {
        std::unique_lock lock(mutex);
        if (!held) {
            held = true;
            changed.notify_all();
            changed.wait(lock, [] { return released; });
        }
        return ::stat(path, info);
    };
    GameListModel model;
    Arrivals arrivals;
    model.sizesArrived = arrivals.Counter();
    model.SetCatalogue(SetsIn(dir, 8));
    model.RebuildShownEntries();
    model.LookUpSizes(0, 5);
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 30s, [] { return held; }));
    }
    model.LookUpSizes(6, 8);
    {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
    ASSERT_TRUE(arrivals.WaitFor(3));
    model.StopSizeLookups();
    EXPECT_EQ(arrivals.count, 3);
    for (std::size_t row = 0; row < 8; ++row) {
        const bool answered = row == 0 || row >= 6;
        EXPECT_EQ(model.KnownSizeText(row).empty(), !answered) << row;
    }
}
#endif  // the looks at a set go through stat on POSIX systems

}  // namespace
}  // namespace tovrelo
