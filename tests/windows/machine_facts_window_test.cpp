// The main window with the machine facts of a stub MAME: BIOS, device and
// not-runnable machines become system drivers as the facts come in, without
// a refresh and without touching System.lst.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <filesystem>

#include "app/machine_facts_file.h"
#include "controls/status_bar_ex.h"
#include "platform/unicode.h"
#include "windows/command_ids.h"
#include "windows/form_info.h"
#include "windows/machine_facts_updates.h"
#include "windows/main_window_fixture.h"

namespace tovrelo::test {
namespace {

namespace fs = std::filesystem;

std::string Machine(const char* name, const char* attributes, const char* driverStatus) {
    std::string element = std::string("\t<machine name=\"") + name + "\"" + attributes + ">\n" +
                          "\t\t<description>" + name + "</description>\n";
    if (*driverStatus != '\0') {
        element += std::string("\t\t<driver status=\"") + driverStatus + "\"/>\n";
    }
    return element + "\t</machine>\n";
}

// The fixture's drivers as MAME lists them: Neo-Geo a BIOS, Space Panic one
// MAME cannot run, Donkey Kong mechanical (still a game).
std::string Listing() {
    return "<?xml version=\"1.0\"?>\n<mame build=\"0.251 (stub)\">\n" +
           Machine("pacman", "", "good") + Machine("mspacman", "", "imperfect") +
           Machine("galaga", "", "preliminary") + Machine("panic", " runnable=\"no\"", "good") +
           Machine("neogeo", " isbios=\"yes\"", "good") +
           Machine("dkong", " ismechanical=\"yes\"", "good") +
           Machine("galaxian", " isdevice=\"yes\" runnable=\"no\"", "") + "</mame>\n";
}

class MachineFactsWindowTest : public ::testing::Test {
  protected:
    MachineFactsWindowTest() { fixture.mame.SetWholeListXml(Listing()); }

    // Lets events run until the condition holds; false after a minute.
    static bool WaitFor(const std::function<bool()>& condition) {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > 60000) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    const GameEntry* Entry(std::u16string_view shortName) const {
        for (const auto& entry : fixture.window->Model().Catalogue()) {
            if (entry.shortName == shortName) {
                return &entry;
            }
        }
        return nullptr;
    }

    bool Flagged(std::u16string_view shortName) const {
        const GameEntry* entry = Entry(shortName);
        return entry != nullptr && entry->isSystemDriver;
    }

    std::vector<std::string> ShownNames() const {
        std::vector<std::string> names;
        auto& model = fixture.window->Model();
        for (std::size_t row = 0; row < model.ShownCount(); ++row) {
            names.push_back(platform::ToUtf8(model.ShownEntry(row).shortName));
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    QString PaneText() const { return fixture.window->StatusBar()->Pane(0).text; }

    std::vector<std::string> DataFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(fixture.data)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string FactsFileName() const {
        return PathFromText(MachineFactsPath(PathText(fixture.data), fixture.mame.ExecutableText()))
            .filename()
            .string();
    }

    MainWindowFixture fixture;
};

TEST_F(MachineFactsWindowTest, MachinesThatAreNoGamesBecomeSystemDriversWhenTheirFactsComeIn) {
    // MAME holds its answer back: until it comes, nothing is flagged and the
    // status bar tells that MAME is being asked.
    fixture.mame.Set(StubSwitch::kHeld);
    FormTovrelo& window = fixture.OpenWithoutWaiting();
    ASSERT_TRUE(WaitFor([&] { return PaneText().contains("Reading MAME's machines: 0%"); }))
        << PaneText().toStdString();
    EXPECT_TRUE(PaneText().startsWith("6 drivers available, 6 displayed."));
    EXPECT_FALSE(Flagged(u"neogeo"));

    fixture.mame.Clear(StubSwitch::kHeld);
    ASSERT_TRUE(WaitFor([&] { return Flagged(u"neogeo"); }));
    EXPECT_TRUE(WaitFor([&] { return !PaneText().contains("Reading"); }));
    EXPECT_TRUE(Entry(u"neogeo")->isSystemMachine);
    EXPECT_TRUE(Flagged(u"panic"));
    for (const auto* game : {u"pacman", u"mspacman", u"galaga", u"dkong"}) {
        EXPECT_FALSE(Flagged(game)) << platform::ToUtf8(game);
    }
    // Shown, every row is there; hidden, the two are gone and not counted.
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"dkong", "galaga", "mspacman", "neogeo",
                                                      "pacman", "panic"}));
    EXPECT_EQ(PaneText(), "6 drivers available, 6 displayed.");
    window.OnCommand(kCommandShowSystemDrivers);
    MainWindowFixture::Settle();
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"dkong", "galaga", "mspacman", "pacman"}));
    EXPECT_EQ(PaneText(), "4 games available, 4 displayed.");

    // Clear is greyed for a machine MAME names no game, and Delete does nothing.
    window.OnCommand(kCommandShowSystemDrivers);
    MainWindowFixture::Settle();
    fixture.SelectGame(u"neogeo");
    EXPECT_FALSE(window.Action(kCommandClearSystemDriver)->isEnabled());
    EXPECT_TRUE(window.Action(kCommandSetSystemDriver)->isEnabled());
    window.OnCommand(kCommandClearSystemDriver);
    MainWindowFixture::Settle();
    EXPECT_TRUE(Flagged(u"neogeo"));
    fixture.SelectGame(u"pacman");
    EXPECT_TRUE(window.Action(kCommandClearSystemDriver)->isEnabled());

    fixture.Close();
    // System.lst stays the user's own list: empty.
    EXPECT_EQ(fixture.DataFile("System.lst"), "");
    EXPECT_TRUE(fs::exists(fixture.data / FactsFileName()));
}

TEST_F(MachineFactsWindowTest, TheNextStartFlagsThemBeforeTheFirstList) {
    fixture.Open();
    ASSERT_TRUE(WaitFor([&] { return Flagged(u"neogeo"); }));
    fixture.Close();
    // Were MAME asked again, it would know Pac-Man no more.
    fixture.mame.SetWholeListXml("<mame>\n" + Machine("neogeo", " isbios=\"yes\"", "") +
                                 "</mame>\n");
    WriteBytes(fixture.data / "Tovrelo.ini", "[Show]\r\nSystemDrivers=0\r\n");

    FormTovrelo& window = fixture.MakeAsTheProgramStarts();
    EXPECT_TRUE(Flagged(u"neogeo"));
    EXPECT_TRUE(Flagged(u"panic"));
    window.show();
    MainWindowFixture::Settle();
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"dkong", "galaga", "mspacman", "pacman"}));
    EXPECT_EQ(PaneText(), "4 games available, 4 displayed.");
    // After the first list the whole file is read, not MAME asked.
    EXPECT_TRUE(WaitFor([&] {
        return fixture.app->state.knownMachines.Find(fixture.mame.ExecutableText(), u"pacman") !=
               nullptr;
    }));
}

TEST_F(MachineFactsWindowTest, CtrlWDuringACaptureEndsMameAndLeavesNoFacts) {
    fixture.mame.Set(StubSwitch::kHeld);
    FormTovrelo& window = fixture.OpenWithoutWaiting();
    ASSERT_TRUE(WaitFor([&] { return fixture.app->machineFacts.CurrentProgress().capturing; }));
    QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
    MainWindowFixture::Settle();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(fixture.app->machineFacts.Idle());
    EXPECT_FALSE(fixture.app->machineFacts.CurrentProgress().capturing);
    for (const auto& name : DataFiles()) {
        EXPECT_EQ(name.find("Machines-"), std::string::npos) << name;
    }
    // The executables' versions are asked for too; held, they would wait.
    fixture.mame.Clear(StubSwitch::kHeld);
}

TEST_F(MachineFactsWindowTest, TheInformationWindowTellsTheDriverStatusAndKind) {
    fixture.mame.SetListXml("neogeo", "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n" +
                                          Machine("neogeo", " isbios=\"yes\"", "good") +
                                          "</mame>\n");
    fixture.mame.SetListXml("mspacman", "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n" +
                                            Machine("mspacman", "", "imperfect") + "</mame>\n");
    FormTovrelo& window = fixture.Open();
    ASSERT_TRUE(WaitFor([&] { return Flagged(u"neogeo"); }));
    // Every machine's status is known once the whole facts file is read.
    ASSERT_TRUE(WaitFor([&] { return fixture.app->machineFacts.Idle(); }));
    const auto infoText = [&](std::u16string_view shortName) {
        fixture.SelectGame(shortName);
        const auto before = window.findChildren<FormInfo*>();
        window.OnCommand(kCommandInfo);
        for (FormInfo* info : window.findChildren<FormInfo*>()) {
            if (!before.contains(info)) {
                const QString text = info->Text()->text();
                info->close();
                return text;
            }
        }
        return QString();
    };
    EXPECT_TRUE(infoText(u"neogeo").startsWith(
        "Description: neogeo\r\nStatus: working\r\nKind: BIOS\r\nEmulator: MAME"))
        << infoText(u"neogeo").toStdString();
    EXPECT_TRUE(
        infoText(u"mspacman").startsWith("Description: mspacman\r\nStatus: imperfect\r\nEmulator:"))
        << infoText(u"mspacman").toStdString();
}

}  // namespace
}  // namespace tovrelo::test
