// The windows against Debian's real MAME, whose mame.ini (in /etc/mame) looks
// for ROMs below $HOME; HOME points into a temporary folder for the test.
#include <gtest/gtest.h>

#include <QLabel>
#include <cstdlib>

#include "platform/unicode.h"
#include "support/prerequisites.h"
#include "support/scoped_variable.h"
#include "windows/command_ids.h"
#include "windows/form_info.h"
#include "windows/form_settings.h"
#include "windows/game_list_view.h"
#include "windows/main_window_fixture.h"

namespace tovrelo::test {
namespace {

constexpr char kRealMame[] = "/usr/games/mame";

// Counts newline characters, so a last line without one is not counted.
std::size_t CountLines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(RealMameWindows, RegisteringDebiansMameShowsItsGamesAndDetails) {
    if (!std::filesystem::exists(kRealMame) || !std::filesystem::exists("/etc/mame/mame.ini")) {
        TOVRELO_MISSING_PREREQUISITE("Debian's mame package is not installed");
    }
    TemporaryDirectory directory;
    ScopedVariable home("HOME", directory.Path().string());
    const auto roms = directory.Path() / "mame" / "roms";
    std::filesystem::create_directories(roms);
    for (const char* name : {"pacman", "mspacman", "galaga", "dkong", "sf2", "nosuchdriver"}) {
        // The zips are empty files; nosuchdriver names no MAME driver, which is why it is absent
        // from the counts below.
        WriteBytes(roms / (std::string(name) + ".zip"), "");
    }
    const auto data = directory.Path() / "data";
    std::filesystem::create_directories(data);

    CTovreloApp app;
    app.Start(platform::FromUtf8(data.string() + "/"));
    {
        FormTovrelo window(app);
        window.show();
        MainWindowFixture::Settle();
        // The change command runs this instead of the interactive window, registering the real
        // MAME path through Add without a file dialog.
        window.runSettingsWindow = [&] {
            FormSettings settings(app, &window);
            settings.choosePath = [] { return std::u16string(u"/usr/games/mame"); };
            settings.show();
            settings.Add();
            settings.close();
            return settings.result();
        };
        window.OnCommand(kCommandChange);
        MainWindowFixture::Settle();
        // This count ties the test to the installed MAME package's driver list; another release of
        // the package changes it.
        EXPECT_EQ(CountLines(ReadBytes(data / "Drivers.lst")), 45294u);
        // The five zips, and the 86 clones of mspacman, galaga, dkong and sf2
        // that their sets hold (pacman is a clone of puckman, which is absent).
        EXPECT_EQ(window.StatusText(), "91 drivers available, 91 displayed.");

        int pacman = -1;
        // The loop does not stop at a match, so a name shown twice would resolve to its later row.
        for (std::size_t row = 0; row < window.Model().ShownCount(); ++row) {
            if (window.Model().ShownEntry(row).shortName == u"pacman") {
                pacman = static_cast<int>(row);
            }
        }
        ASSERT_GE(pacman, 0);
        EXPECT_EQ(window.Model().ShownEntry(static_cast<std::size_t>(pacman)).description,
                  u"Pac-Man (Midway)");
        window.List()->SelectRow(pacman);
        // With pacman selected, the Info command must open exactly one FormInfo child of the
        // window.
        window.OnCommand(kCommandInfo);
        const auto infos = window.findChildren<FormInfo*>();
        ASSERT_EQ(infos.size(), 1);
        const QString text = infos[0]->Text()->text();
        EXPECT_EQ(infos[0]->Title()->text(), "Pac-Man (Midway)");
        // Each line carries the CRLF ending the info text uses; only containment is checked, so
        // order and any other lines do not matter.
        for (const char* line : {"Description: Pac-Man (Midway)\r\n", "Year: 1980\r\n",
                                 "Manufacturer: Namco (Midway license)\r\n", "Buttons count: 0\r\n",
                                 "Emulator: MAME 0.251\r\n", "Driver: pacman\r\n"}) {
            EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line << text.toStdString();
        }
        window.close();
    }
    app.Finish();
    // After Finish, Apps.xml holds the registered path as one app element ending in CRLF.
    EXPECT_NE(ReadBytes(data / "Apps.xml").find("<app FullPath=\"/usr/games/mame\"/>\r\n"),
              std::string::npos);
}

}  // namespace
}  // namespace tovrelo::test
