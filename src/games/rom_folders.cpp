/*
 * Gathers the ROM directories named by each registered executable's mame.ini, read relative to
 * that executable's own directory, keeping each path the first time it appears and noting whether
 * a directory is there.
 */
#include "games/rom_folders.h"

#include <algorithm>

#include "app/file_helpers.h"
#include "games/mame_ini.h"
#include "platform/file_system.h"

namespace tovrelo {

std::vector<RomFolder> SearchedRomFolders(const MameApplications& applications,
                                          const TextList& mameIniFallbacks) {
    std::vector<RomFolder> folders;
    for (const auto& application : applications) {
        const std::u16string executableDirectory = GetParentDirectory(application.fullPath, false);
        for (auto& path :
             ReadMameDirectories(executableDirectory, mameIniFallbacks).romDirectories) {
            // Paths compare as exact text, so one folder spelt two ways is listed twice.
            const bool known = std::any_of(folders.begin(), folders.end(),
                                           [&](const RomFolder& f) { return f.path == path; });
            if (!known) {
                const bool exists = platform::IsExistingDirectory(path);
                folders.push_back({std::move(path), exists});
            }
        }
    }
    return folders;
}

}  // namespace tovrelo
