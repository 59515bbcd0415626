// The audit on its own thread: every set judged in the order asked, a new
// job taking the place of one in work, and the facts read from the
// executable's facts file.
#include "games/audit_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "app/machine_facts_file.h"
#include "platform/file_stamp.h"
#include "platform/unicode.h"
#include "support/rom_set_files.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char16_t* kMame = u"/opt/mame/mame";

MachineFact Machine(std::u16string name, std::uint32_t crc) {
    MachineFact machine;
    machine.name = std::move(name);
    RomFact rom;
    rom.name = u"a.bin";
    rom.size = 4;
    rom.crc = crc;
    machine.roms.push_back(rom);
    return machine;
}

std::vector<AuditWorker::Result> WaitForIdle(AuditWorker& worker) {
    std::vector<AuditWorker::Result> results;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!worker.Idle() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(worker.Idle());
    for (auto& result : worker.TakeResults()) {
        results.push_back(std::move(result));
    }
    return results;
}

TEST(AuditWorker, JudgesTheSetsInTheOrderAsked) {
    test::TemporaryDirectory dir;
    const std::u16string facts = dir.Text("Machines.lst");
    {
        MachineFactsWriter writer(facts, platform::FileStamp{1, 2}, kMame);
        for (std::uint32_t i = 0; i < 300; ++i) {
            writer.Add(Machine(u"m" + std::u16string(1, char16_t(u'a' + i % 26)) +
                                   std::u16string(1, char16_t(u'a' + i / 26)),
                               i));
        }
        ASSERT_TRUE(writer.Commit(u"0.251", 0));
    }
    fs::create_directories(dir.Path() / "roms");
    test::WriteStoredZip(dir.Path() / "roms" / "maa.zip", {{"a.bin", 4, 0}});
    test::WriteStoredZip(dir.Path() / "roms" / "mba.zip", {{"a.bin", 4, 7}});

    AuditWorker::Job job;
    job.sources[kMame] = {facts, {dir.Text("roms")}};
    job.keptPath = dir.Text("SetDirectories.lst");
    for (const char16_t* name : {u"mba", u"maa", u"nothing", u"mca"}) {
        job.sets.push_back({kMame, name});
    }
    job.sets.push_back({u"/another/mame", u"maa"});
    int told = 0;
    AuditWorker worker;
    worker.SetListener([&] { ++told; });
    worker.Start(job);
    const auto results = WaitForIdle(worker);
    ASSERT_EQ(results.size(), 5u);
    const AuditState states[] = {AuditState::kIncomplete, AuditState::kComplete,
                                 AuditState::kUnknown, AuditState::kIncomplete,
                                 AuditState::kUnknown};
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].name, job.sets[i].name);
        EXPECT_EQ(results[i].verdict.state, states[i]) << i;
    }
    EXPECT_GE(told, 1);
    EXPECT_EQ(ReadSetDirectories(job.keptPath).size(), 2u);

    // A job started while another is in work replaces it.
    AuditWorker::Job many = job;
    for (int i = 0; i < 2000; ++i) {
        many.sets.push_back({kMame, u"maa"});
    }
    worker.Start(many);
    job.sets.resize(2);
    worker.Start(job);
    const auto last = WaitForIdle(worker);
    ASSERT_GE(last.size(), 2u);
    EXPECT_EQ(last[last.size() - 2].name, u"mba");
    EXPECT_EQ(last.back().verdict.state, AuditState::kComplete);
}

// A catalogue this large is shared between two cores, each reading the
// archives of its own sets: every set is judged once and rightly, and the
// kept directories hold every archive either of them read.
TEST(AuditWorker, ALargeCatalogueIsJudgedWhole) {
    test::TemporaryDirectory dir;
    const std::u16string facts = dir.Text("Machines.lst");
    const auto machines = static_cast<std::uint32_t>(kAuditedOnTwoCores + 500);
    const auto nameOf = [](std::uint32_t i) {
        return u"m" + platform::FromUtf8(std::to_string(i));
    };
    {
        MachineFactsWriter writer(facts, platform::FileStamp{1, 2}, kMame);
        for (std::uint32_t i = 0; i < machines; ++i) {
            writer.Add(Machine(nameOf(i), i));
        }
        ASSERT_TRUE(writer.Commit(u"0.251", 0));
    }
    // Even machines have their ROM, odd ones a ROM of the wrong CRC-32, and
    // every tenth has no set at all.
    fs::create_directories(dir.Path() / "roms");
    std::size_t archives = 0;
    for (std::uint32_t i = 0; i < machines; ++i) {
        if (i % 10 != 9) {
            test::WriteStoredZip(dir.Path() / "roms" / (platform::ToUtf8(nameOf(i)) + ".zip"),
                                 {{"a.bin", 4, i % 2 == 0 ? i : i + 1}});
            ++archives;
        }
    }
    AuditWorker::Job job;
    job.sources[kMame] = {facts, {dir.Text("roms")}};
    job.keptPath = dir.Text("SetDirectories.lst");
    for (std::uint32_t i = 0; i < machines; ++i) {
        job.sets.push_back({kMame, nameOf(i)});
    }
    AuditWorker worker;
    worker.Start(job);
    const auto results = WaitForIdle(worker);
    ASSERT_EQ(results.size(), machines);
    std::set<std::u16string> judged;
    for (const auto& result : results) {
        const auto i =
            static_cast<std::uint32_t>(std::stoul(platform::ToUtf8(result.name).substr(1)));
        EXPECT_TRUE(judged.insert(result.name).second) << i << " judged twice";
        const AuditState expected =
            i % 2 == 0 && i % 10 != 9 ? AuditState::kComplete : AuditState::kIncomplete;
        EXPECT_EQ(result.verdict.state, expected) << i;
    }
    EXPECT_EQ(ReadSetDirectories(job.keptPath).size(), archives);
}

}  // namespace
}  // namespace tovrelo
