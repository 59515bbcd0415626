#pragma once
// The part of start-up that no window needs to be built: reading the list
// files, the first catalogue scan and its sort, or the catalogue the last
// start kept when nothing it was scanned from has changed (kept_catalogue.h).
// It runs on a thread of its own while the main window is being made, and
// the window's first refresh takes its catalogue instead of scanning again.
// Beside a kept catalogue the lists are read once the first list has been
// painted: with Debian's MAME and 45,294 sets, that list came 8 ms (11%)
// sooner than with the lists read beside the catalogue (bench/run-startup,
// 15 runs each in turns, medians 68 and 76 ms; the empty start 37 ms).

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

    // Waits for the catalogue, scanned or kept, sorted, and gives it once;
    // nothing when none was started or it has been taken. The icon files are
    // then in state.iconFiles, but beside a kept catalogue the lists are not
    // read yet: nothing may touch them before Finish.
    std::optional<GameListModel::PreparedCatalogue> TakeCatalogue();
    // Starts what waits for the first list, on other threads: reading the
    // lists that a kept catalogue left to read (Finish waits for them), and
    // keeping a scanned catalogue for the next start. The first list is
    // painted sooner with both cores left to it.
    void ContinueInBackground();

  private:
    struct Result {
        GameListModel::PreparedCatalogue catalogue;
        TextMap iconFiles;
        // What the catalogue was scanned from, when it is to be kept.
        std::optional<std::string> inputs;
        // False beside a kept catalogue: the lists are still to be read.
        bool listsRead = true;
    };

    static Result Run(ApplicationState& state, const TextList& mameIniFallbacks);
    // The lists read and the catalogue scanned from the disk into the result.
    static void Scan(ApplicationState& state, const TextList& mameIniFallbacks, Result& result);
    // Takes the result over from the work, once it is there.
    void Collect();

    ApplicationState* state_ = nullptr;
    std::future<Result> running_;
    std::optional<GameListModel::PreparedCatalogue> catalogue_;
    std::future<void> keeping_;  // writes the catalogue for the next start
    bool listsToRead_ = false;
    // A scanned catalogue and what it was made of, still to be kept.
    std::optional<std::string> inputs_;
    GameListModel::PreparedCatalogue scanned_;
    std::future<void> lists_;  // the lists, when a kept catalogue left them to read
};

}  // namespace tovrelo
