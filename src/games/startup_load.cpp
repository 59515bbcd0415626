#include "games/startup_load.h"

#include <utility>

#include "app/background_work.h"
#include "games/catalogue_refresh.h"
#include "games/kept_catalogue.h"
#include "games/system_machine_flags.h"

namespace tovrelo {
StartupLoad::~StartupLoad() {
    for (std::future<void>* work : {&keeping_, &lists_}) {
        if (work->valid()) {
            work->wait();
        }
    }
    if (running_.valid()) {
        running_.wait();
    }
}

StartupLoad::Result StartupLoad::Run(ApplicationState& state, const TextList& mameIniFallbacks) {
    Result result;
    // Taken before anything they name is read: a change made meanwhile then
    // shows at the next start.
    result.inputs = CatalogueInputs(state, mameIniFallbacks);
    if (result.inputs) {
        auto kept = ReadKeptCatalogue(KeptCataloguePath(state.dataDirectory), *result.inputs);
        if (kept) {
            result.catalogue = GameListModel::Prepare(std::move(*kept));
            result.inputs.reset();
            result.listsRead = false;
            return result;
        }
    }
    Scan(state, mameIniFallbacks, result);
    return result;
}

void StartupLoad::Scan(ApplicationState& state, const TextList& mameIniFallbacks, Result& result) {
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
    // The scan's icon files go to a map of its own: the state's belongs to the
    // window thread, which takes them over in Finish.
    std::vector<GameEntry> entries =
        ScanListedCatalogue(std::move(listed), state.driverDescriptions, state.systemDrivers,
                            result.iconFiles, state.driverClones, cloneIndex);
    FlagMachinesThatAreNoGames(state.knownMachines, state.systemDrivers, entries);
    result.catalogue = GameListModel::Prepare(std::move(entries));
}

void StartupLoad::Start(ApplicationState& state, TextList mameIniFallbacks) {
    Finish();
    state_ = &state;
    running_ = StartInBackground(
        [&state, fallbacks = std::move(mameIniFallbacks)] { return Run(state, fallbacks); });
}

void StartupLoad::Collect() {
    if (!running_.valid()) {
        return;
    }
    Result result = running_.get();
    for (auto& [title, path] : result.iconFiles) {
        state_->iconFiles.insert_or_assign(title, std::move(path));
    }
    listsToRead_ = !result.listsRead;
    inputs_ = std::move(result.inputs);
    scanned_ = result.catalogue;
    catalogue_ = std::move(result.catalogue);
}

void StartupLoad::ContinueInBackground() {
    Collect();
    if (listsToRead_) {
        listsToRead_ = false;
        lists_ = StartInBackground([state = state_] { state->LoadLists(); });
    }
    // Kept for the next start while this one goes on.
    if (inputs_) {
        keeping_ = StartInBackground([path = KeptCataloguePath(state_->dataDirectory),
                                      inputs = std::move(*inputs_), catalogue = scanned_] {
            WriteKeptCatalogue(path, inputs, catalogue.Entries(), catalogue.DescriptionOrder());
        });
        inputs_.reset();
        scanned_ = {};
    }
}

void StartupLoad::Finish() {
    ContinueInBackground();
    if (lists_.valid()) {
        lists_.get();
    }
}

std::optional<GameListModel::PreparedCatalogue> StartupLoad::TakeCatalogue() {
    Collect();
    return std::exchange(catalogue_, std::nullopt);
}

}  // namespace tovrelo
