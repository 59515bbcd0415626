#include "games/startup_load.h"

#include <system_error>
#include <utility>

#include "games/catalogue_refresh.h"

namespace tovrelo {

StartupLoad::~StartupLoad() {
    if (running_.valid()) {
        running_.wait();
    }
}

StartupLoad::Result StartupLoad::Run(ApplicationState& state, const TextList& mameIniFallbacks) {
    // The folders are listed while the driver lists are read; the sizes of
    // the sets wait for their rows to be shown.
    const auto list = [&state, &mameIniFallbacks] {
        return ListCatalogueFolders(state.applications, mameIniFallbacks, SetSizes::kWhenShown);
    };
    std::future<CatalogueListing> listing;
    try {
        listing = std::async(std::launch::async, list);
    } catch (const std::system_error&) {
        std::promise<CatalogueListing> done;
        done.set_value(list());
        listing = done.get_future();
    }
    state.LoadLists();
    Result result;
    // The scan's icon files go to a map of its own: the state's belongs to the
    // window thread, which takes them over in Finish.
    std::vector<GameEntry> entries =
        ScanListedCatalogue(listing.get(), state.driverDescriptions, state.systemDrivers,
                            result.iconFiles, state.driverClones);
    result.catalogue = GameListModel::Prepare(std::move(entries));
    return result;
}

void StartupLoad::Start(ApplicationState& state, TextList mameIniFallbacks) {
    Finish();
    state_ = &state;
    auto work = [&state, fallbacks = std::move(mameIniFallbacks)] { return Run(state, fallbacks); };
    try {
        running_ = std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        std::promise<Result> done;
        done.set_value(work());
        running_ = done.get_future();
    }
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
