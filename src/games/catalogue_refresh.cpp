#include "games/catalogue_refresh.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "app/file_helpers.h"
#include "games/clone_index.h"
#include "games/mame_ini.h"
#include "platform/directory_files.h"
#include "platform/file_system.h"

namespace tovrelo {
namespace {

// The games and icons of one refresh, made from its listing.
class CatalogueScan {
  public:
    // A set is a folder named after the machine, or an archive of one of
    // these kinds.
    static constexpr std::string_view kSetExtensions[] = {".zip", ".7z"};

    using RomSet = platform::ListedEntry;

    // Which of a parent's clones can be games (those with a description) is
    // asked only of the clones a set holds for them.
    CatalogueScan(const DriverDescriptions& driverDescriptions, const DriverClones& driverClones,
                  const CloneIndex& cloneIndex, const SystemDriverSet& systemDrivers,
                  TextMap& iconFiles, SetSizes sizes)
        : driverDescriptions_(driverDescriptions),
          driverClones_(driverClones),
          cloneIndex_(cloneIndex),
          systemDrivers_(systemDrivers),
          iconFiles_(iconFiles),
          sizes_(sizes) {}

    void AddIcons(std::vector<platform::FileRecord>& icons) {
        for (auto& icon : icons) {
            iconFiles_.insert_or_assign(GetFileName(icon.path, false), std::move(icon.path));
        }
    }

    static void NameSets(CatalogueListing::Folder& listed, const DriverClones& driverClones,
                         const CloneIndex& cloneIndex) {
        listed.clonesWithOwnSet = ClonesWithOwnSet(listed.shortNames, driverClones, cloneIndex);
        listed.named = true;
    }

    void AddGames(CatalogueListing::Folder& listed, const MameApplication& application,
                  const std::u16string& executableDirectory, std::vector<GameEntry>& catalogue) {
        if (!listed.named) {
            NameSets(listed, driverClones_, cloneIndex_);
        }
        std::vector<RomSet>& sets = listed.sets;
        const std::span<RomSet> all(sets);
        const std::span<std::u16string> names(listed.shortNames);
        const CloneSet& clonesWithOwnSet = listed.clonesWithOwnSet;
        const Folder folder{SharedText(application.fullPath), SharedText(executableDirectory),
                            clonesWithOwnSet};
        // The entries are made on this thread alone, in listing order, straight
        // into the catalogue: two threads making them took turns at the heap.
        const Lookups lookups = LookUp(names);
        ReserveMore(catalogue, CountEntries(lookups));
        AddEntries(all, names, lookups, folder, catalogue);
    }

    // The sets of a ROM folder, one per name, and their names.
    static void ListSets(CatalogueListing::Folder& folder, SetSizes sizes) {
        std::vector<RomSet>& sets = folder.sets;
        platform::ListFilesAndFolders(folder.directory, {kSetExtensions[0], kSetExtensions[1]},
                                      sets,
                                      sizes == SetSizes::kWhenShown ? platform::ListedSizes::kLater
                                                                    : platform::ListedSizes::kNow);
        KeepOneSetPerName(sets);
        folder.shortNames = ShortNamesOf(sets);
    }

  private:
    using Clone = CloneIndex::Clone;
    using Clones = CloneIndex::Clones;

    // What the entries of one ROM folder share.
    struct Folder {
        SharedText executablePath, workingDirectory;
        const CloneSet& clonesWithOwnSet;
    };

    // The set's name: its folder's, or its file's without the extension.
    static std::u16string_view ShortNameOf(const RomSet& set) {
        std::u16string_view name(set.path);
        name.remove_prefix(name.rfind(platform::kPathSeparator) + 1);
        if (!set.isFolder) {
            name.remove_suffix(kSetExtensions[set.extension].size());
        }
        return name;
    }

    // MAME looks for each file of a machine first in the folder named after
    // it, then in the zip, then in the 7z of that name (so MAME 0.251, traced
    // with a folder, a zip and a 7z of one name in one ROM folder). The set it
    // opens first stands for the name; the others are no games of their own.
    static int RankOf(const RomSet& set) { return set.isFolder ? 0 : 1 + set.extension; }

    static void KeepOneSetPerName(std::vector<RomSet>& sets) {
        if (std::all_of(sets.begin(), sets.end(), [](const RomSet& set) {
                return !set.isFolder && set.path.ends_with(u".zip");
            })) {
            return;  // one kind, one spelling: every name is there once
        }
        std::unordered_map<std::u16string_view, std::size_t> chosen;
        chosen.reserve(sets.size());
        std::vector<bool> keep(sets.size(), true);
        for (std::size_t i = 0; i < sets.size(); ++i) {
            const auto [at, added] = chosen.try_emplace(ShortNameOf(sets[i]), i);
            if (added) {
                continue;
            }
            if (RankOf(sets[i]) < RankOf(sets[at->second])) {
                keep[at->second] = false;
                at->second = i;
            } else {
                keep[i] = false;
            }
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < sets.size(); ++i) {
            if (keep[i]) {
                if (kept != i) {
                    sets[kept] = std::move(sets[i]);
                }
                ++kept;
            }
        }
        sets.resize(kept);
    }

    static std::vector<std::u16string> ShortNamesOf(std::span<const RomSet> sets) {
        std::vector<std::u16string> shortNames;
        shortNames.reserve(sets.size());
        for (const auto& set : sets) {
            shortNames.emplace_back(ShortNameOf(set));
        }
        return shortNames;
    }

    // Which clones have a set of their own in the folder.
    static CloneSet ClonesWithOwnSet(const std::vector<std::u16string>& shortNames,
                                     const DriverClones& driverClones,
                                     const CloneIndex& cloneIndex) {
        CloneSet own;
        if (!cloneIndex.Empty()) {
            own.Reserve(std::min(shortNames.size(), driverClones.size()));
            driverClones.FindEach(shortNames, [&own](std::size_t, const auto* clone) {
                if (clone != nullptr) {
                    own.Insert(&clone->first);
                }
            });
        }
        return own;
    }

    // What the maps say of each set of a folder: its description, if it is
    // a game, and its clones.
    struct Lookups {
        std::vector<const std::u16string*> descriptions;
        std::vector<Clones> clones;
    };

    Lookups LookUp(std::span<const std::u16string> shortNames) const {
        Lookups lookups{std::vector<const std::u16string*>(shortNames.size()),
                        std::vector<Clones>(shortNames.size())};
        FindDescriptions(shortNames, lookups.descriptions);
        FindClones(shortNames, lookups.descriptions, lookups.clones);
        return lookups;
    }

    void AddEntries(std::span<RomSet> sets, std::span<std::u16string> shortNames,
                    const Lookups& lookups, const Folder& folder,
                    std::vector<GameEntry>& catalogue) const {
        const auto& [descriptions, clones] = lookups;
        for (std::size_t i = 0; i < sets.size(); ++i) {
            if (descriptions[i] != nullptr) {
                GameEntry& entry = catalogue.emplace_back();
                entry.description = *descriptions[i];
                entry.shortName = std::move(shortNames[i]);
                FillEntry(entry, sets[i], folder);
                if (!clones[i].empty()) {
                    AddClones(catalogue.size() - 1, clones[i], folder.clonesWithOwnSet, catalogue);
                }
            }
        }
    }

    // A merged set holds its clones' files too, and MAME finds them there:
    // each clone without a set of its own in the folder is a game of the
    // parent's set.
    void AddClones(std::size_t parentIndex, const Clones& clones, const CloneSet& clonesWithOwnSet,
                   std::vector<GameEntry>& catalogue) const {
        for (const Clone& clone : clones) {
            if (clonesWithOwnSet.Contains(clone.shortName)) {
                continue;
            }
            const auto description = driverDescriptions_.find(*clone.shortName);
            if (description == driverDescriptions_.end() || description->second.empty()) {
                continue;
            }
            GameEntry& entry = catalogue.emplace_back();
            const GameEntry& parent = catalogue[parentIndex];
            entry.description = description->second;
            entry.shortName = *clone.shortName;
            entry.executablePath = parent.executablePath;
            entry.workingDirectory = parent.workingDirectory;
            entry.romPath = parent.romPath;
            entry.sizeText = parent.sizeText;
            entry.isSystemDriver = parent.isSystemDriver;
            if (!entry.isSystemDriver) {
                entry.iconPath = IconOf(entry.shortName);
            }
        }
    }

    std::u16string IconOf(const std::u16string& shortName) const {
        if (iconFiles_.empty()) {
            return {};
        }
        const auto icon = iconFiles_.find(shortName);
        return icon != iconFiles_.end() ? icon->second : std::u16string();
    }

    // Driver names match exactly; a driver without a description is no game.
    // The lookups run in a loop of their own: one after the other they overlap
    // their waits for memory, which a whole folder's worth of them mostly is.
    void FindDescriptions(std::span<const std::u16string> shortNames,
                          std::span<const std::u16string*> descriptions) const {
        driverDescriptions_.FindEach(shortNames, [descriptions](std::size_t i, const auto* driver) {
            if (driver != nullptr && !driver->second.empty()) {
                descriptions[i] = &driver->second;
            }
        });
    }

    // The clones of each set that is a game, for those that have any.
    void FindClones(std::span<const std::u16string> shortNames,
                    std::span<const std::u16string* const> descriptions,
                    std::span<Clones> clones) const {
        if (!cloneIndex_.Empty()) {
            cloneIndex_.OfEach(shortNames, [&](std::size_t i, Clones of) {
                if (descriptions[i] != nullptr) {
                    clones[i] = of;
                }
            });
        }
    }

    // At most: a parent's clones with a set of their own are counted too.
    static std::size_t CountEntries(const Lookups& lookups) {
        const auto& [descriptions, clones] = lookups;
        std::size_t count = 0;
        for (std::size_t i = 0; i < descriptions.size(); ++i) {
            count += (descriptions[i] != nullptr ? 1 : 0) + clones[i].size();
        }
        return count;
    }

    static void ReserveMore(std::vector<GameEntry>& catalogue, std::size_t count) {
        const std::size_t needed = catalogue.size() + count;
        if (catalogue.capacity() < needed) {
            catalogue.reserve(std::max(needed, 2 * catalogue.capacity()));
        }
    }

    // A folder costs one more listing, made only for the folders that are
    // games, and when sizes wait for the rows to be shown, not even then.
    void FillEntry(GameEntry& entry, RomSet& set, const Folder& folder) const {
        entry.executablePath = folder.executablePath;
        entry.workingDirectory = folder.workingDirectory;
        if (set.isFolder ? sizes_ == SetSizes::kWhenScanned : set.sizeKnown) {
            const std::uint64_t size = set.isFolder ? platform::SizeOfFilesIn(set.path) : set.size;
            entry.sizeText = FormatSize(static_cast<double>(size), false);
        }
        entry.isSystemDriver = systemDrivers_.Size() != 0 && systemDrivers_.Contains(set.path);
        if (!entry.isSystemDriver) {
            entry.iconPath = IconOf(entry.shortName);
        }
        entry.romPath = std::move(set.path);
    }

    const DriverDescriptions& driverDescriptions_;
    const DriverClones& driverClones_;
    const CloneIndex& cloneIndex_;
    const SystemDriverSet& systemDrivers_;
    TextMap& iconFiles_;
    const SetSizes sizes_;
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
                                  const TextList& mameIniFallbacks,
                                  const DriverClones& driverClones) {
    CatalogueRefresh refresh;
    refresh.catalogue = ScanCatalogue(applications, driverDescriptions, systemDrivers, iconFiles,
                                      mameIniFallbacks, driverClones);
    RunWithMenus menus = BuildRunWithMenus(applications);
    refresh.runWithMenu = std::move(menus.runWithMenu);
    refresh.runWithPopup = std::move(menus.runWithPopup);
    refresh.lastRunWithCommandId = menus.lastRunWithCommandId;
    return refresh;
}

std::vector<GameEntry> ScanCatalogue(const MameApplications& applications,
                                     const DriverDescriptions& driverDescriptions,
                                     const SystemDriverSet& systemDrivers, TextMap& iconFiles,
                                     const TextList& mameIniFallbacks,
                                     const DriverClones& driverClones, SetSizes sizes) {
    return ScanListedCatalogue(ListCatalogueFolders(applications, mameIniFallbacks, sizes),
                               driverDescriptions, systemDrivers, iconFiles, driverClones);
}

CatalogueListing ListCatalogueFolders(const MameApplications& applications,
                                      const TextList& mameIniFallbacks, SetSizes sizes) {
    CatalogueListing listing;
    listing.sizes = sizes;
    // Every directory is listed once, however many executables name it,
    // compared by its exact text.
    std::unordered_set<std::u16string> artwork, roms;
    for (const auto& application : applications) {
        auto& executable = listing.executables.emplace_back();
        executable.application = &application;
        executable.directory = GetParentDirectory(application.fullPath, false);
        const MameDirectories directories =
            ReadMameDirectories(executable.directory, mameIniFallbacks);
        for (const auto& directory : directories.artworkDirectories) {
            if (artwork.insert(directory).second) {
                auto& folder = executable.folders.emplace_back();
                folder.directory = directory;
                folder.isArtwork = true;
                platform::ListFilesByExtension(directory, ".ico", folder.icons);
            }
        }
        for (const auto& directory : directories.romDirectories) {
            if (roms.insert(directory).second) {
                auto& folder = executable.folders.emplace_back();
                folder.directory = directory;
                CatalogueScan::ListSets(folder, sizes);
            }
        }
    }
    return listing;
}

void NameListedSets(CatalogueListing& listing, const DriverClones& driverClones,
                    const CloneIndex& cloneIndex) {
    for (auto& executable : listing.executables) {
        for (auto& folder : executable.folders) {
            if (!folder.isArtwork) {
                CatalogueScan::NameSets(folder, driverClones, cloneIndex);
            }
        }
    }
}

// The icons of each executable's artwork folders are known to the games of its
// own ROM folders and those of the executables after it.
std::vector<GameEntry> ScanListedCatalogue(CatalogueListing listing,
                                           const DriverDescriptions& driverDescriptions,
                                           const SystemDriverSet& systemDrivers, TextMap& iconFiles,
                                           const DriverClones& driverClones) {
    return ScanListedCatalogue(std::move(listing), driverDescriptions, systemDrivers, iconFiles,
                               driverClones, CloneIndex(driverClones));
}

std::vector<GameEntry> ScanListedCatalogue(CatalogueListing listing,
                                           const DriverDescriptions& driverDescriptions,
                                           const SystemDriverSet& systemDrivers, TextMap& iconFiles,
                                           const DriverClones& driverClones,
                                           const CloneIndex& cloneIndex) {
    std::vector<GameEntry> catalogue;
    CatalogueScan scan(driverDescriptions, driverClones, cloneIndex, systemDrivers, iconFiles,
                       listing.sizes);
    for (auto& executable : listing.executables) {
        for (auto& folder : executable.folders) {
            if (folder.isArtwork) {
                scan.AddIcons(folder.icons);
            } else {
                scan.AddGames(folder, *executable.application, executable.directory, catalogue);
            }
        }
    }
    return catalogue;
}

std::vector<GameEntry> ScanCatalogue(const MameApplications& applications,
                                     const DriverDescriptions& driverDescriptions,
                                     const SystemDriverSet& systemDrivers, TextMap& iconFiles,
                                     const TextList& mameIniFallbacks) {
    return ScanCatalogue(applications, driverDescriptions, systemDrivers, iconFiles,
                         mameIniFallbacks, DriverClones{});
}

std::vector<GameEntry> ScanCatalogue(const MameApplications& applications,
                                     const DriverDescriptions& driverDescriptions,
                                     const SystemDriverSet& systemDrivers, TextMap& iconFiles) {
    return ScanCatalogue(applications, driverDescriptions, systemDrivers, iconFiles,
                         DefaultMameIniFallbacks());
}

std::u16string SizeTextOfSet(std::u16string_view romPath) {
    return FormatSize(static_cast<double>(platform::SizeOfSet(romPath)), false);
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
                                  const SystemDriverSet& systemDrivers, TextMap& iconFiles,
                                  const TextList& mameIniFallbacks) {
    return RefreshCatalogue(applications, driverDescriptions, systemDrivers, iconFiles,
                            mameIniFallbacks, DriverClones{});
}

CatalogueRefresh RefreshCatalogue(const MameApplications& applications,
                                  const DriverDescriptions& driverDescriptions,
                                  const SystemDriverSet& systemDrivers, TextMap& iconFiles) {
    return RefreshCatalogue(applications, driverDescriptions, systemDrivers, iconFiles,
                            DefaultMameIniFallbacks());
}

}  // namespace tovrelo
