#pragma once
// The application object: the shared state of every window, the palette and
// the two "Run with" menus, and the whole run around the main window.

#include <QMenu>
#include <QPointer>
#include <memory>
#include <string>

#include "app/application_state.h"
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

    // Reads the palette, loads the shared files from the data directory,
    // runs the main window until it closes, then writes the files back.
    // dataDirectory "" means the usual place.
    int InitInstance(const std::u16string& dataDirectory = {});

    // Loads the palette and the shared files without running a window.
    void Start(const std::u16string& dataDirectory = {});
    void Finish();

    static CTovreloApp* Instance();

  private:
    static CTovreloApp* instance;
};

}  // namespace tovrelo
