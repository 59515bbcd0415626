#pragma once
// The ROM folders a catalogue refresh looks in, for telling the user where
// ROM sets are to go when it found none.

#include <string>
#include <vector>

#include "app/mame_application.h"
#include "text/text_functions.h"

namespace tovrelo {

struct RomFolder {
    std::u16string path;  // absolute, ending in the separator
    bool exists = false;  // a directory is there
};

// The ROM directories of every registered executable's mame.ini, as the
// refresh resolves them, in registry order; a folder named by several
// executables comes once.
std::vector<RomFolder> SearchedRomFolders(const MameApplications& applications,
                                          const TextList& mameIniFallbacks);

}  // namespace tovrelo
