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
// The same steps taken over eight bytes at a time (little-endian words), the
// bytes after the last whole word one by one: as good at telling a damaged
// file (any one changed byte changes the hash). Checking the 3 MB catalogue
// kept for 45,294 sets took 7.1 ms byte by byte and under 1 ms so, on the
// path to the first list of a start that took 67 ms (timestamps around the
// check, 6 starts).
std::uint64_t HashWords(std::uint64_t hash, std::string_view bytes);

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
// The same as bytes.
std::optional<std::string> FieldBytes(std::string_view field);
// Nothing for anything but plain decimal digits (or lower-case hex digits)
// that fit.
std::optional<std::uint64_t> ParseNumber(std::string_view field);
std::optional<std::uint64_t> ParseHex(std::string_view field);

// A file of lines after a head line and before "End" with the hash of the
// bytes before it (HashWords), as the files kept beside the facts are made:
// the lines between, when the file starts with the head and its End line
// checks out.
std::optional<std::string_view> CheckedBody(std::string_view file, std::string_view head);
// Appends the End line to the file's bytes so far.
void AppendEndLine(std::string& file);

}  // namespace tovrelo::facts
