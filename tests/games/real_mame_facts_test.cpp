// The facts of Debian's MAME: its whole -listxml (asked for once per build
// folder and kept there) handed to the capture as MAME's answer, then read
// back from the facts file and compared with the listing itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/machine_facts_file.h"
#include "games/machine_facts_capture.h"
#include "platform/unicode.h"
#include "support/prerequisites.h"
#include "support/real_mame_listing.h"
#include "support/stub_mame.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;

// Points a stub MAME at the real listing through a symlinked listxml.xml, captures machine facts
// from it into Machines.lst, then reads the facts back. Two checks follow: totals, and a few
// chosen machines. CountListing counts the same attributes straight from the listing's lines, so
// the two Counts must agree. The machines named in kTable are kept whole for field checks: clones,
// BIOS rows, devices, never-dumped, bad-dump and optional ROMs, a default BIOS, disks and a
// machine without ROMs.
struct Counts {
    long machines = 0, bios = 0, devices = 0, mechanical = 0, notRunnable = 0, roms = 0, disks = 0;
    friend bool operator==(const Counts&, const Counts&) = default;
};

// Lets gtest print both sides when an EXPECT_EQ on Counts fails.
std::ostream& operator<<(std::ostream& out, const Counts& counts) {
    return out << counts.machines << " machines, " << counts.bios << " BIOS, " << counts.devices
               << " devices, " << counts.mechanical << " mechanical, " << counts.notRunnable
               << " not runnable, " << counts.roms << " ROMs, " << counts.disks << " disks";
}

// Counted from the listing's lines as MAME writes them, without any markup
// reader: a machine's start tag on a line of its own, a ROM or disk a line.
Counts CountListing(const fs::path& listing) {
    // Each attribute is found as a substring of the start-tag line and adds one when present. ROM
    // and disk lines are recognised by their two leading tabs, so such elements at any other depth
    // are not counted.
    Counts counts;
    std::ifstream in(listing, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("\t<machine ")) {
            ++counts.machines;
            counts.bios += line.find(" isbios=\"yes\"") != std::string::npos;
            counts.devices += line.find(" isdevice=\"yes\"") != std::string::npos;
            counts.mechanical += line.find(" ismechanical=\"yes\"") != std::string::npos;
            counts.notRunnable += line.find(" runnable=\"no\"") != std::string::npos;
        } else if (line.starts_with("\t\t<rom ")) {
            ++counts.roms;
        } else if (line.starts_with("\t\t<disk ")) {
            ++counts.disks;
        }
    }
    return counts;
}

// Returns the first ROM row with exactly this name, or null; the pointer is valid only while the
// machine is unchanged.
const RomFact* FindRom(const MachineFact& machine, std::u16string_view name) {
    for (const auto& rom : machine.roms) {
        if (rom.name == name) {
            return &rom;
        }
    }
    return nullptr;
}

bool UsesDevice(const MachineFact& machine, std::u16string_view device) {
    return std::find(machine.deviceRefs.begin(), machine.deviceRefs.end(), device) !=
           machine.deviceRefs.end();
}

TEST(RealMameFacts, AgreeWithMamesOwnListing) {
    const auto listing = test::RealMameListing();
    if (!listing) {
        TOVRELO_MISSING_PREREQUISITE(test::kDebianMame << " is missing or gave no listing");
    }
    test::TemporaryDirectory dir;
    const test::StubMame mame(dir);
    // The stub is given the real listing as its listxml.xml, through a symlink rather than a copy.
    fs::create_symlink(*listing, mame.Folder() / "listxml.xml");
    const std::u16string facts = dir.Text("Machines.lst");
    // The capture must report kCaptured before the facts file is read back with the same
    // executable text.
    ASSERT_EQ(CaptureMachineFacts(mame.ExecutableText(), facts), FactsCapture::kCaptured);

    Counts counts;
    std::map<std::u16string, MachineFact> table;
    const std::u16string kTable[] = {u"pacman", u"mslug",   u"neogeo",  u"namco51",
                                     u"19in1",  u"005",     u"990189v", u"32x_mcdj",
                                     u"2spicy", u"puckman", u"pong"};
    MachineFactsSource source;
    ASSERT_TRUE(ReadMachineFacts(
        facts, mame.ExecutableText(),
        [&](MachineFact&& machine) {
            // Counts the same fields for every machine read that CountListing counts from text;
            // runnable is a flag, so its negation is what counts here.
            ++counts.machines;
            counts.bios += machine.isBios;
            counts.devices += machine.isDevice;
            counts.mechanical += machine.isMechanical;
            counts.notRunnable += !machine.runnable;
            counts.roms += static_cast<long>(machine.roms.size());
            counts.disks += static_cast<long>(machine.disks.size());
            // Only kTable machines are kept; every other machine is counted and then dropped.
            if (std::find(std::begin(kTable), std::end(kTable), machine.name) != std::end(kTable)) {
                table.emplace(machine.name, std::move(machine));
            }
        },
        &source));
    EXPECT_EQ(counts, CountListing(*listing));
    // outputSize must equal the listing's size in bytes, so the capture took in the whole listing.
    EXPECT_EQ(source.outputSize, fs::file_size(*listing));
    // Exact totals are checked only for build 0.251; other builds must still match their own line
    // counts above.
    if (source.build.starts_with(u"0.251 ")) {
        EXPECT_EQ(counts, (Counts{45294, 74, 5848, 15505, 5848, 336504, 1273}));
    }
    // Each kTable name must have been read, since emplace keeps one entry per name.
    ASSERT_EQ(table.size(), std::size(kTable));

    const MachineFact& pacman = table[u"pacman"];
    EXPECT_EQ(pacman.cloneOf, u"puckman");
    EXPECT_EQ(pacman.romOf, u"puckman");
    EXPECT_EQ(pacman.year, u"1980");
    EXPECT_EQ(pacman.manufacturer, u"Namco (Midway license)");
    EXPECT_EQ(pacman.driverStatus, DriverStatus::kGood);
    EXPECT_EQ(pacman.players, 2);
    EXPECT_EQ(pacman.buttons, 0);
    EXPECT_TRUE(UsesDevice(pacman, u"z80"));
    const RomFact* merged = FindRom(pacman, u"82s123.7f");
    ASSERT_NE(merged, nullptr);
    // A clone's row shared with its parent carries, in merge, the name the parent gives that file.
    EXPECT_EQ(*merged,
              (RomFact{u"82s123.7f", 32, 0x2fc650bdu, u"pm1-1.7f", DumpStatus::kGood, u"", false}));
    EXPECT_TRUE(table[u"puckman"].cloneOf.empty());
    EXPECT_EQ(table[u"puckman"].roms.size(), 16u);

    const MachineFact& mslug = table[u"mslug"];
    EXPECT_EQ(mslug.romOf, u"neogeo");
    EXPECT_TRUE(mslug.cloneOf.empty());
    EXPECT_EQ(mslug.buttons, 4);
    const RomFact* biosRom = FindRom(mslug, u"sp-s2.sp1");
    ASSERT_NE(biosRom, nullptr);
    EXPECT_EQ(biosRom->bios, u"euro");
    // A BIOS row of a game names the matching row of its BIOS set in merge.
    EXPECT_EQ(biosRom->merge, u"sp-s2.sp1");
    EXPECT_EQ(biosRom->crc, 0x9036d879u);

    EXPECT_TRUE(table[u"neogeo"].isBios);
    EXPECT_TRUE(table[u"neogeo"].runnable);
    const MachineFact& namco51 = table[u"namco51"];
    EXPECT_TRUE(namco51.isDevice);
    EXPECT_FALSE(namco51.runnable);
    EXPECT_EQ(namco51.driverStatus, DriverStatus::kUnknown);
    EXPECT_EQ(namco51.roms, (std::vector<RomFact>{{u"51xx.bin", 1024, 0xc2f57ef8u, u"",
                                                   DumpStatus::kGood, u"", false}}));

    const RomFact* noDump = FindRom(table[u"19in1"], u"19in1_eeprom.bin");
    ASSERT_NE(noDump, nullptr);
    EXPECT_EQ(noDump->status, DumpStatus::kNoDump);
    // A ROM that was never dumped has no CRC but keeps its size.
    EXPECT_EQ(noDump->crc, std::nullopt);
    EXPECT_EQ(noDump->size, 512u);
    const RomFact* badDump = FindRom(table[u"005"], u"6331.sound-u8");
    ASSERT_NE(badDump, nullptr);
    EXPECT_EQ(badDump->status, DumpStatus::kBadDump);
    EXPECT_EQ(badDump->crc, 0x1d298cb0u);
    const RomFact* optional = FindRom(table[u"990189v"], u"demo1000.u13");
    ASSERT_NE(optional, nullptr);
    EXPECT_TRUE(optional->optional);
    EXPECT_EQ(table[u"32x_mcdj"].defaultBios, u"v100g");
    ASSERT_FALSE(table[u"2spicy"].disks.empty());
    // The disk's merge names its parent's disk, which has the same name.
    EXPECT_EQ(table[u"2spicy"].disks[0].merge, table[u"2spicy"].disks[0].name);
    EXPECT_EQ(table[u"2spicy"].romOf, u"lindbios");
    EXPECT_TRUE(table[u"pong"].roms.empty());
    EXPECT_TRUE(UsesDevice(table[u"pong"], u"netlist_cpu"));
}

}  // namespace
}  // namespace tovrelo
