/*
 * Checks FlagMachinesThatAreNoGames, which sets each entry's system-machine and system-driver
 * flags from the machine facts known for that entry's executable, while keeping the flags the user
 * set. The test expects true from a call that changes flags and false from a repeat over the same
 * facts. Entries of an executable with no facts stay unflagged.
 */
#include "games/system_machine_flags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovrelo {
namespace {

// The last argument goes into isSystemDriver; isSystemMachine is left as GameEntry starts it.
GameEntry Entry(const char16_t* executable, const char16_t* name, const char16_t* romPath,
                bool flaggedByUser) {
    GameEntry entry;
    entry.executablePath = executable;
    entry.shortName = name;
    entry.romPath = romPath;
    entry.isSystemDriver = flaggedByUser;
    return entry;
}

struct Flags {
    bool systemDriver;
    bool systemMachine;
    friend bool operator==(const Flags&, const Flags&) = default;
};

// Flags are taken in entry order, so each row of an expected vector matches the entry at the same
// place.
std::vector<Flags> FlagsOf(const std::vector<GameEntry>& entries) {
    std::vector<Flags> flags;
    for (const auto& entry : entries) {
        flags.push_back({entry.isSystemDriver, entry.isSystemMachine});
    }
    return flags;
}

TEST(FlagMachinesThatAreNoGames, FlagsTheMachinesTheirMameNamesNoGamesAndKeepsTheUsersFlags) {
    KnownMachines known;
    // Each fact pairs machine flags with an optional driver status. The expectations treat BIOS,
    // device and not-runnable machines as system machines, but not a mechanical-only machine or
    // one with no flags.
    known.Set(u"/a/mame", {{u"neogeo", {kMachineBios, DriverStatus::kGood}},
                           {u"namco51", {kMachineDevice | kMachineNotRunnable}},
                           {u"broken", {kMachineNotRunnable}},
                           {u"lasergame", {kMachineMechanical}},
                           {u"pong", {0, DriverStatus::kGood}}});
    // The user's flags are kept by ROM path. The /b neogeo entry shares such a path, yet it stays
    // unflagged while its MAME has no facts.
    SystemDriverSet userFlags;
    userFlags.Add(u"/roms/pong.zip");
    userFlags.Add(u"/roms/neogeo.zip");
    std::vector<GameEntry> entries = {
        Entry(u"/a/mame", u"neogeo", u"/roms/neogeo.zip", true),
        Entry(u"/a/mame", u"namco51", u"/roms/namco51.zip", false),
        Entry(u"/a/mame", u"broken", u"/roms/broken.zip", false),
        Entry(u"/a/mame", u"lasergame", u"/roms/lasergame.zip", false),  // mechanical: a game
        Entry(u"/a/mame", u"pong", u"/roms/pong.zip", true),
        Entry(u"/a/mame", u"unknown", u"/roms/unknown.zip", false),
        // Another MAME knows nothing of its machines yet.
        Entry(u"/b/mame", u"neogeo", u"/roms/neogeo.zip", false),
    };
    EXPECT_TRUE(FlagMachinesThatAreNoGames(known, userFlags, entries));
    EXPECT_EQ(FlagsOf(entries), (std::vector<Flags>{{true, true},
                                                    {true, true},
                                                    {true, true},
                                                    {false, false},
                                                    {true, false},
                                                    {false, false},
                                                    {false, false}}));
    EXPECT_FALSE(FlagMachinesThatAreNoGames(known, userFlags, entries));

    // Later facts where neither neogeo nor namco51 is a system machine: the
    // user's own flag stays, the one that came from the facts goes.
    known.Set(u"/a/mame", {{u"broken", {kMachineNotRunnable}}});
    known.Set(u"/b/mame", {{u"neogeo", {kMachineBios}}});
    EXPECT_TRUE(FlagMachinesThatAreNoGames(known, userFlags, entries));
    EXPECT_EQ(FlagsOf(entries), (std::vector<Flags>{{true, false},
                                                    {false, false},
                                                    {true, true},
                                                    {false, false},
                                                    {true, false},
                                                    {false, false},
                                                    {true, true}}));
}

}  // namespace
}  // namespace tovrelo
