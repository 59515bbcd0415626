#pragma once
// The directories a MAME executable's mame.ini names for ROM sets, artwork,
// saved states and snapshots.

#include <string>
#include <string_view>

#include "text/text_functions.h"

namespace tovrelo {

// Where to look for mame.ini when there is none beside the executable, in
// order; the system's own places by default (MAME's search order).
TextList DefaultMameIniFallbacks();

// The mame.ini beside the executable, else the first of the fallbacks that
// exists; "" when there is none.
std::u16string FindMameIni(std::u16string_view executableDirectory, const TextList& fallbacks);

// The directory texts of a setting such as "rompath": the rest of the first
// line beginning with the setting's name (A-Z case ignored), trimmed at both
// ends and split at ";" with empty pieces dropped. No such line gives none.
TextList ReadSettingDirectories(const TextList& iniLines, std::u16string_view setting);

// A directory text as MAME resolves it, ending in the separator: variables
// expanded, then a relative one put behind the executable's directory.
std::u16string MakeDirectoryAbsolute(std::u16string_view directory,
                                     std::u16string_view executableDirectory);

// The one directory of a setting such as "state_directory": the rest of the
// first line beginning with the setting's name, trimmed at both ends (MAME
// takes it whole, ";" included); fallback when there is no such line or it
// holds nothing.
std::u16string ReadSettingDirectory(const TextList& iniLines, std::u16string_view setting,
                                    std::u16string_view fallback);

struct MameDirectories {
    TextList artworkDirectories;  // absolute, each ending in the separator
    TextList romDirectories;
    std::u16string stateDirectory;  // absolute, ending in the separator
    TextList snapshotDirectories;   // absolute, each ending in the separator
};

// The lists from the executable's mame.ini; when no mame.ini exists at all,
// the directories "artwork" and "roms" beside the executable. The state
// directory is "sta" and the snapshot directories are "snap" beside it
// unless mame.ini names others: MAME itself falls back to these when its line
// is missing or empty. MAME searches snapshot_directory as a ";" list, as it
// does rompath (it writes into the first one it can).
MameDirectories ReadMameDirectories(std::u16string_view executableDirectory,
                                    const TextList& fallbacks = DefaultMameIniFallbacks());

}  // namespace tovrelo
