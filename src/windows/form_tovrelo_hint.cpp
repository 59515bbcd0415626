// The main window's empty list: what it tells while no MAME is registered or
// no game was found, and the offer of a MAME found on this system.

#include <QAction>
#include <QMenu>

#include "games/application_registration.h"
#include "games/mame_ini.h"
#include "windows/application_adding.h"
#include "windows/command_ids.h"
#include "windows/form_tovrelo.h"
#include "windows/game_list_view.h"
#include "windows/tovrelo_app.h"

namespace tovrelo {

// Looked up once per refresh, not per keystroke in the filter: F5 after
// installing MAME or adding ROM sets is enough to bring the hint up to date.
void FormTovrelo::PrepareEmptyListHint(bool nothingFound) {
    const auto& state = app.state;
    offeredMame.clear();
    searchedRomFolders.clear();
    if (state.applications.empty()) {
        const std::u16string found = findMame ? findMame() : std::u16string();
        if (CanRegisterApplication(state, found)) {
            offeredMame = found;
        }
    } else if (nothingFound) {
        searchedRomFolders = SearchedRomFolders(state.applications, DefaultMameIniFallbacks());
    }
}

// The hint is about an empty catalogue: a filter that hides every game of a
// full one leaves the list empty without a word.
void FormTovrelo::UpdateEmptyListHint() {
    EmptyListHint hint;
    if (app.state.applications.empty()) {
        hint = EmptyListHints::NoMame(
            {settingsMenu->menuAction()->text(), actions.value(kCommandChange)->text()},
            QString::fromStdU16String(offeredMame));
    } else if (model.Catalogue().empty()) {
        hint = EmptyListHints::NoGames(
            searchedRomFolders,
            actions.value(kCommandRefresh)->shortcut().toString(QKeySequence::NativeText));
    }
    list->SetEmptyHint(hint);
}

void FormTovrelo::RegisterOfferedMame() {
    if (!list->OffersRegistration()) {
        return;
    }
    if (!AddApplication(app, *this, offeredMame)) {
        // Gone since it was found: the refresh looks again and offers what is there now.
        RefreshCatalogue();
        return;
    }
    FinishApplicationChanges(app.state, true);
    RefreshCatalogue();
    list->setFocus();
}

}  // namespace tovrelo
