#pragma once
// Finding a MAME executable already installed on this system, so that a first
// start can offer to register it.

#include <string>
#include <string_view>
#include <vector>

namespace tovrelo::platform {

// True when the path names a regular file (links followed) that this process
// may execute. Windows: one whose name ends in ".exe", which is what makes a
// file a program there.
bool IsExecutableFile(std::u16string_view path);

// The first executable file of the name in a search path of PATH's form
// (directories separated by ':', on Windows by ';', where an entry may be in
// double quotes), "" when there is none. Only absolute directories are
// searched: an empty or relative entry would make the answer depend on
// whatever the current directory happens to be.
std::u16string FindInSearchPath(std::u16string_view name, std::u16string_view searchPath);

// The names MAME's executable has, the usual one first: "mame"; on Windows
// "mame.exe", then "mame64.exe" (the name of MAME's 64-bit builds until they
// became the only ones).
std::vector<std::u16string> MameExecutableNames();

// Where a packaged MAME lives when PATH does not lead to it (Debian's games
// are outside a user's PATH on some systems): /usr/games/mame. Windows: none,
// a MAME is unpacked wherever its user likes.
std::vector<std::u16string> MameExecutableFallbacks();

// Each of MameExecutableNames() in the search path, in that order, else the
// first fallback that is an executable file; "" when there is none.
std::u16string FindMameExecutable(std::u16string_view searchPath,
                                  const std::vector<std::u16string>& fallbacks);
// The same with $PATH and MameExecutableFallbacks().
std::u16string FindMameExecutable();

}  // namespace tovrelo::platform
