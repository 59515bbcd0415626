#pragma once
// One game of the list: a ROM set (a zip, a 7z or a folder) found in a ROM
// directory of a registered MAME executable whose name is a known driver, or
// a clone of that driver which the set holds.

#include <string>

#include "text/shared_text.h"

namespace tovrelo {

struct GameEntry {
    std::u16string description, shortName;
    std::u16string
        iconPath;  // the ".ico" file to show, "" for none (the windows load it when drawing)
    // Shared by the games of one executable.
    SharedText executablePath, workingDirectory;
    std::u16string romPath, sizeText;
    bool isSystemDriver =
        false;  // system drivers show the program's own system-driver icon instead
    // A system driver because its MAME names the machine no game (a BIOS, a
    // device, not runnable), not (only) because the user flagged its set.
    bool isSystemMachine = false;
};

}  // namespace tovrelo
