#pragma once
// Rows whose machine is no game by MAME's own word (a BIOS, a device, a
// machine it cannot run) are system drivers without the user's flag.

#include <vector>

#include "app/driver_descriptions.h"
#include "app/known_machines.h"
#include "games/game_entry.h"

namespace tovrelo {

// Marks the entries whose machine their MAME names no game, and takes the
// mark back from those whose machine no longer is; an entry stays a system
// driver while the user's list (userFlags, System.lst) names its set. True
// when any entry changed.
bool FlagMachinesThatAreNoGames(const KnownMachines& known, const SystemDriverSet& userFlags,
                                std::vector<GameEntry>& entries);

}  // namespace tovrelo
