#pragma once
// The directories of a search path such as PATH, as the system's shell reads
// them.

#include <string>
#include <string_view>
#include <vector>

namespace tovrelo::platform {

// What separates the parts of a path; a program's name holds none of them.
#ifdef _WIN32
inline constexpr std::u16string_view kNameSeparators = u"\\/";
#else
inline constexpr std::u16string_view kNameSeparators = u"/";
#endif

// The absolute directories of the search path in its order, without their
// trailing separators (a root keeps its own). POSIX: entries separated by
// ':', absolute when they begin with '/'. Windows: entries separated by ';',
// each possibly in double quotes (as one holding a ';' must be), absolute
// when they begin with a drive ("C:\") or a share ("\\server\share").
// Relative and empty entries are left out.
std::vector<std::u16string> AbsoluteSearchPathEntries(std::u16string_view searchPath);

}  // namespace tovrelo::platform
