#pragma once
// The executable that the settings window registers for the file the user
// chose in its file chooser.

#include <string>
#include <string_view>

namespace tovrelo {

// Windows: ".exe" is appended unless the text after the last "." of the whole
// path is "exe" (letter case ignored), so "C:\MAME\mame" gives
// "C:\MAME\mame.exe" and so does "C:\MAME.0139\mame" (its text after the last
// "." is "0139\mame"). POSIX: executables have no suffix, and the path stays
// as chosen. An empty path (nothing chosen) stays empty.
std::u16string ExecutablePathForChoice(std::u16string_view chosenPath);

}  // namespace tovrelo
