#pragma once
// One game of the list: a ROM set (a zip, a 7z or a folder) found in a ROM
// directory of a registered MAME executable whose name is a known driver, or
// a clone of that driver which the set holds.

#include <string>

namespace tovrelo {

struct GameEntry {
    std::u16string description, shortName;
    std::u16string
        iconPath;  // the ".ico" file to show, "" for none (the windows load it when drawing)
    std::u16string executablePath, workingDirectory, romPath, sizeText;
    bool isSystemDriver =
        false;  // system drivers show the program's own system-driver icon instead
};

}  // namespace tovrelo
