/*
 * Tests KnownMachines and RemoveFactsOfUnregisteredMames against fact files that
 * MachineFactsWriter writes into a temporary directory, one file per executable path.
 * LoadSummaries reads only the files of registered executables and knows only which machines are
 * no games. Per-game facts appear once Set supplies them, and they replace what the summary said.
 */
#include "app/known_machines.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

using test::TemporaryDirectory;

void WriteFacts(const TemporaryDirectory& dir, const std::u16string& executable,
                const std::vector<MachineFact>& machines) {
    // MachineFactsPath derives each executable's file from the directory and the executable path,
    // so the two MAMEs here get separate files.
    MachineFactsWriter writer(MachineFactsPath(dir.Text(), executable), {1, 2}, executable);
    for (const auto& machine : machines) {
        writer.Add(machine);
    }
    ASSERT_TRUE(writer.Commit(u"0.251", 1));
}

MachineFact Machine(const char16_t* name, bool bios, bool device) {
    MachineFact machine;
    machine.name = name;
    machine.isBios = bios;
    machine.isDevice = device;
    // A device is never runnable, so a device machine also carries kMachineNotRunnable, as the
    // namco51 check expects.
    machine.runnable = !device;
    machine.driverStatus = DriverStatus::kGood;
    return machine;
}

TEST(KnownMachines, TheSummariesOfTheRegisteredMamesTellTheMachinesThatAreNoGames) {
    TemporaryDirectory dir;
    const std::u16string first = dir.Text("mame1");
    const std::u16string second = dir.Text("mame2");
    const std::u16string unregistered = dir.Text("mame3");
    WriteFacts(dir, first,
               {Machine(u"neogeo", true, false), Machine(u"namco51", false, true),
                Machine(u"pong", false, false)});
    // These facts exist on disk, but mame3 is not in the applications list, so loading must pass
    // them over.
    WriteFacts(dir, unregistered, {Machine(u"neogeo", true, false)});
    MameApplications applications(2);
    applications[0].fullPath = first;
    applications[1].fullPath = second;  // no facts yet

    KnownMachines known;
    known.LoadSummaries(dir.Text(), applications);

    EXPECT_TRUE(known.Knows(first));
    EXPECT_FALSE(known.Knows(second));
    EXPECT_FALSE(known.Knows(unregistered));
    EXPECT_TRUE(known.IsNoGame(first, u"neogeo"));
    EXPECT_TRUE(known.IsNoGame(first, u"namco51"));
    // Before the whole file is read, the games are not known one by one.
    EXPECT_FALSE(known.IsNoGame(first, u"pong"));
    EXPECT_EQ(known.Find(first, u"pong"), nullptr);
    EXPECT_FALSE(known.IsNoGame(second, u"neogeo"));
    ASSERT_NE(known.Find(first, u"namco51"), nullptr);
    EXPECT_EQ(known.Find(first, u"namco51")->flags, kMachineDevice | kMachineNotRunnable);

    // Set replaces everything known for that MAME. Afterwards, neogeo from the summary no longer
    // counts as a no-game, and pong has the given status.
    known.Set(first, {{u"pong", {0, DriverStatus::kImperfect}}});
    EXPECT_FALSE(known.IsNoGame(first, u"neogeo"));
    ASSERT_NE(known.Find(first, u"pong"), nullptr);
    EXPECT_EQ(known.Find(first, u"pong")->driverStatus, DriverStatus::kImperfect);
}

TEST(RemoveFactsOfUnregisteredMames, RemovesOnlyTheFactsOfMamesNoLongerRegistered) {
    TemporaryDirectory dir;
    const std::u16string kept = dir.Text("mame1");
    const std::u16string removed = dir.Text("mame2");
    WriteFacts(dir, kept, {Machine(u"neogeo", true, false)});
    WriteFacts(dir, removed, {Machine(u"neogeo", true, false)});
    // These names resemble fact files or lock files without being the file of any registered
    // executable. The removal must leave each of them in place.
    const auto others = {"Machines-0123456789abcdef.txt", "Machines.lst", "System.lst",
                         ".Machines-0123456789abcdef.lst.lock"};
    for (const char* name : others) {
        test::WriteBytes(dir.Path() / name, "keep");
    }
    MameApplications applications(1);
    applications[0].fullPath = kept;

    // Only mame2's facts file is expected to go, since mame1 alone is registered.
    RemoveFactsOfUnregisteredMames(dir.Text(), applications);

    EXPECT_TRUE(std::filesystem::exists(test::PathFromText(MachineFactsPath(dir.Text(), kept))));
    EXPECT_FALSE(
        std::filesystem::exists(test::PathFromText(MachineFactsPath(dir.Text(), removed))));
    for (const char* name : others) {
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / name)) << name;
    }
}

}  // namespace
}  // namespace tovrelo
