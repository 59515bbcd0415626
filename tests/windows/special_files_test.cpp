// A named pipe where the program expects one of its files never keeps the
// main window from showing, and is still there after the window closes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "support/special_files.h"
#include "windows/main_window_fixture.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;

// Should the window's start wait on the pipe, a writer comes along after a
// while and ends the wait, so that the test fails instead of hanging.
class PipeRescue {
  public:
    explicit PipeRescue(fs::path pipe) : pipe_(std::move(pipe)), thread_([this] { Watch(); }) {}
    ~PipeRescue() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    PipeRescue(const PipeRescue&) = delete;
    PipeRescue& operator=(const PipeRescue&) = delete;

    bool Rescued() const { return rescued_; }

  private:
    void Watch() {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::seconds(20), [this] { return done_; })) {
            return;
        }
        rescued_ = true;
        const int fd = open(pipe_.c_str(), O_WRONLY);
        if (fd >= 0) {
            close(fd);
        }
    }

    fs::path pipe_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::atomic<bool> rescued_ = false;
    std::thread thread_;
};

TEST(SpecialFilesWindow, ANamedPipeInPlaceOfAFileNeitherStopsTheWindowNorIsReplaced) {
    for (const char* name :
         {"Tovrelo.ini", "Apps.xml", "Drivers.lst", "System.lst", "mame/mame.ini"}) {
        test::MainWindowFixture fixture;
        const bool mameIni = std::string_view(name).starts_with("mame/");
        const fs::path path = mameIni ? fixture.mame.Folder() / "mame.ini" : fixture.DataPath(name);
        fs::remove(path);
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << name;
        bool rescued = false;
        {
            PipeRescue rescue(path);
            fixture.Open();
            rescued = rescue.Rescued();
        }
        EXPECT_FALSE(rescued) << name << ": the start waited on the pipe";
        EXPECT_TRUE(fixture.window->isVisible()) << name;
        {
            PipeRescue rescue(path);
            fixture.Close();
            EXPECT_FALSE(rescue.Rescued()) << name << ": closing waited on the pipe";
        }
        EXPECT_EQ(test::Describe(path), "fifo") << name;
    }
}

}  // namespace
}  // namespace tovrelo
