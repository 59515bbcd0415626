/*
 * Extracts the raw version resource of a Windows PE image by walking its headers and resource
 * directory through a PeByteSource. ReadLayout reads the DOS header, the PE signature and COFF
 * header, the optional header and the section table, yielding the resource data directory and the
 * sections. MapAddress turns image addresses into file offsets, and ResourceTree reads directories
 * and data entries inside the mapped resource window. FindVersionDataEntry descends type, name and
 * language, and ReadPeVersionResource maps the chosen data entry and returns its bytes. Each read
 * goes through ReadPeBytes, and reads inside the tree also pass the window check, so offsets taken
 * from the file are bounded before use.
 */
#include "text/pe_version_resource.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/user_language.h"
#include "text/pe_little_endian.h"

namespace tovrelo {
namespace {

constexpr std::size_t kDosHeaderSize = 64;
constexpr std::size_t kNewHeaderOffsetField = 0x3C;
constexpr std::string_view kPeSignature("PE\0\0", 4);
constexpr std::size_t kCoffHeaderSize = 20;
constexpr std::size_t kSectionCountField = 2;
constexpr std::size_t kOptionalHeaderSizeField = 16;
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::size_t kDataDirectorySize = 8;
constexpr std::size_t kSectionHeaderSize = 40;

constexpr std::size_t kResourceDirectoryHeaderSize = 16;
constexpr std::size_t kResourceEntrySize = 8;
constexpr std::size_t kResourceDataEntrySize = 16;
constexpr std::uint32_t kSubdirectoryFlag = 0x80000000u;
constexpr std::uint32_t kVersionResourceType = 16;
constexpr std::uint32_t kVersionResourceName = 1;
constexpr std::uint32_t kNeutralLanguage = 0x0000;
constexpr std::uint32_t kUsEnglish = 0x0409;
// Type, name, language: a resource tree has exactly these levels.
constexpr int kResourceLevels = 3;

// The root block's length is a 16-bit field, so a resource longer than this cannot be described by
// it.
constexpr std::size_t kLargestVersionResource = 0xFFFF;

struct DataDirectory {
    std::uint32_t rva = 0;
    std::uint32_t size = 0;
};

// The part of a section backed by file bytes.
struct Section {
    std::uint32_t virtualAddress = 0;
    // Set to the smaller of the virtual and raw sizes, so MapAddress never maps an address into
    // zero-filled memory that has no file bytes.
    std::uint32_t fileBackedSize = 0;
    std::uint32_t fileOffset = 0;
};

// A file offset and how many bytes from it still belong to the same section or window; reads are
// bounded by available.
struct Mapping {
    std::uint64_t fileOffset = 0;
    std::uint64_t available = 0;
};

struct ResourceEntry {
    std::uint32_t name = 0;
    std::uint32_t target = 0;

    // The high bit of the target marks a subdirectory; the remaining bits are the offset from the
    // start of the resource directory.
    bool IsSubdirectory() const { return (target & kSubdirectoryFlag) != 0; }
    std::uint32_t Offset() const { return target & ~kSubdirectoryFlag; }
};

std::optional<DataDirectory> ResourceDataDirectory(std::string_view optionalHeader) {
    if (optionalHeader.size() < 2) {
        return std::nullopt;
    }
    std::size_t countField = 0;
    // The magic picks the layout: the count of data directories sits at 92 in PE32 and at 108 in
    // PE32+, and the directories follow it.
    switch (LittleEndian16(optionalHeader, 0)) {
        case kPe32Magic:
            countField = 92;
            break;
        case kPe32PlusMagic:
            countField = 108;
            break;
        default:
            return std::nullopt;
    }
    const std::size_t directories = countField + 4;
    // Example for PE32: the directories start at 96 and the resource entry at 96 + 2 × 8 = 112, so
    // the header must hold 120 bytes and list at least three directories.
    const std::size_t entry = directories + kResourceDirectoryIndex * kDataDirectorySize;
    if (optionalHeader.size() < entry + kDataDirectorySize ||
        LittleEndian32(optionalHeader, countField) <= kResourceDirectoryIndex) {
        return std::nullopt;
    }
    return DataDirectory{LittleEndian32(optionalHeader, entry),
                         LittleEndian32(optionalHeader, entry + 4)};
}

std::vector<Section> ParseSections(std::string_view table) {
    std::vector<Section> sections;
    sections.reserve(table.size() / kSectionHeaderSize);
    // A trailing partial header is ignored. Fields read: virtual size at 8, address at 12, raw
    // size at 16, raw data offset at 20.
    for (std::size_t at = 0; at + kSectionHeaderSize <= table.size(); at += kSectionHeaderSize) {
        const std::uint32_t virtualSize = LittleEndian32(table, at + 8);
        const std::uint32_t rawSize = LittleEndian32(table, at + 16);
        // Memory past the raw data is zero-filled by the loader and has no
        // file bytes to read.
        const std::uint32_t backed = virtualSize == 0 ? rawSize : std::min(virtualSize, rawSize);
        // Example: a virtual size of 0x1200 and a raw size of 0x1000 give 0x1000 backed bytes; a
        // virtual size of 0 takes the raw size as is.
        sections.push_back(
            {LittleEndian32(table, at + 12), backed, LittleEndian32(table, at + 20)});
    }
    return sections;
}

struct PeLayout {
    DataDirectory resources;
    std::vector<Section> sections;
};

}  // namespace

bool IsPeImage(const PeByteSource& source) {
    const auto dosHeader = ReadPeBytes(source, 0, kDosHeaderSize);
    // Only the two-byte signature of the 64-byte DOS header is checked; the offset at 0x3C then
    // locates the PE signature.
    if (!dosHeader || dosHeader->compare(0, 2, "MZ") != 0) {
        return false;
    }
    const std::uint64_t signatureOffset = LittleEndian32(*dosHeader, kNewHeaderOffsetField);
    // Reads the signature, the COFF header and the two bytes right after it, which are the
    // optional header's magic.
    const auto headers =
        ReadPeBytes(source, signatureOffset, kPeSignature.size() + kCoffHeaderSize + 2);
    if (!headers || headers->compare(0, kPeSignature.size(), kPeSignature) != 0) {
        return false;
    }
    const std::string_view coff = std::string_view(*headers).substr(kPeSignature.size());
    const std::uint16_t magic = LittleEndian16(coff, kCoffHeaderSize);
    // The declared optional header size must cover the magic, or the two bytes read would belong
    // to whatever follows.
    return LittleEndian16(coff, kOptionalHeaderSizeField) >= 2 &&
           (magic == kPe32Magic || magic == kPe32PlusMagic);
}

namespace {

std::optional<PeLayout> ReadLayout(const PeByteSource& source) {
    const auto dosHeader = ReadPeBytes(source, 0, kDosHeaderSize);
    if (!dosHeader || dosHeader->compare(0, 2, "MZ") != 0) {
        return std::nullopt;
    }
    const std::uint64_t signatureOffset = LittleEndian32(*dosHeader, kNewHeaderOffsetField);
    // The magic is not read here: the optional header is read whole at its declared size, and
    // ResourceDataDirectory checks its magic and length.
    const auto fileHeader =
        ReadPeBytes(source, signatureOffset, kPeSignature.size() + kCoffHeaderSize);
    if (!fileHeader || fileHeader->compare(0, kPeSignature.size(), kPeSignature) != 0) {
        return std::nullopt;
    }
    const std::string_view coff = std::string_view(*fileHeader).substr(kPeSignature.size());
    const std::uint16_t sectionCount = LittleEndian16(coff, kSectionCountField);
    const std::uint16_t optionalSize = LittleEndian16(coff, kOptionalHeaderSizeField);
    const std::uint64_t optionalOffset = signatureOffset + fileHeader->size();
    const auto optionalHeader = ReadPeBytes(source, optionalOffset, optionalSize);
    if (!optionalHeader) {
        return std::nullopt;
    }
    const auto resources = ResourceDataDirectory(*optionalHeader);
    // A zero resource address or size means there is no resource directory to walk.
    if (!resources || resources->rva == 0 || resources->size == 0) {
        return std::nullopt;
    }
    // The section table starts right after the optional header at its declared size; up to 65535 ×
    // 40 bytes may be asked for, but ReadPeBytes refuses a range beyond the source before
    // allocating.
    const auto table = ReadPeBytes(source, optionalOffset + optionalSize,
                                   std::size_t{sectionCount} * kSectionHeaderSize);
    if (!table) {
        return std::nullopt;
    }
    return PeLayout{*resources, ParseSections(*table)};
}

std::optional<Mapping> MapAddress(const std::vector<Section>& sections, std::uint32_t rva) {
    // The first section containing the address wins, and the subtraction runs only after rva >=
    // virtualAddress, so it cannot wrap. Example: a section at 0x3000 with 0x800 backed bytes from
    // file offset 0x1400 maps 0x3100 to 0x1500 with 0x700 bytes available.
    for (const Section& section : sections) {
        if (rva >= section.virtualAddress &&
            rva - section.virtualAddress < section.fileBackedSize) {
            const std::uint32_t into = rva - section.virtualAddress;
            return Mapping{std::uint64_t{section.fileOffset} + into,
                           std::uint64_t{section.fileBackedSize} - into};
        }
    }
    return std::nullopt;
}

// The resource directory as a window of the file: every offset inside the
// tree is relative to its start and must stay within its size.
class ResourceTree {
  public:
    // Keeps a reference to source, which must outlive the tree.
    ResourceTree(const PeByteSource& source, Mapping window) : source_(source), window_(window) {}

    std::optional<std::vector<ResourceEntry>> ReadDirectory(std::uint32_t offset) const {
        const auto header = Read(offset, kResourceDirectoryHeaderSize);
        if (!header) {
            return std::nullopt;
        }
        // Named and numbered entries are counted together from the fields at 12 and 14; their
        // table follows the 16-byte header directly.
        const std::size_t count =
            std::size_t{LittleEndian16(*header, 12)} + LittleEndian16(*header, 14);
        // Read checks the table against the window before anything is allocated, so a large count
        // fails here and the entries vector is made only after the table was read.
        const auto table =
            Read(std::uint64_t{offset} + kResourceDirectoryHeaderSize, count * kResourceEntrySize);
        if (!table) {
            return std::nullopt;
        }
        std::vector<ResourceEntry> entries(count);
        for (std::size_t i = 0; i < count; ++i) {
            entries[i] = {LittleEndian32(*table, i * kResourceEntrySize),
                          LittleEndian32(*table, i * kResourceEntrySize + 4)};
        }
        return entries;
    }

    // The address and size that a data entry gives for its resource.
    std::optional<DataDirectory> ReadDataEntry(std::uint32_t offset) const {
        const auto entry = Read(offset, kResourceDataEntrySize);
        if (!entry) {
            return std::nullopt;
        }
        // The address is an image address, not an offset into the window, and the caller maps it
        // through the sections again.
        return DataDirectory{LittleEndian32(*entry, 0), LittleEndian32(*entry, 4)};
    }

  private:
    std::optional<std::string> Read(std::uint64_t offset, std::size_t count) const {
        // Offsets are relative to the window start; the range must fit the window's available
        // bytes, checked without wrapping, and then the source itself.
        if (offset > window_.available || count > window_.available - offset) {
            return std::nullopt;
        }
        return ReadPeBytes(source_, window_.fileOffset + offset, count);
    }

    const PeByteSource& source_;
    Mapping window_;
};

std::optional<ResourceEntry> EntryNamed(const std::vector<ResourceEntry>& entries,
                                        std::uint32_t name) {
    // Matches by number only; when several entries share it, the first in table order is returned.
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [name](const ResourceEntry& e) { return e.name == name; });
    return found == entries.end() ? std::nullopt : std::optional(*found);
}

// A file may carry its version resource in several languages. Windows
// takes the language-neutral one, else the one in the user's language, else
// U.S. English, else the first; so does this reader.
std::optional<ResourceEntry> ChooseLanguage(const std::vector<ResourceEntry>& entries) {
    const std::uint32_t preferred[] = {kNeutralLanguage, platform::UserInterfaceLanguage(),
                                       kUsEnglish};
    for (const std::uint32_t language : preferred) {
        if (const auto found = EntryNamed(entries, language)) {
            return found;
        }
    }
    return entries.empty() ? std::nullopt : std::optional(entries.front());
}

// Windows asks for the version resource by its number, 1.
std::optional<ResourceEntry> ChooseEntry(const std::vector<ResourceEntry>& entries, int level) {
    // Levels 0 and 1 need the exact type and name numbers; only the language level falls back to
    // another entry.
    switch (level) {
        case 0:
            return EntryNamed(entries, kVersionResourceType);
        case 1:
            return EntryNamed(entries, kVersionResourceName);
        default:
            return ChooseLanguage(entries);
    }
}

// Offset of the data entry of the version resource. The walk has a fixed
// depth, and a directory that points back to one already passed is refused.
std::optional<std::uint32_t> FindVersionDataEntry(const ResourceTree& tree) {
    std::vector<std::uint32_t> visited;
    std::uint32_t offset = 0;
    for (int level = 0; level < kResourceLevels; ++level) {
        // Offset 0 is the root; an offset seen again at a deeper level means a directory loops
        // back, and the walk stops.
        if (std::find(visited.begin(), visited.end(), offset) != visited.end()) {
            return std::nullopt;
        }
        visited.push_back(offset);
        const auto entries = tree.ReadDirectory(offset);
        if (!entries) {
            return std::nullopt;
        }
        const auto chosen = ChooseEntry(*entries, level);
        // The first two levels must lead to subdirectories and the last to a data entry; any other
        // combination is refused.
        const bool wantSubdirectory = level + 1 < kResourceLevels;
        if (!chosen || chosen->IsSubdirectory() != wantSubdirectory) {
            return std::nullopt;
        }
        offset = chosen->Offset();
    }
    return offset;
}

}  // namespace

std::optional<std::string> ReadPeVersionResource(const PeByteSource& source) {
    const auto layout = ReadLayout(source);
    if (!layout) {
        return std::nullopt;
    }
    auto window = MapAddress(layout->sections, layout->resources.rva);
    if (!window) {
        return std::nullopt;
    }
    // Reads inside the tree are limited both by the section's file-backed bytes and by the
    // declared directory size.
    window->available = std::min<std::uint64_t>(window->available, layout->resources.size);
    const ResourceTree tree(source, *window);
    const auto entryOffset = FindVersionDataEntry(tree);
    const auto data = entryOffset ? tree.ReadDataEntry(*entryOffset) : std::nullopt;
    if (!data || data->size == 0) {
        return std::nullopt;
    }
    // A larger declared size is cut to kLargestVersionResource, not refused, so only the part a
    // 16-bit root length can describe is read.
    const std::size_t count = std::min<std::size_t>(data->size, kLargestVersionResource);
    // The data address is mapped through the sections again, since it need not lie in the resource
    // window; the capped size must fit within that section's file-backed bytes.
    const auto where = MapAddress(layout->sections, data->rva);
    if (!where || count > where->available) {
        return std::nullopt;
    }
    return ReadPeBytes(source, where->fileOffset, count);
}

}  // namespace tovrelo
