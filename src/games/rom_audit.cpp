/*
 * Audits one machine's ROM and disk files against the sets found on disk. An Audit first follows
 * the romof chain and gathers every ROM of those ancestors and of their devices, whose lists
 * AuditMemo builds once per machine. Each of the machine's ROMs, then each device's, is searched
 * along a path of set names, judged, counted and, when failing, kept as a problem; disks are only
 * looked for as .chd files. Verdict turns the counts and problems into a state, the sets still
 * needed and whether the set counts as seen.
 */
#include "games/rom_audit.h"

#include <algorithm>
#include <optional>

namespace tovrelo {
namespace {

// A romof chain longer than this is a loop in damaged facts.
constexpr int kLongestChain = 16;

// rom points into the MachineTable, so the table must outlive every list of these.
struct KnownRom {
    const RomFact* rom;
    std::u16string owner;
};

// required counts dumped, non-optional files and found the files found; the shared fields count
// the part of each that an ancestor or device also holds.
struct Counts {
    int required = 0;
    int sharedRequired = 0;
    int found = 0;
    int sharedFound = 0;
};

// opened is false when no readable place held the file; crc is empty when the member gave none.
struct Hit {
    bool opened = false;
    std::uint64_t size = 0;
    std::optional<std::uint32_t> crc;
};

enum class Outcome : std::uint8_t { kGood, kBestAvailable, kInvalid, kNotFound };

const MachineFact* Find(const MachineTable& machines, const std::u16string& name) {
    const auto found = machines.find(name);
    return found == machines.end() ? nullptr : &found->second;
}

// Stops at an empty link, at 16 names, at a name met before, or after a name missing from the
// table, which is still kept so its set stays on the search path. Example: a romof b, b romof c, c
// none gives [b, c]; if b named a instead, the chain is [b].
std::vector<std::u16string> RomOfChain(const MachineTable& machines, const MachineFact& machine) {
    std::vector<std::u16string> chain;
    const MachineFact* at = &machine;
    while (!at->romOf.empty() && chain.size() < kLongestChain) {
        if (at->romOf == machine.name ||
            std::find(chain.begin(), chain.end(), at->romOf) != chain.end()) {
            break;
        }
        chain.push_back(at->romOf);
        at = Find(machines, at->romOf);
        if (at == nullptr) {
            break;
        }
    }
    return chain;
}

// The ROMs of the machines up the chain and of their devices, in the order
// MAME walks them: the last one matching names the set a file is shared with.
std::vector<KnownRom> AncestorRoms(const MachineTable& machines,
                                   const std::vector<std::u16string>& chain, AuditMemo& memo) {
    std::vector<KnownRom> roms;
    for (const auto& name : chain) {
        const MachineFact* ancestor = Find(machines, name);
        if (ancestor == nullptr) {
            continue;
        }
        for (const auto& rom : ancestor->roms) {
            roms.push_back({&rom, name});
        }
        for (const MachineFact* device : memo.DevicesWithRoms(machines, *ancestor)) {
            for (const auto& rom : device->roms) {
                roms.push_back({&rom, device->name});
            }
        }
    }
    return roms;
}

bool IsDumped(const RomFact& rom) {
    return rom.status != DumpStatus::kNoDump;
}

// Whether other is dumped decides: dumps match by size and CRC-32 (both needed), undumped files by
// size and exact name. SharedOwner passes the machine's own ROM as other.
bool SameDump(const RomFact& one, const RomFact& other) {
    if (one.size != other.size) {
        return false;
    }
    if (IsDumped(other)) {
        return one.crc && other.crc && *one.crc == *other.crc;
    }
    return one.name == other.name;
}

// The last match wins: with chain [b, c] holding the same dump, the owner is c; "" when no
// ancestor holds it.
std::u16string SharedOwner(const std::vector<KnownRom>& ancestorRoms, const RomFact& rom) {
    std::u16string owner;
    for (const auto& known : ancestorRoms) {
        if (SameDump(*known.rom, rom)) {
            owner = known.owner;
        }
    }
    return owner;
}

bool MatchesAncestor(const std::vector<KnownRom>& ancestorRoms, const Hit& hit) {
    return hit.crc && std::any_of(ancestorRoms.begin(), ancestorRoms.end(), [&](const KnownRom& k) {
               return k.rom->crc && *k.rom->crc == *hit.crc && k.rom->size == hit.size;
           });
}

char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool SameNameIgnoringCase(std::u16string_view one, std::u16string_view other) {
    return one.size() == other.size() &&
           std::equal(one.begin(), one.end(), other.begin(),
                      [](char16_t a, char16_t b) { return Lower(a) == Lower(b); });
}

// A folder needs the exact name. An archive first tries CRC-32 and name (case ignored) together,
// then CRC-32 alone, so a renamed file is found, then name alone, the only way for a ROM without
// CRC-32.
const platform::ArchiveMember* FindMember(const SetPlace& place, const RomFact& rom) {
    const auto& members = place.Members();
    if (place.kind == SetKind::kFolder) {
        const auto found = std::find_if(members.begin(), members.end(),
                                        [&](const auto& m) { return m.name == rom.name; });
        return found == members.end() ? nullptr : &*found;
    }
    const auto withCrc = [&](const auto& m) { return rom.crc && m.crc && *m.crc == *rom.crc; };
    const auto withName = [&](const auto& m) { return SameNameIgnoringCase(m.name, rom.name); };
    auto found = std::find_if(members.begin(), members.end(),
                              [&](const auto& m) { return withCrc(m) && withName(m); });
    if (found == members.end()) {
        found = std::find_if(members.begin(), members.end(), withCrc);
    }
    if (found == members.end()) {
        found = std::find_if(members.begin(), members.end(), withName);
    }
    return found == members.end() ? nullptr : &*found;
}

// The first file that opens under the name along the search path.
Hit LookFor(RomSetContents& sets, const std::vector<std::u16string>& path, const RomFact& rom) {
    for (const auto& setName : path) {
        for (const auto& place : sets.PlacesOf(setName)) {
            // Places whose archive was not read are passed over, and the search goes on to the
            // next place or set.
            if (place.reading != platform::ArchiveReading::kRead) {
                continue;
            }
            if (const auto* member = FindMember(place, rom)) {
                return {true, member->size, member->crc};
            }
        }
    }
    return {};
}

Outcome Judge(const RomFact& rom, const Hit& hit, AuditFault& fault) {
    // An empty file counts as missing; missing only fails the machine when the ROM is dumped and
    // required.
    if (!hit.opened || hit.size == 0) {
        fault = AuditFault::kMissing;
        return IsDumped(rom) && !rom.optional ? Outcome::kNotFound : Outcome::kBestAvailable;
    }
    if (hit.size != rom.size) {
        fault = AuditFault::kWrongSize;
        return Outcome::kInvalid;
    }
    // An undumped ROM of the right size is as good as it can be.
    if (!IsDumped(rom)) {
        return Outcome::kBestAvailable;
    }
    // A folder's file has no CRC-32 here: its name and size decide.
    const bool sameCrc = hit.crc ? rom.crc && *rom.crc == *hit.crc : true;
    if (!sameCrc) {
        fault = AuditFault::kWrongCrc;
        return Outcome::kInvalid;
    }
    return rom.status == DumpStatus::kBadDump ? Outcome::kBestAvailable : Outcome::kGood;
}

class Audit {
  public:
    // chain_ is declared before ancestorRoms_, so it is built first, as ancestorRoms_ needs.
    Audit(const MachineTable& machines, const MachineFact& machine, RomSetContents& sets,
          AuditMemo& memo)
        : machines_(machines),
          machine_(machine),
          sets_(sets),
          memo_(memo),
          chain_(RomOfChain(machines, machine)),
          ancestorRoms_(AncestorRoms(machines, chain_, memo)) {}

    AuditVerdict Run() {
        std::vector<std::u16string> ownPath{machine_.name};
        ownPath.insert(ownPath.end(), chain_.begin(), chain_.end());
        for (const auto& rom : machine_.roms) {
            Check(rom, ownPath, SharedOwner(ancestorRoms_, rom));
        }
        for (const MachineFact* device : memo_.DevicesWithRoms(machines_, machine_)) {
            CheckDevice(*device, ownPath);
        }
        for (const auto& disk : machine_.disks) {
            CheckDisk(disk, ownPath);
        }
        return Verdict();
    }

  private:
    // Searched in the device's set, its romof set, then the machine's path; every device ROM
    // counts as shared with the device.
    void CheckDevice(const MachineFact& device, const std::vector<std::u16string>& ownPath) {
        std::vector<std::u16string> path{device.name};
        if (!device.romOf.empty()) {
            path.push_back(device.romOf);
        }
        path.insert(path.end(), ownPath.begin(), ownPath.end());
        for (const auto& rom : device.roms) {
            Check(rom, path, device.name);
        }
    }

    void Check(const RomFact& rom, const std::vector<std::u16string>& path,
               const std::u16string& sharedWith) {
        const bool shared = !sharedWith.empty();
        if (IsDumped(rom) && !rom.optional) {
            ++counts_.required;
            counts_.sharedRequired += shared;
        }
        const Hit hit = LookFor(sets_, path, rom);
        AuditFault fault = AuditFault::kMissing;
        const Outcome outcome = Judge(rom, hit, fault);
        const bool opened = hit.opened && hit.size != 0;
        // Example: a clone lacking its own a.bin finds the parent's a.bin with another CRC-32;
        // Judge says invalid, and since that CRC-32 and size are an ancestor's, it is not counted
        // as found, yet still listed as a problem.
        Count(opened && (outcome != Outcome::kInvalid || !MatchesAncestor(ancestorRoms_, hit)),
              shared);
        if (outcome == Outcome::kNotFound || outcome == Outcome::kInvalid) {
            AddProblem({rom.name, fault, sharedWith});
        }
    }

    void CheckDisk(const DiskFact& disk, const std::vector<std::u16string>& path) {
        const bool dumped = disk.status != DumpStatus::kNoDump;
        // A merged disk is taken as shared with the first set up the chain.
        const std::u16string sharedWith = disk.merge.empty() || chain_.empty() ? u"" : chain_[0];
        if (dumped && !disk.optional) {
            ++counts_.required;
            counts_.sharedRequired += !sharedWith.empty();
        }
        const std::u16string file = disk.name + u".chd";
        // Only the file's presence in a set's folder is checked; a found disk counts even when
        // optional.
        const bool found = std::any_of(path.begin(), path.end(), [&](const std::u16string& set) {
            return sets_.FolderHoldsFile(set, file);
        });
        if (found) {
            Count(true, !sharedWith.empty());
        } else if (dumped && !disk.optional) {
            AddProblem({disk.name, AuditFault::kMissing, sharedWith});
        }
    }

    // A file counts as found when it is good, or wrong but no ancestor's
    // (a clone's own file, not the parent's of the same name).
    void Count(bool found, bool shared) {
        if (found) {
            ++counts_.found;
            counts_.sharedFound += shared;
        }
    }

    void AddProblem(AuditProblem problem) {
        // Equal problems are kept once, in the order first met.
        if (std::find(problems_.begin(), problems_.end(), problem) == problems_.end()) {
            problems_.push_back(std::move(problem));
        }
    }

    AuditVerdict Verdict();

    const MachineTable& machines_;
    const MachineFact& machine_;
    RomSetContents& sets_;
    AuditMemo& memo_;
    std::vector<std::u16string> chain_;
    std::vector<KnownRom> ancestorRoms_;
    Counts counts_;
    std::vector<AuditProblem> problems_;
};

AuditVerdict Audit::Verdict() {
    AuditVerdict verdict;
    verdict.problems = std::move(problems_);
    // Not seen when files are required and every found file is shared, unless all required files
    // are shared and one was found. Example: required 3, shared 1, found 1 shared gives not seen;
    // required 2 all shared, found 1 shared gives seen.
    verdict.seen = !(counts_.required > 0 && counts_.found == counts_.sharedFound &&
                     (counts_.required != counts_.sharedRequired || counts_.sharedFound == 0));
    if (verdict.problems.empty()) {
        verdict.state = AuditState::kComplete;
        return verdict;
    }
    bool onlyOtherSets = true;
    // kNeeds only when every problem is a missing file shared with a set not present, each such
    // set listed once; any other problem breaks off and gives kIncomplete with no sets.
    for (const auto& problem : verdict.problems) {
        if (problem.fault != AuditFault::kMissing || problem.sharedWith.empty() ||
            sets_.IsPresent(problem.sharedWith)) {
            onlyOtherSets = false;
            break;
        }
        if (std::find(verdict.neededSets.begin(), verdict.neededSets.end(), problem.sharedWith) ==
            verdict.neededSets.end()) {
            verdict.neededSets.push_back(problem.sharedWith);
        }
    }
    if (!onlyOtherSets) {
        verdict.neededSets.clear();
    }
    verdict.state = onlyOtherSets ? AuditState::kNeeds : AuditState::kIncomplete;
    return verdict;
}

}  // namespace

// Keyed by the machine's address, so a memo belongs with one MachineTable. Names not in the table,
// the machine itself, ROM-less devices and repeats are left out.
const std::vector<const MachineFact*>& AuditMemo::DevicesWithRoms(const MachineTable& machines,
                                                                  const MachineFact& machine) {
    const auto found = devices_.find(&machine);
    if (found != devices_.end()) {
        return found->second;
    }
    // operator[] creates the entry before it is filled, so a machine without ROM devices still
    // caches an empty list.
    std::vector<const MachineFact*>& devices = devices_[&machine];
    for (const auto& name : machine.deviceRefs) {
        const MachineFact* device = Find(machines, name);
        if (device != nullptr && device != &machine && !device->roms.empty() &&
            std::find(devices.begin(), devices.end(), device) == devices.end()) {
            devices.push_back(device);
        }
    }
    return devices;
}

AuditVerdict AuditMachine(const MachineTable& machines, const std::u16string& name,
                          RomSetContents& sets, AuditMemo* memo) {
    const MachineFact* machine = Find(machines, name);
    if (machine == nullptr) {
        return {};
    }
    // Without a memo from the caller, a fresh one serves this call only.
    AuditMemo ownMemo;
    AuditVerdict verdict = Audit(machines, *machine, sets, memo != nullptr ? *memo : ownMemo).Run();
    // A verdict over sets that are unsupported or whose reading was stopped is dropped for the
    // empty one, as for an unknown machine.
    if (sets.Unsupported() || sets.Stopped()) {
        return {};
    }
    return verdict;
}

}  // namespace tovrelo
