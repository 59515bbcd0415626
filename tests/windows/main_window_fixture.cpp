/*
 * Builds a data directory in a temporary folder that registers a stub MAME with six ROM sets, a
 * driver list and a full listing, then opens and closes the program's main window on it. Open and
 * OpenWithoutWaiting create the application state before the window, and Close tears them down in
 * reverse order. Every wait pumps events or sleeps in short steps against a timer and gives up
 * quietly at its bound, so callers check the result themselves. Settle always runs a fixed five
 * rounds.
 */
#include "windows/main_window_fixture.h"

#include <QEvent>

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cstdlib>

#include "platform/unicode.h"
#include "windows/game_list_view.h"
#include "windows/game_row_delegate.h"

namespace tovrelo::test {

namespace {

// The stub's full listing names seven drivers, galaxian among them, but the constructor adds no
// ROM for galaxian.
constexpr char kListFull[] =
    "Name:             Description:\n"
    "pacman           \"Pac-Man (Midway)\"\n"
    "mspacman         \"Ms. Pac-Man\"\n"
    "galaga           \"Galaga (Namco rev. B)\"\n"
    "panic            \"Space Panic (version E)\"\n"
    "neogeo           \"Neo-Geo MV-6F\"\n"
    "dkong            \"Donkey Kong (US set 1)\"\n"
    "galaxian         \"Galaxian (Namco set 1)\"\n";

}  // namespace

// Each path becomes one app element in the body, written as UTF-8; an empty list still writes the
// head and an empty body.
void WriteRegistry(const std::filesystem::path& file, const std::vector<std::u16string>& paths) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<apps>\r\n<head>\r\n"
        "<title>Applications</title>\r\n</head>\r\n<body>\r\n";
    for (const auto& path : paths) {
        text += "<app FullPath=\"" + platform::ToUtf8(path) + "\"/>\r\n";
    }
    text += "</body>\r\n</apps>\r\n";
    WriteBytes(file, text);
}

// Members initialise in declaration order, directory then mame then data, so the temporary folder
// exists before the stub and the data path are built in it.
MainWindowFixture::MainWindowFixture() : mame(directory, "mame"), data(directory.Path() / "data") {
    std::filesystem::create_directories(data);
    mame.SetListFull(kListFull);
    // Without a mame.ini of its own the stub would borrow the system's.
    mame.SetMameIni("rompath roms\nartpath artwork\n");
    mame.SetVersion("0.251 (stub)");
    for (const char* name : {"pacman", "mspacman", "galaga", "panic", "neogeo", "dkong"}) {
        mame.AddRom(name, 4096);
    }
    // This ROM file matches no driver in the listing or in Drivers.lst.
    mame.AddRom("notadriver", 10);
    WriteBytes(data / "Drivers.lst",
               "pacman=Pac-Man (Midway)\r\nmspacman=Ms. Pac-Man\r\ngalaga=Galaga (Namco rev. B)\r\n"
               "panic=Space Panic (version E)\r\nneogeo=Neo-Geo MV-6F\r\n"
               "dkong=Donkey Kong (US set 1)\r\ngalaxian=Galaxian (Namco set 1)\r\n");
    // Only the stub's executable is registered.
    WriteRegistry(data / "Apps.xml", {mame.ExecutableText()});
}

// Close resets window, so a test that already closed is not closed a second time here.
MainWindowFixture::~MainWindowFixture() {
    if (window) {
        Close();
    }
}

FormTovrelo& MainWindowFixture::Open() {
    OpenWithoutWaiting();
    WaitForRunWithMenus();
    return *window;
}

FormTovrelo& MainWindowFixture::OpenWithoutWaiting() {
    app = std::make_unique<CTovreloApp>();
    app->Start(platform::FromUtf8(data.string() + "/"));
    window = std::make_unique<FormTovrelo>(*app);
    window->show();
    Settle();
    return *window;
}

FormTovrelo& MainWindowFixture::MakeAsTheProgramStarts() {
    app = std::make_unique<CTovreloApp>();
    // Unlike OpenWithoutWaiting, the palette is taken from the application and the window is not
    // shown, so a test can inspect it before its first show.
    app->StartLoading(platform::FromUtf8(data.string() + "/"));
    app->palette = ThemePalette::FromApplication();
    window = std::make_unique<FormTovrelo>(*app);
    return *window;
}

void MainWindowFixture::WaitForRunWithMenus() {
    QElapsedTimer timer;
    timer.start();
    // After 20 seconds this returns without failing; a caller that needs the menus must test
    // runWithMenu itself.
    while (!app->runWithMenu && timer.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

void MainWindowFixture::Close() {
    // The window's close events are settled while the application state still exists; only then is
    // the window released and the state finished.
    window->close();
    Settle();
    window.reset();
    app->Finish();
    app.reset();
}

void MainWindowFixture::Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        // Windows closed with WA_DeleteOnClose go too, as they would in the
        // program's event loop; Qt's Windows event dispatcher leaves them to
        // that loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool MainWindowFixture::WaitUntilGone(const std::filesystem::path& path) {
    QElapsedTimer timer;
    timer.start();
    while (std::filesystem::exists(path) && timer.elapsed() < 5000) {
        QThread::msleep(10);
    }
    return !std::filesystem::exists(path);
}

bool MainWindowFixture::RemoveOnceUnused(const std::filesystem::path& path) {
    QElapsedTimer timer;
    timer.start();
    std::error_code error;
    // The loop runs only while removal fails with an error; remove returning false without an
    // error means the file was already gone, which ends the loop.
    while (!std::filesystem::remove(path, error) && error && timer.elapsed() < 20000) {
        QThread::msleep(20);
    }
    return !std::filesystem::exists(path);
}

std::string MainWindowFixture::SearchPathWith(const std::filesystem::path& folder) {
#ifdef _WIN32
    const char* system = std::getenv("PATH");
    // A missing PATH leaves just the folder followed by a semicolon.
    return folder.string() + ";" + (system != nullptr ? system : "");
#else
    return folder.string() + ":/usr/bin:/bin";
#endif
}

void MainWindowFixture::SettleWithIconsAndSizes(FormTovrelo& window) {
    Settle();
    GameListView* list = window.List();
    const auto* delegate = qobject_cast<const GameRowDelegate*>(list->itemDelegate());
    const auto drawn = [&] {
        const GameListModel& model = window.Model();
        const int first = std::max(list->rowAt(0), 0);
        // rowAt gives -1 past the last row, so when six rows all fit above the viewport's bottom
        // pixel, end becomes ShownCount, which is 6.
        const int last = list->rowAt(list->viewport()->height() - 1);
        const int end = last < 0 ? static_cast<int>(model.ShownCount()) : last + 1;
        for (int row = first; row < end; ++row) {
            if (model.KnownSizeText(static_cast<std::size_t>(row)).empty()) {
                return false;
            }
        }
        // Drawing counts as done only when every visible row has a size text and the delegate has
        // no icon reads left.
        return !delegate->ReadsIcons();
    };
    QElapsedTimer timer;
    timer.start();
    // Each grab draws the rows, which asks for what they still lack.
    list->viewport()->grab();
    while (!drawn() && timer.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        list->viewport()->grab();
    }
    Settle();
}

int MainWindowFixture::RowOf(std::u16string_view shortName) const {
    auto& model = window->Model();
    for (std::size_t row = 0; row < model.ShownCount(); ++row) {
        if (model.ShownEntry(row).shortName == shortName) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

void MainWindowFixture::SelectGame(std::u16string_view shortName) {
    // An unknown name gives -1, the same value the menu tests pass to SelectRow to clear the
    // selection.
    window->List()->SelectRow(RowOf(shortName));
    Settle();
}

std::string MainWindowFixture::DataFile(std::string_view name) const {
    return ReadBytes(data / name);
}

std::vector<std::string> MainWindowFixture::WaitForPlayLog(const StubMame& stub,
                                                           std::size_t lines) const {
    QElapsedTimer timer;
    timer.start();
    auto log = stub.PlayLog();
    // The log is re-read every 20 ms for up to 10 seconds; the last read is returned even if it
    // has fewer lines than asked for.
    while (log.size() < lines && timer.elapsed() < 10000) {
        QThread::msleep(20);
        log = stub.PlayLog();
    }
    return log;
}

}  // namespace tovrelo::test
