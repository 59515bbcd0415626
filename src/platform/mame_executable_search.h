#pragma once
// Finding a MAME executable already installed on this system, so that a first
// start can offer to register it.

#include <string>
#include <string_view>
#include <vector>

namespace tovrelo::platform {

// True when the path names a regular file (links followed) that this process
// may execute.
bool IsExecutableFile(std::u16string_view path);

// The first executable file of the name in a search path of PATH's form
// (directories separated by ':'), "" when there is none. Only absolute
// directories are searched: an empty or relative entry would make the answer
// depend on whatever the current directory happens to be.
std::u16string FindInSearchPath(std::u16string_view name, std::u16string_view searchPath);

// Where a packaged MAME lives when PATH does not lead to it (Debian's games
// are outside a user's PATH on some systems): /usr/games/mame. Windows: none.
std::vector<std::u16string> MameExecutableFallbacks();

// "mame" of the search path, else the first fallback that is an executable
// file; "" when there is none.
std::u16string FindMameExecutable(std::u16string_view searchPath,
                                  const std::vector<std::u16string>& fallbacks);
// The same with $PATH and MameExecutableFallbacks().
std::u16string FindMameExecutable();

}  // namespace tovrelo::platform
