// The catalogue at 200,000 games (see scale_catalogue_layout.h): loading the
// registry and the driver files, the refresh, the model and its rows, each
// checked against what the layout implies.

#include <string>
#include <unordered_map>

#include "app/application_state.h"
#include "app/file_helpers.h"
#include "games/catalogue_refresh.h"
#include "games/game_list_model.h"
#include "platform/unicode.h"
#include "scale/scale_catalogue_layout.h"
#include "scale/scale_scenarios.h"
#include "scale/scale_support.h"
#include "text/text_functions.h"

namespace tovrelo::scale {
namespace {

namespace fs = std::filesystem;

// The filter is matched case-folded ("ter") against descriptions and short names, so it matches
// every game whose description ends in "Fighter". The expected row count comes from
// CountFilterMatches rather than a fixed number.
constexpr std::u16string_view kFilter = u"Ter";

// The load step must give one application per stub executable, and each must report version 251
// once CollectApplicationVersions has run. It must also give the full driver map and one
// System.lst path per flagged zip.
void CheckLoaded(const ApplicationState& state) {
    Require(state.applications.size() == kExecutables, "Apps.xml did not load every executable");
    for (const auto& application : state.applications) {
        Require(application.versionNumber == 251, "an executable's version was not read");
    }
    Require(state.driverDescriptions.size() == kDrivers, "Drivers.lst did not load every driver");
    Require(state.systemDrivers.Size() == static_cast<std::size_t>(CountSystemDrivers()),
            "System.lst did not load every path");
}

// Holds one folder's expectations: the executable that should list the folder, and how many
// catalogue entries EntryProblem has attributed to it so far.
struct ListingFolder {
    std::u16string executablePath;
    int games = 0;
};

// The keys are folder paths as core text with a trailing slash, so they compare equal to a rom
// path cut after its last '/'.
std::unordered_map<std::u16string, ListingFolder> ExpectedFolders(const CatalogueLayout& layout) {
    std::unordered_map<std::u16string, ListingFolder> folders;
    for (int folder = 0; folder < kFolders; ++folder) {
        const fs::path executable =
            layout.ExecutableFolder(CatalogueLayout::ListingExecutable(folder)) / "mame";
        folders[CoreText(layout.Folder(folder).string() + "/")].executablePath =
            PathText(executable);
    }
    return folders;
}

// What is wrong with the entry, or nothing.
const char* EntryProblem(const GameEntry& entry, const ApplicationState& state,
                         std::unordered_map<std::u16string, ListingFolder>& folders) {
    // This keeps the rom path up to and including its last slash. A path with no slash gives npos
    // + 1 = 0, an empty key that is never found.
    const auto folder = folders.find(entry.romPath.substr(0, entry.romPath.rfind(u'/') + 1));
    if (folder == folders.end()) {
        return "a game from an unexpected folder";
    }
    // The count goes up as soon as the folder matches, before the other checks, so
    // CheckCatalogue's per-folder totals include entries that fail a later check.
    ++folder->second.games;
    if (entry.executablePath != folder->second.executablePath) {
        return "a game listed under the wrong executable";
    }
    if (entry.workingDirectory != GetParentDirectory(entry.executablePath, false)) {
        return "a game with the wrong working directory";
    }
    // For example, folder 0, driver 0 must give ".../roms/set0/" + "bababa" + ".zip".
    if (entry.romPath != folder->first + entry.shortName + u".zip") {
        return "a game whose short name is not its zip's";
    }
    const auto description = state.driverDescriptions.find(entry.shortName);
    if (description == state.driverDescriptions.end() || description->second != entry.description) {
        return "a game with the wrong description";
    }
    // The flag must agree with System.lst membership, which is looked up by the full rom path.
    if (entry.isSystemDriver != state.systemDrivers.Contains(entry.romPath)) {
        return "a game with the wrong system-driver flag";
    }
    return nullptr;
}

// The total is checked first, then every entry, then the folder totals. The last step matters
// because every folder is named by three executables.
void CheckCatalogue(const CatalogueLayout& layout, const ApplicationState& state,
                    const std::vector<GameEntry>& catalogue) {
    Require(catalogue.size() == kGames, "the catalogue holds " + std::to_string(catalogue.size()) +
                                            " games, not " + std::to_string(kGames));
    auto folders = ExpectedFolders(layout);
    for (const auto& entry : catalogue) {
        const char* problem = EntryProblem(entry, state, folders);
        Require(problem == nullptr,
                [&] { return problem + (": " + platform::ToUtf8(entry.romPath)); });
    }
    // A folder listed by two executables would count 40,000 here, and a folder that no executable
    // listed would count 0.
    for (const auto& [folder, listing] : folders) {
        Require(listing.games == kZipsPerFolder,
                "a folder was not listed exactly once: " + platform::ToUtf8(folder));
    }
}

// The count, the rule every shown row meets, and the order by description.
template <typename Rule>
void CheckRows(const GameListModel& model, int expected, const std::string& what, Rule rule) {
    // The previous description starts empty, so the first row always passes the order check.
    Require(model.ShownCount() == static_cast<std::size_t>(expected),
            what + ": " + std::to_string(model.ShownCount()) + " rows, not " +
                std::to_string(expected));
    std::u16string previous;
    for (std::size_t row = 0; row < model.ShownCount(); ++row) {
        const GameEntry& entry = model.ShownEntry(row);
        Require(rule(entry), [&] {
            return what + ": a row that should not show: " + platform::ToUtf8(entry.romPath);
        });
        // The comparison is <=, not <, because neighbouring folders share 2,000 driver names and
        // so hold games with identical descriptions.
        std::u16string folded = LowerAsciiCase(entry.description);
        Require(previous <= folded,
                [&] { return what + ": rows out of order at " + std::to_string(row); });
        previous = std::move(folded);
    }
}

// The zips are created empty, so each one adds the length of its path; the three list files add
// their sizes on disk.
std::uint64_t InputBytes(const CatalogueLayout& layout) {
    std::uint64_t bytes = 0;
    for (const char* file : {"Apps.xml", "Drivers.lst", "System.lst"}) {
        bytes += fs::file_size(layout.root / file);
    }
    for (int folder = 0; folder < kFolders; ++folder) {
        for (int zip = 0; zip < kZipsPerFolder; ++zip) {
            bytes += layout.ZipPath(folder, zip).string().size();
        }
    }
    return bytes;
}

// The three rebuilds are timed in sequence on one model, and each sets only the options it needs
// on top of the previous state.
void MeasureRows(ScaleReport& report, GameListModel& model) {
    report.Step("rows", [&] { model.RebuildShownEntries(); });
    CheckRows(model, kGames, "all rows", [](const GameEntry&) { return true; });

    model.showSystemDrivers = 0;
    report.Step("rows without system drivers", [&] { model.RebuildShownEntries(); });
    const int unflagged = kGames - CountSystemDrivers();
    // With 2,062 flagged zips (indices 0, 97, ... 199,917), 197,938 games must remain available.
    Require(model.CountAvailable() == unflagged, "the available count counts system drivers");
    CheckRows(model, unflagged, "rows without system drivers",
              [](const GameEntry& entry) { return !entry.isSystemDriver; });

    // System drivers are shown again before filtering, so the filtered count must include flagged
    // games, as CountFilterMatches does.
    model.showSystemDrivers = 1;
    model.filterText = kFilter;
    const std::u16string folded = LowerAsciiCase(kFilter);
    report.Step("rows \"" + platform::ToUtf8(kFilter) + "\"", [&] { model.RebuildShownEntries(); });
    CheckRows(model, CountFilterMatches(kFilter), "filtered rows", [&](const GameEntry& entry) {
        return LowerAsciiCase(entry.description).find(folded) != std::u16string::npos ||
               LowerAsciiCase(entry.shortName).find(folded) != std::u16string::npos;
    });
}

}  // namespace

// The run goes setup, load, refresh, model, then rows. Each timed step is followed by its own
// check, which runs outside the timing.
void RunCatalogue(const fs::path& scratch, ScaleReport& report) {
    const CatalogueLayout layout{scratch};
    report.Step("setup", [&] { RunInChild([&] { MakeCatalogueFixture(layout); }); });

    ApplicationState state;
    report.Step("load", [&] {
        state.Load(PathText(scratch));
        state.CollectApplicationVersions();
    });
    CheckLoaded(state);

    CatalogueRefresh refresh;
    report.Step("refresh", [&] {
        refresh = RefreshCatalogue(state.applications, state.driverDescriptions,
                                   state.systemDrivers, state.iconFiles, {});
    });
    CheckCatalogue(layout, state, refresh.catalogue);

    GameListModel model;
    // The catalogue is moved into the model, so from here on only model.Catalogue() is read.
    report.Step("model", [&] { model.SetCatalogue(std::move(refresh.catalogue)); });
    MeasureRows(report, model);

    report.SetResult(std::to_string(model.Catalogue().size()) + " games");
    report.SetInput(InputBytes(layout), "of zip paths, Drivers.lst, System.lst and Apps.xml");
}

}  // namespace tovrelo::scale
