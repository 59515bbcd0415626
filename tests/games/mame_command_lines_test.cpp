// What MAME receives on Windows, where a program gets one command line rather
// than an argument vector: registering an executable, listing a game's
// details and starting the game each hand it the quoted executable path, a
// blank and the switch or short name, in the executable's folder. The stub
// logs GetCommandLineW() and its working directory for every start.

#ifdef _WIN32

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/application_state.h"
#include "games/application_registration.h"
#include "games/catalogue_refresh.h"
#include "games/game_details.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "support/stub_mame.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

using test::StubMame;
using test::TemporaryDirectory;

// Folder names a command interpreter would act on, and letters outside
// ASCII and outside the ANSI code page.
const char* const kFolders[] = {
    "MAME 0.251",
    "Tom & Jerry",
    "a^b %PATH% !x! (1) ;,=",
    "Café ünïcødé 日本語 Ωμέγα",
    "it's [x] {y} $HOME `z` #1 @2 +3 ~4",
};

std::string Utf8(const std::u16string& text) {
    return platform::ToUtf8(text);
}

// Waits up to about ten seconds for the stub's n-th start.
bool WaitForStarts(const StubMame& stub, std::size_t n) {
    for (int i = 0; i < 1000 && stub.CommandLog().size() < n; ++i) {
        Sleep(10);
    }
    return stub.CommandLog().size() >= n;
}

class MameCommandLines : public testing::TestWithParam<const char*> {};

TEST_P(MameCommandLines, AreTheQuotedPathABlankAndTheSwitchOrShortName) {
    TemporaryDirectory installs;
    TemporaryDirectory data;
    const StubMame stub(installs, GetParam());
    stub.SetListFull("Name:             Description:\npacman  \"Pac-Man (Midway)\"\n");
    stub.SetListXml("pacman",
                    "<mame><machine name=\"pacman\"><description>Pac-Man</description>"
                    "</machine></mame>");
    stub.AddRom("pacman");
    const std::string executable = "\"" + Utf8(stub.ExecutableText()) + "\"";
    const std::string folder = Utf8(stub.DirectoryText());

    ApplicationState state;
    state.Load(data.Text());
    ASSERT_TRUE(RegisterApplication(state, stub.ExecutableText()));
    EXPECT_EQ(state.driverDescriptions.at(u"pacman"), u"Pac-Man (Midway)");

    TextMap icons;
    const auto refresh = RefreshCatalogue(state.applications, state.driverDescriptions,
                                          state.systemDrivers, icons, {});
    ASSERT_EQ(refresh.catalogue.size(), 1u);
    const GameEntry& game = refresh.catalogue[0];
    EXPECT_NE(BuildGameInformation(game, state.applications, state.captureFilePath)
                  .find(u"Description: Pac-Man\r\n"),
              std::u16string::npos);

    // As the main window starts a game.
    ASSERT_TRUE(
        platform::StartDetached({game.executablePath, game.shortName}, game.workingDirectory));
    ASSERT_TRUE(WaitForStarts(stub, 4));

    const std::vector<std::string> expected = {
        executable + " -listfull\t" + folder,
        executable + " -listclones\t" + folder,
        executable + " -listxml pacman\t" + folder,
        executable + " pacman\t" + folder,
    };
    EXPECT_EQ(stub.CommandLog(), expected);
}

INSTANTIATE_TEST_SUITE_P(AwkwardFolders, MameCommandLines, testing::ValuesIn(kFolders));

TEST(MameCommandLinesRefused, APathWithAQuoteIsNeverRegisteredOrStarted) {
    TemporaryDirectory installs;
    TemporaryDirectory data;
    const StubMame stub(installs);
    ApplicationState state;
    state.Load(data.Text());
    const std::u16string quoted = stub.DirectoryText() + u"\\\" & calc & \".exe";
    EXPECT_FALSE(RegisterApplication(state, quoted));
    EXPECT_TRUE(state.applications.empty());
    EXPECT_FALSE(platform::StartDetached({quoted, u"pacman"}, stub.DirectoryText()));
    EXPECT_TRUE(stub.CommandLog().empty());
}

}  // namespace
}  // namespace tovrelo

#endif  // _WIN32
