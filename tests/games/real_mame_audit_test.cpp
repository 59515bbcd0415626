// The audit against Debian's MAME itself: from its machine list (kept once
// per build folder), two folders of real machines' sets are made, one with
// the sets others depend on (parents, BIOS, devices) and one without, and
// MAME's -verifyroms verdict on every set is set beside the audit's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "games/listxml_stream.h"
#include "games/rom_audit.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "support/prerequisites.h"
#include "support/real_mame_listing.h"
#include "support/rom_set_files.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using platform::ToUtf8;

// Builds ROM sets for real machines from MAME's listing and writes each into one of two temporary
// folders, "with" and "without"; a SetCase sets the container, which ROM rows go in and one
// deliberate change. MAME's -verifyroms is then asked about every set, and the test checks two
// things: that MAME gives each case's expected verdict, and that AuditMachine, put into MAME's
// words by AsMameSays, says the same. MachinesFromListing feeds only the needed machine elements
// to ListXmlStream. FilesOf picks ROM rows, ApplyChange spoils them, WriteSet and WriteDeviceSets
// write them, and VerifyRoms reads MAME's answer. Every set is written before either folder is
// verified, because each verification sees the whole folder.
enum class Kind { kZip, kZip64, kSevenZip, kFolder };
// Which ROM rows FilesOf returns: kOwn gives the rows with no merge name, kAll gives every row
// with a CRC, kMerged gives the machine's own rows plus its clones' own rows, and kEmpty gives
// none.
enum class Content { kOwn, kAll, kMerged, kEmpty };
// The one change ApplyChange makes after FilesOf; kDropOne, kResizeOne and kCrcOfOne all act on
// the last file, so they need a non-empty list.
enum class Change { kNone, kDropOne, kResizeOne, kCrcOfOne, kUpperCaseNames, kOneBiosChoice };

// What MAME says of a set.
enum class Verdict { kGood, kBestAvailable, kBad, kNotFound };

// One row of the audit: the machine, how and where its set is written, and the verdict MAME is
// expected to give. Fields left out of an initializer keep these defaults, so a bare {title,
// folder, machine} is a zip of the machine's own ROMs, written with its devices' sets, that MAME
// should call good.
struct SetCase {
    const char* title;
    // Also the key that names are grouped under for VerifyRoms, so each folder is verified once
    // with all its machines.
    std::string folder;  // "with" the sets others need, or "without"
    std::string machine;
    Kind kind = Kind::kZip;
    Content content = Content::kOwn;
    Change change = Change::kNone;
    // The machine's devices' sets are written beside it.
    bool devices = true;
    // Compared with what MAME actually answers, so a change in MAME shows up apart from any change
    // in the audit.
    Verdict mame = Verdict::kGood;
    // When false nothing is written for this machine, so its verdict rests on a set another row
    // wrote; pacman, for example, reads the puckman.zip of the merged-parent row.
    bool writeSet = true;  // false: a row that lives in its parent's set
};

// Every case the audit tells apart, each on a real machine of MAME 0.251.
std::vector<SetCase> Cases() {
    using enum Kind;
    using enum Content;
    using enum Change;
    using enum Verdict;
    // Rows of one folder write into the same place in this order, so a later row can depend on an
    // earlier row's set: superg on galaxian, mslug on neogeo. The same machine may appear once in
    // each folder.
    std::vector<SetCase> cases = {
        {"merged parent", "with", "puckman", kZip, kMerged},
        {"clone in its merged parent", "with", "pacman", kZip, kOwn, kNone, true, kGood, false},
        {"parent without its clone's files", "with", "dkong"},
        {"clone whose files its merged parent lacks", "with", "dkongj", kZip, kOwn, kNone, true,
         kNotFound, false},
        {"split parent", "with", "galaxian"},
        {"split clone with its parent", "with", "superg"},
        {"BIOS set", "with", "neogeo", kZip, kAll},
        {"Neo-Geo game with neogeo.zip", "with", "mslug"},
        {"machine with its devices' sets", "with", "galaga"},
        {"machine with three devices' sets", "with", "xevious"},
        {"one BIOS choice other than the default alone", "with", "decocass", kZip, kOwn,
         kOneBiosChoice, true, kBad},
        {"missing file", "with", "robotron", kZip, kOwn, kDropOne, true, kBad},
        {"file of the wrong size", "with", "joust", kZip, kOwn, kResizeOne, true, kBad},
        {"file of the wrong CRC-32", "with", "mario", kZip, kOwn, kCrcOfOne, true, kBad},
        {"empty zip", "with", "popeye", kZip, kEmpty, kNone, true, kNotFound},
        {"machine without ROMs", "with", "pong", kZip, kEmpty, kNone, true, kBestAvailable},
        {"7z", "with", "asteroid", kSevenZip},
        {"7z with a file of the wrong CRC-32", "with", "invaders", kSevenZip, kOwn, kCrcOfOne, true,
         kBad},
        {"folder", "with", "centiped", kFolder},
        {"folder missing a file", "with", "llander", kFolder, kOwn, kDropOne, true, kBad},
        {"folder with a file of the wrong size", "with", "milliped", kFolder, kOwn, kResizeOne,
         true, kBad},
        {"zip64", "with", "frogger", kZip64},
        {"members named otherwise, found by CRC-32", "with", "amidar", kZip, kOwn, kUpperCaseNames},
        {"bad dumps", "with", "patinho", kZip, kOwn, kNone, true, kBestAvailable},
        {"ROMs never dumped", "with", "tmc1800", kZip, kOwn, kNone, true, kBestAvailable},
        {"optional ROMs", "with", "dauphin", kZip, kOwn, kNone, true, kBestAvailable},
        {"machine using a device with ROMs", "with", "qbert"},
        {"machine with four devices' sets", "with", "bosco"},
        {"split clone without its parent", "without", "pacman", kZip, kOwn, kNone, true, kBad},
        {"non-merged clone without its parent", "without", "superg", kZip, kAll},
        {"Neo-Geo game without neogeo.zip", "without", "mslug", kZip, kOwn, kNone, true, kBad},
        {"machine without its devices' sets", "without", "galaga", kZip, kOwn, kNone, false, kBad},
        {"machine with one device's set of two", "without", "digdug", kZip, kOwn, kNone, false,
         kBad},
    };
    // Plain parents that take every SetCase default; they bring the list up to the size the test
    // checks at its end.
    for (const char* name : {"1942", "scramble", "phoenix", "pooyan", "timeplt", "gyruss",
                             "commando", "defender", "tempest", "bzone", "zaxxon", "mspacman"}) {
        cases.push_back({"complete parent", "with", name});
    }
    return cases;
}

// The machine elements of the wanted machines, every device and every BIOS,
// picked from the listing's lines and read as the program reads -listxml.
MachineTable MachinesFromListing(const fs::path& listing, const std::set<std::string>& wanted) {
    // The stream passes each parsed machine element to this callback, and it is stored under its
    // name; the name is copied before the fact is moved into the table.
    MachineTable machines;
    ListXmlStream stream([&](MachineFact&& machine) {
        const std::u16string name = machine.name;
        machines.emplace(name, std::move(machine));
    });
    // A root element with an empty build wraps the picked elements, so the stream is fed one
    // well-formed document.
    stream.Feed("<mame build=\"\">\n");
    std::ifstream in(listing, std::ios::binary);
    bool keeping = false;
    std::string element;
    // Relies on MAME's layout: a machine's start tag and end tag each begin a line with one tab. A
    // machine is kept if it was asked for or is a device or a BIOS, so device refs and romof names
    // can be looked up in the table.
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("\t<machine ")) {
            // Adding 7 steps past the seven characters of ' name="' to the first character of the
            // name.
            const std::size_t start = line.find(" name=\"") + 7;
            const std::string name = line.substr(start, line.find('"', start) - start);
            keeping = wanted.count(name) != 0 || line.find(" isdevice=\"yes\"") != line.npos ||
                      line.find(" isbios=\"yes\"") != line.npos;
        }
        // Because keeping is set before this point, the start-tag line itself is kept.
        if (keeping) {
            element += line;
            element += '\n';
        }
        // Each kept element is fed whole and the buffer is then cleared, so lines of unwanted
        // machines between kept ones never reach the stream.
        if (keeping && line.starts_with("\t</machine>")) {
            stream.Feed(element);
            element.clear();
            keeping = false;
        }
    }
    // Closing the root and calling Finish ends the document; the table is only complete after this
    // point.
    stream.Feed("</mame>\n");
    stream.Finish();
    return machines;
}

// One member to write: its name, and the size and CRC-32 that the written member or its contents
// must match.
struct SetFile {
    std::string name;
    std::uint64_t size;
    std::uint32_t crc;
};

// Collects the files of this machine's set for the given Content. Rows without a CRC are skipped.
// Because named is shared by every add call, each name is taken only once; under kMerged, a clone
// row with a name already present adds nothing. at() throws if the machine is not in the table.
std::vector<SetFile> FilesOf(const MachineTable& machines, const std::string& name,
                             Content content) {
    const MachineFact& machine = machines.at(platform::FromUtf8(name));
    std::vector<SetFile> files;
    std::set<std::u16string> named;
    const auto add = [&](const MachineFact& from, bool withMerged) {
        for (const auto& rom : from.roms) {
            // A non-empty merge marks a row that lives in the parent's set, and only kAll keeps
            // such rows here.
            if (rom.crc && (withMerged || rom.merge.empty()) && named.insert(rom.name).second) {
                files.push_back({ToUtf8(rom.name), rom.size, *rom.crc});
            }
        }
    };
    if (content == Content::kEmpty) {
        return files;
    }
    add(machine, content == Content::kAll);
    if (content == Content::kMerged) {
        // Scans the whole table for machines whose cloneOf is this one; each such clone adds only
        // its own unmerged rows.
        for (const auto& [cloneName, clone] : machines) {
            if (clone.cloneOf == machine.name) {
                add(clone, false);
            }
        }
    }
    return files;
}

void ApplyChange(std::vector<SetFile>& files, const SetCase& c, const MachineFact& machine) {
    switch (c.change) {
        case Change::kNone:
            break;
        case Change::kDropOne:
            files.pop_back();
            break;
        case Change::kResizeOne:
            // Makes the last file one byte shorter than the listing says, while its CRC stays as
            // listed.
            files.back().size -= 1;
            break;
        case Change::kCrcOfOne:
            // Flips the lowest bit of the last file's CRC-32 and leaves its size right.
            files.back().crc ^= 1;
            break;
        case Change::kUpperCaseNames:
            // Upper-cases each name and turns dots into underscores, so no member matches by name
            // and each must be found by its CRC-32.
            for (auto& file : files) {
                std::transform(file.name.begin(), file.name.end(), file.name.begin(),
                               [](char ch) { return ch == '.' ? '_' : std::toupper(ch); });
            }
            break;
        case Change::kOneBiosChoice: {
            // The ROMs every choice shares, and those of one choice that is not
            // the default.
            std::u16string chosen;
            // Takes the last BIOS label found that is not the default. If every BIOS row carries
            // the default, chosen stays empty, and the erase below then drops every BIOS row.
            for (const auto& rom : machine.roms) {
                if (!rom.bios.empty() && rom.bios != machine.defaultBios) {
                    chosen = rom.bios;
                }
            }
            // Drops each file whose ROM row belongs to a BIOS choice other than the chosen one;
            // rows shared by every choice, and the chosen choice's rows, stay. Files are matched
            // to rows by their unchanged listing names.
            std::erase_if(files, [&](const SetFile& file) {
                const auto rom =
                    std::find_if(machine.roms.begin(), machine.roms.end(),
                                 [&](const RomFact& r) { return ToUtf8(r.name) == file.name; });
                return rom != machine.roms.end() && !rom->bios.empty() && rom->bios != chosen;
            });
            break;
        }
    }
}

void WriteSet(const fs::path& folder, const std::string& name, Kind kind,
              const std::vector<SetFile>& files) {
    // A zip gets only names, sizes and CRCs; a 7z or a folder is first given contents from
    // test::BytesWithCrc for each size and CRC.
    if (kind == Kind::kZip || kind == Kind::kZip64) {
        std::vector<test::ZipEntry> entries;
        for (const auto& file : files) {
            entries.push_back({file.name, file.size, file.crc});
        }
        test::WriteStoredZip(folder / (name + ".zip"), entries, kind == Kind::kZip64);
        return;
    }
    std::vector<test::FileBytes> contents;
    for (const auto& file : files) {
        contents.push_back({file.name, test::BytesWithCrc(file.size, file.crc)});
    }
    if (kind == Kind::kSevenZip) {
        test::WriteSevenZip(folder / (name + ".7z"), contents);
        return;
    }
    // A folder set is a directory named after the machine, and it is created even when there are
    // no files to put in it.
    fs::create_directories(folder / name);
    for (const auto& file : contents) {
        test::WriteBytes(folder / name / file.name, file.bytes);
    }
}

// The sets the machine's devices need, each once per folder.
void WriteDeviceSets(const fs::path& folder, const MachineTable& machines,
                     const MachineFact& machine) {
    // Each device ref that has ROMs gets a zip of all its rows unless the folder already holds one
    // from an earlier row, so machines sharing a device write it once. Devices not in the table,
    // or without ROMs, are skipped.
    for (const auto& device : machine.deviceRefs) {
        const auto found = machines.find(device);
        const fs::path zip = folder / (ToUtf8(device) + ".zip");
        if (found != machines.end() && !found->second.roms.empty() && !fs::exists(zip)) {
            WriteSet(folder, ToUtf8(device), Kind::kZip,
                     FilesOf(machines, ToUtf8(device), Content::kAll));
        }
    }
}

// MAME's verdict on each of the names, with the rompath given.
std::map<std::string, Verdict> VerifyRoms(const fs::path& folder,
                                          const std::vector<std::string>& names) {
    // One MAME run covers every name, with the folder as both the rompath and the working
    // directory.
    std::vector<std::u16string> command{platform::FromUtf8(test::kDebianMame), u"-rompath",
                                        test::PathText(folder), u"-verifyroms"};
    for (const auto& name : names) {
        command.push_back(platform::FromUtf8(name));
    }
    // The output goes beside the folder rather than in it, e.g. dir/with.txt for dir/with, so it
    // is not inside the rompath.
    const fs::path output = folder.parent_path() / (folder.filename().string() + ".txt");
    platform::RunWithOutputToFile(command, test::PathText(folder), test::PathText(output),
                                  std::chrono::minutes(2));
    std::map<std::string, Verdict> verdicts;
    // Every name starts as not found, and only a "romset" line changes that, so a set MAME never
    // mentions stays kNotFound.
    for (const auto& name : names) {
        verdicts[name] = Verdict::kNotFound;
    }
    std::istringstream lines(test::ReadBytes(output));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first, name;
        // Only lines whose first word is "romset" are read, and the second word is taken as the
        // set's name.
        words >> first >> name;
        if (first != "romset") {
            continue;
        }
        // A romset line that ends in neither "is good" nor "is best available" counts as bad. A
        // line for a name not asked about is added to the map as well.
        verdicts[name] = line.ends_with("is good")             ? Verdict::kGood
                         : line.ends_with("is best available") ? Verdict::kBestAvailable
                                                               : Verdict::kBad;
    }
    return verdicts;
}

// Gives the verdicts as words, so failed expectations print text; "?" is reached only for a value
// outside the enum.
const char* Text(Verdict verdict) {
    switch (verdict) {
        case Verdict::kGood:
            return "good";
        case Verdict::kBestAvailable:
            return "best available";
        case Verdict::kBad:
            return "bad";
        case Verdict::kNotFound:
            return "not found";
    }
    return "?";
}

// What the audit's verdict comes to in MAME's words.
Verdict AsMameSays(const AuditVerdict& verdict, Verdict mame) {
    // For a complete set, MAME's own answer chooses between good and best available, so only
    // completeness is compared here.
    if (verdict.state == AuditState::kComplete) {
        return mame == Verdict::kBestAvailable ? Verdict::kBestAvailable : Verdict::kGood;
    }
    // A set that is incomplete, or that needs another set, maps to bad when any of it was seen and
    // to not found otherwise; every other state maps to not found.
    if (verdict.state == AuditState::kIncomplete || verdict.state == AuditState::kNeeds) {
        return verdict.seen ? Verdict::kBad : Verdict::kNotFound;
    }
    return Verdict::kNotFound;
}

TEST(RealMameAudit, AgreesWithMamesVerifyRomsOnEverySet) {
    const auto listing = test::RealMameListing();
    if (!listing) {
        TOVRELO_MISSING_PREREQUISITE(test::kDebianMame << " is missing or gave no listing");
    }
    const std::vector<SetCase> cases = Cases();
    std::set<std::string> wanted{"dkongj"};
    for (const auto& c : cases) {
        wanted.insert(c.machine);
    }
    // Every wanted machine must be in the listing before any case can be built from it.
    const MachineTable machines = MachinesFromListing(*listing, wanted);
    for (const auto& name : wanted) {
        ASSERT_TRUE(machines.count(platform::FromUtf8(name))) << name;
    }

    test::TemporaryDirectory dir;
    std::map<std::string, std::vector<std::string>> names;
    // All sets of both folders are written first, in case order, before MAME or the audit looks at
    // either folder.
    for (const auto& c : cases) {
        const fs::path folder = dir.Path() / c.folder;
        fs::create_directories(folder);
        // Names are grouped by folder for the one -verifyroms run per folder; a row with writeSet
        // false is still asked about.
        names[c.folder].push_back(c.machine);
        const MachineFact& machine = machines.at(platform::FromUtf8(c.machine));
        if (c.writeSet) {
            auto files = FilesOf(machines, c.machine, c.content);
            ApplyChange(files, c, machine);
            WriteSet(folder, c.machine, c.kind, files);
        }
        if (c.devices) {
            WriteDeviceSets(folder, machines, machine);
        }
    }
    // The one device set of the two digdug needs.
    WriteSet(dir.Path() / "without", "namco51", Kind::kZip,
             FilesOf(machines, "namco51", Content::kAll));

    int agreed = 0;
    for (const auto& [folder, folderNames] : names) {
        const auto mame = VerifyRoms(dir.Path() / folder, folderNames);
        // The audit reads each folder once for all of its cases.
        RomSetContents sets({test::PathText(dir.Path() / folder)});
        for (const auto& c : cases) {
            if (c.folder != folder) {
                continue;
            }
            const Verdict said = mame.at(c.machine);
            // First MAME is checked against the case's expected verdict.
            EXPECT_EQ(Text(said), std::string(Text(c.mame))) << c.title << ": " << c.machine;
            const AuditVerdict ours = AuditMachine(machines, platform::FromUtf8(c.machine), sets);
            // Then the audit, put into MAME's words, is checked against what MAME actually said.
            EXPECT_EQ(Text(AsMameSays(ours, said)), std::string(Text(said)))
                << c.title << ": " << c.machine;
            agreed += AsMameSays(ours, said) == said;
        }
    }
    // Every case must agree, and there must be at least 40 cases.
    EXPECT_EQ(agreed, static_cast<int>(cases.size()));
    EXPECT_GE(cases.size(), 40u);
}

}  // namespace
}  // namespace tovrelo
