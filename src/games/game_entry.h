#pragma once
// One ROM set of the game list: a zip found in a ROM directory of a registered
// MAME executable whose name is a known driver.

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
