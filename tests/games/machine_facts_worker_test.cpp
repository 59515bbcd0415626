/*
 * Tests MachineFactsWorker, which takes Jobs through Request, works in the background, calls the
 * listener set with SetListener as its state changes, and hands out results through TakeResults
 * together with Idle and CurrentProgress. Each Job names a MAME executable and its facts file;
 * each Result carries the executable path and a MachineSummaries map. NextResult and WaitUntil
 * poll the worker with a time limit. The tests check that MAME is asked only when there are no
 * facts, the facts are damaged or the executable has changed, that facts already handed on are not
 * handed on again, that Stop ends a capture for good, and that another instance's lock makes the
 * worker wait and take that answer.
 */
#include "games/machine_facts_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "games/machine_facts_capture.h"
#include "games/machine_listing_sample.h"
#include "platform/file_lock.h"
#include "platform/file_stamp.h"
#include "support/stub_mame.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ListingOf;
using test::SampleListing;
using test::SampleMachineElements;
using test::StubMame;
using test::StubSwitch;
using test::TemporaryDirectory;

// Upper bound for every polling wait below; a slow machine hits it before the test framework's own
// timeout.
constexpr auto kPatience = 60s;

struct Installation {
    TemporaryDirectory dir;
    StubMame mame{dir};
    fs::path data = dir.Path() / "data";
    MachineFactsWorker::Job job;

    Installation() {
        fs::create_directories(data);
        // The Job holds the executable, the facts path MachineFactsPath gives for it, and a third
        // value of 5.
        job = {mame.ExecutableText(), MachineFactsPath(test::PathText(data), mame.ExecutableText()),
               5};
    }
};

// Waits for the worker's next result, failing the test after a while.
std::optional<MachineFactsWorker::Result> NextResult(MachineFactsWorker& worker) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        auto results = worker.TakeResults();
        if (!results.empty()) {
            EXPECT_EQ(results.size(), 1u);
            return std::move(results.front());
        }
        std::this_thread::sleep_for(5ms);
    }
    ADD_FAILURE() << "no result within " << kPatience.count() << " s";
    return std::nullopt;
}

// Records a failure but returns, so the test goes on and its later expectations still report what
// they find.
void WaitUntil(const std::function<bool()>& condition, const char* what) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << "waited in vain for " << what;
            return;
        }
        std::this_thread::sleep_for(5ms);
    }
}

// Sorted so that the comparison does not depend on the order in which MachineSummaries iterates.
std::vector<std::u16string> Names(const MachineSummaries& machines) {
    std::vector<std::u16string> names;
    for (const auto& [name, summary] : machines) {
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(MachineFactsWorker, AsksMameWhenThereAreNoFactsAndTellsEveryMachine) {
    Installation installation;
    installation.mame.SetWholeListXml(SampleListing());
    MachineFactsWorker worker;
    std::atomic<int> told{0};
    worker.SetListener([&] { ++told; });
    worker.Request(installation.job);

    const auto result = NextResult(worker);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->executablePath, installation.job.executablePath);
    // Each name maps to its machine flags and driver status as read from the sample listing.
    const MachineSummaries expected = {
        {u"puckman", {0, DriverStatus::kGood}},
        {u"pacman", {0, DriverStatus::kImperfect}},
        {u"neogeo", {kMachineBios, DriverStatus::kPreliminary}},
        {u"namco51", {kMachineDevice | kMachineNotRunnable, DriverStatus::kUnknown}},
        {u"lasergame", {kMachineMechanical, DriverStatus::kUnknown}}};
    EXPECT_EQ(result->machines, expected);
    EXPECT_TRUE(fs::exists(test::PathFromText(installation.job.factsPath)));
    // Once idle, the listener has been called and the progress is back to its default value.
    WaitUntil([&] { return worker.Idle(); }, "the worker to be idle");
    EXPECT_GT(told.load(), 0);
    EXPECT_EQ(worker.CurrentProgress(), MachineFactsWorker::Progress{});
}

TEST(MachineFactsWorker, CurrentFactsAreReadWithoutAskingMame) {
    Installation installation;
    installation.mame.SetWholeListXml(SampleListing());
    // A capture beforehand makes the facts current for this executable.
    ASSERT_EQ(CaptureMachineFacts(installation.job.executablePath, installation.job.factsPath),
              FactsCapture::kCaptured);
    // Were MAME asked now, it would answer with one machine only.
    installation.mame.SetWholeListXml(ListingOf({SampleMachineElements()[3]}));
    MachineFactsWorker worker;
    worker.Request(installation.job);
    const auto result = NextResult(worker);
    ASSERT_TRUE(result);
    // Five machines can only come from the stored file, since MAME would now answer with one.
    EXPECT_EQ(result->machines.size(), 5u);
}

// F5 asks about every MAME again: facts handed on already are not read or
// handed on again until MAME changes.
TEST(MachineFactsWorker, AskedAgainItHandsOnOnlyFactsThatChanged) {
    Installation installation;
    installation.mame.SetWholeListXml(SampleListing());
    MachineFactsWorker worker;
    worker.Request(installation.job);
    const auto first = NextResult(worker);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->machines.size(), 5u);

    // The executable is unchanged, so a second request ends with the worker idle and no result at
    // all.
    worker.Request(installation.job);
    WaitUntil([&] { return worker.Idle(); }, "the worker to be idle");
    EXPECT_TRUE(worker.TakeResults().empty());

    installation.mame.SetWholeListXml(ListingOf({SampleMachineElements()[3]}));
    const fs::path executable = installation.mame.Executable();
    // Moving the executable's write time an hour forward is enough for the worker to ask MAME
    // again.
    fs::last_write_time(executable, fs::last_write_time(executable) + 1h);
    worker.Request(installation.job);
    const auto upgraded = NextResult(worker);
    ASSERT_TRUE(upgraded);
    EXPECT_EQ(Names(upgraded->machines), std::vector<std::u16string>{u"namco51"});
}

// A new build of MAME in the same place, or a damaged facts file: MAME is
// asked again.
TEST(MachineFactsWorker, AsksAgainAfterAMameUpgradeOrWithADamagedFile) {
    for (const bool upgrade : {true, false}) {
        Installation installation;
        installation.mame.SetWholeListXml(SampleListing());
        ASSERT_EQ(CaptureMachineFacts(installation.job.executablePath, installation.job.factsPath),
                  FactsCapture::kCaptured);
        installation.mame.SetWholeListXml(ListingOf({SampleMachineElements()[3]}));
        const fs::path facts = test::PathFromText(installation.job.factsPath);
        if (upgrade) {
            const fs::path executable = installation.mame.Executable();
            fs::last_write_time(executable, fs::last_write_time(executable) + 1h);
        } else {
            std::string bytes = test::ReadBytes(facts);
            // The first "pacman" in the stored bytes gets a capital P; the worker then asks MAME
            // again instead of handing on the file's five machines.
            bytes[bytes.find("pacman")] = 'P';
            test::WriteBytes(facts, bytes);
        }
        MachineFactsWorker worker;
        worker.Request(installation.job);
        const auto result = NextResult(worker);
        ASSERT_TRUE(result);
        EXPECT_EQ(Names(result->machines), std::vector<std::u16string>{u"namco51"})
            << (upgrade ? "upgrade" : "damage");
    }
}

TEST(MachineFactsWorker, StopEndsMameAndKeepsTheOldFacts) {
    Installation installation;
    installation.mame.SetWholeListXml(ListingOf({SampleMachineElements()[3]}));
    ASSERT_EQ(CaptureMachineFacts(installation.job.executablePath, installation.job.factsPath),
              FactsCapture::kCaptured);
    const fs::path facts = test::PathFromText(installation.job.factsPath);
    const std::string old = test::ReadBytes(facts);
    // The executable is made newer so the worker must ask MAME, which is set to hang.
    fs::last_write_time(installation.mame.Executable(),
                        fs::last_write_time(installation.mame.Executable()) + 1h);
    installation.mame.SetWholeListXml(SampleListing());
    installation.mame.Set(StubSwitch::kHang);
    MachineFactsWorker worker;
    worker.Request(installation.job);
    // Stop is called only once a capture is under way, so it has to end a running MAME.
    WaitUntil([&] { return worker.CurrentProgress().capturing; }, "MAME to be asked");
    worker.Stop();

    // After Stop there is no result, the old facts stay byte for byte, and the data folder holds
    // only the facts file.
    EXPECT_TRUE(worker.TakeResults().empty());
    EXPECT_TRUE(worker.Idle());
    EXPECT_EQ(test::ReadBytes(facts), old);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(installation.data)) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{facts.filename().string()});
    worker.Request(installation.job);  // stopped for good
    EXPECT_TRUE(worker.Idle());
}

// Another instance is asking the same MAME: its answer is taken once it has
// one, and MAME is not asked twice.
TEST(MachineFactsWorker, TakesTheAnswerOfAnotherInstanceAskingTheSameMame) {
    Installation installation;
    installation.mame.SetWholeListXml(SampleListing());
    Installation other;  // its answer stands in for the other instance's
    other.mame.SetWholeListXml(ListingOf({SampleMachineElements()[3]}));
    ASSERT_EQ(CaptureMachineFacts(other.job.executablePath, other.job.factsPath),
              FactsCapture::kCaptured);
    MachineFactsWorker worker;
    std::atomic<int> told{0};
    worker.SetListener([&] { ++told; });
    {
        // The lock is taken before the request, so the worker finds it held at its first try.
        const platform::FileLock lock(platform::LockPathFor(installation.job.factsPath));
        ASSERT_TRUE(lock.Held());
        worker.Request(installation.job);
        // Its progress went up and down again: it found the lock taken.
        WaitUntil([&] { return told.load() >= 2; }, "the worker to try");
        EXPECT_TRUE(worker.TakeResults().empty());
        // While still holding the lock, the test writes this installation's facts from the other's
        // one-machine file, as the other instance would.
        MachineFactsWriter writer(installation.job.factsPath,
                                  *platform::StampOfFile(installation.job.executablePath),
                                  installation.job.executablePath);
        ASSERT_TRUE(ReadMachineFacts(other.job.factsPath, other.job.executablePath,
                                     [&](MachineFact&& machine) { writer.Add(machine); }));
        ASSERT_TRUE(writer.Commit(u"other", 1));
    }
    // With the lock released, the worker hands on the facts the other instance wrote: namco51
    // only, not the five its own stub would answer.
    const auto result = NextResult(worker);
    ASSERT_TRUE(result);
    EXPECT_EQ(Names(result->machines), std::vector<std::u16string>{u"namco51"});
}

TEST(MachineFactsWorker, AMameQueuedOrInWorkIsNotQueuedAgain) {
    Installation installation;
    installation.mame.SetWholeListXml(SampleListing());
    // The delay keeps the first request queued or in work while the other four arrive.
    installation.mame.Set(StubSwitch::kDelay, "300");
    MachineFactsWorker worker;
    // Five requests for the same job give one result and, once idle, none more.
    for (int i = 0; i < 5; ++i) {
        worker.Request(installation.job);
    }
    ASSERT_TRUE(NextResult(worker));
    WaitUntil([&] { return worker.Idle(); }, "the worker to be idle");
    EXPECT_TRUE(worker.TakeResults().empty());
}

}  // namespace
}  // namespace tovrelo
