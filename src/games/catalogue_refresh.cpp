#include "games/catalogue_refresh.h"

#include <algorithm>
#include <future>
#include <iterator>
#include <span>
#include <system_error>
#include <unordered_set>

#include "app/file_helpers.h"
#include "games/mame_ini.h"
#include "platform/directory_files.h"

namespace tovrelo {
namespace {

// One refresh: every directory is scanned once, however many executables
// name it, compared by its exact text.
class CatalogueScan {
  public:
    CatalogueScan(const DriverDescriptions& driverDescriptions,
                  const SystemDriverSet& systemDrivers, TextMap& iconFiles)
        : driverDescriptions_(driverDescriptions),
          systemDrivers_(systemDrivers),
          iconFiles_(iconFiles) {}

    void ScanArtwork(const std::u16string& directory) {
        if (!scannedArtwork_.insert(directory).second) {
            return;
        }
        std::vector<platform::FileRecord> icons;
        platform::ListFilesByExtension(directory, ".ico", icons);
        for (auto& icon : icons) {
            iconFiles_.insert_or_assign(GetFileName(icon.path, false), std::move(icon.path));
        }
    }

    void ScanRoms(const std::u16string& directory, const MameApplication& application,
                  const std::u16string& executableDirectory, std::vector<GameEntry>& catalogue) {
        if (!scannedRoms_.insert(directory).second) {
            return;
        }
        std::vector<platform::FileRecord> zips;
        platform::ListFilesByExtension(directory, ".zip", zips);
        const std::span<platform::FileRecord> all(zips);
        if (zips.size() < kZipsWorthASecondThread) {
            AddEntries(all, application, executableDirectory, catalogue);
            return;
        }
        // A folder of a whole MAME set: its second half is made into entries
        // on another core meanwhile, and follows the first in listing order.
        const std::size_t half = zips.size() / 2;
        std::vector<GameEntry> secondHalf;
        std::future<void> second;
        try {
            second = std::async(std::launch::async, [&] {
                AddEntries(all.subspan(half), application, executableDirectory, secondHalf);
            });
        } catch (const std::system_error&) {
            // No thread to be had: this one makes both halves.
        }
        AddEntries(all.first(half), application, executableDirectory, catalogue);
        if (second.valid()) {
            second.get();
        } else {
            AddEntries(all.subspan(half), application, executableDirectory, secondHalf);
        }
        ReserveMore(catalogue, secondHalf.size());
        std::move(secondHalf.begin(), secondHalf.end(), std::back_inserter(catalogue));
    }

  private:
    static constexpr std::size_t kZipsWorthASecondThread = 4096;

    // Only reads the maps and sets, so two of these may run at once.
    void AddEntries(std::span<platform::FileRecord> zips, const MameApplication& application,
                    const std::u16string& executableDirectory,
                    std::vector<GameEntry>& catalogue) const {
        std::vector<std::u16string> shortNames = ShortNamesOf(zips);
        const std::vector<const std::u16string*> descriptions = FindDescriptions(shortNames);
        ReserveMore(catalogue, zips.size());
        for (std::size_t i = 0; i < zips.size(); ++i) {
            if (descriptions[i] != nullptr) {
                GameEntry& entry = catalogue.emplace_back();
                entry.description = *descriptions[i];
                entry.shortName = std::move(shortNames[i]);
                FillEntry(entry, zips[i], application, executableDirectory);
            }
        }
    }

    static std::vector<std::u16string> ShortNamesOf(std::span<const platform::FileRecord> zips) {
        std::vector<std::u16string> shortNames;
        shortNames.reserve(zips.size());
        for (const auto& zip : zips) {
            shortNames.push_back(GetFileName(zip.path, false));
        }
        return shortNames;
    }

    // Driver names match exactly; a driver without a description is no game.
    // The lookups run in a loop of their own: one after the other they overlap
    // their waits for memory, which a whole folder's worth of them mostly is.
    std::vector<const std::u16string*> FindDescriptions(
        const std::vector<std::u16string>& shortNames) const {
        std::vector<const std::u16string*> descriptions(shortNames.size());
        for (std::size_t i = 0; i < shortNames.size(); ++i) {
            const auto found = driverDescriptions_.find(shortNames[i]);
            if (found != driverDescriptions_.end() && !found->second.empty()) {
                descriptions[i] = &found->second;
            }
        }
        return descriptions;
    }

    static void ReserveMore(std::vector<GameEntry>& catalogue, std::size_t count) {
        const std::size_t needed = catalogue.size() + count;
        if (catalogue.capacity() < needed) {
            catalogue.reserve(std::max(needed, 2 * catalogue.capacity()));
        }
    }

    void FillEntry(GameEntry& entry, platform::FileRecord& zip, const MameApplication& application,
                   const std::u16string& executableDirectory) const {
        entry.executablePath = application.fullPath;
        entry.workingDirectory = executableDirectory;
        entry.sizeText = FormatSize(static_cast<double>(zip.size), false);
        entry.isSystemDriver = systemDrivers_.Size() != 0 && systemDrivers_.Contains(zip.path);
        if (!entry.isSystemDriver) {
            if (const auto icon = iconFiles_.find(entry.shortName); icon != iconFiles_.end()) {
                entry.iconPath = icon->second;
            }
        }
        entry.romPath = std::move(zip.path);
    }

    const DriverDescriptions& driverDescriptions_;
    const SystemDriverSet& systemDrivers_;
    TextMap& iconFiles_;
    std::unordered_set<std::u16string> scannedArtwork_;
    std::unordered_set<std::u16string> scannedRoms_;
};

void AddRunWithItems(const MameApplication& application, RunWithMenus& menus) {
    const std::u16string text = u"MAME " + application.productVersion;
    menus.runWithMenu.push_back({++menus.lastRunWithCommandId, text, application.versionNumber});
    menus.runWithPopup.push_back({++menus.lastRunWithCommandId, text, application.versionNumber});
}

}  // namespace

CatalogueRefresh RefreshCatalogue(const MameApplications& applications,
                                  const DriverDescriptions& driverDescriptions,
                                  const SystemDriverSet& systemDrivers, TextMap& iconFiles,
                                  const TextList& mameIniFallbacks) {
    CatalogueRefresh refresh;
    refresh.catalogue =
        ScanCatalogue(applications, driverDescriptions, systemDrivers, iconFiles, mameIniFallbacks);
    RunWithMenus menus = BuildRunWithMenus(applications);
    refresh.runWithMenu = std::move(menus.runWithMenu);
    refresh.runWithPopup = std::move(menus.runWithPopup);
    refresh.lastRunWithCommandId = menus.lastRunWithCommandId;
    return refresh;
}

std::vector<GameEntry> ScanCatalogue(const MameApplications& applications,
                                     const DriverDescriptions& driverDescriptions,
                                     const SystemDriverSet& systemDrivers, TextMap& iconFiles,
                                     const TextList& mameIniFallbacks) {
    std::vector<GameEntry> catalogue;
    CatalogueScan scan(driverDescriptions, systemDrivers, iconFiles);
    for (const auto& application : applications) {
        const std::u16string executableDirectory = GetParentDirectory(application.fullPath, false);
        const MameDirectories directories =
            ReadMameDirectories(executableDirectory, mameIniFallbacks);
        for (const auto& directory : directories.artworkDirectories) {
            scan.ScanArtwork(directory);
        }
        for (const auto& directory : directories.romDirectories) {
            scan.ScanRoms(directory, application, executableDirectory, catalogue);
        }
    }
    return catalogue;
}

std::vector<GameEntry> ScanCatalogue(const MameApplications& applications,
                                     const DriverDescriptions& driverDescriptions,
                                     const SystemDriverSet& systemDrivers, TextMap& iconFiles) {
    return ScanCatalogue(applications, driverDescriptions, systemDrivers, iconFiles,
                         DefaultMameIniFallbacks());
}

RunWithMenus BuildRunWithMenus(const MameApplications& applications) {
    RunWithMenus menus;
    for (const auto& application : applications) {
        AddRunWithItems(application, menus);
    }
    return menus;
}

CatalogueRefresh RefreshCatalogue(const MameApplications& applications,
                                  const DriverDescriptions& driverDescriptions,
                                  const SystemDriverSet& systemDrivers, TextMap& iconFiles) {
    return RefreshCatalogue(applications, driverDescriptions, systemDrivers, iconFiles,
                            DefaultMameIniFallbacks());
}

}  // namespace tovrelo
