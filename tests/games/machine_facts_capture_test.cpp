/*
 * Tests CaptureMachineFacts, which runs a MAME executable (here StubMame, whose answer and
 * behaviour the tests set through SetWholeListXml and Set), reads its listing and stores the
 * machines in the facts file at the path MachineFactsPath gives, returning a FactsCapture outcome.
 * Installation prepares a temporary directory with the stub and a data folder, and ReadFacts reads
 * the result back through ReadMachineFacts. The tests check that only an answer from a MAME that
 * ended well replaces the facts file, that a stop, a lock held elsewhere, a missing executable or
 * a special file leave the old facts byte for byte, and that the data folder holds nothing but the
 * facts file afterwards.
 */
#include "games/machine_facts_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/machine_facts_file.h"
#include "games/machine_listing_sample.h"
#include "platform/file_lock.h"
#include "platform/file_stamp.h"
#include "support/stub_mame.h"
#include "support/temporary_directory.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "app/leftover_saves.h"
#include "support/special_files.h"
#endif

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ReadBytes;
using test::SampleListing;
using test::SampleMachineElements;
using test::SampleMachineFacts;
using test::StubMame;
using test::StubSwitch;
using test::TemporaryDirectory;

// Members are built in declaration order: dir comes first because mame and data use it, and facts
// is set in the constructor once the data folder exists.
struct Installation {
    TemporaryDirectory dir;
    StubMame mame{dir};
    fs::path data = dir.Path() / "data";
    std::u16string facts;

    Installation() {
        fs::create_directories(data);
        facts = MachineFactsPath(test::PathText(data), mame.ExecutableText());
    }
};

// Returns nullopt when ReadMachineFacts reports failure, so an unreadable file is told apart from
// a readable file holding no machines.
std::optional<std::vector<MachineFact>> ReadFacts(const Installation& installation) {
    std::vector<MachineFact> machines;
    if (!ReadMachineFacts(installation.facts, installation.mame.ExecutableText(),
                          [&](MachineFact&& machine) { machines.push_back(std::move(machine)); })) {
        return std::nullopt;
    }
    return machines;
}

// An absent reading counts as no machines, which lets failed reads be compared with an empty name
// list.
std::vector<std::u16string> NamesOf(const std::optional<std::vector<MachineFact>>& machines) {
    std::vector<std::u16string> names;
    for (const auto& machine : machines.value_or(std::vector<MachineFact>{})) {
        names.push_back(machine.name);
    }
    return names;
}

// Sorted because directory_iterator gives entries in no set order.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string FactsFileName(const Installation& installation) {
    return test::PathFromText(installation.facts).filename().string();
}

TEST(CaptureMachineFacts, KeepsEveryMachineOfMamesAnswer) {
    Installation installation;
    const std::string listing = SampleListing();
    installation.mame.SetWholeListXml(listing);
    std::uint64_t lastBytes = 0, lastMachines = 0;
    std::vector<std::u16string> visited;
    FactsCaptureOptions options;
    // Byte counts must never go down between calls; the last call must report the whole listing
    // and every machine.
    options.progress = [&](std::uint64_t bytes, std::uint64_t machines) {
        EXPECT_GE(bytes, lastBytes);
        lastBytes = bytes;
        lastMachines = machines;
    };
    // visit receives the machines in listing order, as the name comparison below requires.
    options.visit = [&](const MachineFact& machine) { visited.push_back(machine.name); };

    ASSERT_EQ(CaptureMachineFacts(installation.mame.ExecutableText(), installation.facts, options),
              FactsCapture::kCaptured);

    EXPECT_EQ(ReadFacts(installation), SampleMachineFacts());
    EXPECT_EQ(visited, NamesOf(SampleMachineFacts()));
    EXPECT_EQ(lastBytes, listing.size());
    EXPECT_EQ(lastMachines, SampleMachineFacts().size());
    const auto summary =
        ReadMachineFactsSummary(installation.facts, installation.mame.ExecutableText());
    ASSERT_TRUE(summary);
    // The executable's stamp, the build text and the size of MAME's output are stored with the
    // facts.
    EXPECT_EQ(summary->source.stamp, platform::StampOfFile(installation.mame.ExecutableText()));
    EXPECT_EQ(summary->source.build, u"0.251 (unknown)");
    EXPECT_EQ(summary->source.outputSize, listing.size());
    // Only the facts file is left: no staging file, no lock.
    EXPECT_EQ(FilesIn(installation.data), std::vector<std::string>{FactsFileName(installation)});
}

// MAME's answer counts only when MAME ended by itself and well; otherwise the
// facts from before stay byte for byte.
TEST(CaptureMachineFacts, AnAnswerThatDidNotEndWellKeepsTheOldFacts) {
    // The first half of the sample's bytes, which ends partway through the listing.
    const auto elements = SampleMachineElements();
    const std::string halfListing = SampleListing().substr(0, SampleListing().size() / 2);
    struct Case {
        const char* name;
        StubSwitch stubSwitch;
        std::string value;
        std::string listing;
        FactsCapture expected;
    };
    // Killed after a complete answer still fails: what counts is how MAME ended, not how much it
    // printed. The hang relies on the time limit set below.
    const Case cases[] = {
        {"MAME killed halfway", StubSwitch::kCrash, "1", halfListing, FactsCapture::kFailed},
        {"MAME killed after answering", StubSwitch::kCrash, "1", SampleListing(),
         FactsCapture::kFailed},
        {"an error exit", StubSwitch::kExitCode, "3", SampleListing(), FactsCapture::kFailed},
        {"a MAME that never ends", StubSwitch::kHang, "1", SampleListing(), FactsCapture::kFailed},
    };
    for (const auto& each : cases) {
        Installation installation;
        // A first capture of a single machine gives the old facts each case must leave untouched.
        installation.mame.SetWholeListXml(test::ListingOf({elements[3]}));
        ASSERT_EQ(CaptureMachineFacts(installation.mame.ExecutableText(), installation.facts),
                  FactsCapture::kCaptured);
        const std::string old = ReadBytes(test::PathFromText(installation.facts));
        installation.mame.SetWholeListXml(each.listing);
        installation.mame.Set(each.stubSwitch, each.value);
        FactsCaptureOptions options;
        // Two seconds bounds the hanging case; the other cases end sooner by themselves.
        options.timeLimit = 2s;
        EXPECT_EQ(
            CaptureMachineFacts(installation.mame.ExecutableText(), installation.facts, options),
            each.expected)
            << each.name;
        EXPECT_EQ(ReadBytes(test::PathFromText(installation.facts)), old) << each.name;
        // No staging or lock file stays behind after a failed capture either.
        EXPECT_EQ(FilesIn(installation.data), std::vector<std::string>{FactsFileName(installation)})
            << each.name;
    }
}

TEST(CaptureMachineFacts, StoppingEndsMameAndKeepsTheOldFacts) {
    Installation installation;
    installation.mame.SetWholeListXml(SampleListing());
    installation.mame.Set(StubSwitch::kHang);
    int asked = 0;
    FactsCaptureOptions options;
    options.timeLimit = 10min;  // the stop, not the limit, must end it
    // keepGoing answers true on calls one to four and false on the fifth; expecting exactly 5
    // calls shows the capture stops at the first false and asks no more.
    options.keepGoing = [&] { return ++asked < 5; };
    EXPECT_EQ(CaptureMachineFacts(installation.mame.ExecutableText(), installation.facts, options),
              FactsCapture::kStopped);
    EXPECT_EQ(asked, 5);
    // There were no old facts, so a stopped capture leaves the data folder empty, with no lock
    // file either.
    EXPECT_TRUE(FilesIn(installation.data).empty());
}

TEST(CaptureMachineFacts, ACutOrGarbageAnswerGivesItsWellFormedMachines) {
    const std::string listing = SampleListing();
    struct Case {
        const char* name;
        std::string listing;
        std::string garbageSeed;  // the stub prints random bytes instead when set
        std::vector<std::u16string> machines;
    };
    const Case cases[] = {
        {"cut in the third machine",
         listing.substr(0, listing.find("sp-s2.sp1")),
         "",
         {u"puckman", u"pacman"}},
        {"random bytes", listing, "12345", {}},
        {"nothing", "", "", {}},
    };
    for (const auto& each : cases) {
        Installation installation;
        installation.mame.SetWholeListXml(each.listing);
        // An empty seed leaves the stub printing the set listing.
        if (!each.garbageSeed.empty()) {
            installation.mame.Set(StubSwitch::kGarbage, each.garbageSeed);
        }
        // Unlike a crash, a cut or garbage answer from a MAME that ended well is kCaptured; random
        // bytes give a readable facts file with no machines.
        EXPECT_EQ(CaptureMachineFacts(installation.mame.ExecutableText(), installation.facts),
                  FactsCapture::kCaptured)
            << each.name;
        const auto read = ReadFacts(installation);
        ASSERT_TRUE(read) << each.name;
        EXPECT_EQ(NamesOf(read), each.machines) << each.name;
    }
}

TEST(CaptureMachineFacts, AnotherInstanceAskingTheSameMameMakesItWait) {
    Installation installation;
    installation.mame.SetWholeListXml(SampleListing());
    {
        // Holding the lock at LockPathFor's path stands in for another instance; the capture
        // returns kBusy and writes no facts, then succeeds once the scope releases the lock.
        const platform::FileLock other(platform::LockPathFor(installation.facts));
        ASSERT_TRUE(other.Held());
        EXPECT_EQ(CaptureMachineFacts(installation.mame.ExecutableText(), installation.facts),
                  FactsCapture::kBusy);
        EXPECT_FALSE(fs::exists(test::PathFromText(installation.facts)));
    }
    EXPECT_EQ(CaptureMachineFacts(installation.mame.ExecutableText(), installation.facts),
              FactsCapture::kCaptured);
}

TEST(CaptureMachineFacts, AMissingMameCapturesNothing) {
    Installation installation;
    // The appended suffix makes the path name no file, so the run cannot start.
    EXPECT_EQ(
        CaptureMachineFacts(installation.mame.ExecutableText() + u"-gone", installation.facts),
        FactsCapture::kFailed);
    EXPECT_TRUE(FilesIn(installation.data).empty());
}

#ifndef _WIN32

TEST(CaptureMachineFacts, SpecialFilesWhereTheFactsBelongNeitherBlockNorAreReplaced) {
    for (const auto& special : test::kSpecialFiles) {
        Installation installation;
        installation.mame.SetWholeListXml(SampleListing());
        const fs::path path = test::PathFromText(installation.facts);
        // A special file that cannot be made on this system is skipped.
        if (!special.make(path)) {
            continue;
        }
        const std::string before = test::Describe(path);
        // The capture and the read run in a child process; any text the child reports is a
        // failure, and the special file must look the same before and after.
        const std::string report = test::RunInChild([&](int reportFd) {
            if (CaptureMachineFacts(installation.mame.ExecutableText(), installation.facts) !=
                FactsCapture::kFailed) {
                test::Report(reportFd, "not refused");
            }
            if (ReadFacts(installation)) {
                test::Report(reportFd, "read");
            }
        });
        EXPECT_EQ(report, "") << special.name;
        EXPECT_EQ(test::Describe(path), before) << special.name;
    }
}

// A listing of many machines, so that a capture takes long enough to be
// killed in the middle of it.
std::string LargeListing(int machines) {
    std::vector<std::string> elements;
    const std::string pattern = SampleMachineElements()[0];
    for (int i = 0; i < machines; ++i) {
        std::string element = pattern;
        element.replace(element.find("puckman"), 7, "m" + std::to_string(i));
        elements.push_back(element);
    }
    return test::ListingOf(elements);
}

// The program killed at any moment of a capture: the facts file is the old
// one or the whole new one, never a part; what the killed capture left
// behind goes at the next start.
TEST(CaptureMachineFacts, AProgramKilledDuringACaptureLeavesTheOldOrTheNewFacts) {
    Installation installation;
    installation.mame.SetWholeListXml(test::ListingOf({SampleMachineElements()[3]}));
    ASSERT_EQ(CaptureMachineFacts(installation.mame.ExecutableText(), installation.facts),
              FactsCapture::kCaptured);
    constexpr int kMachines = 4000;
    installation.mame.SetWholeListXml(LargeListing(kMachines));
    // How long a whole capture takes here, so that the kills fall across it.
    const auto start = std::chrono::steady_clock::now();
    {
        Installation timing;
        timing.mame.SetWholeListXml(LargeListing(kMachines));
        ASSERT_EQ(CaptureMachineFacts(timing.mame.ExecutableText(), timing.facts),
                  FactsCapture::kCaptured);
    }
    const auto whole = std::chrono::steady_clock::now() - start;
    std::mt19937 random(2024);
    int sawOld = 0, sawNew = 0;
    const fs::path facts = test::PathFromText(installation.facts);
    const std::string old = ReadBytes(facts);
    for (int round = 0; round < 8; ++round) {
        test::WriteBytes(facts, old);  // a round that got through replaced it
        // The child runs one capture and leaves with _exit, which skips destructors and exit
        // handlers of the test state it copied from the parent.
        const pid_t child = fork();
        if (child == 0) {
            CaptureMachineFacts(installation.mame.ExecutableText(), installation.facts);
            _exit(0);
        }
        // The delay is the timed capture scaled by 0 to 120 percent: a 2 s capture and a draw of
        // 60 give 1.2 s, and draws above 100 let some kills land after the capture has finished.
        const auto delay = std::chrono::duration_cast<std::chrono::microseconds>(whole) *
                           std::uniform_int_distribution<int>(0, 120)(random) / 100;
        std::this_thread::sleep_for(delay);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const auto read = ReadFacts(installation);
        ASSERT_TRUE(read) << "round " << round;
        // One machine must be the old namco51 facts; any other count must be the whole new
        // listing, never a part.
        if (read->size() == 1) {
            EXPECT_EQ((*read)[0].name, u"namco51");
            ++sawOld;
        } else {
            EXPECT_EQ(read->size(), static_cast<std::size_t>(kMachines));
            ++sawNew;
        }
        // After the leftovers of the killed capture are removed, only the facts file and lock
        // files may remain.
        RemoveLeftoverSaves(test::PathText(installation.data));
        const auto left = FilesIn(installation.data);
        for (const auto& name : left) {
            EXPECT_TRUE(name == FactsFileName(installation) || name.ends_with(".lock"))
                << name << " left after round " << round;
        }
    }
    // Only old facts are required to have been seen; whether any round got through depends on
    // timing.
    EXPECT_GT(sawOld, 0);
}

#endif

}  // namespace
}  // namespace tovrelo
