#pragma once
// Rebuilding the game catalogue from disk: for every registered MAME
// executable, the icons of its artwork directories and the ROM sets of its ROM
// directories (zips, 7z archives and folders, with the clones a merged set
// holds), plus the two "Run with" menus.

#include <cstdint>
#include <string>
#include <vector>

#include "app/driver_clones.h"
#include "app/driver_descriptions.h"
#include "app/list_files.h"
#include "app/mame_application.h"
#include "games/clone_index.h"
#include "games/game_entry.h"
#include "platform/directory_files.h"
#include "text/text_functions.h"

namespace tovrelo {

// The command numbers before the first "Run with" item.
inline constexpr std::int32_t kRunWithCommandBase = 50000;

struct RunWithItem {
    std::int32_t commandId = 0;
    std::u16string text;    // "MAME " + productVersion
    std::int32_t data = 0;  // the executable's versionNumber
};

struct RunWithMenus {
    std::vector<RunWithItem> runWithMenu;   // commands 50001, 50003, ...
    std::vector<RunWithItem> runWithPopup;  // commands 50002, 50004, ...
    std::int32_t lastRunWithCommandId = kRunWithCommandBase;
};

struct CatalogueRefresh {
    std::vector<GameEntry> catalogue;       // in the order the sets were found
    std::vector<RunWithItem> runWithMenu;   // commands 50001, 50003, ...
    std::vector<RunWithItem> runWithPopup;  // commands 50002, 50004, ...
    std::int32_t lastRunWithCommandId = kRunWithCommandBase;
};

// iconFiles maps an icon's title to its ".ico" path; titles found now are added
// or replaced, nothing is removed, so icons of earlier refreshes stay known.
// mameIniFallbacks: where mame.ini is looked for when there is none beside an
// executable. driverClones: a set of a parent also gives a game for each of
// its clones that has no set of its own in the same folder (none without).
CatalogueRefresh RefreshCatalogue(const MameApplications& applications,
                                  const DriverDescriptions& driverDescriptions,
                                  const SystemDriverSet& systemDrivers, TextMap& iconFiles,
                                  const TextList& mameIniFallbacks,
                                  const DriverClones& driverClones);
CatalogueRefresh RefreshCatalogue(const MameApplications& applications,
                                  const DriverDescriptions& driverDescriptions,
                                  const SystemDriverSet& systemDrivers, TextMap& iconFiles,
                                  const TextList& mameIniFallbacks);
CatalogueRefresh RefreshCatalogue(const MameApplications& applications,
                                  const DriverDescriptions& driverDescriptions,
                                  const SystemDriverSet& systemDrivers, TextMap& iconFiles);

// When a scan works out the sizes of the sets. Sized when shown, an entry's
// sizeText stays empty where the listing did not give the size, and
// SizeTextOfSet gives it when the row is drawn: a whole MAME set's sizes cost
// one call each on POSIX systems, most of a start-up's listing.
enum class SetSizes { kWhenScanned, kWhenShown };

// The two halves of a refresh: the catalogue, which needs the executables'
// paths alone, and the "Run with" menus, which show their versions.
std::vector<GameEntry> ScanCatalogue(const MameApplications& applications,
                                     const DriverDescriptions& driverDescriptions,
                                     const SystemDriverSet& systemDrivers, TextMap& iconFiles,
                                     const TextList& mameIniFallbacks,
                                     const DriverClones& driverClones,
                                     SetSizes sizes = SetSizes::kWhenScanned);

// The size text of the set at the path, as a scan that sizes sets gives it.
std::u16string SizeTextOfSet(std::u16string_view romPath);

// The half of a scan that needs no driver list: every executable's artwork
// and ROM folders listed, each folder once, in the order the scan visits
// them. Made on one thread while the driver list is read on another.
struct CatalogueListing {
    struct Folder {
        std::u16string directory;
        std::vector<platform::FileRecord> icons;  // an artwork folder's
        std::vector<platform::ListedEntry> sets;  // a ROM folder's, one set per name
        std::vector<std::u16string> shortNames;   // of the sets, in their order
        bool isArtwork = false;
        // The clones among the sets that have a set of their own: worked out
        // by NameListedSets beforehand, or else by the scan.
        CloneSet clonesWithOwnSet;
        bool named = false;
    };
    struct Executable {
        const MameApplication* application = nullptr;
        std::u16string directory;
        std::vector<Folder> folders;
    };
    std::vector<Executable> executables;
    SetSizes sizes = SetSizes::kWhenScanned;
};

// The applications must stay as they are until the listing has been scanned.
CatalogueListing ListCatalogueFolders(const MameApplications& applications,
                                      const TextList& mameIniFallbacks, SetSizes sizes);
// The part of the scan that needs no driver descriptions, so that it may be
// done before Drivers.lst is read. The maps must stay as they are until the
// listing has been scanned.
void NameListedSets(CatalogueListing& listing, const DriverClones& driverClones,
                    const CloneIndex& cloneIndex);
// The other half: the games of the listed sets, as ScanCatalogue gives them.
std::vector<GameEntry> ScanListedCatalogue(CatalogueListing listing,
                                           const DriverDescriptions& driverDescriptions,
                                           const SystemDriverSet& systemDrivers, TextMap& iconFiles,
                                           const DriverClones& driverClones);
// The same with the clones of driverClones indexed beforehand.
std::vector<GameEntry> ScanListedCatalogue(CatalogueListing listing,
                                           const DriverDescriptions& driverDescriptions,
                                           const SystemDriverSet& systemDrivers, TextMap& iconFiles,
                                           const DriverClones& driverClones,
                                           const CloneIndex& cloneIndex);
std::vector<GameEntry> ScanCatalogue(const MameApplications& applications,
                                     const DriverDescriptions& driverDescriptions,
                                     const SystemDriverSet& systemDrivers, TextMap& iconFiles,
                                     const TextList& mameIniFallbacks);
std::vector<GameEntry> ScanCatalogue(const MameApplications& applications,
                                     const DriverDescriptions& driverDescriptions,
                                     const SystemDriverSet& systemDrivers, TextMap& iconFiles);
RunWithMenus BuildRunWithMenus(const MameApplications& applications);

}  // namespace tovrelo
