#pragma once
// Line-oriented UTF-8 files: reading lines and key-value pairs, writing lines.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/text_map.h"
#include "text/text_functions.h"

namespace tovrelo {

// How the bytes of a line become text: as UTF-8, or, in files that hold paths,
// as a file name's bytes, so that a path that is not UTF-8 comes back whole.
enum class LineText { kUtf8, kPaths };

// Calls visit with every piece ReadLines would list, in order, without
// keeping them; visit returns false to stop. False when the file cannot be
// opened.
bool ForEachLine(std::u16string_view path, bool lowerCase,
                 const std::function<bool(std::u16string&&)>& visit,
                 LineText lineText = LineText::kUtf8);

// Lines are read in pieces of at most 1023 bytes; a longer line arrives as
// several items. Trailing white space is removed and empty lines skipped. A
// path that names no readable file leaves the list as it was.
void ReadLines(std::u16string_view path, TextList& list, bool dropDuplicates, bool lowerCase,
               int maximumCount, LineText lineText = LineText::kUtf8);

// Writes every non-empty item followed by CR LF, replacing the file atomically.
bool WriteLines(const TextList& list, std::u16string_view path,
                LineText lineText = LineText::kUtf8);

// Roughly how many lines the file holds, from its size and the fewest bytes a
// line takes; 0 for a missing file. Room for a whole MAME list taken at once
// saves rehashing it as it grows.
std::size_t LinesInFileAtMost(std::u16string_view path, std::uint64_t bytesPerLine);

// Adds each "key<separator>value" line to the map; a TAB splits before the
// separator does. The map is not emptied first.
void ReadKeyValues(std::u16string_view path, TextMap& map, std::u16string_view separator,
                   bool lowerCase);
// Rewrites the whole file with one "key=value" CR LF line per pair, in the
// map's order. False when it could not be written; the old file is then
// untouched.
bool WriteKeyValues(const TextMap& map, std::u16string_view path);

}  // namespace tovrelo
