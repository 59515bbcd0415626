// The audit over small hand-made facts and sets: each case of how MAME
// looks for a machine's files, with the state and the files it names.
#include "games/rom_audit.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <filesystem>

#include "platform/system_calls.h"
#include "platform/unicode.h"
#include "support/rom_set_files.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using test::ZipEntry;

// Builds a RomFact from a name, a size and a CRC-32 and leaves every other field at RomFact's
// defaults, so status, merge, bios and optional are set only where a case needs them.
RomFact Rom(std::u16string name, std::uint64_t size, std::uint32_t crc) {
    RomFact rom;
    rom.name = std::move(name);
    rom.size = size;
    rom.crc = crc;
    return rom;
}

// Sets merge to the ROM's own name. Entries leaves merged ROMs out of a machine's own zip, so the
// file has to come from the set named by romOf.
RomFact Merged(RomFact rom) {
    rom.merge = rom.name;
    return rom;
}

// The romOf text fills both romOf and cloneOf, except the literal "bios", which fills only romOf.
// Machine(u"clone", …, u"parent") is a clone of parent, while Machine(u"game", …, u"bios") runs on
// the BIOS without being its clone.
MachineFact Machine(std::u16string name, std::vector<RomFact> roms, std::u16string romOf = u"") {
    MachineFact machine;
    machine.name = std::move(name);
    machine.roms = std::move(roms);
    // cloneOf is worked out before romOf is moved from, because a moved-from string is left in an
    // unspecified state.
    machine.cloneOf = romOf == u"bios" ? u"" : romOf;
    machine.romOf = std::move(romOf);
    return machine;
}

// A parent with a clone, a BIOS with two choices and a game on it, a device
// and a machine that uses it.
MachineTable Machines() {
    MachineTable table;
    // Machines are keyed by name. emplace does not overwrite, so a second machine under a name
    // already present would be dropped.
    const auto add = [&](MachineFact machine) { table.emplace(machine.name, std::move(machine)); };
    add(Machine(u"parent", {Rom(u"p1", 16, 0x11111111), Rom(u"p2", 16, 0x22222222)}));
    // The clone shares p1 with its parent (same size and CRC-32, marked merged) and owns only c2.
    add(Machine(u"clone", {Merged(Rom(u"p1", 16, 0x11111111)), Rom(u"c2", 16, 0x33333333)},
                u"parent"));
    // euro.bin and japan.bin are the two BIOS choices, told apart by their bios field. fix.bin has
    // no bios field, and its CRC-32 is distinct from both choices.
    RomFact euro = Rom(u"euro.bin", 8, 0x44444444);
    euro.bios = u"euro";
    RomFact japan = Rom(u"japan.bin", 8, 0x55555555);
    japan.bios = u"japan";
    MachineFact bios = Machine(u"bios", {euro, japan, Rom(u"fix.bin", 8, 0x66666666)});
    bios.isBios = true;
    bios.defaultBios = u"euro";
    add(bios);
    // The game marks all three BIOS ROMs merged, so its own zip holds only g1 and the rest must
    // come from the bios set.
    add(Machine(u"game",
                {Merged(euro), Merged(japan), Merged(Rom(u"fix.bin", 8, 0x66666666)),
                 Rom(u"g1", 32, 0x77777777)},
                u"bios"));
    MachineFact device = Machine(u"dev51", {Rom(u"51xx.bin", 4, 0x88888888)});
    device.isDevice = true;
    add(device);
    MachineFact user = Machine(u"user", {Rom(u"u1", 16, 0x99999999)});
    // z80 has no machine in this table and dev51 is named twice. The "a device's set missing" case
    // expects a single problem for 51xx.bin, so the repeated reference must not double it.
    user.deviceRefs = {u"z80", u"dev51", u"dev51"};
    add(user);
    // The no-dump ROM has no CRC-32, so Entries never puts it in a zip. The "no dump, optional and
    // bad dump" case still expects kComplete with only o1 and bad present.
    RomFact nodump = Rom(u"nd", 16, 0);
    nodump.crc.reset();
    nodump.status = DumpStatus::kNoDump;
    RomFact optional = Rom(u"opt", 16, 0xAAAAAAAA);
    optional.optional = true;
    RomFact bad = Rom(u"bad", 16, 0xBBBBBBBB);
    bad.status = DumpStatus::kBadDump;
    add(Machine(u"odd", {Rom(u"o1", 16, 0xCCCCCCCC), nodump, optional, bad}));
    // A machine with no ROMs; its case expects kComplete and seen from an empty zip.
    add(Machine(u"romless", {}));
    return table;
}

// Lists the zip members a machine's own set holds: each ROM that has a CRC-32 and is not merged,
// named in UTF-8. For "game" this is g1 alone (32 bytes); for "odd" it is o1, opt and bad. at
// throws for an unknown name.
std::vector<ZipEntry> Entries(const MachineTable& machines, std::u16string_view name) {
    std::vector<ZipEntry> entries;
    for (const auto& rom : machines.at(std::u16string(name)).roms) {
        if (rom.crc && rom.merge.empty()) {
            entries.push_back({platform::ToUtf8(rom.name), rom.size, *rom.crc});
        }
    }
    return entries;
}

// One audit case: the zips to write (set name without ".zip", then its members), the machine to
// audit, and the expected state, seen flag and problems. Each problem is a file name, a fault, and
// the set it was looked for in; that set is empty when the file is the audited machine's own.
struct Case {
    const char* title;
    std::vector<std::pair<std::string, std::vector<ZipEntry>>> zips;
    std::u16string machine;
    AuditState state;
    bool seen;
    std::vector<AuditProblem> problems;
};

// Every case is derived from the same facts as Machines. The seen flag is expected false in only
// three of them: the clone whose own c2 is nowhere, the parent from an empty zip, and the machine
// with no facts.
std::vector<Case> Cases() {
    const MachineTable m = Machines();
    const auto own = [&](std::u16string_view name) { return Entries(m, name); };
    // A merged set: the parent's zip also carries the clone's c2, so the clone needs no zip of its
    // own.
    std::vector<ZipEntry> merged = own(u"parent");
    merged.push_back({"c2", 16, 0x33333333});
    std::vector<ZipEntry> bios = own(u"bios");
    // A BIOS set holding only the non-default choice and the shared fix.bin, without the default
    // euro.bin.
    std::vector<ZipEntry> japanOnly = {{"japan.bin", 8, 0x55555555}, {"fix.bin", 8, 0x66666666}};
    // The same sizes and CRC-32s as p1 and p2 under other names. Its case expects kComplete, so
    // members are matched by CRC-32 and not by name.
    std::vector<ZipEntry> renamed = {{"P1.BIN", 16, 0x11111111}, {"other", 16, 0x22222222}};
    // Shared by the two cases that lack euro.bin: the BIOS game whose bios set is absent, and the
    // one whose set holds only japan.bin.
    const AuditProblem euroMissing{u"euro.bin", AuditFault::kMissing, u"bios"};
    return {
        {"a complete parent",
         {{"parent", own(u"parent")}},
         u"parent",
         AuditState::kComplete,
         true,
         {}},
        {"members found by CRC-32 under other names",
         {{"parent", renamed}},
         u"parent",
         AuditState::kComplete,
         true,
         {}},
        {"a merged parent's clone",
         {{"parent", merged}},
         u"clone",
         AuditState::kComplete,
         true,
         {}},
        {"a merged parent without the clone's files: the parent",
         {{"parent", own(u"parent")}},
         u"parent",
         AuditState::kComplete,
         true,
         {}},
        {"a merged parent without the clone's files: the clone",
         {{"parent", own(u"parent")}},
         u"clone",
         AuditState::kIncomplete,
         false,
         {{u"c2", AuditFault::kMissing, u""}}},
        {"a split clone with its parent",
         {{"parent", own(u"parent")}, {"clone", own(u"clone")}},
         u"clone",
         AuditState::kComplete,
         true,
         {}},
        {"a split clone without its parent",
         {{"clone", own(u"clone")}},
         u"clone",
         AuditState::kNeeds,
         true,
         {{u"p1", AuditFault::kMissing, u"parent"}}},
        {"a non-merged clone",
         {{"clone", {{"p1", 16, 0x11111111}, {"c2", 16, 0x33333333}}}},
         u"clone",
         AuditState::kComplete,
         true,
         {}},
        {"a BIOS game with its BIOS",
         {{"bios", bios}, {"game", own(u"game")}},
         u"game",
         AuditState::kComplete,
         true,
         {}},
        {"a BIOS game without its BIOS",
         {{"game", own(u"game")}},
         u"game",
         AuditState::kNeeds,
         true,
         {euroMissing,
          {u"japan.bin", AuditFault::kMissing, u"bios"},
          {u"fix.bin", AuditFault::kMissing, u"bios"}}},
        {"a BIOS choice other than the default alone",
         {{"bios", japanOnly}},
         u"bios",
         AuditState::kIncomplete,
         true,
         {{u"euro.bin", AuditFault::kMissing, u""}}},
        {"a BIOS game over a BIOS set of one choice",
         {{"bios", japanOnly}, {"game", own(u"game")}},
         u"game",
         AuditState::kIncomplete,
         true,
         {euroMissing}},
        {"a device's ROMs in the device's set",
         {{"user", own(u"user")}, {"dev51", own(u"dev51")}},
         u"user",
         AuditState::kComplete,
         true,
         {}},
        {"a device's ROMs in the machine's set",
         {{"user", {{"u1", 16, 0x99999999}, {"51xx.bin", 4, 0x88888888}}}},
         u"user",
         AuditState::kComplete,
         true,
         {}},
        {"a device's set missing",
         {{"user", own(u"user")}},
         u"user",
         AuditState::kNeeds,
         true,
         {{u"51xx.bin", AuditFault::kMissing, u"dev51"}}},
        {"a file of the wrong size",
         {{"parent", {{"p1", 16, 0x11111111}, {"p2", 15, 0x22222222}}}},
         u"parent",
         AuditState::kIncomplete,
         true,
         {{u"p2", AuditFault::kWrongSize, u""}}},
        {"a file of the wrong CRC-32",
         {{"parent", {{"p1", 16, 0x11111111}, {"p2", 16, 0x22222223}}}},
         u"parent",
         AuditState::kIncomplete,
         true,
         {{u"p2", AuditFault::kWrongCrc, u""}}},
        {"a missing file",
         {{"parent", {{"p1", 16, 0x11111111}}}},
         u"parent",
         AuditState::kIncomplete,
         true,
         {{u"p2", AuditFault::kMissing, u""}}},
        {"an empty zip",
         {{"parent", {}}},
         u"parent",
         AuditState::kIncomplete,
         false,
         {{u"p1", AuditFault::kMissing, u""}, {u"p2", AuditFault::kMissing, u""}}},
        {"no dump, optional and bad dump",
         {{"odd", {{"o1", 16, 0xCCCCCCCC}, {"bad", 16, 0xBBBBBBBB}}}},
         u"odd",
         AuditState::kComplete,
         true,
         {}},
        {"a bad dump of the wrong CRC-32",
         {{"odd", {{"o1", 16, 0xCCCCCCCC}, {"bad", 16, 0xBBBBBBBC}}}},
         u"odd",
         AuditState::kIncomplete,
         true,
         {{u"bad", AuditFault::kWrongCrc, u""}}},
        {"a machine without ROMs", {{"romless", {}}}, u"romless", AuditState::kComplete, true, {}},
        {"a machine without facts", {{"puckman", {}}}, u"puckman", AuditState::kUnknown, false, {}},
    };
}

// Each case gets a fresh directory holding only its own zips, read as a single ROM folder.
// Problems are compared as whole vectors, so the order in each case counts as well as the entries.
TEST(RomAudit, JudgesEachCaseAsMameDoes) {
    const MachineTable machines = Machines();
    for (const auto& c : Cases()) {
        test::TemporaryDirectory dir;
        for (const auto& [name, entries] : c.zips) {
            test::WriteStoredZip(dir.Path() / (name + ".zip"), entries);
        }
        RomSetContents sets({dir.Text()});
        const AuditVerdict verdict = AuditMachine(machines, c.machine, sets);
        // The title names the failing case, since every case runs inside this one test.
        EXPECT_EQ(verdict.state, c.state) << c.title;
        EXPECT_EQ(verdict.seen, c.seen) << c.title;
        EXPECT_EQ(verdict.problems, c.problems) << c.title;
    }
}

// game.zip holds only g1, so its BIOS files are found nowhere, and the verdict names bios as the
// one set it needs.
TEST(RomAudit, NamesTheSetsItNeeds) {
    test::TemporaryDirectory dir;
    const MachineTable machines = Machines();
    test::WriteStoredZip(dir.Path() / "game.zip", Entries(machines, u"game"));
    RomSetContents sets({dir.Text()});
    EXPECT_EQ(AuditMachine(machines, u"game", sets).neededSets,
              std::vector<std::u16string>{u"bios"});
}

// A damaged archive is a set whose files are all missing; one that opens in
// a later ROM folder still counts.
TEST(RomAudit, ADamagedArchiveIsIncomplete) {
    test::TemporaryDirectory dir;
    fs::create_directories(dir.Path() / "one");
    fs::create_directories(dir.Path() / "two");
    const MachineTable machines = Machines();
    // The file starts with the four bytes of a zip local header and then carries plain text. With
    // folder "one" alone, the audit treats the set as present but with every file missing.
    test::WriteBytes(dir.Path() / "one" / "parent.zip", "PK\x03\x04 not a zip at all");
    RomSetContents damaged({dir.Text("one")});
    EXPECT_EQ(AuditMachine(machines, u"parent", damaged).state, AuditState::kIncomplete);

    test::WriteStoredZip(dir.Path() / "two" / "parent.zip", Entries(machines, u"parent"));
    // Folder "one" still comes first, yet the good parent.zip in "two" makes the parent complete,
    // so a damaged archive does not end the search.
    RomSetContents later({dir.Text("one"), dir.Text("two")});
    EXPECT_EQ(AuditMachine(machines, u"parent", later).state, AuditState::kComplete);
}

// Any byte of a 7z's headers changed makes it damaged, before a count in
// them is believed.
TEST(RomAudit, ASevenZipWithAChangedHeaderByteIsDamaged) {
    test::TemporaryDirectory dir;
    const fs::path path = dir.Path() / "parent.7z";
    test::WriteSevenZip(path, {{"p1", test::BytesWithCrc(16, 0x11111111)}});
    const std::string whole = test::ReadBytes(path);
    // The untouched archive must read first; otherwise a damaged verdict below would prove nothing
    // about the changed byte.
    ASSERT_EQ(platform::ReadArchiveMembers(test::PathText(path), platform::ArchiveKind::kSevenZip)
                  .reading,
              platform::ArchiveReading::kRead);
    // Each change starts again from the whole archive, so exactly one byte differs per round. XOR
    // with 0x40 always alters the byte it touches.
    for (const std::size_t at : {std::size_t{8}, std::size_t{20}, whole.size() - 1}) {
        std::string changed = whole;
        changed[at] = static_cast<char>(changed[at] ^ 0x40);
        test::WriteBytes(path, changed);
        const auto contents =
            platform::ReadArchiveMembers(test::PathText(path), platform::ArchiveKind::kSevenZip);
        EXPECT_EQ(contents.reading, platform::ArchiveReading::kDamaged) << "byte " << at;
        // A damaged 7z must give no members at all, not the ones read before the damage was found.
        EXPECT_TRUE(contents.members.empty());
    }
}

TEST(RomAudit, ReadsZip64Directories) {
    test::TemporaryDirectory dir;
    const MachineTable machines = Machines();
    // The extra true argument gives a zip that must still audit as complete, just like the plain
    // zips above.
    test::WriteStoredZip(dir.Path() / "parent.zip", Entries(machines, u"parent"), true);
    RomSetContents sets({dir.Text()});
    EXPECT_EQ(AuditMachine(machines, u"parent", sets).state, AuditState::kComplete);
}

// A folder's files count by name and size; a 7z's by name, size and the
// CRC-32 of their data.
TEST(RomAudit, ReadsFoldersAndSevenZips) {
    test::TemporaryDirectory dir;
    const MachineTable machines = Machines();
    fs::create_directories(dir.Path() / "parent");
    // The parent set here is a folder, not an archive. p1 has the right size and p2 is one byte
    // short, so the only problem expected is kWrongSize on p2.
    test::WriteBytes(dir.Path() / "parent" / "p1", std::string(16, 'a'));
    test::WriteBytes(dir.Path() / "parent" / "p2", std::string(15, 'a'));
    RomSetContents folder({dir.Text()});
    EXPECT_EQ(AuditMachine(machines, u"parent", folder).problems,
              (std::vector<AuditProblem>{{u"p2", AuditFault::kWrongSize, u""}}));

    // u1's bytes are made to carry the CRC-32 the facts give. 51xx.bin is "abcd", four bytes, so
    // its size matches and kWrongCrc is expected, reported against dev51.
    test::WriteSevenZip(dir.Path() / "user.7z", {{"u1", test::BytesWithCrc(16, 0x99999999)}});
    test::WriteSevenZip(dir.Path() / "dev51.7z", {{"51xx.bin", "abcd"}});
    RomSetContents sevenZips({dir.Text()});
    EXPECT_EQ(AuditMachine(machines, u"user", sevenZips).problems,
              (std::vector<AuditProblem>{{u"51xx.bin", AuditFault::kWrongCrc, u"dev51"}}));
}

TEST(RomSetFiles, BytesGetTheCrcAsked) {
    // CRC-32s at both ends of the range plus one in between, over sizes from 4 bytes upward.
    for (const std::uint32_t crc : {0u, 1u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
        for (const std::size_t size : {4u, 5u, 1024u}) {
            const std::string bytes = test::BytesWithCrc(size, crc);
            EXPECT_EQ(bytes.size(), size);
            EXPECT_EQ(test::Crc32(bytes), crc) << size;
        }
    }
    // 0xCBF43926 is the standard CRC-32 check value of "123456789", which ties test::Crc32 to the
    // usual CRC-32.
    EXPECT_EQ(test::Crc32("123456789"), 0xCBF43926u);
}

}  // namespace
}  // namespace tovrelo

namespace tovrelo {
namespace {

// A function-local static, so the list exists on first use and is shared by every NotedOpens in
// the process.
std::vector<std::string>& OpenedPaths() {
    static std::vector<std::string> paths;
    return paths;
}

// Notes the path as given and passes every argument on to ::open unchanged, so callers see the
// real result.
int CountingOpen(const char* path, int flags, mode_t mode) {
    OpenedPaths().push_back(path);
    return ::open(path, flags, mode);
}

// Opens through the system-call table are noted for the life of the object.
class NotedOpens {
  public:
    // Clears earlier notes so Count reflects only opens made while this object lives, then routes
    // the table's open through CountingOpen.
    NotedOpens() {
        OpenedPaths().clear();
        platform::Calls().open = CountingOpen;
    }
    // Restores the system-call table so later tests no longer go through CountingOpen.
    ~NotedOpens() { platform::ResetSystemCalls(); }
    long Count(const fs::path& path) const {
        // Compares against path.string(), so an open of the same file under another spelling is
        // not counted.
        return std::count(OpenedPaths().begin(), OpenedPaths().end(), path.string());
    }
};

// The directories read are kept; the next audit opens only the set that
// changed and judges the others from what was kept, through a file.
TEST(RomAudit, KeptDirectoriesSpareTheSetsThatDidNotChange) {
    test::TemporaryDirectory dir;
    const MachineTable machines = Machines();
    fs::create_directories(dir.Path() / "roms");
    const fs::path parent = dir.Path() / "roms" / "parent.zip";
    const fs::path clone = dir.Path() / "roms" / "clone.zip";
    test::WriteStoredZip(parent, Entries(machines, u"parent"));
    test::WriteStoredZip(clone, Entries(machines, u"clone"));
    const std::u16string keptFile = SetDirectoriesPath(dir.Text());
    {
        KeptDirectories kept;
        RomSetContents sets({dir.Text("roms")}, {}, &kept);
        ASSERT_EQ(AuditMachine(machines, u"clone", sets).state, AuditState::kComplete);
        ASSERT_TRUE(WriteSetDirectories(keptFile, sets.LookedAt()));
    }
    // Cut short by a byte, with a new modification time.
    test::WriteStoredZip(clone, {{"c2", 15, 0x33333333}});
    KeptDirectories kept = ReadSetDirectories(keptFile);
    ASSERT_EQ(kept.size(), 2u);
    // Set up after the rewrite and after reading the kept file, so only the two audits' opens are
    // noted.
    const NotedOpens opens;
    RomSetContents sets({dir.Text("roms")}, {}, &kept);
    EXPECT_EQ(AuditMachine(machines, u"clone", sets).problems,
              (std::vector<AuditProblem>{{u"c2", AuditFault::kWrongSize, u""}}));
    EXPECT_EQ(AuditMachine(machines, u"parent", sets).state, AuditState::kComplete);
    // clone.zip is reopened once because it changed. parent.zip is never opened, though both
    // audits need it, since its kept directory is used instead.
    EXPECT_EQ(opens.Count(clone), 1);
    EXPECT_EQ(opens.Count(parent), 0);
    // What was read anew is kept beside the kept directories, which are
    // only read (audits on two threads share them).
    EXPECT_EQ(sets.LookedAt().at(test::PathText(clone)).members.front().size, 15u);
    // The kept directories still equal what the file holds, so the new reading went into sets and
    // not into kept.
    EXPECT_EQ(kept, ReadSetDirectories(keptFile));
}

}  // namespace
}  // namespace tovrelo
