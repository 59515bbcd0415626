// Debian's MAME keeps saved states where /etc/mame/mame.ini says
// ($HOME/.mame/sta), not beside its executable.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "games/game_details.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "support/prerequisites.h"
#include "support/scoped_variable.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs the MAME at /usr/games/mame on pong with a temporary HOME, dummy SDL drivers and a Lua
// script that saves state "1" after 30 frames. It then checks that the file is under
// $HOME/.mame/sta/pong and that CountSavedStates goes from 0 to 1 for the same GameEntry.
constexpr char kRealMame[] = "/usr/games/mame";
constexpr char kSystemIni[] = "/etc/mame/mame.ini";

// Pong has no ROMs: MAME accepts an empty zip for it.
const std::string kEmptyZip("PK\x05\x06" + std::string(18, '\0'));

// Saves state "1" once the machine has run a few frames.
constexpr char kSaveScript[] =
    "local frames = 0\n"
    "emu.register_frame_done(function()\n"
    "    frames = frames + 1\n"
    "    if frames == 30 then manager.machine:save(\"1\") end\n"
    "end)\n";

TEST(RealMameSavedStates, AStateSavedByDebiansMameIsCounted) {
    if (!fs::exists(kRealMame) || !fs::exists(kSystemIni)) {
        TOVRELO_MISSING_PREREQUISITE("Debian's mame package is not installed");
    }
    test::TemporaryDirectory home;
    const std::string homeText = home.Path().string();
    test::ScopedVariable homeVariable("HOME", homeText.c_str());
    // Dummy SDL drivers, together with -video none and -sound none, let MAME run without a display
    // or sound device.
    test::ScopedVariable video("SDL_VIDEODRIVER", "dummy");
    test::ScopedVariable audio("SDL_AUDIODRIVER", "dummy");
    fs::create_directories(home.Path() / "mame" / "roms");
    test::WriteBytes(home.Path() / "mame" / "roms" / "pong.zip", kEmptyZip);
    test::WriteBytes(home.Path() / "save.lua", kSaveScript);

    GameEntry entry;
    entry.shortName = u"pong";
    entry.executablePath = platform::FromUtf8(kRealMame);
    entry.workingDirectory = u"/usr/games";
    // Counted before the run, so the later count of 1 comes only from MAME's save.
    EXPECT_EQ(CountSavedStates(entry), 0);

    // -seconds_to_run 3 ends the run after the frame-30 save, and the 120 s limit bounds a MAME
    // that never exits.
    platform::RunAndReadOutput(
        {entry.executablePath, u"pong", u"-video", u"none", u"-sound", u"none", u"-nothrottle",
         u"-skip_gameinfo", u"-seconds_to_run", u"3", u"-autoboot_script", home.Text("save.lua")},
        home.Text(), 120s);
    ASSERT_TRUE(fs::exists(home.Path() / ".mame" / "sta" / "pong" / "1.sta"))
        << "MAME saved no state";
    EXPECT_EQ(CountSavedStates(entry), 1);
}

}  // namespace
}  // namespace tovrelo
