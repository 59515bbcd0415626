#pragma once
// The pieces the machine facts file is made of: fields of UTF-8 text split
// by TAB with a backslash escaping what would end them, numbers in plain
// decimal or hex, and the FNV-1a hash that tells a whole file from a damaged
// one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovrelo::facts {

inline constexpr std::uint64_t kHashStart = 0xcbf29ce484222325ULL;

// Continues an FNV-1a hash (64 bits) over the bytes.
std::uint64_t HashBytes(std::uint64_t hash, std::string_view bytes);

// Appends TAB and the text as UTF-8, with TAB, CR, LF and backslash escaped.
void AppendField(std::string& line, std::u16string_view text);
void AppendField(std::string& line, std::string_view ascii);
void AppendNumber(std::string& line, std::uint64_t value);
// Exactly `digits` lower-case hex digits.
void AppendHex(std::string& line, std::uint64_t value, int digits);

// The fields of a line (without its CR LF), escapes left in; the first is
// the line's tag.
std::vector<std::string_view> SplitFields(std::string_view line);
// A field's text with its escapes undone; nothing for a broken escape.
std::optional<std::u16string> FieldText(std::string_view field);
// Nothing for anything but plain decimal digits (or lower-case hex digits)
// that fit.
std::optional<std::uint64_t> ParseNumber(std::string_view field);
std::optional<std::uint64_t> ParseHex(std::string_view field);

}  // namespace tovrelo::facts
