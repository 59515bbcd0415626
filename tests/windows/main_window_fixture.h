#pragma once
// A Tovrelo data directory registering a stub MAME with a handful of games,
// and a main window opened and closed on it the way the program does.

#include <QCoreApplication>
#include <QString>
#include <QTest>
#include <memory>
#include <ostream>
#include <string>

#include "support/stub_mame.h"
#include "support/temporary_directory.h"
#include "windows/form_tovrelo.h"
#include "windows/tovrelo_app.h"

// Readable test failures for Qt texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}

namespace tovrelo::test {

class MainWindowFixture {
  public:
    MainWindowFixture();
    ~MainWindowFixture();

    // Starts the application state and shows the main window; returns once
    // the "Run with" menus show the versions.
    FormTovrelo& Open();
    // Shows the main window without waiting for the versions.
    FormTovrelo& OpenWithoutWaiting();
    // Makes the main window as the program starts it, the files read while
    // it is made; not yet shown.
    FormTovrelo& MakeAsTheProgramStarts();
    // Lets events run until the "Run with" menus are in place (up to a while).
    void WaitForRunWithMenus();
    // Closes the window as the user does and writes the shared files.
    void Close();

    // Lets queued work (list rebuilds) run.
    static void Settle();
    // Settles, then lets the rows shown be drawn with the icons and sizes
    // read for them on another thread (up to a while).
    static void SettleWithIconsAndSizes(FormTovrelo& window);

    // The row showing the game, or -1.
    int RowOf(std::u16string_view shortName) const;
    void SelectGame(std::u16string_view shortName);
    std::string DataFile(std::string_view name) const;
    std::filesystem::path DataPath(std::string_view name) const { return data / name; }
    // The path of a file in the stub's ROM folder, as the catalogue names it.
    std::u16string RomFile(std::string_view name) const {
        return PathText(mame.Folder() / "roms" / name);
    }

    // Waits up to a few seconds for the file to be gone. A file removed while
    // another handle to it is open (Windows: a child's, being torn down)
    // goes once that is closed.
    static bool WaitUntilGone(const std::filesystem::path& path);
    // Removes the file, waiting up to a few seconds while it cannot be: on
    // Windows a program cannot be removed while it runs, and a MAME may
    // still be answering a query of the background (its machine facts).
    static bool RemoveOnceUnused(const std::filesystem::path& path);

    // The system's search path with the folder first, as a MAME installed
    // there is found on a first start.
    static std::string SearchPathWith(const std::filesystem::path& folder);

    // Waits up to a few seconds for the stub to log a game start.
    std::vector<std::string> WaitForPlayLog(const StubMame& stub, std::size_t lines) const;

    TemporaryDirectory directory;
    StubMame mame;
    std::filesystem::path data;
    std::unique_ptr<CTovreloApp> app;
    std::unique_ptr<FormTovrelo> window;
};

// Writes Apps.xml registering the executables, in the program's own format.
void WriteRegistry(const std::filesystem::path& file, const std::vector<std::u16string>& paths);

}  // namespace tovrelo::test
