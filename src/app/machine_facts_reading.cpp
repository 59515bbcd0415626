// Reading a machine facts file back, checking it whole before anything in it
// counts (see machine_facts_file.h for the format).

#include <algorithm>
#include <cstdint>

#include "app/facts_lines.h"
#include "app/machine_facts_file.h"
#include "platform/random_access_file.h"

namespace tovrelo {
namespace {

using facts::FieldText;
using facts::ParseHex;
using facts::ParseNumber;
using facts::SplitFields;
using Fields = std::vector<std::string_view>;

// ReadHead compares the text before the first CR LF with this line byte for byte, so a different
// version number after the TAB makes the whole file count as no facts.
constexpr std::string_view kFirstLine = "Tovrelo machine facts\t1";
// The head holds the first line and the executable's path; the tail the End
// line.
constexpr std::size_t kHeadLimit = 64 * 1024;
// ReadEndLine looks only at the last 256 bytes, or the whole file when it is smaller. The End line
// and the CR LF before it must both fall inside them.
constexpr std::size_t kTailLimit = 256;
// ReadBody reads and hashes the body one megabyte at a time and asks keepGoing before each piece.
// Memory then holds about one piece plus an unfinished line carried over.
constexpr std::size_t kPieceSize = 1024 * 1024;

struct Counts {
    std::uint64_t machines = 0;
    std::uint64_t roms = 0;
    std::uint64_t disks = 0;

    friend bool operator==(const Counts&, const Counts&) = default;
};

// What the summary and the End line tell about the body before them.
struct Trailer {
    MachineFactsSummary summary;
    std::uint64_t bodySize = 0;
    std::uint64_t bodyHash = 0;
    Counts counts;
};

// Makes a buffer of exactly count bytes and fills it from offset; nothing comes back when ReadAt
// fails.
std::optional<std::string> ReadRange(const platform::RandomAccessFile& file, std::uint64_t offset,
                                     std::uint64_t count) {
    std::string bytes(static_cast<std::size_t>(count), '\0');
    if (!file.ReadAt(offset, bytes.data(), bytes.size())) {
        return std::nullopt;
    }
    return bytes;
}

// Calls visit with each whole line (without its CR LF); false when the text
// does not end in CR LF, a line holds a stray CR or LF, or visit says so.
template <typename Visit>
bool ForEachLine(std::string_view text, Visit&& visit) {
    // For "a\r\nb\r\n" visit sees "a" then "b". "a\r\nb" fails at "b" because no CR LF follows it.
    // Empty text returns true without any visit.
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        if (end == std::string_view::npos) {
            return false;
        }
        const std::string_view line = text.substr(0, end);
        // Real TAB, CR and LF inside fields are written as backslash escapes, so a bare CR or LF
        // left inside a line can only mean damage.
        if (line.find_first_of("\r\n") != std::string_view::npos || !visit(line)) {
            return false;
        }
        text.remove_prefix(end + 2);
    }
    return true;
}

// An empty field means unknown. Any word other than these three, including a change of case,
// rejects the line.
std::optional<DriverStatus> ParseDriverStatus(std::string_view text) {
    if (text.empty()) {
        return DriverStatus::kUnknown;
    }
    if (text == "good") {
        return DriverStatus::kGood;
    }
    if (text == "imperfect") {
        return DriverStatus::kImperfect;
    }
    if (text == "preliminary") {
        return DriverStatus::kPreliminary;
    }
    return std::nullopt;
}

// Letters from `letters` in that order, each once at most; their bits.
std::optional<std::uint8_t> ParseFlags(std::string_view text, std::string_view letters) {
    // Each letter is searched for from just after the previous match, and its bit is its index in
    // letters. With "bdmn", "dn" gives 2|8 = 10, "nd" fails because no 'd' follows index 3, "bb"
    // fails, and "" gives 0.
    std::uint8_t flags = 0;
    std::size_t next = 0;
    for (const char letter : text) {
        const std::size_t at = letters.find(letter, next);
        if (at == std::string_view::npos) {
            return std::nullopt;
        }
        flags = static_cast<std::uint8_t>(flags | (1u << at));
        next = at + 1;
    }
    return flags;
}

// b, d, m and n sit at indexes 0 to 3, giving 1, 2, 4 and 8, the same values as kMachineBios
// through kMachineNotRunnable.
std::optional<std::uint8_t> ParseMachineFlags(std::string_view text) {
    // The letters in the order of the bits.
    return ParseFlags(text, "bdmn");
}

// The E line: the executable's path and stamp.
bool ParseSourceLine(std::string_view line, MachineFactsSource& source) {
    // Exactly four fields are needed. The stamp is built from the size and the modification time,
    // the latter cast to a signed 64-bit number.
    const Fields fields = SplitFields(line);
    if (fields.size() != 4 || fields[0] != "E") {
        return false;
    }
    const auto path = FieldText(fields[1]);
    const auto size = ParseNumber(fields[2]);
    const auto modified = ParseNumber(fields[3]);
    if (!path || !size || !modified) {
        return false;
    }
    source.executablePath = *path;
    source.stamp = {*size, static_cast<std::int64_t>(*modified)};
    return true;
}

bool ReadHead(const platform::RandomAccessFile& file, std::u16string_view executablePath,
              MachineFactsSource& source) {
    // Only the first 64 KiB are read, so both the first line's CR LF and the E line's CR LF must
    // lie within them. The path check at the end is an exact comparison, with no case folding.
    const auto head = ReadRange(file, 0, std::min<std::uint64_t>(file.Size(), kHeadLimit));
    if (!head) {
        return false;
    }
    const std::size_t first = head->find("\r\n");
    if (first == std::string::npos || std::string_view(*head).substr(0, first) != kFirstLine) {
        return false;
    }
    const std::size_t second = head->find("\r\n", first + 2);
    return second != std::string::npos &&
           ParseSourceLine(std::string_view(*head).substr(first + 2, second - first - 2), source) &&
           source.executablePath == executablePath;
}

// The I line: the build, the output's size and the counts.
bool ParseInfoLine(std::string_view line, MachineFactsSource& source, Counts& counts) {
    // Exactly six fields are needed, and source and counts are changed only after all five values
    // have parsed.
    const Fields fields = SplitFields(line);
    if (fields.size() != 6 || fields[0] != "I") {
        return false;
    }
    const auto build = FieldText(fields[1]);
    const auto outputSize = ParseNumber(fields[2]);
    const auto machines = ParseNumber(fields[3]);
    const auto roms = ParseNumber(fields[4]);
    const auto disks = ParseNumber(fields[5]);
    if (!build || !outputSize || !machines || !roms || !disks) {
        return false;
    }
    source.build = *build;
    source.outputSize = *outputSize;
    counts = {*machines, *roms, *disks};
    return true;
}

bool ParseSummary(std::string_view summary, Trailer& trailer) {
    bool first = true;
    return ForEachLine(summary,
                       [&](std::string_view line) {
                           if (first) {
                               first = false;
                               return ParseInfoLine(line, trailer.summary.source, trailer.counts);
                           }
                           const Fields fields = SplitFields(line);
                           if (fields.size() != 3 || fields[0] != "S") {
                               return false;
                           }
                           const auto name = FieldText(fields[1]);
                           const auto flags = ParseMachineFlags(fields[2]);
                           if (!name || name->empty() || !flags || (*flags & kMachineNoGame) == 0) {
                               return false;
                           }
                           trailer.summary.systemMachines.insert_or_assign(*name,
                                                                           MachineSummary{*flags});
                           return true;
                       }) &&
           !first;
}

// The End line's offset of the summary and the two hashes.
struct EndLine {
    std::uint64_t summaryOffset = 0;
    std::uint64_t bodyHash = 0;
    std::uint64_t summaryHash = 0;
    // The file offset where "End" begins. The summary is the bytes from summaryOffset up to here.
    std::uint64_t start = 0;  // where the line begins in the file
};

// Say the tail is 40 bytes with an earlier CR LF at 5. The rfind starts at index 37, so it skips
// the final CR LF at 38 and finds 5. The line then runs from 7 for 40-5-4 = 31 bytes. Both hashes
// must be exactly 16 hex digits.
std::optional<EndLine> ReadEndLine(const platform::RandomAccessFile& file) {
    const std::uint64_t size = file.Size();
    const std::uint64_t tailSize = std::min<std::uint64_t>(size, kTailLimit);
    const auto tail = ReadRange(file, size - tailSize, tailSize);
    // Four bytes are the least that can hold the CR LF before the line and the one ending it; an
    // empty file stops here.
    if (!tail || tail->size() < 4 || !tail->ends_with("\r\n")) {
        return std::nullopt;
    }
    const std::size_t before = tail->rfind("\r\n", tail->size() - 3);
    if (before == std::string::npos) {
        return std::nullopt;
    }
    const std::string_view line =
        std::string_view(*tail).substr(before + 2, tail->size() - before - 4);
    const Fields fields = SplitFields(line);
    if (fields.size() != 4 || fields[0] != "End" || fields[2].size() != 16 ||
        fields[3].size() != 16) {
        return std::nullopt;
    }
    const auto offset = ParseNumber(fields[1]);
    const auto bodyHash = ParseHex(fields[2]);
    const auto summaryHash = ParseHex(fields[3]);
    if (!offset || !bodyHash || !summaryHash) {
        return std::nullopt;
    }
    return EndLine{*offset, *bodyHash, *summaryHash, size - tailSize + before + 2};
}

// The steps run in this order: find the End line, require the summary to start before it, check
// the head against the executable, then hash the summary and only then parse it. The body is not
// touched here.
std::optional<Trailer> ReadTrailer(const platform::RandomAccessFile& file,
                                   std::u16string_view executablePath) {
    Trailer trailer;
    const auto end = ReadEndLine(file);
    if (!end || end->summaryOffset >= end->start ||
        !ReadHead(file, executablePath, trailer.summary.source)) {
        return std::nullopt;
    }
    const auto summary = ReadRange(file, end->summaryOffset, end->start - end->summaryOffset);
    if (!summary || facts::HashBytes(facts::kHashStart, *summary) != end->summaryHash ||
        !ParseSummary(*summary, trailer)) {
        return std::nullopt;
    }
    trailer.bodySize = end->summaryOffset;
    trailer.bodyHash = end->bodyHash;
    return trailer;
}

// Builds the machines from the body's lines, one after the other.
class BodyParser {
  public:
    // The parser holds the machine being built and hands it to visit only when the next M line or
    // Finish comes, so R, D, V and B lines belong to the latest M line. visit_ is a reference, so
    // the function must outlive the parser.
    explicit BodyParser(const std::function<void(MachineFact&&)>& visit) : visit_(visit) {}

    bool Line(std::string_view line) {
        // These two lines are skipped by count alone. Their content was checked by ReadHead, and
        // their bytes are still part of the body hash.
        if (lineNumber_++ < 2) {
            return true;  // the first line and the E line, checked with the head
        }
        const Fields fields = SplitFields(line);
        if (fields[0] == "M") {
            Deliver();
            return Machine(fields);
        }
        // An R, D, V or B line before the first M line, or any unknown tag, fails the file.
        if (!current_) {
            return false;
        }
        if (fields[0] == "R") {
            return Rom(fields);
        }
        if (fields[0] == "D") {
            return Disk(fields);
        }
        if (fields[0] == "V") {
            return Devices(fields);
        }
        // A B line needs exactly two fields. An unreadable field stores an empty choice, but the
        // false return fails the read anyway.
        if (fields[0] == "B" && fields.size() == 2) {
            auto bios = FieldText(fields[1]);
            current_->defaultBios = bios.value_or(u"");
            return bios.has_value();
        }
        return false;
    }

    // Hands over the last machine; the counts of what was read.
    Counts Finish() {
        // The last machine has no following M line to push it out, so it is handed over here.
        Deliver();
        return counts_;
    }

  private:
    void Deliver() {
        if (current_) {
            visit_(std::move(*current_));
            current_.reset();
        }
    }

    // An M line needs exactly ten fields. Players and buttons are capped at INT32_MAX so the casts
    // below keep their values, and runnable is set only when the n flag is absent.
    bool Machine(const Fields& fields) {
        if (fields.size() != 10) {
            return false;
        }
        MachineFact machine;
        const auto name = FieldText(fields[1]);
        const auto flags = ParseMachineFlags(fields[2]);
        const auto cloneOf = FieldText(fields[3]);
        const auto romOf = FieldText(fields[4]);
        const auto year = FieldText(fields[5]);
        const auto manufacturer = FieldText(fields[6]);
        const auto status = ParseDriverStatus(fields[7]);
        const auto players = ParseNumber(fields[8]);
        const auto buttons = ParseNumber(fields[9]);
        if (!name || name->empty() || !flags || !cloneOf || !romOf || !year || !manufacturer ||
            !status || !players || !buttons || *players > INT32_MAX || *buttons > INT32_MAX) {
            return false;
        }
        machine.name = std::move(*name);
        machine.isBios = (*flags & kMachineBios) != 0;
        machine.isDevice = (*flags & kMachineDevice) != 0;
        machine.isMechanical = (*flags & kMachineMechanical) != 0;
        machine.runnable = (*flags & kMachineNotRunnable) == 0;
        machine.cloneOf = std::move(*cloneOf);
        machine.romOf = std::move(*romOf);
        machine.year = std::move(*year);
        machine.manufacturer = std::move(*manufacturer);
        machine.driverStatus = *status;
        machine.players = static_cast<std::int32_t>(*players);
        machine.buttons = static_cast<std::int32_t>(*buttons);
        current_ = std::move(machine);
        ++counts_.machines;
        return true;
    }

    static bool DumpFlags(std::string_view text, DumpStatus& status, bool& optional) {
        // In "bno", b is 1, n is 2 and o is 4. Bad dump and no dump together (3) are refused. "o"
        // gives a good, optional dump, "bo" a bad, optional one, and "bn" fails.
        const auto flags = ParseFlags(text, "bno");
        if (!flags || (*flags & 3) == 3) {
            return false;
        }
        status = (*flags & 1)   ? DumpStatus::kBadDump
                 : (*flags & 2) ? DumpStatus::kNoDump
                                : DumpStatus::kGood;
        optional = (*flags & 4) != 0;
        return true;
    }

    // A ROM line needs seven fields. The CRC field is either empty, which leaves RomFact's own crc
    // value, or exactly eight hex digits.
    bool Rom(const Fields& fields) {
        if (fields.size() != 7) {
            return false;
        }
        RomFact rom;
        const auto name = FieldText(fields[1]);
        const auto size = ParseNumber(fields[2]);
        const auto merge = FieldText(fields[4]);
        const auto bios = FieldText(fields[6]);
        if (!name || !size || !merge || !bios || !DumpFlags(fields[5], rom.status, rom.optional)) {
            return false;
        }
        if (!fields[3].empty()) {
            const auto crc = ParseHex(fields[3]);
            if (!crc || fields[3].size() != 8) {
                return false;
            }
            rom.crc = static_cast<std::uint32_t>(*crc);
        }
        rom.name = std::move(*name);
        rom.size = *size;
        rom.merge = std::move(*merge);
        rom.bios = std::move(*bios);
        current_->roms.push_back(std::move(rom));
        ++counts_.roms;
        return true;
    }

    // A disk line needs four fields and uses the same dump flags as a ROM, but has no size, CRC or
    // BIOS field.
    bool Disk(const Fields& fields) {
        if (fields.size() != 4) {
            return false;
        }
        DiskFact disk;
        const auto name = FieldText(fields[1]);
        const auto merge = FieldText(fields[2]);
        if (!name || !merge || !DumpFlags(fields[3], disk.status, disk.optional)) {
            return false;
        }
        disk.name = std::move(*name);
        disk.merge = std::move(*merge);
        current_->disks.push_back(std::move(disk));
        ++counts_.disks;
        return true;
    }

    // Each device field is appended in order, and several V lines for one machine add up. A bare
    // "V" with no device fails.
    bool Devices(const Fields& fields) {
        for (std::size_t i = 1; i < fields.size(); ++i) {
            auto device = FieldText(fields[i]);
            if (!device) {
                return false;
            }
            current_->deviceRefs.push_back(std::move(*device));
        }
        return fields.size() > 1;
    }

    const std::function<void(MachineFact&&)>& visit_;
    std::optional<MachineFact> current_;
    Counts counts_;
    // Counts every line handed to Line, M lines included; only the first two are treated
    // differently.
    int lineNumber_ = 0;
};

// Reads the body piece by piece, hashing it and parsing each whole line.
bool ReadBody(const platform::RandomAccessFile& file, const Trailer& trailer, BodyParser& parser,
              const std::function<bool()>& keepGoing) {
    // The hash is carried from piece to piece, so it equals a hash of the whole body. Only text up
    // to the last CR LF is parsed, and the rest is carried into the next piece. A line longer than
    // a megabyte just keeps growing the carried text until a CR LF arrives.
    std::uint64_t hash = facts::kHashStart;
    std::string carried;
    for (std::uint64_t offset = 0; offset < trailer.bodySize;) {
        // keepGoing is asked before every piece, the first included.
        if (keepGoing && !keepGoing()) {
            return false;
        }
        const std::uint64_t count = std::min<std::uint64_t>(kPieceSize, trailer.bodySize - offset);
        auto piece = ReadRange(file, offset, count);
        if (!piece) {
            return false;
        }
        offset += count;
        hash = facts::HashBytes(hash, *piece);
        carried += *piece;
        const std::size_t lastEnd = carried.rfind("\r\n");
        if (lastEnd == std::string::npos) {
            continue;
        }
        const std::string_view whole = std::string_view(carried).substr(0, lastEnd + 2);
        if (!ForEachLine(whole, [&](std::string_view line) { return parser.Line(line); })) {
            return false;
        }
        carried.erase(0, lastEnd + 2);
    }
    // Bytes left over mean the body did not end in CR LF. The hash is compared only after every
    // line has gone to the parser.
    return carried.empty() && hash == trailer.bodyHash;
}

}  // namespace

// Only the head, the End line and the summary are read and checked. The body is neither read nor
// hashed, so this returns quickly however many machines the file holds.
std::optional<MachineFactsSummary> ReadMachineFactsSummary(std::u16string_view path,
                                                           std::u16string_view executablePath) {
    platform::RandomAccessFile file;
    if (!file.Open(path)) {
        return std::nullopt;
    }
    auto trailer = ReadTrailer(file, executablePath);
    if (!trailer) {
        return std::nullopt;
    }
    return std::move(trailer->summary);
}

bool ReadMachineFacts(std::u16string_view path, std::u16string_view executablePath,
                      const std::function<void(MachineFact&&)>& visit, MachineFactsSource* source,
                      const std::function<bool()>& keepGoing) {
    platform::RandomAccessFile file;
    if (!file.Open(path)) {
        return false;
    }
    const auto trailer = ReadTrailer(file, executablePath);
    if (!trailer) {
        return false;
    }
    BodyParser parser(visit);
    // When ReadBody fails, Finish is never called, so the last machine built is not handed to
    // visit.
    if (!ReadBody(file, *trailer, parser, keepGoing) || parser.Finish() != trailer->counts) {
        return false;
    }
    // source is filled only after the body, its hash and all three counts have checked out.
    if (source != nullptr) {
        *source = trailer->summary.source;
    }
    return true;
}

}  // namespace tovrelo
