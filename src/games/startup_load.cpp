#include "games/startup_load.h"

#include <utility>

#include "app/background_work.h"
#include "games/catalogue_refresh.h"
#include "games/system_machine_flags.h"

namespace tovrelo {
StartupLoad::~StartupLoad() {
    if (running_.valid()) {
        running_.wait();
    }
}

StartupLoad::Result StartupLoad::Run(ApplicationState& state, const TextList& mameIniFallbacks) {
    // The folders are listed while the driver lists are read; the sizes of
    // the sets wait for their rows to be shown.
    std::future<CatalogueListing> listing = StartInBackground([&state, &mameIniFallbacks] {
        return ListCatalogueFolders(state.applications, mameIniFallbacks, SetSizes::kWhenShown);
    });
    // The clones are indexed before Drivers.lst, the larger list, is read;
    // the listed sets are named once both the lists and the listing are there.
    CloneIndex cloneIndex;
    state.LoadLists([&] { cloneIndex = CloneIndex(state.driverClones); });
    CatalogueListing listed = listing.get();
    NameListedSets(listed, state.driverClones, cloneIndex);
    Result result;
    // The scan's icon files go to a map of its own: the state's belongs to the
    // window thread, which takes them over in Finish.
    std::vector<GameEntry> entries =
        ScanListedCatalogue(std::move(listed), state.driverDescriptions, state.systemDrivers,
                            result.iconFiles, state.driverClones, cloneIndex);
    FlagMachinesThatAreNoGames(state.knownMachines, state.systemDrivers, entries);
    result.catalogue = GameListModel::Prepare(std::move(entries));
    return result;
}

void StartupLoad::Start(ApplicationState& state, TextList mameIniFallbacks) {
    Finish();
    state_ = &state;
    running_ = StartInBackground(
        [&state, fallbacks = std::move(mameIniFallbacks)] { return Run(state, fallbacks); });
}

void StartupLoad::Finish() {
    if (!running_.valid()) {
        return;
    }
    Result result = running_.get();
    for (auto& [title, path] : result.iconFiles) {
        state_->iconFiles.insert_or_assign(title, std::move(path));
    }
    catalogue_ = std::move(result.catalogue);
}

std::optional<GameListModel::PreparedCatalogue> StartupLoad::TakeCatalogue() {
    Finish();
    return std::exchange(catalogue_, std::nullopt);
}

}  // namespace tovrelo
