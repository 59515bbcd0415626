#pragma once
// One line of MAME's "-listclones" output: the clone's short name, blanks,
// and its parent's short name, after a heading line "Name: ...".

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tovrelo {

// The clone's name and its parent's, or nothing for the heading and any line
// that is not exactly two names (no blanks, no "=" in them: Clones.lst could
// not hold them) of different drivers.
std::optional<std::pair<std::u16string, std::u16string>> ParseCloneListLine(
    std::u16string_view line);

}  // namespace tovrelo
