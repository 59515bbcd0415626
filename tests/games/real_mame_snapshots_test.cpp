// Debian's MAME writes its snapshots where /etc/mame/mame.ini says
// ($HOME/.mame/snap), one numbered picture after the other in the game's
// folder; the information window takes the newest of them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "games/snapshot_pictures.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "support/prerequisites.h"
#include "support/scoped_variable.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kRealMame[] = "/usr/games/mame";
constexpr char kSystemIni[] = "/etc/mame/mame.ini";

// Pong has no ROMs: MAME accepts an empty zip for it.
const std::string kEmptyZip("PK\x05\x06" + std::string(18, '\0'));

// MAME's own snapshot command, as the snapshot key gives it, twice.
constexpr char kSnapshotScript[] =
    "local frames = 0\n"
    "emu.register_frame_done(function()\n"
    "    frames = frames + 1\n"
    "    if frames == 30 or frames == 60 then manager.machine.video:snapshot() end\n"
    "    if frames == 70 then manager.machine:exit() end\n"
    "end)\n";

TEST(RealMameSnapshots, TheNewestSnapshotOfDebiansMameIsFound) {
    if (!fs::exists(kRealMame) || !fs::exists(kSystemIni)) {
        TOVRELO_MISSING_PREREQUISITE("Debian's mame package is not installed");
    }
    test::TemporaryDirectory home;
    const std::string homeText = home.Path().string();
    test::ScopedVariable homeVariable("HOME", homeText.c_str());
    test::ScopedVariable video("SDL_VIDEODRIVER", "dummy");
    test::ScopedVariable audio("SDL_AUDIODRIVER", "dummy");
    fs::create_directories(home.Path() / "mame" / "roms");
    test::WriteBytes(home.Path() / "mame" / "roms" / "pong.zip", kEmptyZip);
    test::WriteBytes(home.Path() / "snapshot.lua", kSnapshotScript);

    GameEntry entry;
    entry.shortName = u"pong";
    entry.executablePath = platform::FromUtf8(kRealMame);
    entry.workingDirectory = u"/usr/games";
    EXPECT_EQ(FindGamePictures(entry), TextList{});

    platform::RunAndReadOutput({entry.executablePath, u"pong", u"-video", u"none", u"-sound",
                                u"none", u"-nothrottle", u"-skip_gameinfo", u"-seconds_to_run",
                                u"10", u"-autoboot_script", home.Text("snapshot.lua")},
                               home.Text(), 120s);
    const fs::path folder = home.Path() / ".mame" / "snap" / "pong";
    ASSERT_TRUE(fs::exists(folder / "0000.png") && fs::exists(folder / "0001.png"))
        << "MAME saved no snapshots";
    EXPECT_EQ(FindGamePictures(entry),
              TextList{platform::FromUtf8((folder / "0001.png").string())});
}

}  // namespace
}  // namespace tovrelo
