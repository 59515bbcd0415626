#include "games/system_machine_flags.h"

namespace tovrelo {

bool FlagMachinesThatAreNoGames(const KnownMachines& known, const SystemDriverSet& userFlags,
                                std::vector<GameEntry>& entries) {
    bool changed = false;
    // The games of one executable come one after the other.
    const std::u16string* executable = nullptr;
    const MachineSummaries* machines = nullptr;
    for (GameEntry& entry : entries) {
        if (executable == nullptr || *executable != entry.executablePath.Text()) {
            executable = &entry.executablePath.Text();
            machines = known.MachinesOf(*executable);
        }
        bool noGame = false;
        if (machines != nullptr) {
            const auto machine = machines->find(entry.shortName);
            noGame = machine != machines->end() && (machine->second.flags & kMachineNoGame) != 0;
        }
        if (noGame == entry.isSystemMachine) {
            continue;
        }
        // Until now the flag told the user's list alone, or (for a machine
        // flagged before) both together.
        const bool flaggedByUser =
            entry.isSystemMachine ? userFlags.Contains(entry.romPath) : entry.isSystemDriver;
        entry.isSystemMachine = noGame;
        entry.isSystemDriver = noGame || flaggedByUser;
        changed = true;
    }
    return changed;
}

}  // namespace tovrelo
