#include "app/machine_facts_file.h"

#include <algorithm>

#include "app/facts_lines.h"
#include "platform/file_replacement.h"
#include "platform/file_system.h"

namespace tovrelo {
namespace {

using facts::AppendField;
using facts::AppendHex;
using facts::AppendNumber;

constexpr std::u16string_view kFilePrefix = u"Machines-";
constexpr std::u16string_view kFileSuffix = u".lst";
// 16 hex digits hold the whole 64-bit hash.
constexpr int kNameHashDigits = 16;
// Written in pieces of about this size: the file is never held whole.
constexpr std::size_t kPieceSize = 256 * 1024;

// kUnknown is written as an empty field.
std::string_view DriverStatusText(DriverStatus status) {
    switch (status) {
        case DriverStatus::kGood:
            return "good";
        case DriverStatus::kImperfect:
            return "imperfect";
        case DriverStatus::kPreliminary:
            return "preliminary";
        case DriverStatus::kUnknown:
            break;
    }
    return "";
}

// The letters appear in a fixed order, so a BIOS that is also a device gives "bd", and a plain
// game gives an empty field.
std::string MachineFlagsText(std::uint8_t flags) {
    std::string text;
    if (flags & kMachineBios) {
        text += 'b';
    }
    if (flags & kMachineDevice) {
        text += 'd';
    }
    if (flags & kMachineMechanical) {
        text += 'm';
    }
    if (flags & kMachineNotRunnable) {
        text += 'n';
    }
    return text;
}

// A dump status is only one value, so at most one of 'b' and 'n' appears, followed by 'o' when the
// entry is optional.
std::string DumpFlagsText(DumpStatus status, bool optional) {
    std::string text;
    if (status == DumpStatus::kBadDump) {
        text += 'b';
    }
    if (status == DumpStatus::kNoDump) {
        text += 'n';
    }
    if (optional) {
        text += 'o';
    }
    return text;
}

void AppendMachine(std::string& out, const MachineFact& machine) {
    out += 'M';
    AppendField(out, machine.name);
    AppendField(out, MachineFlagsText(MachineFlagsOf(machine)));
    AppendField(out, machine.cloneOf);
    AppendField(out, machine.romOf);
    AppendField(out, machine.year);
    AppendField(out, machine.manufacturer);
    AppendField(out, DriverStatusText(machine.driverStatus));
    // Negative counts are written as 0, because the number field is unsigned.
    AppendNumber(out, static_cast<std::uint32_t>(std::max(machine.players, 0)));
    AppendNumber(out, static_cast<std::uint32_t>(std::max(machine.buttons, 0)));
    out += "\r\n";
}

void AppendRom(std::string& out, const RomFact& rom) {
    out += 'R';
    AppendField(out, rom.name);
    AppendNumber(out, rom.size);
    if (rom.crc) {
        AppendHex(out, *rom.crc, 8);
    } else {
        // A ROM without a CRC still gets its TAB, so the fields after it keep their positions.
        out += '\t';
    }
    AppendField(out, rom.merge);
    AppendField(out, DumpFlagsText(rom.status, rom.optional));
    AppendField(out, rom.bios);
    out += "\r\n";
}

void AppendDisk(std::string& out, const DiskFact& disk) {
    out += 'D';
    AppendField(out, disk.name);
    AppendField(out, disk.merge);
    AppendField(out, DumpFlagsText(disk.status, disk.optional));
    out += "\r\n";
}

}  // namespace

std::u16string MachineFactsPath(std::u16string_view dataDirectory,
                                std::u16string_view executablePath) {
    std::string units;
    for (const char16_t unit : executablePath) {
        // Each UTF-16 unit is hashed as a low byte then a high byte, so the name is the same
        // whatever the host's byte order.
        units += static_cast<char>(unit & 0xFF);
        units += static_cast<char>(unit >> 8);
    }
    std::string digits;
    AppendHex(digits, facts::HashBytes(facts::kHashStart, units), kNameHashDigits);
    std::u16string path(dataDirectory);
    // Either separator counts as an existing end.
    if (!path.empty() && path.back() != platform::kPathSeparator && path.back() != u'/') {
        path += platform::kPathSeparator;
    }
    path += kFilePrefix;
    path.append(digits.begin() + 1, digits.end());  // after its TAB
    path += kFileSuffix;
    return path;
}

bool IsMachineFactsFileName(std::u16string_view name) {
    // The length must be exactly 9 + 16 + 4 = 29 units, the size of every name MachineFactsPath
    // makes.
    if (name.size() != kFilePrefix.size() + kNameHashDigits + kFileSuffix.size() ||
        !name.starts_with(kFilePrefix) || !name.ends_with(kFileSuffix)) {
        return false;
    }
    const auto digits = name.substr(kFilePrefix.size(), kNameHashDigits);
    for (const char16_t unit : digits) {
        // Only lower-case hex is accepted, as AppendHex writes.
        if (!((unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'f'))) {
            return false;
        }
    }
    return true;
}

std::uint8_t MachineFlagsOf(const MachineFact& machine) {
    return static_cast<std::uint8_t>((machine.isBios ? kMachineBios : 0) |
                                     (machine.isDevice ? kMachineDevice : 0) |
                                     (machine.isMechanical ? kMachineMechanical : 0) |
                                     (machine.runnable ? 0 : kMachineNotRunnable));
}

MachineFactsWriter::MachineFactsWriter(std::u16string_view path,
                                       const platform::FileStamp& executableStamp,
                                       std::u16string_view executablePath)
    : file_(std::make_unique<platform::FileReplacement>(path)), bodyHash_(facts::kHashStart) {
    // The head and E lines start out in pending_, so they are hashed and counted in written_ like
    // the machine lines.
    pending_ = "Tovrelo machine facts\t1\r\nE";
    AppendField(pending_, executablePath);
    AppendNumber(pending_, executableStamp.size);
    // Written as the bits of a signed number, read back the same way.
    AppendNumber(pending_, static_cast<std::uint64_t>(executableStamp.modified));
    pending_ += "\r\n";
}

MachineFactsWriter::~MachineFactsWriter() = default;

bool MachineFactsWriter::IsOpen() const {
    return file_->IsOpen();
}

void MachineFactsWriter::Add(const MachineFact& machine) {
    AppendMachine(pending_, machine);
    for (const RomFact& rom : machine.roms) {
        AppendRom(pending_, rom);
    }
    for (const DiskFact& disk : machine.disks) {
        AppendDisk(pending_, disk);
    }
    // V and B lines are written only when there is something to list.
    if (!machine.deviceRefs.empty()) {
        pending_ += 'V';
        for (const auto& device : machine.deviceRefs) {
            AppendField(pending_, device);
        }
        pending_ += "\r\n";
    }
    if (!machine.defaultBios.empty()) {
        pending_ += 'B';
        AppendField(pending_, machine.defaultBios);
        pending_ += "\r\n";
    }
    ++machines_;
    roms_ += machine.roms.size();
    disks_ += machine.disks.size();
    // System machines appear twice, in their M line here and in an S line that Commit writes in
    // the summary.
    if (IsSystemMachine(machine)) {
        systemMachines_ += 'S';
        AppendField(systemMachines_, machine.name);
        AppendField(systemMachines_, MachineFlagsText(MachineFlagsOf(machine)));
        systemMachines_ += "\r\n";
    }
    // Nothing is written until pending_ reaches kPieceSize.
    Flush(false);
}

void MachineFactsWriter::Flush(bool always) {
    // A forced flush writes any non-empty remainder; an empty buffer is never written.
    if (pending_.empty() || (!always && pending_.size() < kPieceSize)) {
        return;
    }
    // The hash and written_ advance over exactly the bytes handed to the file, so written_ stays
    // the offset of the next byte.
    bodyHash_ = facts::HashBytes(bodyHash_, pending_);
    written_ += pending_.size();
    file_->Write(pending_);
    pending_.clear();
}

bool MachineFactsWriter::Commit(std::u16string_view build, std::uint64_t outputSize) {
    Flush(true);
    const std::uint64_t summaryOffset = written_;
    std::string summary = "I";
    AppendField(summary, build);
    AppendNumber(summary, outputSize);
    AppendNumber(summary, machines_);
    AppendNumber(summary, roms_);
    AppendNumber(summary, disks_);
    summary += "\r\n";
    summary += systemMachines_;
    std::string end = "End";
    AppendNumber(end, summaryOffset);
    AppendHex(end, bodyHash_, 16);
    AppendHex(end, facts::HashBytes(facts::kHashStart, summary), 16);
    end += "\r\n";
    // The writes are chained, so the file is committed only when both the summary and End line
    // were written.
    return file_->Write(summary) && file_->Write(end) && file_->Commit();
}

}  // namespace tovrelo
