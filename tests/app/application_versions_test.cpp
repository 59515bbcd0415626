/*
 * Checks that application versions are read in the background: Load starts the reads, and
 * CollectApplicationVersions waits for them and writes each result into its registry entry. Stub
 * executables answer a version query with chosen text, after a delay or only once released, so
 * answers can arrive in any order. The tests compare results with Sequential, the plain
 * LoadApplications result, which the background path must reproduce entry for entry.
 * ApplicationVersionReader is also driven directly to check its Start, Ready and Collect contract
 * and that its destructor waits.
 */
#include "app/application_versions.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/application_state.h"
#include "platform/unicode.h"
#include "support/prerequisites.h"
#include "support/stub_mame.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

using platform::FromUtf8;
using test::StubMame;
using test::StubSwitch;
using test::TemporaryDirectory;
using test::WriteBytes;

// Five MAME installations with their own versions, registered in a data
// directory, in an order that is neither that of their names nor of their
// versions.
class FiveMames : public ::testing::Test {
  protected:
    FiveMames() {
        const char* const versions[] = {"0.139 (mame0139)", "0.251 (stub)", "0.37b16 (old)",
                                        "0.106", "1.2.3 (new)"};
        std::string body;
        for (int i = 0; i < 5; ++i) {
            // Stub i is named mame(4-i), so the names run from mame4 down to mame0 while the
            // versions follow the array; neither is in sorted order.
            auto& stub =
                stubs.emplace_back(std::make_unique<StubMame>(dir, "mame" + std::to_string(4 - i)));
            stub->SetVersion(versions[i]);
            body += "<app FullPath=\"" + stub->Executable().string() + "\"/>\r\n";
        }
        WriteBytes(dir.Path() / "Apps.xml",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<apps>\r\n<head>\r\n"
                   "<title>Applications</title>\r\n</head>\r\n<body>\r\n" +
                       body + "</body>\r\n</apps>\r\n");
    }

    // What reading them one after the other gives.
    MameApplications Sequential() const {
        MameApplications applications;
        LoadApplications(dir.Text("Apps.xml"), applications);
        return applications;
    }

    // Compares every field the version read fills, and streams the index so that a failure names
    // the entry.
    static void ExpectSame(const MameApplications& actual, const MameApplications& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].fullPath, expected[i].fullPath) << i;
            EXPECT_EQ(actual[i].productName, expected[i].productName) << i;
            EXPECT_EQ(actual[i].fileDescription, expected[i].fileDescription) << i;
            EXPECT_EQ(actual[i].productVersion, expected[i].productVersion) << i;
            EXPECT_EQ(actual[i].versionNumber, expected[i].versionNumber) << i;
        }
    }

    TemporaryDirectory dir;
    std::vector<std::unique_ptr<StubMame>> stubs;
};

TEST_F(FiveMames, SlowAnswersGiveTheVersionsOfTheSequentialLoadInRegistryOrder) {
    TOVRELO_POSIX_ONLY(
        "Windows programs are never asked their version, and every copy of the stub has "
        "the one version of its resource");
    const MameApplications expected = Sequential();
    ASSERT_EQ(expected.size(), 5u);
    // The sequential parse keeps only the text before the parenthesis, so "0.139 (mame0139)"
    // becomes 0.139, and "1.2.3 (new)" yields the number 123.
    EXPECT_EQ(expected[0].productVersion, u"0.139");
    EXPECT_EQ(expected[2].productVersion, u"0.37b16");
    EXPECT_EQ(expected[4].versionNumber, 123);

    // The first entry answers last, the last first.
    for (int i = 0; i < 5; ++i) {
        // The delays are 300, 240, 180, 120 and 60 for entries 0 to 4, so the answers return in
        // reverse registry order and must still land on their own entries.
        stubs[static_cast<std::size_t>(i)]->Set(StubSwitch::kDelay, std::to_string(300 - 60 * i));
    }
    ApplicationState state;
    state.Load(dir.Text());
    state.CollectApplicationVersions();
    EXPECT_TRUE(state.ApplicationVersionsReady());
    ExpectSame(state.applications, expected);
}

TEST_F(FiveMames, LoadDoesNotWaitForTheAnswers) {
    const MameApplications expected = Sequential();
    for (const auto& stub : stubs) {
        stub->Set(StubSwitch::kHeld);
    }
    ApplicationState state;
    state.Load(dir.Text());
    // Every stub is held, so no answer can be in.
    EXPECT_FALSE(state.ApplicationVersionsReady());
    // Paths are filled at once, but versions stay empty until collection.
    ASSERT_EQ(state.applications.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(state.applications[i].fullPath, expected[i].fullPath);
        EXPECT_EQ(state.applications[i].productVersion, u"");
    }

    for (const auto& stub : stubs) {
        // Releasing the stubs lets the pending reads finish; Collect then gives the same values as
        // the sequential load.
        stub->Clear(StubSwitch::kHeld);
    }
    state.CollectApplicationVersions();
    EXPECT_TRUE(state.ApplicationVersionsReady());
    ExpectSame(state.applications, expected);
}

// Reads left waiting at load start whichever way they are first asked for, so
// no menu or window is left without the versions.
TEST_F(FiveMames, ReadsLeftWaitingStartWhenAskedFor) {
    const MameApplications expected = Sequential();
    using Ask = void (*)(ApplicationState&);
    const std::pair<const char*, Ask> ways[] = {
        {"collected", [](ApplicationState& state) { state.CollectApplicationVersions(); }},
        {"started and polled",
         [](ApplicationState& state) {
             // Waiting reads are not ready, and asking does not start them.
             EXPECT_FALSE(state.ApplicationVersionsReady());
             EXPECT_FALSE(state.ApplicationVersionsReady());
             state.StartApplicationVersionReads();
             state.StartApplicationVersionReads();  // a second start changes nothing
             // The 60 second deadline keeps a read that never ends from hanging the test; the 5 ms
             // sleep only paces the polling.
             const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             while (!state.ApplicationVersionsReady() &&
                    std::chrono::steady_clock::now() < deadline) {
                 std::this_thread::sleep_for(std::chrono::milliseconds(5));
             }
             ASSERT_TRUE(state.ApplicationVersionsReady()) << "the reads never ended";
             state.CollectApplicationVersions();
         }},
    };
    for (const auto& [name, ask] : ways) {
        ApplicationState state;
        // kWhenAsked makes LoadRegistry leave the reads unstarted, and LoadLists reads the
        // remaining files; each way in the table must then start and finish them.
        state.LoadRegistry(dir.Text(), ApplicationState::VersionReads::kWhenAsked);
        state.LoadLists();
        ask(state);
        EXPECT_TRUE(state.ApplicationVersionsReady()) << name;
        ExpectSame(state.applications, expected);
    }
}

TEST_F(FiveMames, CollectingTwiceKeepsTheFirstResults) {
    ApplicationState state;
    state.Load(dir.Text());
    state.CollectApplicationVersions();
    // Later changes are the registry's own, not undone by a second collection.
    state.applications[1].productVersion = u"changed";
    // The second call must leave the edited entry as it is.
    state.CollectApplicationVersions();
    EXPECT_EQ(state.applications[1].productVersion, u"changed");
}

TEST(ApplicationVersionReader, AnEntryRemovedBeforeCollectionIsSkipped) {
    TOVRELO_POSIX_ONLY(
        "Windows programs are never asked their version, and every copy of the stub has "
        "the one version of its resource");
    TemporaryDirectory dir;
    const StubMame first(dir, "first");
    const StubMame second(dir, "second");
    first.SetVersion("0.139");
    second.SetVersion("0.251");
    MameApplications applications(2);
    applications[0].fullPath = first.ExecutableText();
    applications[1].fullPath = second.ExecutableText();

    ApplicationVersionReader reader;
    reader.Start(applications);
    applications.erase(applications.begin());
    // Collect must match results to the entries left after the erase, not by position; matched by
    // position, the survivor would get first's 0.139.
    reader.Collect(applications);
    ASSERT_EQ(applications.size(), 1u);
    EXPECT_EQ(applications[0].fullPath, second.ExecutableText());
    EXPECT_EQ(applications[0].productVersion, u"0.251");
    EXPECT_EQ(applications[0].versionNumber, 251);
}

// A reader that was never started counts as ready, and its Collect leaves existing values alone.
TEST(ApplicationVersionReader, NothingStartedIsReadyAndCollectsNothing) {
    ApplicationVersionReader reader;
    EXPECT_TRUE(reader.Ready());
    MameApplications applications(1);
    applications[0].fullPath = u"/nowhere/mame";
    applications[0].productVersion = u"0.1";
    reader.Collect(applications);
    EXPECT_EQ(applications[0].productVersion, u"0.1");

    reader.Start({});
    EXPECT_TRUE(reader.Ready());
}

TEST(ApplicationVersionReader, ADestroyedReaderWaitsForItsReads) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    stub.Set(StubSwitch::kDelay, "100");
    MameApplications applications(3);
    for (auto& application : applications) {
        application.fullPath = stub.ExecutableText();
    }
    {
        ApplicationVersionReader reader;
        // The reader goes out of scope while each of the three reads still has its 100 ms delay
        // ahead, so its destructor has to wait for them.
        reader.Start(applications);
    }
#ifndef _WIN32
    // Each read's MAME has ended and been reaped: the reads were waited for,
    // not left writing into a freed reader.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a read was still running";
#endif
}

}  // namespace
}  // namespace tovrelo
