/*
 * Runs the program's life around the main window. StartLoading reads the registry and hands the
 * lists and the first catalogue to StartupLoad. InitInstance makes and runs the main window, and
 * Finish waits for that loading before saving the state. A static pointer lets other code reach
 * the live object through Instance.
 */
#include "windows/tovrelo_app.h"

#include "games/mame_ini.h"
#include "windows/first_paint_report.h"
#include "windows/form_tovrelo.h"

namespace tovrelo {

CTovreloApp* CTovreloApp::instance = nullptr;

CTovreloApp::CTovreloApp() {
    // The last object constructed wins; the destructor clears the pointer only while it still
    // names this one.
    instance = this;
}

CTovreloApp::~CTovreloApp() {
    if (instance == this) {
        instance = nullptr;
    }
}

CTovreloApp* CTovreloApp::Instance() {
    return instance;
}

void CTovreloApp::Start(const std::u16string& dataDirectory) {
    palette = ThemePalette::FromApplication();
    if (dataDirectory.empty()) {
        state.Load();
    } else {
        state.Load(dataDirectory);
    }
}

void CTovreloApp::StartLoading(const std::u16string& dataDirectory) {
    // Tells InitInstance that main already started loading, so the registry is not loaded a second
    // time.
    loadingStarted = true;
    // The executables answer for their versions once the first list has been
    // painted (the main window starts them): until then both cores have
    // better things to do.
    constexpr auto reads = ApplicationState::VersionReads::kWhenAsked;
    if (dataDirectory.empty()) {
        state.LoadRegistry(reads);
    } else {
        state.LoadRegistry(dataDirectory, reads);
    }
    startup.Start(state, DefaultMameIniFallbacks());
}

std::optional<GameListModel::PreparedCatalogue> CTovreloApp::TakeStartupCatalogue() {
    return startup.TakeCatalogue();
}

void CTovreloApp::ContinueLoading() {
    startup.ContinueInBackground();
}

void CTovreloApp::WaitForLists() {
    startup.Finish();
}

void CTovreloApp::Finish() {
    startup.Finish();
    state.Save();
}

int CTovreloApp::InitInstance(const std::u16string& dataDirectory) {
    if (!loadingStarted) {
        StartLoading(dataDirectory);
    }
    // Read here after main has made the QApplication; StartLoading, which may run before Qt
    // exists, sets no palette.
    palette = ThemePalette::FromApplication();
    {
        // The window lives in its own block, so it is destroyed before Finish waits for the
        // loading and saves the state.
        FormTovrelo window(*this);
        ReportFirstPaintWhenAsked(window);
        window.exec();
    }
    Finish();
    return 0;
}

}  // namespace tovrelo
