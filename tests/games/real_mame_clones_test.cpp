// Debian's MAME with a merged set: puckman.zip alone in the ROM folder lists
// PuckMan and every clone MAME names for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/application_state.h"
#include "app/list_files.h"
#include "games/application_registration.h"
#include "games/catalogue_refresh.h"
#include "games/mame_capture.h"
#include "games/mame_ini.h"
#include "platform/unicode.h"
#include "support/prerequisites.h"
#include "support/scoped_variable.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using platform::FromUtf8;

// Registers the MAME at /usr/games/mame under a temporary HOME whose mame/roms holds only
// puckman.zip, writes its clone table and loads it again. It then scans the catalogue and expects
// one row for puckman and one for each clone that MAME's -listclones gives with puckman as parent.
// PuckmanClones reads -listclones without the program's parser, so the catalogue is compared with
// MAME's own answer.
constexpr char kRealMame[] = "/usr/games/mame";
constexpr char kSystemIni[] = "/etc/mame/mame.ini";

const std::string kEmptyZip("PK\x05\x06" + std::string(18, '\0'));

// The clones of puckman as MAME lists them, read here without the program's
// own parser.
std::vector<std::u16string> PuckmanClones(const test::TemporaryDirectory& dir) {
    // Captures -listclones, run in /usr/games, into the temporary home. Only lines whose second
    // word is puckman are kept; every other line, whatever it holds, is skipped.
    CaptureMameOutput(FromUtf8(kRealMame), {u"-listclones"}, u"/usr/games",
                      dir.Text("listclones.txt"));
    std::istringstream lines(test::ReadBytes(dir.Path() / "listclones.txt"));
    std::vector<std::u16string> clones;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string clone, parent;
        if (words >> clone >> parent && parent == "puckman") {
            clones.push_back(FromUtf8(clone));
        }
    }
    return clones;
}

TEST(RealMameClones, PuckmanZipAloneListsEveryCloneOfPuckman) {
    if (!fs::exists(kRealMame) || !fs::exists(kSystemIni)) {
        TOVRELO_MISSING_PREREQUISITE("Debian's mame package is not installed");
    }
    test::TemporaryDirectory home;
    const std::string homeText = home.Path().string();
    // HOME points at the temporary folder for the whole test and is set back when homeVariable
    // goes out of scope.
    test::ScopedVariable homeVariable("HOME", homeText.c_str());
    fs::create_directories(home.Path() / "mame" / "roms");
    fs::create_directories(home.Path() / "data");
    test::WriteBytes(home.Path() / "mame" / "roms" / "puckman.zip", kEmptyZip);

    ApplicationState state;
    state.Load(home.Text("data"));
    ASSERT_TRUE(RegisterApplication(state, FromUtf8(kRealMame)));
    // Registration fills driverClones; writing it to clonesFilePath is what a later Load reads
    // back, as the next lines check.
    ASSERT_TRUE(WriteKeyValues(state.driverClones, state.clonesFilePath));
    // What a later start reads back.
    ApplicationState later;
    later.Load(home.Text("data"));
    EXPECT_EQ(later.driverClones, state.driverClones);

    std::map<std::u16string, GameEntry> rows;
    for (auto& entry :
         ScanCatalogue(state.applications, state.driverDescriptions, state.systemDrivers,
                       state.iconFiles, DefaultMameIniFallbacks(), later.driverClones)) {
        rows.emplace(entry.shortName, std::move(entry));
    }
    const std::vector<std::u16string> clones = PuckmanClones(home);
    // More than ten clones keeps an empty or failed -listclones from making the comparison below
    // hold trivially.
    ASSERT_GT(clones.size(), 10u);
    // Exactly puckman plus its clones, since nothing else is in the ROM folder.
    EXPECT_EQ(rows.size(), clones.size() + 1);
    ASSERT_EQ(rows.count(u"puckman"), 1u);
    EXPECT_EQ(rows[u"puckman"].description, u"Puck Man (Japan set 1)");
    for (const auto& clone : clones) {
        ASSERT_EQ(rows.count(clone), 1u) << platform::ToUtf8(clone);
        const GameEntry& row = rows[clone];
        EXPECT_EQ(row.description, state.driverDescriptions.at(clone));
        // Each clone row has puckman's ROM path, because the only set present is puckman.zip.
        EXPECT_EQ(row.romPath, rows[u"puckman"].romPath);
    }
    const GameEntry& pacman = rows[u"pacman"];
    EXPECT_EQ(pacman.description, u"Pac-Man (Midway)");
    EXPECT_EQ(pacman.executablePath, FromUtf8(kRealMame));
    EXPECT_EQ(pacman.workingDirectory, u"/usr/games");
}

}  // namespace
}  // namespace tovrelo
