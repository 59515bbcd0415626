#pragma once
// Looks values up in a version resource (VS_VERSIONINFO): a tree of blocks,
// each a 16-bit length, value length and type, a null-terminated UTF-16 key,
// a value and child blocks, every part aligned to four bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovrelo {

// The first entry of "\VarFileInfo\Translation": language × 65536 + code page.
std::optional<std::uint32_t> FindVersionTranslation(std::string_view resource);

// The text of "\StringFileInfo\<table>\<key>" up to its first null, or
// nothing when there is no such value. The table name (eight hex digits) and
// the block names compare ignoring the case of A-Z; the key compares exactly.
std::optional<std::u16string> FindVersionString(std::string_view resource,
                                                std::u16string_view table, std::u16string_view key);

}  // namespace tovrelo
