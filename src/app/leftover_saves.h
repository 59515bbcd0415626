#pragma once
// Staging files of saves that never finished: a Tovrelo that was killed in
// the middle of writing one of its files leaves it beside the file.

#include <string_view>

namespace tovrelo {

// Removes, from the data directory, the staging files of Tovrelo.ini,
// Apps.xml, Drivers.lst, Clones.lst, System.lst and the machine facts files
// whose process no longer runs. Those of a running Tovrelo and every other
// file stay.
void RemoveLeftoverSaves(std::u16string_view dataDirectory);

}  // namespace tovrelo
