/*
 * These tests open the information window (FormInfo) from the main window's kCommandInfo on a
 * selected game, with the fixture's stub MAME answering a game list for pacman. They check the
 * title and seven text lines built from that answer, the 500x300 layout with its 6-pixel margins,
 * and a picture clamped to 256 on each side at the bottom right. They also check the order in
 * which artwork and snapshots are chosen, and that only Escape stores the window's position in
 * Tovrelo.ini for the next window. Two more cover the removal of the Output.tmp capture on close,
 * and that a window is first shown only once MAME has answered.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <functional>

#include "platform/unicode.h"
#include "windows/command_ids.h"
#include "windows/form_info.h"
#include "windows/game_list_view.h"
#include "windows/main_window_fixture.h"

namespace tovrelo::test {
namespace {

// The stub answers this for pacman. Description, year and manufacturer become lines of the text,
// and the build attribute becomes "MAME 0.251". The control names no buttons, and the window shows
// "Buttons count: 0".
constexpr char kPacmanXml[] =
    "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n"
    "<machine name=\"pacman\" sourcefile=\"pacman.cpp\">\n"
    "<description>Pac-Man (Midway)</description>\n<year>1980</year>\n"
    "<manufacturer>Namco (Midway license)</manufacturer>\n"
    "<input players=\"2\" coins=\"2\"><control type=\"joy\" ways=\"4\"/></input>\n"
    "</machine>\n</mame>\n";

class InfoWindowTest : public ::testing::Test {
  protected:
    // The answer is set before any window opens, so every window in a test sees it.
    InfoWindowTest() { fixture.mame.SetListXml("pacman", kPacmanXml); }

    // Reuses the main window if one is open, so several information windows can be opened in one
    // test. It tells the new window apart by comparing FormInfo children before and after the
    // command, and returns nullptr when the command made none.
    FormInfo* OpenInfo(std::u16string_view shortName) {
        FormTovrelo& window = fixture.window ? *fixture.window : fixture.Open();
        fixture.SelectGame(shortName);
        const auto before = window.findChildren<FormInfo*>();
        window.OnCommand(kCommandInfo);
        for (FormInfo* info : window.findChildren<FormInfo*>()) {
            if (!before.contains(info)) {
                return info;
            }
        }
        return nullptr;
    }

    void AddPicture(const char* name, int width, int height) {
        // Each source is filled with its own colour, so ShownColour tells which file the window
        // chose.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        const auto path = fixture.mame.Folder() / "artwork" / name;
        std::filesystem::create_directories(path.parent_path());
        // ASSERT_TRUE in a void helper only returns from the helper; the test goes on.
        ASSERT_TRUE(image.save(QString::fromStdString(path.string())));
    }

    // Written where MAME's snapshot key puts them: snap/<name>/0000.png...
    void AddSnapshot(const char* path, int width, int height, Qt::GlobalColor colour) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        const auto file = fixture.mame.Folder() / "snap" / path;
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "PNG"));
    }

    static QColor ShownColour(FormInfo* info) {
        // Every test picture is one solid colour, so its top-left pixel is enough to identify it.
        return info->Picture()->pixmap().toImage().pixelColor(0, 0);
    }

    MainWindowFixture fixture;
};

TEST_F(InfoWindowTest, ShowsTheTitleAndTheSevenLines) {
    // Two .sta files under sta/pacman give "Saved states count: 2".
    fixture.mame.Write("sta/pacman/1.sta", "x");
    fixture.mame.Write("sta/pacman/2.sta", "x");
    FormInfo* info = OpenInfo(u"pacman");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsReady());
    EXPECT_EQ(info->size(), QSize(500, 300));
    EXPECT_EQ(info->Title()->text(), "Pac-Man (Midway)");
    EXPECT_EQ(info->Title()->font().pixelSize(), 22);
    EXPECT_TRUE(info->Title()->font().bold());
    EXPECT_EQ(info->Text()->text(),
              "Description: Pac-Man (Midway)\r\nYear: 1980\r\nManufacturer: Namco (Midway license)"
              "\r\nButtons count: 0\r\nEmulator: MAME 0.251\r\nDriver: pacman\r\n"
              "Saved states count: 2");
    EXPECT_FALSE(info->Picture()->isVisible());
    // With no picture the text fills the window inside the margins: 500 - 2*6 = 488 wide, and 300
    // - 32 - 6 = 262 high below the title.
    EXPECT_EQ(info->Text()->geometry(), QRect(6, 32, 488, 262));
    // The first window opens just inside the list's top-left corner.
    const QPoint corner = fixture.window->List()->viewport()->mapToGlobal(QPoint(2, 2));
    EXPECT_EQ(info->pos(), corner);
}

TEST_F(InfoWindowTest, PicturesAreClampedTo256OnEachSideAndSitAtTheBottomRight) {
    struct Case {
        int width, height;
        QSize shown;
    };
    // Each side is clamped on its own, so the aspect ratio is not kept. 640x480 shows as 256x256,
    // 200x400 as 200x256, and 100x50 unchanged.
    const Case cases[] = {{640, 480, {256, 256}}, {200, 400, {200, 256}}, {100, 50, {100, 50}}};
    for (const auto& c : cases) {
        // Removing the artwork folder leaves only this case's picture to be found.
        std::filesystem::remove_all(fixture.mame.Folder() / "artwork");
        AddPicture("pacman.png", c.width, c.height);
        FormInfo* info = OpenInfo(u"pacman");
        ASSERT_NE(info, nullptr);
        const QRect picture = info->Picture()->geometry();
        EXPECT_EQ(picture.size(), c.shown) << c.width << "x" << c.height;
        EXPECT_EQ(picture.right() + 1, 500 - 6);
        EXPECT_EQ(picture.bottom() + 1, 300 - 6);
        // The text ends where the picture begins. For a 256-wide picture that is 494 - 256 = 238.
        EXPECT_EQ(info->Text()->geometry().right() + 1, 500 - 6 - c.shown.width());
        // Closing and settling lets OpenInfo find a fresh window for the next case instead of this
        // one.
        info->close();
        MainWindowFixture::Settle();
    }
    EXPECT_EQ(FormInfo::ClampPicture(QImage(300, 100, QImage::Format_RGB32)).size(),
              QSize(256, 100));
}

TEST_F(InfoWindowTest, WithoutArtworkTheSnapshotsShowTheNewestFirst) {
    struct Step {
        const char* what;
        std::function<void()> change;
        QSize shown;  // empty: no picture
        QColor colour;
    };
    // The steps build on each other: each change adds to the files of the steps before it. Artwork
    // comes before a snapshot pack's snap/pacman.png, which comes before the numbered snapshots,
    // of which 0001 beats 0000. Artwork that cannot be read as a picture falls back to the pack's
    // yellow one.
    const Step steps[] = {
        {"no picture anywhere", [] {}, {}, {}},
        {"MAME's first snapshot",
         [&] { AddSnapshot("pacman/0000.png", 320, 240, Qt::red); },
         {256, 240},
         Qt::red},
        {"its newer one",
         [&] { AddSnapshot("pacman/0001.png", 100, 50, Qt::green); },
         {100, 50},
         Qt::green},
        {"a snapshot pack's picture comes first",
         [&] { AddSnapshot("pacman.png", 60, 40, Qt::yellow); },
         {60, 40},
         Qt::yellow},
        {"artwork comes before all",
         [&] { AddPicture("pacman.png", 80, 40); },
         {80, 40},
         Qt::darkBlue},
        {"artwork that is no picture passes the turn",
         [&] { WriteBytes(fixture.mame.Folder() / "artwork" / "pacman.png", "not a picture"); },
         {60, 40},
         Qt::yellow},
    };
    for (const auto& step : steps) {
        step.change();
        FormInfo* info = OpenInfo(u"pacman");
        ASSERT_NE(info, nullptr) << step.what;
        // A default QSize is -1x-1 and not valid, so the "no picture" step expects the picture
        // hidden.
        EXPECT_EQ(info->Picture()->isVisible(), step.shown.isValid()) << step.what;
        if (step.shown.isValid()) {
            EXPECT_EQ(info->Picture()->geometry(),
                      QRect(QPoint(500 - 6 - step.shown.width(), 300 - 6 - step.shown.height()),
                            step.shown))
                << step.what;
            EXPECT_EQ(ShownColour(info), step.colour) << step.what;
        }
        // std::max with 0 turns the invalid width of -1 into 0, so without a picture the text
        // reaches 494.
        EXPECT_EQ(info->Text()->geometry().right() + 1, 500 - 6 - std::max(step.shown.width(), 0))
            << step.what;
        info->close();
        MainWindowFixture::Settle();
    }
}

TEST_F(InfoWindowTest, EscapeStoresTheDraggedPositionForTheNextWindow) {
    FormInfo* info = OpenInfo(u"pacman");
    ASSERT_NE(info, nullptr);
    const QPoint start = info->pos();
    QTest::mousePress(info, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(info, QPoint(50, 25));
    QTest::mouseRelease(info, Qt::LeftButton, {}, QPoint(50, 25));
    // The drag from (20,20) to (50,25) moves the window by (30,5).
    EXPECT_EQ(info->pos(), start + QPoint(30, 5));
    QTest::keyClick(info, Qt::Key_Return);  // Enter does nothing
    EXPECT_TRUE(info->isVisible());
    QTest::keyClick(info, Qt::Key_Escape);
    MainWindowFixture::Settle();
    const std::string settings = fixture.DataFile("Tovrelo.ini");
    // The position is written with CRLF line ends, so the match includes "\r\n".
    EXPECT_NE(settings.find("InfoLeft=" + std::to_string(start.x() + 30) + "\r\n"),
              std::string::npos)
        << settings;
    EXPECT_NE(settings.find("InfoTop=" + std::to_string(start.y() + 5) + "\r\n"),
              std::string::npos);
    FormInfo* second = OpenInfo(u"pacman");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->pos(), start + QPoint(30, 5));
}

TEST_F(InfoWindowTest, ClosingOtherwiseDoesNotStoreThePositionAndRemovesTheCapture) {
    FormInfo* info = OpenInfo(u"pacman");
    ASSERT_NE(info, nullptr);
    // The capture file exists while the window is open.
    EXPECT_TRUE(std::filesystem::exists(fixture.DataPath("Output.tmp")));
    info->close();
    MainWindowFixture::Settle();
    // WaitUntilGone allows for the capture being removed after close returns.
    EXPECT_TRUE(MainWindowFixture::WaitUntilGone(fixture.DataPath("Output.tmp")));
    EXPECT_EQ(fixture.DataFile("Tovrelo.ini").find("InfoLeft"), std::string::npos);
}

TEST_F(InfoWindowTest, TextsShowLiterallyAndAMissingExecutableGivesNoText) {
    // Drivers.lst names dkong "Tom & Jerry". The stub has no answer for dkong, so only the
    // program's own lines follow.
    WriteBytes(fixture.data / "Drivers.lst", "dkong=Tom & Jerry\r\n");
    FormInfo* info = OpenInfo(u"dkong");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Title()->text(), "Tom & Jerry");
    // Plain text keeps the ampersand and any markup literal.
    EXPECT_EQ(info->Title()->textFormat(), Qt::PlainText);
    // A MAME that answers nothing still gives the program's own lines.
    EXPECT_TRUE(info->Text()->text().startsWith("Emulator: MAME 0.251\r\nDriver: dkong\r\n"));

    // Once the executable is gone the window is still created, but with an empty title and text.
    ASSERT_TRUE(MainWindowFixture::RemoveOnceUnused(fixture.mame.Executable()));
    FormInfo* second = OpenInfo(u"dkong");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Title()->text(), "");
    EXPECT_EQ(second->Text()->text(), "");
}

TEST_F(InfoWindowTest, ASavedNegativePositionIsUsedAsItsAbsoluteValue) {
    WriteBytes(fixture.data / "Tovrelo.ini", "[Windows]\r\nInfoLeft=-120\r\nInfoTop=40\r\n");
    FormInfo* info = OpenInfo(u"pacman");
    ASSERT_NE(info, nullptr);
    // InfoLeft=-120 becomes 120, while InfoTop=40 is used as it is.
    EXPECT_EQ(info->pos(), QPoint(120, 40));
}

TEST_F(InfoWindowTest, ClosingTheMainWindowClosesInformationWindowsWithoutSaving) {
    ASSERT_NE(OpenInfo(u"pacman"), nullptr);
    ASSERT_NE(OpenInfo(u"galaga"), nullptr);
    EXPECT_EQ(fixture.window->findChildren<FormInfo*>().size(), 2);
    fixture.Close();
    // Closing the main window closes both information windows without the Escape path, so no
    // position is written.
    EXPECT_EQ(fixture.DataFile("Tovrelo.ini").find("InfoLeft"), std::string::npos);
}

// Watches the first time an information window is shown, and what it holds at
// that moment.
class FirstShowWatcher : public QObject {
  public:
    // Filled in by eventFilter on the first Show of any FormInfo and left unchanged afterwards.
    bool shown = false;
    bool readyWhenShown = false;
    QString textWhenShown;

  protected:
    // Show events of other objects fail the cast and are ignored. The base call lets every event
    // through unfiltered.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !shown) {
            if (auto* info = qobject_cast<FormInfo*>(watched)) {
                shown = true;
                readyWhenShown = info->IsReady();
                textWhenShown = info->Text()->text();
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(InfoWindowTest, TheWindowFirstShowsOnceMameHasAnswered) {
    FirstShowWatcher watcher;
    // The filter is installed on the application only while OpenInfo runs, so it sees the window's
    // first Show. watcher.shown being true right after OnCommand shows the command returns with
    // the window already visible.
    qApp->installEventFilter(&watcher);
    FormInfo* info = OpenInfo(u"pacman");
    qApp->removeEventFilter(&watcher);
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(watcher.shown);
    EXPECT_TRUE(watcher.readyWhenShown);
    EXPECT_TRUE(watcher.textWhenShown.startsWith("Description: Pac-Man (Midway)\r\nYear: 1980\r\n"))
        << watcher.textWhenShown.toStdString();
}

}  // namespace
}  // namespace tovrelo::test
