// Times the main window over a catalogue as large as MAME's driver list:
// from start-up (loading the files) to the first painted list, the rebuild of
// every row, and one filter keystroke to the repainted list. Prints medians
// in milliseconds.
//
// Usage: main_window_timing FIXTURE_DIR [RUNS]
//   FIXTURE_DIR holds listfull.txt (MAME's -listfull output) and mame/roms
//   with the sets; with clones.txt (MAME's -listclones) beside them, the
//   clones are registered too, so that a parent's set lists its clones
//   (bench/lib/bench.sh makes these folders). RUNS: windows opened (default 7).

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/driver_clones.h"
#include "app/driver_descriptions.h"
#include "app/list_files.h"
#include "controls/rich_edit_ctrl_ex.h"
#include "games/clone_list.h"
#include "games/driver_list.h"
#include "games/game_entry.h"
#include "platform/unicode.h"
#include "windows/form_tovrelo.h"
#include "windows/game_list_view.h"
#include "windows/tovrelo_app.h"

namespace {

using tovrelo::platform::FromUtf8;

// Waits until the widget has painted once more.
class PaintWatcher : public QObject {
  public:
    explicit PaintWatcher(QWidget* widget) { widget->installEventFilter(this); }
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted = true;
        }
        return false;
    }
    void Wait() {
        while (!painted) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        painted = false;
    }
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void PrepareDataDirectory(const std::filesystem::path& fixture, const std::filesystem::path& data) {
    std::filesystem::create_directories(data);
    std::ifstream listing(fixture / "listfull.txt");
    tovrelo::DriverDescriptions descriptions;
    for (std::string line; std::getline(listing, line);) {
        if (auto pair = tovrelo::ParseDriverListLine(FromUtf8(line))) {
            descriptions.insert_or_assign(std::move(pair->first), std::move(pair->second));
        }
    }
    tovrelo::WriteKeyValues(descriptions, FromUtf8((data / "Drivers.lst").string()));
    // Registration keeps MAME's clones beside its drivers; without the file
    // the catalogue has no clones, as for an installation from before them.
    std::ifstream cloneListing(fixture / "clones.txt");
    tovrelo::DriverClones clones;
    for (std::string line; std::getline(cloneListing, line);) {
        if (auto pair = tovrelo::ParseCloneListLine(FromUtf8(line))) {
            clones.insert_or_assign(std::move(pair->first), std::move(pair->second));
        }
    }
    if (!clones.empty()) {
        tovrelo::WriteKeyValues(clones, FromUtf8((data / "Clones.lst").string()));
    }
    const auto mame = fixture / "mame";
    std::ofstream(mame / "mame.ini") << "rompath roms\nartpath artwork\n";
    std::ofstream(mame / "mame") << "";  // registered, never run: no version answer
    std::ofstream(data / "Apps.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<apps>\r\n<head>\r\n"
           "<title>Applications</title>\r\n</head>\r\n<body>\r\n<app FullPath=\""
        << (mame / "mame").string() << "\"/>\r\n</body>\r\n</apps>\r\n";
}

// A clone listed from its parent's merged set shows the parent's set.
bool ShownFromAnotherSet(const tovrelo::GameEntry& entry) {
    const std::u16string& path = entry.romPath;
    const std::size_t nameStart = path.find_last_of(u"/\\") + 1;
    const std::size_t nameEnd = path.rfind(u'.');
    const std::size_t length = nameEnd == std::u16string::npos || nameEnd < nameStart
                                   ? std::u16string::npos
                                   : nameEnd - nameStart;
    return path.compare(nameStart, length, entry.shortName) != 0;
}

struct Figures {
    std::vector<double> startups, rebuilds, filteredRebuilds, keystrokes;
    std::size_t rows = 0, rowsFromAnotherSet = 0, filteredRows = 0;
};

// One window from start-up to close, its figures added to those of the others.
void TimeOneWindow(const std::filesystem::path& data, Figures& figures) {
    QElapsedTimer timer;
    timer.start();
    tovrelo::CTovreloApp app;
    app.Start(FromUtf8(data.string() + "/"));
    tovrelo::FormTovrelo window(app);
    PaintWatcher watcher(window.List()->viewport());
    window.show();
    // The first rebuild is queued behind the window's start; wait for the
    // painted rows, not the empty list.
    while (window.Model().ShownCount() == 0 || !watcher.painted) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    figures.startups.push_back(timer.nsecsElapsed() / 1e6);
    figures.rows = window.Model().ShownCount();
    figures.rowsFromAnotherSet = 0;
    for (std::size_t row = 0; row < figures.rows; ++row) {
        figures.rowsFromAnotherSet += ShownFromAnotherSet(window.Model().ShownEntry(row)) ? 1 : 0;
    }

    // What F5 does after its refresh, and the system-driver toggle of the View
    // menu with an empty filter: every row rebuilt and the list repainted.
    for (int rebuild = 0; rebuild < 5; ++rebuild) {
        watcher.painted = false;
        timer.restart();
        window.UpdateList();
        watcher.Wait();
        figures.rebuilds.push_back(timer.nsecsElapsed() / 1e6);
    }

    // The rows alone for a three-letter filter, as the keystroke rebuilds them.
    tovrelo::GameListModel& model = window.Model();
    for (int rebuild = 0; rebuild < 15; ++rebuild) {
        model.filterText = u"Pac";
        timer.restart();
        model.RebuildShownEntries();
        figures.filteredRebuilds.push_back(timer.nsecsElapsed() / 1e6);
    }
    figures.filteredRows = model.ShownCount();
    model.filterText.clear();
    window.UpdateList();

    window.FilterBox()->setFocus();
    QCoreApplication::processEvents();
    watcher.painted = false;
    for (const char key : std::string("pacman\b\b\b\b\b\bgalaga\b\b\b\b\b\b")) {
        timer.restart();
        QTest::keyClick(
            window.FilterBox(),
            key == '\b' ? Qt::Key_Backspace : static_cast<Qt::Key>(QChar(key).toUpper().unicode()));
        watcher.Wait();
        figures.keystrokes.push_back(timer.nsecsElapsed() / 1e6);
    }
    window.close();
    QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: main_window_timing FIXTURE_DIR [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    const std::filesystem::path fixture = argv[1];
    const auto data = std::filesystem::temp_directory_path() / "tovrelo-window-timing";
    std::filesystem::remove_all(data);
    PrepareDataDirectory(fixture, data);

    Figures figures;
    for (int run = 0; run < runs; ++run) {
        TimeOneWindow(data, figures);
    }
    const auto& keystrokes = figures.keystrokes;
    std::printf(
        "catalogue rows:                         %zu, %zu of them clones in their parent's set\n",
        figures.rows, figures.rowsFromAnotherSet);
    std::printf("start-up to first painted list, median: %.1f ms (goal under 500 ms)\n",
                Median(figures.startups));
    std::printf("rebuild of every row to repainted list: %.2f ms median (goal under 16 ms)\n",
                Median(figures.rebuilds));
    std::printf("three-letter filter rebuild, %zu rows:  %.3f ms median (goal under 2 ms)\n",
                figures.filteredRows, Median(figures.filteredRebuilds));
    std::printf(
        "filter keystroke to repainted list:     %.2f ms median, %.2f ms worst (goal under 16 "
        "ms)\n",
        Median(keystrokes), *std::max_element(keystrokes.begin(), keystrokes.end()));
    std::filesystem::remove_all(data);
    return 0;
}
