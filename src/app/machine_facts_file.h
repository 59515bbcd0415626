#pragma once
// The file that keeps one MAME executable's machine facts in the data
// directory, "Machines-<16 hex digits>.lst" (the digits a hash of the
// executable's path). UTF-8 lines ending in CR LF, fields split by TAB, a
// backslash escaping TAB, CR, LF and itself:
//
//   Tovrelo machine facts<TAB>1
//   E  executable path, its size and modification time when captured
//   M  name, flags (b BIOS, d device, m mechanical, n not runnable), cloneof,
//      romof, year, manufacturer, driver status (good, imperfect,
//      preliminary or empty), players, buttons
//   R  a ROM of the machine above: name, size, CRC-32 (8 hex digits, empty
//      when none), merge, flags (b bad dump, n no dump, o optional), bios
//   D  a disk: name, merge, flags
//   V  the devices it uses, one per field
//   B  its default BIOS choice
//   ... the summary, which alone is read before the first list is shown:
//   I  MAME's build, the bytes of its -listxml output, and the counts of
//      machines, ROMs and disks above
//   S  name and flags of each machine that is no game (see IsSystemMachine)
//   End  the byte offset of the I line, then FNV-1a hashes (16 hex digits)
//        of the bytes before it and of the summary before the End line
//
// A file whose hashes, counts or lines do not check out, or that names
// another executable, is damaged and counts as no facts at all.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/machine_facts.h"
#include "platform/file_stamp.h"

namespace tovrelo {

namespace platform {
class FileReplacement;
}

// The file name's hash of the executable's path, as 16 hex digits.
std::u16string MachineFactsPath(std::u16string_view dataDirectory,
                                std::u16string_view executablePath);
// True for a name MachineFactsPath gives, whatever the executable.
bool IsMachineFactsFileName(std::u16string_view name);

// Where a facts file's machines came from.
struct MachineFactsSource {
    std::u16string executablePath;
    platform::FileStamp stamp;  // of the executable when it was asked
    std::u16string build;       // MAME's own build text
    std::uint64_t outputSize = 0;
};

// Machine flags as the summary keeps them.
inline constexpr std::uint8_t kMachineBios = 1;
inline constexpr std::uint8_t kMachineDevice = 2;
inline constexpr std::uint8_t kMachineMechanical = 4;
inline constexpr std::uint8_t kMachineNotRunnable = 8;
inline constexpr std::uint8_t kMachineNoGame = kMachineBios | kMachineDevice | kMachineNotRunnable;

std::uint8_t MachineFlagsOf(const MachineFact& machine);

// What the windows need of a machine: its kind and how well it works.
struct MachineSummary {
    std::uint8_t flags = 0;
    DriverStatus driverStatus = DriverStatus::kUnknown;

    friend bool operator==(const MachineSummary&, const MachineSummary&) = default;
};
using MachineSummaries = std::unordered_map<std::u16string, MachineSummary>;

// Writes a facts file machine by machine; nothing replaces the old file
// until Commit, and a writer dropped before that leaves it as it was.
class MachineFactsWriter {
  public:
    MachineFactsWriter(std::u16string_view path, const platform::FileStamp& executableStamp,
                       std::u16string_view executablePath);
    ~MachineFactsWriter();
    MachineFactsWriter(const MachineFactsWriter&) = delete;
    MachineFactsWriter& operator=(const MachineFactsWriter&) = delete;

    // False when the file cannot be replaced (see FileReplacement).
    bool IsOpen() const;
    void Add(const MachineFact& machine);
    // Writes the summary and puts the file in place; false when any write
    // failed, the old file then kept.
    bool Commit(std::u16string_view build, std::uint64_t outputSize);

  private:
    void Flush(bool always);

    std::unique_ptr<platform::FileReplacement> file_;
    std::string pending_;
    std::uint64_t written_ = 0;
    std::uint64_t bodyHash_;
    std::uint64_t machines_ = 0;
    std::uint64_t roms_ = 0;
    std::uint64_t disks_ = 0;
    std::string systemMachines_;  // the S lines, written by Commit
};

// The summary alone: the source, and every machine that is no game with its
// flags. Nothing for a missing or damaged file, or one of another executable.
struct MachineFactsSummary {
    MachineFactsSource source;
    MachineSummaries systemMachines;
};
std::optional<MachineFactsSummary> ReadMachineFactsSummary(std::u16string_view path,
                                                           std::u16string_view executablePath);

// Every machine in file order. visit may see machines of a file whose damage
// shows only at its end: then the result is false and they count for
// nothing. False for a missing file too, and when keepGoing (asked after
// each megabyte) says to stop.
bool ReadMachineFacts(std::u16string_view path, std::u16string_view executablePath,
                      const std::function<void(MachineFact&&)>& visit,
                      MachineFactsSource* source = nullptr,
                      const std::function<bool()>& keepGoing = {});

}  // namespace tovrelo
