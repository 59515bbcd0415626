/*
 * Holds, for each executable path, a map from machine name to summary. LoadSummaries fills it from
 * the summaries of the facts files, and Set replaces one executable's map whole. Lookups go from
 * executable to machine and give null when either is unknown. Separately, the facts files of
 * executables no longer registered are found by recomputing the expected file names and comparing
 * them with the directory.
 */
#include "app/known_machines.h"

#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/directory_files.h"
#include "platform/file_system.h"

namespace tovrelo {

void KnownMachines::LoadSummaries(std::u16string_view dataDirectory,
                                  const MameApplications& applications) {
    for (const MameApplication& application : applications) {
        const std::u16string& path = application.fullPath;
        // When no summary can be read, any earlier entry for this executable is left as it was.
        if (auto summary = ReadMachineFactsSummary(MachineFactsPath(dataDirectory, path), path)) {
            Set(path, std::move(summary->systemMachines));
        }
    }
}

void KnownMachines::Set(const std::u16string& executablePath, MachineSummaries machines) {
    // The earlier map is replaced, not merged.
    byExecutable_.insert_or_assign(executablePath, std::move(machines));
}

const MachineSummaries* KnownMachines::MachinesOf(std::u16string_view executablePath) const {
    // The map is keyed by owned strings, so the view is copied to build the key.
    const auto machines = byExecutable_.find(std::u16string(executablePath));
    return machines == byExecutable_.end() ? nullptr : &machines->second;
}

const MachineSummary* KnownMachines::Find(std::u16string_view executablePath,
                                          std::u16string_view name) const {
    const MachineSummaries* machines = MachinesOf(executablePath);
    if (machines == nullptr) {
        return nullptr;
    }
    const auto machine = machines->find(std::u16string(name));
    return machine == machines->end() ? nullptr : &machine->second;
}

bool KnownMachines::IsNoGame(std::u16string_view executablePath, std::u16string_view name) const {
    const MachineSummary* machine = Find(executablePath, name);
    // An unknown executable or machine counts as a game.
    return machine != nullptr && (machine->flags & kMachineNoGame) != 0;
}

bool KnownMachines::Knows(std::u16string_view executablePath) const {
    return byExecutable_.contains(std::u16string(executablePath));
}

namespace {

std::u16string_view NameOf(std::u16string_view path) {
    const std::size_t slash = path.rfind(platform::kPathSeparator);
    return path.substr(slash == std::u16string_view::npos ? 0 : slash + 1);
}

}  // namespace

void RemoveFactsOfUnregisteredMames(std::u16string_view dataDirectory,
                                    const MameApplications& applications) {
    std::unordered_set<std::u16string> kept;
    for (const MameApplication& application : applications) {
        // Only the file name is kept, because the listed paths are compared by name.
        kept.emplace(NameOf(MachineFactsPath(dataDirectory, application.fullPath)));
    }
    std::vector<platform::FileRecord> files;
    platform::ListFilesByExtension(dataDirectory, ".lst", files);
    for (const auto& file : files) {
        const std::u16string name(NameOf(file.path));
        // Only names in the facts file pattern are candidates, so Drivers.lst, Clones.lst and
        // other .lst files always stay.
        if (IsMachineFactsFileName(name) && !kept.contains(name)) {
            platform::RemoveFile(file.path);
        }
    }
}

}  // namespace tovrelo
