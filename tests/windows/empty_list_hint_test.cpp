// The empty game list of a first start and of a catalogue without games:
// what it says, the MAME it offers and how the offer is taken, the ROM
// folders it names, and that it goes once a game is listed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <filesystem>
#include <map>

#include "controls/rich_edit_ctrl_ex.h"
#include "platform/file_system.h"
#include "platform/mame_executable_search.h"
#include "platform/unicode.h"
#include "support/prerequisites.h"
#include "support/scoped_variable.h"
#include "windows/command_ids.h"
#include "windows/game_list_view.h"
#include "windows/main_window_fixture.h"

namespace tovrelo::test {
namespace {

namespace fs = std::filesystem;

// What a first start writes into an empty data folder when nothing is done.
constexpr char kEmptyRegistry[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<apps>\r\n<head>\r\n"
    "<title>Applications</title>\r\n</head>\r\n<body/>\r\n</apps>\r\n";

QString Native(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// Lets events run until the list shows a game (up to a while).
bool WaitForRows(FormTovrelo& window) {
    QElapsedTimer timer;
    timer.start();
    while (window.Model().ShownCount() == 0 && timer.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    MainWindowFixture::Settle();
    return window.Model().ShownCount() > 0;
}

// An empty data folder, as on a first start; the fixture's stub MAME (with
// its six games) is installed but not registered, and is the only "mame" on
// PATH.
class FirstStart : public ::testing::Test {
  protected:
    FirstStart() : path("PATH", MainWindowFixture::SearchPathWith(fixture.mame.Folder())) {
        fs::remove(fixture.data / "Apps.xml");
        fs::remove(fixture.data / "Drivers.lst");
    }

    // The data folder's files, name and bytes, in name order.
    std::string DataFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(fixture.data)) {
            const std::string name = entry.path().filename().string();
            files[name] = name == "Tovrelo.ini" ? "" : ReadBytes(entry.path());
        }
        std::string text;
        for (const auto& [name, bytes] : files) {
            text += name + ": " + bytes + "\n";
        }
        return text;
    }

    QString Stub() const { return Native(fixture.mame.ExecutableText()); }

    MainWindowFixture fixture;
    ScopedVariable path;
};

TEST_F(FirstStart, SaysHowToRegisterAndOffersTheMameOnThePath) {
    FormTovrelo& window = fixture.Open();
    GameListView* list = window.List();
    ASSERT_TRUE(list->ShowsHint());
    const EmptyListHint& hint = list->EmptyHint();
    EXPECT_EQ(hint.title, "No MAME is registered yet");
    EXPECT_EQ(hint.text,
              QString::fromUtf8("To show your games, register your MAME: choose Settings \u203A "
                                "Change (Alt+E, C), then Add... and pick its executable.\n\n"
                                "MAME is installed here:\n") +
                  Stub() + "\nPress Enter to register it now.");
    EXPECT_EQ(hint.offer, "Register this MAME");
    EXPECT_TRUE(list->OffersRegistration());
    EXPECT_EQ(window.StatusText(), "0 drivers available, 0 displayed.");

    // The button sits centred under the text, inside the list.
    QPushButton* button = list->OfferButton();
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), "Register this MAME");
    EXPECT_EQ(button->parentWidget(), list->viewport());
    const QRect text = list->HintRect();
    EXPECT_TRUE(list->viewport()->rect().contains(text));
    EXPECT_TRUE(list->viewport()->rect().contains(button->geometry()));
    EXPECT_GT(button->geometry().top(), text.bottom());
    EXPECT_LE(std::abs(button->geometry().center().x() - list->viewport()->rect().center().x()), 1);
    EXPECT_LE(
        std::abs((text.top() - 0) - (list->viewport()->height() - button->geometry().bottom())), 2);

    // The keys the text names are the program's own.
    int settingsOpened = 0;
    window.runSettingsWindow = [&] {
        ++settingsOpened;
        return 0;
    };
    QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
    MainWindowFixture::Settle();
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(open, nullptr);
    QTest::keyClick(open, Qt::Key_C);
    MainWindowFixture::Settle();
    EXPECT_EQ(settingsOpened, 1);
}

TEST_F(FirstStart, NothingIsRegisteredWithoutTheUsersAct) {
    FormTovrelo& window = fixture.Open();
    ASSERT_TRUE(window.List()->OffersRegistration());
    // The hint is about the empty catalogue, not about the filter.
    QTest::keyClicks(window.FilterBox(), "pac");
    MainWindowFixture::Settle();
    EXPECT_TRUE(window.List()->OffersRegistration());
    QTest::keyClick(window.List(), Qt::Key_F5);
    MainWindowFixture::Settle();
    fixture.Close();
    EXPECT_EQ(DataFiles(),
              std::string("Apps.xml: ") + kEmptyRegistry + "\nSystem.lst: \nTovrelo.ini: \n");
}

// Each way of taking the offer registers the stub as the settings window's
// "Add..." does, and the list fills with its games.
TEST_F(FirstStart, TakingTheOfferRegistersTheMameAndListsItsGames) {
    const struct {
        const char* name;
        void (*act)(FormTovrelo& window);
    } ways[] = {
        {"Enter in the list",
         [](FormTovrelo& w) {
             w.List()->setFocus();
             QTest::keyClick(w.List(), Qt::Key_Return);
         }},
        {"Enter in the filter box",
         [](FormTovrelo& w) {
             w.FilterBox()->setFocus();
             QTest::keyClick(w.FilterBox(), Qt::Key_Enter);
         }},
        {"a click on the button",
         [](FormTovrelo& w) { QTest::mouseClick(w.List()->OfferButton(), Qt::LeftButton); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        fs::remove(fixture.data / "Apps.xml");
        fs::remove(fixture.data / "Drivers.lst");
        fs::remove(fixture.data / "Clones.lst");
        FormTovrelo& window = fixture.Open();
        ASSERT_TRUE(window.List()->OffersRegistration());
        way.act(window);
        ASSERT_TRUE(WaitForRows(window));
        EXPECT_EQ(window.StatusText(), "6 drivers available, 6 displayed.");
        EXPECT_FALSE(window.List()->ShowsHint());
        EXPECT_TRUE(window.List()->EmptyHint().IsEmpty());
        EXPECT_FALSE(window.List()->OfferButton()->isVisible());
        EXPECT_TRUE(window.isEnabled());
        ASSERT_EQ(fixture.app->state.applications.size(), 1u);
        EXPECT_EQ(fixture.app->state.applications[0].fullPath, fixture.mame.ExecutableText());
        // Enter now runs a game again instead of registering anything.
        EXPECT_FALSE(window.List()->OffersRegistration());
        EXPECT_NE(fixture.DataFile("Drivers.lst").find("pacman=Pac-Man (Midway)\r\n"),
                  std::string::npos);
        EXPECT_TRUE(fs::exists(fixture.DataPath("Clones.lst")));
        EXPECT_TRUE(MainWindowFixture::WaitUntilGone(fixture.DataPath("Output.tmp")));
        fixture.Close();
        EXPECT_NE(fixture.DataFile("Apps.xml")
                      .find("<app FullPath=\"" + fixture.mame.Executable().string() + "\"/>"),
                  std::string::npos);
    }
}

TEST_F(FirstStart, WithoutAnInstalledMameTheHintOffersNothing) {
    TemporaryDirectory nowhere;
    FormTovrelo& window = fixture.Open();
    window.findMame = [&] {
        return platform::FindMameExecutable(platform::FromUtf8(nowhere.Path().string()), {});
    };
    QTest::keyClick(window.List(), Qt::Key_F5);
    MainWindowFixture::Settle();
    GameListView* list = window.List();
    ASSERT_TRUE(list->ShowsHint());
    EXPECT_EQ(list->EmptyHint().text,
              QString::fromUtf8("To show your games, register your MAME: choose Settings \u203A "
                                "Change (Alt+E, C), then Add... and pick its executable."));
    EXPECT_EQ(list->EmptyHint().offer, "");
    EXPECT_FALSE(list->OffersRegistration());
    EXPECT_FALSE(list->OfferButton()->isVisible());
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(window.FilterBox(), Qt::Key_Return);
    MainWindowFixture::Settle();
    EXPECT_TRUE(fixture.app->state.applications.empty());
    // Installing MAME later and pressing F5 brings the offer.
    window.findMame = [&] { return fixture.mame.ExecutableText(); };
    QTest::keyClick(list, Qt::Key_F5);
    MainWindowFixture::Settle();
    EXPECT_TRUE(list->OffersRegistration());
    EXPECT_TRUE(list->OfferButton()->isVisible());
}

// The offered MAME removed before the user takes the offer: nothing is
// registered and the list stops offering that one.
TEST_F(FirstStart, AMameRemovedBeforeTheOfferIsTakenIsNotRegistered) {
    FormTovrelo& window = fixture.Open();
    ASSERT_TRUE(window.List()->OffersRegistration());
    fs::remove(fixture.mame.Executable());
    QTest::keyClick(window.List(), Qt::Key_Return);
    MainWindowFixture::Settle();
    EXPECT_TRUE(fixture.app->state.applications.empty());
    EXPECT_TRUE(window.List()->ShowsHint());
    // Another MAME (Debian's at /usr/games/mame) may be offered in its place.
    EXPECT_FALSE(window.List()->EmptyHint().text.contains(Stub()));
    EXPECT_FALSE(fs::exists(fixture.DataPath("Drivers.lst")));
}

// A found file the registry would refuse (its name is not UTF-8, so Apps.xml
// could not hold it) is not offered.
TEST_F(FirstStart, AMameTheRegistryWouldRefuseIsNotOffered) {
    FormTovrelo& window = fixture.Open();
    window.findMame = [] {
        return std::u16string(
            u"/usr/games/m\xDCFF"
            u"ame");
    };
    window.RefreshCatalogue();
    MainWindowFixture::Settle();
    EXPECT_TRUE(window.List()->ShowsHint());
    EXPECT_FALSE(window.List()->OffersRegistration());
}

// A dark theme: the hint is drawn in the theme's text colour on its list
// colour, and the button in its button colours.
QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x22, 0x2a));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

TEST_F(FirstStart, TheHintTakesTheThemeColours) {
    const QPalette original = QApplication::palette();
    const QString originalStyle = QApplication::style()->name();
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(DarkPalette());
    {
        FormTovrelo& window = fixture.Open();
        window.resize(640, 420);
        MainWindowFixture::Settle();
        const ThemePalette& colours = fixture.app->palette;
        GameListView* list = window.List();
        const QImage picture = list->viewport()->grab().toImage();
        const QRect text = list->HintRect();
        ASSERT_FALSE(text.isEmpty());
        int inTextColour = 0, other = 0;
        for (int y = text.top(); y <= text.bottom(); ++y) {
            for (int x = text.left(); x <= text.right(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                if (pixel == colours.windowText) {
                    ++inTextColour;
                } else if (pixel != colours.windowBackground && pixel.lightness() < 20) {
                    ++other;  // a dark text colour would vanish on a dark list
                }
            }
        }
        EXPECT_GT(inTextColour, 200);
        EXPECT_EQ(other, 0);
        EXPECT_EQ(picture.pixelColor(2, 2), colours.windowBackground);
        EXPECT_EQ(picture.pixelColor(text.left(), text.top()), colours.windowBackground);
        QPushButton* button = list->OfferButton();
        EXPECT_EQ(button->palette().color(QPalette::Button), colours.buttonFace);
        EXPECT_EQ(button->palette().color(QPalette::ButtonText), colours.windowText);
        // Most of the button is the dark face (a light theme's is near white).
        const QImage face = button->grab().toImage();
        int dark = 0;
        for (int y = 0; y < face.height(); ++y) {
            for (int x = 0; x < face.width(); ++x) {
                dark += face.pixelColor(x, y).lightness() < 128;
            }
        }
        EXPECT_GT(dark, face.width() * face.height() / 2);
    }
    QApplication::setPalette(original);
    QApplication::setStyle(originalStyle);
}

// Debian keeps its games outside some users' PATH: the window looks at
// /usr/games/mame too. With TOVRELO_SCREENSHOT_DIR set, the picture of this
// first start is saved there for the docs.
TEST_F(FirstStart, DebiansMameOutsideThePathIsOffered) {
    TOVRELO_POSIX_ONLY("Debian's MAME");
    if (!platform::IsExecutableFile(u"/usr/games/mame")) {
        TOVRELO_MISSING_PREREQUISITE("/usr/games/mame is not installed");
    }
    ScopedVariable systemPath("PATH", "/usr/bin:/bin");
    FormTovrelo& window = fixture.Open();
    window.resize(640, 420);
    MainWindowFixture::Settle();
    ASSERT_TRUE(window.List()->OffersRegistration());
    EXPECT_TRUE(window.List()->EmptyHint().text.contains("\n/usr/games/mame\n"));
    const QString folder = qEnvironmentVariable("TOVRELO_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/first-start.png")));
    }
}

// Registered MAMEs whose ROM folders hold no game: the list names the folders
// searched, missing ones marked, and the hint goes once a game is listed.
TEST(EmptyCatalogue, NamesTheRomFoldersSearchedUntilAGameIsListed) {
    MainWindowFixture fixture;
    const std::string roms = (fixture.mame.Folder() / "roms").string();
    const std::string missing = (fixture.directory.Path() / "more roms").string();
    fs::remove_all(roms);
    fs::create_directories(roms);
    fixture.mame.SetMameIni("rompath roms;" + missing + "\n");
    FormTovrelo& window = fixture.Open();
    GameListView* list = window.List();
    ASSERT_TRUE(list->ShowsHint());
    EXPECT_EQ(list->EmptyHint().title, "No games found");
    const QString separator(QChar(platform::kPathSeparator));
    EXPECT_EQ(list->EmptyHint().text,
              "Tovrelo looked for ROM sets in the folders that the rompath of mame.ini names:\n" +
                  QString::fromStdString(roms) + separator + "\n" +
                  QString::fromStdString(missing) + separator +
                  " (missing)\nPut your ROM sets there, named as MAME names its machines (such "
                  "as pacman.zip), then press F5.");
    EXPECT_FALSE(list->OffersRegistration());
    EXPECT_FALSE(list->OfferButton()->isVisible());
    EXPECT_EQ(window.StatusText(), "0 drivers available, 0 displayed.");

    fixture.mame.AddRom("galaga", 100);
    QTest::keyClick(list, Qt::Key_F5);
    MainWindowFixture::Settle();
    EXPECT_EQ(window.StatusText(), "1 drivers available, 1 displayed.");
    EXPECT_FALSE(list->ShowsHint());
    EXPECT_TRUE(list->EmptyHint().IsEmpty());
}

TEST(EmptyCatalogue, AMameIniWithoutRomFoldersIsSaidSo) {
    MainWindowFixture fixture;
    fixture.mame.SetMameIni("artpath artwork\n");
    FormTovrelo& window = fixture.Open();
    EXPECT_EQ(window.List()->EmptyHint().text,
              "The mame.ini of the registered MAME names no ROM folder. Add a rompath line to "
              "it, then press F5.");
}

// A filter that hides every game leaves a full catalogue: no hint.
TEST(EmptyCatalogue, AFilterHidingEveryGameShowsNoHint) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    QTest::keyClicks(window.FilterBox(), "zzz");
    MainWindowFixture::Settle();
    EXPECT_EQ(window.Model().ShownCount(), 0u);
    EXPECT_FALSE(window.List()->ShowsHint());
    EXPECT_TRUE(window.List()->HintRect().isEmpty());
    const QImage picture = window.List()->viewport()->grab().toImage();
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            drawn += picture.pixelColor(x, y) != fixture.app->palette.windowBackground;
        }
    }
    EXPECT_EQ(drawn, 0);
}

}  // namespace
}  // namespace tovrelo::test

namespace tovrelo::test {
namespace {

TEST(EmptyListHints, MenuPathsAndKeysComeFromTheMarkedTexts) {
    const struct {
        QStringList texts;
        const char* path;
        const char* keys;
    } cases[] = {
        {{"S&ettings", "&Change"}, "Settings \u203A Change", "Alt+E, C"},
        {{"&Tools && Games", "Re&load"}, "Tools & Games \u203A Reload", "Alt+T, L"},
        {{"Settings", "&Change"}, "Settings \u203A Change", ""},  // no key without a mark
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EmptyListHints::MenuPath(c.texts), QString::fromUtf8(c.path)) << c.path;
        EXPECT_EQ(EmptyListHints::MenuKeys(c.texts), QString::fromUtf8(c.keys)) << c.path;
    }
    EXPECT_TRUE(EmptyListHints::NoMame({"Settings", "&Change"}, "")
                    .text.contains(QString::fromUtf8("choose Settings \u203A Change, then")));
}

// Ten folders would push the hint out of a list of usual height: eight are
// named, the rest counted.
TEST(EmptyListHints, ManyFoldersAreCounted) {
    std::vector<RomFolder> folders;
    for (int i = 0; i < 10; ++i) {
        folders.push_back(
            {u"/roms/" + std::u16string(1, static_cast<char16_t>(u'a' + i)) + u"/", true});
    }
    const QString text = EmptyListHints::NoGames(folders, "F5").text;
    EXPECT_TRUE(text.contains("\n/roms/h/\nand 2 more\n"));
    EXPECT_FALSE(text.contains("/roms/i/"));
}

}  // namespace
}  // namespace tovrelo::test
