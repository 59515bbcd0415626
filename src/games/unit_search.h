#pragma once
// Finding a run of UTF-16 units in a long text, fast enough to filter a whole
// catalogue on every keystroke.

#include <cstddef>
#include <string_view>

namespace tovrelo {

// The first position at or after from where part occurs in text, or npos.
// An empty part is found at from (when from is within the text).
std::size_t FindUnits(std::u16string_view text, std::u16string_view part, std::size_t from);

}  // namespace tovrelo
