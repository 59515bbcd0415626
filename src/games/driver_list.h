#pragma once
// One line of MAME's "-listfull" output: the driver's short name, blanks,
// and its description in double quotes, after a heading line "Name: ...".

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tovrelo {

// The driver's name and description, or nothing for the heading, a line
// without a space and a line whose description is empty once its quotes are
// gone. Every quote at either end of the description goes; inner ones stay.
std::optional<std::pair<std::u16string, std::u16string>> ParseDriverListLine(
    std::u16string_view line);

}  // namespace tovrelo
