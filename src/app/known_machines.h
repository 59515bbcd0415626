#pragma once
// What the windows know of each registered MAME's machines from its facts
// file: before the first list only the machines that are no games (read from
// the files' summaries), later every machine with its driver status.

#include <string>
#include <string_view>
#include <unordered_map>

#include "app/machine_facts_file.h"
#include "app/mame_application.h"

namespace tovrelo {

class KnownMachines {
  public:
    // Reads the summary of every registered executable's facts file in the
    // data directory; a missing or damaged file gives nothing for its MAME.
    void LoadSummaries(std::u16string_view dataDirectory, const MameApplications& applications);

    // Replaces what is known of the executable's machines.
    void Set(const std::u16string& executablePath, MachineSummaries machines);

    // Nothing when the machine is not known (yet).
    const MachineSummary* Find(std::u16string_view executablePath, std::u16string_view name) const;
    // A BIOS, a device or a machine MAME cannot run, as far as known.
    bool IsNoGame(std::u16string_view executablePath, std::u16string_view name) const;
    bool Knows(std::u16string_view executablePath) const;
    // All that is known of the executable's machines; nothing when nothing is.
    const MachineSummaries* MachinesOf(std::u16string_view executablePath) const;

  private:
    std::unordered_map<std::u16string, MachineSummaries> byExecutable_;
};

// Removes the facts files in the data directory that belong to no
// registered executable (one removed from the registry); those of the
// registered ones and every other file stay.
void RemoveFactsOfUnregisteredMames(std::u16string_view dataDirectory,
                                    const MameApplications& applications);

}  // namespace tovrelo
