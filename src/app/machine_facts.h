#pragma once
// What MAME's own machine list (-listxml) says about each machine, as far as
// the program uses it: which machines are no games (BIOS sets, devices,
// machines MAME cannot run), how well each is emulated, and the ROMs and
// disks each needs.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tovrelo {

// A ROM's or disk's dump as MAME rates it.
enum class DumpStatus : std::uint8_t { kGood, kBadDump, kNoDump };

// The driver's own verdict on its emulation; devices have none.
enum class DriverStatus : std::uint8_t { kUnknown, kGood, kImperfect, kPreliminary };

struct RomFact {
    std::u16string name;
    std::uint64_t size = 0;
    std::optional<std::uint32_t> crc;  // none for a ROM never dumped
    std::u16string merge;              // the name in the parent's set, "" when its own
    DumpStatus status = DumpStatus::kGood;
    std::u16string bios;  // the BIOS choice it belongs to, "" for every choice
    bool optional = false;

    friend bool operator==(const RomFact&, const RomFact&) = default;
};

struct DiskFact {
    std::u16string name;
    std::u16string merge;
    DumpStatus status = DumpStatus::kGood;
    bool optional = false;

    friend bool operator==(const DiskFact&, const DiskFact&) = default;
};

struct MachineFact {
    std::u16string name;
    bool isBios = false;
    bool isDevice = false;
    bool isMechanical = false;
    bool runnable = true;
    std::u16string cloneOf;
    std::u16string romOf;
    std::u16string year;
    std::u16string manufacturer;
    DriverStatus driverStatus = DriverStatus::kUnknown;
    std::int32_t players = 0;
    std::int32_t buttons = 0;
    // The BIOS choice MAME takes when none is given; "" when it has none.
    std::u16string defaultBios;
    std::vector<RomFact> roms;
    std::vector<DiskFact> disks;
    // The devices the machine uses (device_ref), whose ROMs it needs too.
    std::vector<std::u16string> deviceRefs;

    friend bool operator==(const MachineFact&, const MachineFact&) = default;
};

// A BIOS set, a device or a machine MAME cannot run is no game of its own:
// such machines count as system drivers without the user's flag.
inline bool IsSystemMachine(const MachineFact& machine) {
    return machine.isBios || machine.isDevice || !machine.runnable;
}

}  // namespace tovrelo
