#pragma once
// Where a MAME installation keeps its settings on this system.

#include <string>
#include <vector>

namespace tovrelo::platform {

// The mame.ini files MAME reads, in its order, when there is none beside its
// executable. POSIX: $HOME/.mame/mame.ini (when HOME is set), then
// /etc/mame/mame.ini. Windows: none; MAME reads only the one beside it.
std::vector<std::u16string> MameIniFallbackPaths();

}  // namespace tovrelo::platform
