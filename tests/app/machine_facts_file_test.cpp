/*
 * Tests the machine facts file. MachineFactsWriter gathers machines through Add and writes them
 * with Commit. ReadMachineFacts hands them back one by one through a callback, and
 * ReadMachineFactsSummary reads only the summary part, which lists the machines that are not
 * games. A file is tied to one executable path and stamp, and both readers give nothing for a cut
 * or changed file or for another executable. A writer that is dropped, or whose system calls fail,
 * leaves the old file and no staging file. MachineFactsPath gives each executable its own file in
 * the data folder.
 */
#include "app/machine_facts_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/unicode.h"
#include "support/failing_calls.h"
#include "support/temporary_directory.h"

#ifndef _WIN32
#include "support/special_files.h"
#endif

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TemporaryDirectory;
using test::WriteBytes;

// This path and stamp go into the file's header, and the readers compare the header path with the
// one they are given.
const std::u16string kExecutable = u"/opt/mame/mame";
const platform::FileStamp kStamp{123456789, 1700000000123456789};

// Every kind of field, with the values that could break a line apart.
std::vector<MachineFact> SampleMachines() {
    MachineFact puckman;
    puckman.name = u"puckman";
    puckman.year = u"1980";
    puckman.manufacturer = u"Namco";
    puckman.driverStatus = DriverStatus::kGood;
    puckman.players = 2;
    puckman.roms = {{u"pm1_prg1.6e", 2048, 0xf36e88abu, u"", DumpStatus::kGood, u"", false},
                    {u"pm1-1.7f", 32, 0x2fc650bdu, u"", DumpStatus::kGood, u"", false}};
    puckman.deviceRefs = {u"z80", u"namco"};

    MachineFact pacman;
    pacman.name = u"pacman";
    pacman.cloneOf = u"puckman";
    pacman.romOf = u"puckman";
    pacman.driverStatus = DriverStatus::kImperfect;
    pacman.roms = {{u"82s123.7f", 32, 0x2fc650bdu, u"pm1-1.7f", DumpStatus::kGood, u"", false}};

    MachineFact neogeo;
    neogeo.name = u"neogeo";
    neogeo.isBios = true;
    neogeo.defaultBios = u"euro";
    neogeo.driverStatus = DriverStatus::kPreliminary;
    neogeo.buttons = 4;
    // The roms cover a missing checksum (nullopt), a zero checksum, the largest 64-bit size, every
    // dump status and both values of the last flag, so each variant of a rom line is written.
    neogeo.roms = {{u"sp-s2.sp1", 131072, 0x9036d879u, u"", DumpStatus::kGood, u"euro", false},
                   {u"sm1.sm1", 131072, std::nullopt, u"", DumpStatus::kNoDump, u"", false},
                   {u"000-lo.lo", 131072, 0x5a86cff2u, u"", DumpStatus::kBadDump, u"", true}};

    MachineFact namco51;
    namco51.name = u"namco51";
    namco51.isDevice = true;
    namco51.runnable = false;
    namco51.roms = {{u"51xx.bin", 1024, 0xc2f57ef8u, u"", DumpStatus::kGood, u"", false}};

    MachineFact odd;
    // The backslash in the name, and the tabs, CR LF, backslashes and characters outside the BMP
    // in the text fields, would split a tab-separated line unless they are encoded. The round-trip
    // test shows they survive.
    odd.name = u"odd\\one";
    odd.isMechanical = true;
    odd.year = u"19??";
    odd.manufacturer = u"Tab\there, line\r\nbreaks, back\\slash, é 日本 \U0001F3AE";
    odd.roms = {{u"huge.bin", UINT64_MAX, 0u, u"", DumpStatus::kGood, u"", false}};
    odd.disks = {{u"cd\tdisk", u"parent disk", DumpStatus::kNoDump, true},
                 {u"hdd", u"", DumpStatus::kBadDump, false}};
    return {puckman, pacman, neogeo, namco51, odd};
}

bool WriteFacts(const fs::path& path, const std::vector<MachineFact>& machines) {
    MachineFactsWriter writer(test::PathText(path), kStamp, kExecutable);
    for (const auto& machine : machines) {
        writer.Add(machine);
    }
    // Commit also records a build text and an output size, and both are read back as part of the
    // source.
    return writer.Commit(u"0.251 (test)", 987654321);
}

std::optional<std::vector<MachineFact>> ReadFacts(const fs::path& path,
                                                  std::u16string_view executable = kExecutable) {
    std::vector<MachineFact> machines;
    if (!ReadMachineFacts(test::PathText(path), executable,
                          [&](MachineFact&& machine) { machines.push_back(std::move(machine)); })) {
        return std::nullopt;
    }
    return machines;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(MachineFactsFile, EveryFieldComesBackAsWritten) {
    TemporaryDirectory dir;
    const fs::path path = dir.Path() / "Machines.lst";
    ASSERT_TRUE(WriteFacts(path, SampleMachines()));
    MachineFactsSource source;
    std::vector<MachineFact> machines;
    ASSERT_TRUE(ReadMachineFacts(
        test::PathText(path), kExecutable,
        [&](MachineFact&& machine) { machines.push_back(std::move(machine)); }, &source));
    // Comparing whole vectors checks every field as well as the order in which the machines were
    // added.
    EXPECT_EQ(machines, SampleMachines());
    EXPECT_EQ(source.executablePath, kExecutable);
    EXPECT_EQ(source.stamp, kStamp);
    EXPECT_EQ(source.build, u"0.251 (test)");
    EXPECT_EQ(source.outputSize, 987654321u);
    // One machine per line group, the line ends of the other lists.
    const std::string bytes = ReadBytes(path);
    // The file starts with a title and a format number, then an E line holding the executable path
    // and the stamp. Fields are separated by tabs and lines end with CR LF.
    EXPECT_TRUE(bytes.starts_with("Tovrelo machine facts\t1\r\nE\t/opt/mame/mame\t123456789\t"));
    // A machine is an M line that keeps empty fields as empty columns, with its driver status
    // written as a word, followed by its R lines.
    EXPECT_NE(bytes.find("\r\nM\tpacman\t\tpuckman\tpuckman\t\t\timperfect\t0\t0\r\n"
                         "R\t82s123.7f\t32\t2fc650bd\tpm1-1.7f\t\t\r\n"),
              std::string::npos);
}

TEST(MachineFactsFile, TheSummaryNamesTheMachinesThatAreNoGames) {
    TemporaryDirectory dir;
    const fs::path path = dir.Path() / "Machines.lst";
    ASSERT_TRUE(WriteFacts(path, SampleMachines()));
    const auto summary = ReadMachineFactsSummary(test::PathText(path), kExecutable);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->source.stamp, kStamp);
    EXPECT_EQ(summary->source.outputSize, 987654321u);
    // Only neogeo (a BIOS) and namco51 (a device that cannot run) appear. Their driver status
    // reads as unknown here even though neogeo's was preliminary. The mechanical machine is not
    // listed.
    const MachineSummaries expected = {
        {u"neogeo", {kMachineBios, DriverStatus::kUnknown}},
        {u"namco51", {kMachineDevice | kMachineNotRunnable, DriverStatus::kUnknown}}};
    EXPECT_EQ(summary->systemMachines, expected);
}

TEST(MachineFactsFile, NoMachinesAtAllIsAFileToo) {
    TemporaryDirectory dir;
    const fs::path path = dir.Path() / "Machines.lst";
    // Commit with no Add still makes a valid file, which reads as an empty list.
    ASSERT_TRUE(WriteFacts(path, {}));
    EXPECT_EQ(ReadFacts(path), std::vector<MachineFact>());
    const auto summary = ReadMachineFactsSummary(test::PathText(path), kExecutable);
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->systemMachines.empty());
}

// A file cut short anywhere, or with any one byte changed, gives no facts:
// the summary's reader sees changes outside the machines' lines, the whole
// reader every change.
TEST(MachineFactsFile, AnyCutOrChangedByteMeansNoFacts) {
    TemporaryDirectory dir;
    const fs::path path = dir.Path() / "Machines.lst";
    ASSERT_TRUE(WriteFacts(path, SampleMachines()));
    const std::string whole = ReadBytes(path);
    const std::size_t summaryStart = whole.find("\r\nI\t") + 2;
    const std::size_t bodyStart = whole.find("\r\nM\t") + 2;
    const fs::path damaged = dir.Path() / "Damaged.lst";
    // Every prefix must fail both readers, including the empty file and the one that lacks only
    // its last byte.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        WriteBytes(damaged, whole.substr(0, cut));
        EXPECT_FALSE(ReadFacts(damaged)) << "cut at " << cut;
        EXPECT_FALSE(ReadMachineFactsSummary(test::PathText(damaged), kExecutable))
            << "cut at " << cut;
    }
    for (std::size_t at = 0; at < whole.size(); ++at) {
        std::string changed = whole;
        // XOR with a nonzero value always changes the byte. Letters swap case, and a tab becomes a
        // different control character.
        changed[at] = static_cast<char>(changed[at] ^ (changed[at] == '\t' ? 0x01 : 0x20));
        WriteBytes(damaged, changed);
        EXPECT_FALSE(ReadFacts(damaged)) << "byte " << at << " changed";
        if (at < bodyStart || at >= summaryStart) {
            EXPECT_FALSE(ReadMachineFactsSummary(test::PathText(damaged), kExecutable))
                << "byte " << at << " changed";
        }
    }
    // A well-formed machine line appended after the end still makes the full reader fail, so the
    // reader checks where the file ends as well as what it holds.
    WriteBytes(damaged, whole + "M\tmore\t\t\t\t\t\t\t0\t0\r\n");
    EXPECT_FALSE(ReadFacts(damaged));
}

TEST(MachineFactsFile, AReadToldToStopGivesNoFacts) {
    TemporaryDirectory dir;
    const fs::path path = dir.Path() / "Machines.lst";
    ASSERT_TRUE(WriteFacts(path, SampleMachines()));
    int asked = 0;
    // The optional source pointer is left null, and the last argument is asked whether to go on.
    const auto read = [&](bool goOn) {
        return ReadMachineFacts(
            test::PathText(path), kExecutable, [](MachineFact&&) {}, nullptr,
            [&] {
                ++asked;
                return goOn;
            });
    };
    EXPECT_FALSE(read(false));
    // Answering no the first time means the reader asks only once and then returns false.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(read(true));
}

TEST(MachineFactsFile, AnotherExecutablesFactsAreNoFacts) {
    TemporaryDirectory dir;
    const fs::path path = dir.Path() / "Machines.lst";
    ASSERT_TRUE(WriteFacts(path, SampleMachines()));
    // The executable path is compared with letter case, so Mame does not match mame.
    EXPECT_FALSE(ReadFacts(path, u"/opt/mame/Mame"));
    EXPECT_FALSE(ReadMachineFactsSummary(test::PathText(path), u"/opt/mame/mame2"));
    EXPECT_FALSE(ReadFacts(dir.Path() / "missing.lst"));
}

TEST(MachineFactsFile, AWriterDroppedOrFailingLeavesTheOldFile) {
    TemporaryDirectory dir;
    const fs::path path = dir.Path() / "Machines.lst";
    ASSERT_TRUE(WriteFacts(path, {SampleMachines()[0]}));
    const std::string old = ReadBytes(path);
    {
        // Destroying the writer without Commit must remove whatever it has staged, even after part
        // of the data has reached the disk.
        MachineFactsWriter dropped(test::PathText(path), kStamp, kExecutable);
        for (int i = 0; i < 20000; ++i) {
            dropped.Add(SampleMachines()[4]);  // megabytes: some are written meanwhile
        }
    }
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"Machines.lst"});
    // A failed write, a short write, a failed fsync and a failed rename must each leave the old
    // content and no staging file.
    for (const auto call : {test::FailingCall::kWrite, test::FailingCall::kShortWrite,
                            test::FailingCall::kFsync, test::FailingCall::kRename}) {
        const test::FailingCalls failing(call, ENOSPC);
        EXPECT_FALSE(WriteFacts(path, SampleMachines())) << static_cast<int>(call);
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"Machines.lst"});
    }
}

#ifndef _WIN32

TEST(MachineFactsFile, SpecialFilesAtThePathNeitherBlockNorAreReplaced) {
    // A kind of special file that cannot be made here is skipped.
    for (const auto& special : test::kSpecialFiles) {
        TemporaryDirectory dir;
        const fs::path path = dir.Path() / "Machines.lst";
        if (!special.make(path)) {
            continue;
        }
        const std::string before = test::Describe(path);
        // The writes and reads run in a child process that reports success through a descriptor.
        // The test passes only when the report is empty and the node at the path is unchanged.
        const std::string report = test::RunInChild([&](int reportFd) {
            if (WriteFacts(path, SampleMachines())) {
                test::Report(reportFd, "written");
            }
            if (ReadFacts(path) || ReadMachineFactsSummary(test::PathText(path), kExecutable)) {
                test::Report(reportFd, "read");
            }
        });
        EXPECT_EQ(report, "") << special.name;
        EXPECT_EQ(test::Describe(path), before) << special.name;
    }
}

#endif

TEST(MachineFactsPath, OneFilePerExecutableInTheDataFolder) {
    // Appending an empty name gives the folder with a trailing separator.
    const std::u16string folder = test::PathText(fs::path("data") / "");
    const std::u16string first = MachineFactsPath(folder, u"/usr/games/mame");
    const std::u16string second = MachineFactsPath(folder, u"/usr/games/mame0251");
    EXPECT_NE(first, second);
    // The folder without its trailing separator gives the same path.
    EXPECT_EQ(MachineFactsPath(folder.substr(0, folder.size() - 1), u"/usr/games/mame"), first);
    for (const auto& path : {first, second}) {
        ASSERT_TRUE(path.starts_with(folder + u"Machines-")) << platform::ToUtf8(path);
        EXPECT_TRUE(IsMachineFactsFileName(std::u16string_view(path).substr(folder.size())));
    }
    // These names are refused for a wrong suffix, uppercase hex, only fifteen digits, a lowercase
    // m, or a staging suffix.
    for (const std::u16string_view name :
         {u"Machines-0123456789abcdef.ls", u"Machines-0123456789ABCDEF.lst",
          u"Machines-0123456789abcde.lst", u"machines-0123456789abcdef.lst",
          u"Machines-0123456789abcdef.lst.tmp"}) {
        EXPECT_FALSE(IsMachineFactsFileName(name)) << platform::ToUtf8(name);
    }
}

}  // namespace
}  // namespace tovrelo
