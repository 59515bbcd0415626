#pragma once
// The part of start-up that no window needs to be built: reading the list
// files, the first catalogue scan and its sort. It runs on a thread of its own
// while the main window is being made, and the window's first refresh takes
// its catalogue instead of scanning again.

#include <future>
#include <optional>
#include <vector>

#include "app/application_state.h"
#include "games/game_entry.h"
#include "games/game_list_model.h"
#include "text/text_functions.h"

namespace tovrelo {

class StartupLoad {
  public:
    StartupLoad() = default;
    StartupLoad(const StartupLoad&) = delete;
    StartupLoad& operator=(const StartupLoad&) = delete;
    ~StartupLoad();  // waits for the work still running

    // Starts, after state.LoadRegistry, state.LoadLists and the scan of the
    // state's executables with these mame.ini fallbacks. Until Finish the
    // state's lists and icon files belong to the work; without a thread to
    // run on, it is all done here.
    void Start(ApplicationState& state, TextList mameIniFallbacks);

    // Waits for the work; the state's lists are then loaded and the icon files
    // the scan found are in state.iconFiles. Does nothing when nothing runs.
    void Finish();

    // Finish, then the scanned catalogue, sorted, once; nothing when none was
    // started or it has been taken.
    std::optional<GameListModel::PreparedCatalogue> TakeCatalogue();

  private:
    struct Result {
        GameListModel::PreparedCatalogue catalogue;
        TextMap iconFiles;
    };

    static Result Run(ApplicationState& state, const TextList& mameIniFallbacks);

    ApplicationState* state_ = nullptr;
    std::future<Result> running_;
    std::optional<GameListModel::PreparedCatalogue> catalogue_;
};

}  // namespace tovrelo
