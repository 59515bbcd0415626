#pragma once
// Which sets will run: each machine's ROMs and disks looked for in the ROM
// folders the way MAME's own audit (-verifyroms) looks for them, from the
// sets' directories alone. A ROM is searched in the machine's set and then
// in those it names through romof (parent, BIOS); a device's ROMs in the
// device's set first. In an archive a member is taken by name and CRC-32,
// else by CRC-32 alone (a merged or renamed set), else by name; in a folder
// by name, and judged by its size. Every ROM of every BIOS choice is
// required, as MAME 0.251 requires them; a ROM never dumped or optional
// never is.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/machine_facts.h"
#include "games/rom_set_contents.h"

namespace tovrelo {

enum class AuditState : std::uint8_t {
    kUnknown,     // no facts about the machine (yet), or its sets could not be read
    kComplete,    // MAME says "good" or "best available"
    kIncomplete,  // files of its own are missing or wrong
    kNeeds,       // only files of another set are missing, and that set is absent
};

enum class AuditFault : std::uint8_t { kMissing, kWrongSize, kWrongCrc };

struct AuditProblem {
    std::u16string file;
    AuditFault fault = AuditFault::kMissing;
    // The machine or device whose set the file belongs to, "" for its own.
    std::u16string sharedWith;

    friend bool operator==(const AuditProblem&, const AuditProblem&) = default;
};

struct AuditVerdict {
    AuditState state = AuditState::kUnknown;
    // False where nothing of the machine's own was found: MAME then counts
    // the set as not there at all ("not found").
    bool seen = false;
    std::vector<AuditProblem> problems;  // each file once, in MAME's order
    std::vector<std::u16string> neededSets;

    friend bool operator==(const AuditVerdict&, const AuditVerdict&) = default;
};

// Every machine's facts by name.
using MachineTable = std::unordered_map<std::u16string, MachineFact>;

// What is worked out once per machine and kept for every set that needs it
// again (a BIOS's and a parent's devices): the devices with ROMs it uses.
class AuditMemo {
  public:
    const std::vector<const MachineFact*>& DevicesWithRoms(const MachineTable& machines,
                                                           const MachineFact& machine);

  private:
    std::unordered_map<const MachineFact*, std::vector<const MachineFact*>> devices_;
};

// The memo is kept for as long as the table does not change.
AuditVerdict AuditMachine(const MachineTable& machines, const std::u16string& name,
                          RomSetContents& sets, AuditMemo* memo = nullptr);

}  // namespace tovrelo
