/*
 * Walks the block tree of a version resource held in memory. ReadBlock decodes one block's header
 * and key and computes where its value and children start. FindChild scans a parent's children in
 * order for the first key a predicate accepts. The two public lookups chain these from the root
 * block, bounding every read by the enclosing block, so a malformed length ends the search instead
 * of reading outside the resource.
 */
#include "text/pe_version_blocks.h"

#include <algorithm>
#include <utility>

#include "text/pe_little_endian.h"
#include "text/text_functions.h"

namespace tovrelo {
namespace {

// Three 16-bit fields: total length at 0, value length at 2, type at 4 (nonzero for text).
constexpr std::size_t kBlockHeaderSize = 6;
constexpr std::size_t kUnitSize = 2;

struct VersionBlock {
    std::size_t end = 0;
    std::u16string key;
    std::size_t valueBegin = 0;
    std::size_t childrenBegin = 0;
};

std::size_t AlignToFour(std::size_t offset) {
    return (offset + 3) & ~std::size_t{3};
}

struct Text {
    std::u16string units;
    std::size_t next = 0;  // offset after the text and its null
    bool terminated = false;
};

// UTF-16 units from begin up to the first null or the end.
Text ReadText(std::string_view resource, std::size_t begin, std::size_t end) {
    Text text;
    text.next = begin;
    // The check is written as next <= end - 2 with end >= 2 tested first, so the subtraction
    // cannot wrap; an odd trailing byte is left unread.
    while (end >= kUnitSize && text.next <= end - kUnitSize) {
        const char16_t unit = LittleEndian16(resource, text.next);
        text.next += kUnitSize;
        if (unit == 0) {
            text.terminated = true;
            break;
        }
        text.units.push_back(unit);
    }
    return text;
}

// The block at begin, which must end by limit, or nothing when it does not fit
// or its key has no terminating null inside it.
std::optional<VersionBlock> ReadBlock(std::string_view resource, std::size_t begin,
                                      std::size_t limit) {
    if (begin > limit || limit - begin < kBlockHeaderSize) {
        return std::nullopt;
    }
    const std::size_t length = LittleEndian16(resource, begin);
    // A block must hold at least the header plus one null key unit, so each child moves the scan
    // forward by eight bytes or more and FindChild always ends.
    if (length < kBlockHeaderSize + kUnitSize || length > limit - begin) {
        return std::nullopt;
    }
    VersionBlock block;
    block.end = begin + length;
    Text key = ReadText(resource, begin + kBlockHeaderSize, block.end);
    if (!key.terminated) {
        return std::nullopt;
    }
    block.key = std::move(key.units);
    const std::size_t valueLength = LittleEndian16(resource, begin + 2);
    const bool isText = LittleEndian16(resource, begin + 4) != 0;
    // valueLength counts UTF-16 units for text values and bytes otherwise. Example: the key
    // "VS_VERSION_INFO" is 15 units plus null, 32 bytes from offset 6, so next is 38 and the value
    // starts at 40; a 52-byte binary value puts the children at AlignToFour(92) = 92.
    // childrenBegin may pass end, which leaves the block with no children.
    block.valueBegin = AlignToFour(key.next);
    block.childrenBegin = AlignToFour(block.valueBegin + valueLength * (isText ? kUnitSize : 1));
    return block;
}

template <typename Matches>
std::optional<VersionBlock> FindChild(std::string_view resource, const VersionBlock& parent,
                                      Matches matches) {
    std::size_t at = parent.childrenBegin;
    // A malformed child ends the whole search rather than being skipped, since its length is what
    // locates the next sibling.
    while (at < parent.end) {
        auto child = ReadBlock(resource, at, parent.end);
        if (!child) {
            return std::nullopt;
        }
        if (matches(child->key)) {
            return child;
        }
        at = AlignToFour(child->end);
    }
    return std::nullopt;
}

// The lambda keeps a view of name, so the text it views must outlive the predicate; here each
// predicate is used within the expression that makes it.
auto NamedIgnoringCase(std::u16string_view name) {
    return [name](std::u16string_view key) {
        return std::equal(
            key.begin(), key.end(), name.begin(), name.end(),
            [](char16_t a, char16_t b) { return FoldAsciiCase(a) == FoldAsciiCase(b); });
    };
}

auto NamedExactly(std::u16string_view name) {
    return [name](std::u16string_view key) { return key == name; };
}

std::optional<VersionBlock> ReadRoot(std::string_view resource) {
    return ReadBlock(resource, 0, resource.size());
}

}  // namespace

std::optional<std::uint32_t> FindVersionTranslation(std::string_view resource) {
    const auto root = ReadRoot(resource);
    const auto files =
        root ? FindChild(resource, *root, NamedIgnoringCase(u"VarFileInfo")) : std::nullopt;
    const auto table =
        files ? FindChild(resource, *files, NamedIgnoringCase(u"Translation")) : std::nullopt;
    if (!table || table->valueBegin > table->end || table->end - table->valueBegin < 4) {
        return std::nullopt;
    }
    // Only the first pair is read: bytes 09 04 B0 04 give language 0x0409 and code page 0x04B0,
    // combined as 0x040904B0, whose table name is "040904b0".
    const std::uint32_t language = LittleEndian16(resource, table->valueBegin);
    const std::uint32_t codePage = LittleEndian16(resource, table->valueBegin + 2);
    return language << 16 | codePage;
}

std::optional<std::u16string> FindVersionString(std::string_view resource,
                                                std::u16string_view table,
                                                std::u16string_view key) {
    const auto root = ReadRoot(resource);
    const auto files =
        root ? FindChild(resource, *root, NamedIgnoringCase(u"StringFileInfo")) : std::nullopt;
    const auto strings =
        files ? FindChild(resource, *files, NamedIgnoringCase(table)) : std::nullopt;
    // Table names are hex digits and compare ignoring case, while the key must match exactly.
    const auto value = strings ? FindChild(resource, *strings, NamedExactly(key)) : std::nullopt;
    if (!value) {
        return std::nullopt;
    }
    // The text runs to its null, whatever the declared value length says
    // (resource tools disagree on whether it counts units, bytes or the
    // null), but never past its own block.
    return ReadText(resource, value->valueBegin, value->end).units;
}

}  // namespace tovrelo
