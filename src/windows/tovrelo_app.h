#pragma once
// The application object: the shared state of every window, the palette and
// the two "Run with" menus, and the whole run around the main window.

#include <QMenu>
#include <QPointer>
#include <memory>
#include <optional>
#include <string>

#include "app/application_state.h"
#include "games/machine_facts_worker.h"
#include "games/startup_load.h"
#include "windows/theme_palette.h"

namespace tovrelo {

class CTovreloApp {
  public:
    CTovreloApp();
    ~CTovreloApp();

    ApplicationState state;
    ThemePalette palette;
    // None until the first catalogue refresh; replaced by every refresh.
    std::unique_ptr<QMenu> runWithMenu;
    std::unique_ptr<QMenu> runWithPopup;
    // Keeps each registered MAME's machine facts up to date in the background.
    MachineFactsWorker machineFacts;

    // Reads the palette, loads the shared files from the data directory,
    // runs the main window until it closes, then writes the files back.
    // dataDirectory "" means the usual place.
    int InitInstance(const std::u16string& dataDirectory = {});

    // Loads the palette and the shared files without running a window.
    void Start(const std::u16string& dataDirectory = {});
    // Loads the registry, then reads the list files, and scans and sorts the
    // first catalogue, on another thread; needs no display, so main calls it
    // before Qt starts. The main window's first refresh takes that catalogue
    // (TakeStartupCatalogue). Nothing may read the lists before
    // WaitForLists or Finish. InitInstance calls it when main has not.
    void StartLoading(const std::u16string& dataDirectory = {});
    // Waits for the catalogue StartLoading scanned or found kept, once;
    // nothing without it. The lists may still be loading: whatever reads
    // or changes them calls WaitForLists first.
    std::optional<GameListModel::PreparedCatalogue> TakeStartupCatalogue();
    // Once the first list has been painted: starts reading the lists that
    // StartLoading left to read when it found the catalogue kept, and keeps
    // a catalogue it scanned for the next start, on other threads.
    void ContinueLoading();
    // Waits for those lists (starting them when nothing has); at once when
    // they are there.
    void WaitForLists();
    void Finish();

    static CTovreloApp* Instance();

  private:
    static CTovreloApp* instance;
    // Declared after the state it loads, so that it ends first.
    StartupLoad startup;
    bool loadingStarted = false;
};

}  // namespace tovrelo
