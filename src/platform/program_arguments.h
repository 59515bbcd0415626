#pragma once
// The arguments the program was started with, as core text.

#include <string>
#include <vector>

namespace tovrelo::platform {

// argv[0] first. POSIX: main's arguments, each name kept byte for byte (see
// FromNativeBytes). Windows: the wide command line as the system splits it,
// since main's arguments hold only what the ANSI code page can say.
std::vector<std::u16string> ProgramArguments(int argc, const char* const* argv);

}  // namespace tovrelo::platform
