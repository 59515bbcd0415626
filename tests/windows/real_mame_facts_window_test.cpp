// Debian's real MAME registered through the settings window: once its
// machine facts have come in from the background, its BIOS and its device
// are system drivers by themselves. Debian's mame.ini (in /etc/mame) looks
// for ROMs below $HOME, which points into a temporary folder here.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/machine_facts_file.h"
#include "platform/unicode.h"
#include "support/prerequisites.h"
#include "support/scoped_variable.h"
#include "windows/command_ids.h"
#include "windows/form_settings.h"
#include "windows/main_window_fixture.h"

namespace tovrelo::test {
namespace {

namespace fs = std::filesystem;

// The test is skipped unless this binary and /etc/mame/mame.ini both exist.
constexpr char kRealMame[] = "/usr/games/mame";
// An empty zip: the end record alone.
const std::string kEmptyZip("PK\x05\x06" + std::string(18, '\0'));

// One shown row reduced to what the test compares; the defaulted == lets whole vectors of rows go
// to EXPECT_EQ.
struct Row {
    std::string name;
    bool systemDriver;
    friend bool operator==(const Row&, const Row&) = default;
};

// Lets gtest print rows in failure messages, with system drivers marked.
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << row.name << (row.systemDriver ? " (system driver)" : "");
}

// Rows are sorted by name so the comparisons do not depend on the order the list shows them in.
std::vector<Row> ShownRows(FormTovrelo& window) {
    std::vector<Row> rows;
    auto& model = window.Model();
    for (std::size_t row = 0; row < model.ShownCount(); ++row) {
        const GameEntry& entry = model.ShownEntry(row);
        rows.push_back({platform::ToUtf8(entry.shortName), entry.isSystemDriver});
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.name < b.name; });
    return rows;
}

TEST(RealMameFactsWindow, DebiansBiosAndDeviceBecomeSystemDriversByThemselves) {
    if (!fs::exists(kRealMame) || !fs::exists("/etc/mame/mame.ini")) {
        TOVRELO_MISSING_PREREQUISITE("Debian's mame package is not installed");
    }
    TemporaryDirectory directory;
    // HOME is redirected only while this object lives, so the ROM path below $HOME in mame.ini
    // resolves to directory/mame/roms.
    ScopedVariable home("HOME", directory.Path().string());
    const auto roms = directory.Path() / "mame" / "roms";
    fs::create_directories(roms);
    // Of these, neogeo and namco51 are expected to end up flagged as system drivers; mslug and
    // pong are not.
    for (const char* name : {"neogeo", "namco51", "mslug", "pong"}) {
        WriteBytes(roms / (std::string(name) + ".zip"), kEmptyZip);
    }
    const auto data = directory.Path() / "data";
    fs::create_directories(data);

    CTovreloApp app;
    app.Start(platform::FromUtf8(data.string() + "/"));
    {
        FormTovrelo window(app);
        window.show();
        MainWindowFixture::Settle();
        QElapsedTimer sinceRegistration;
        // The change command calls this in place of the interactive settings window: choosePath
        // hands back the real MAME path without a dialog, Add registers it, and the form's result
        // is what the command receives.
        window.runSettingsWindow = [&] {
            FormSettings settings(app, &window);
            settings.choosePath = [] { return std::u16string(u"/usr/games/mame"); };
            settings.show();
            // The timer starts just before Add, so the printed time runs from registration to the
            // flags being shown.
            sinceRegistration.start();
            settings.Add();
            settings.close();
            return settings.result();
        };
        window.OnCommand(kCommandChange);
        MainWindowFixture::Settle();
        // Registered and listed at once; nothing is flagged before the facts.
        EXPECT_EQ(ShownRows(window),
                  (std::vector<Row>{
                      {"mslug", false}, {"namco51", false}, {"neogeo", false}, {"pong", false}}));

        const auto flagged = [&] {
            const auto rows = ShownRows(window);
            return std::any_of(rows.begin(), rows.end(),
                               [](const Row& row) { return row.systemDriver; });
        };
        QElapsedTimer timer;
        timer.start();
        // Events are pumped in 50 ms slices for up to ten minutes so the background facts can
        // arrive; if they never do, the loop ends and the EXPECT below reports the unflagged rows.
        while (!flagged() && timer.elapsed() < 10 * 60 * 1000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        std::printf("registration to the flags shown: %.1f s\n",
                    static_cast<double>(sinceRegistration.elapsed()) / 1000);
        EXPECT_EQ(ShownRows(window),
                  (std::vector<Row>{
                      {"mslug", false}, {"namco51", true}, {"neogeo", true}, {"pong", false}}));
        EXPECT_EQ(window.StatusText(), "4 drivers available, 4 displayed.");
        // Turning system drivers off hides the two flagged rows, and the status text then counts
        // games instead of drivers.
        window.OnCommand(kCommandShowSystemDrivers);
        MainWindowFixture::Settle();
        EXPECT_EQ(ShownRows(window), (std::vector<Row>{{"mslug", false}, {"pong", false}}));
        EXPECT_EQ(window.StatusText(), "2 games available, 2 displayed.");
        window.close();
    }
    app.Finish();
    // After Finish, System.lst is empty while the machine facts for this executable sit in their
    // own file under the data folder.
    EXPECT_EQ(ReadBytes(data / "System.lst"), "");
    EXPECT_TRUE(fs::exists(PathFromText(MachineFactsPath(PathText(data), u"/usr/games/mame"))));
}

}  // namespace
}  // namespace tovrelo::test
