// The main window with the audit over a stub MAME's machines: rows of sets
// that will not run greyed and counted, hidden with View › Show Incomplete
// Sets off (kept in Tovrelo.ini), and the information window's list of what
// is missing with MAME's own verdict behind Verify.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "controls/status_bar_ex.h"
#include "platform/unicode.h"
#include "support/rom_set_files.h"
#include "windows/audit_updates.h"
#include "windows/command_ids.h"
#include "windows/form_info.h"
#include "windows/game_list_view.h"
#include "windows/game_row_delegate.h"
#include "windows/main_window_fixture.h"

namespace tovrelo::test {
namespace {

// Builds one machine element whose description is the name itself, with the given ROM lines
// inside.
std::string Machine(const char* name, const char* roms) {
    return std::string("\t<machine name=\"") + name + "\">\n\t\t<description>" + name +
           "</description>\n" + roms + "\t</machine>\n";
}

// A 4-byte ROM whose size and CRC match the file stored in pacman.zip, so that set audits
// complete.
constexpr const char* kRom = "\t\t<rom name=\"a.bin\" size=\"4\" crc=\"0badf00d\"/>\n";

// Pac-Man's set complete, Galaga's missing its file, Ms. Pac-Man's with its
// own file, its parent's in Pac-Man's set; the other games need no ROMs.
std::string Listing() {
    // The merge attribute on mspacman's a.bin is what ties that file to the parent's zip.
    return "<?xml version=\"1.0\"?>\n<mame build=\"0.251 (stub)\">\n" + Machine("pacman", kRom) +
           Machine("galaga", "\t\t<rom name=\"b.bin\" size=\"4\" crc=\"0badf00e\"/>\n") +
           "\t<machine name=\"mspacman\" cloneof=\"pacman\" romof=\"pacman\">\n"
           "\t\t<description>mspacman</description>\n"
           "\t\t<rom name=\"a.bin\" merge=\"a.bin\" size=\"4\" crc=\"0badf00d\"/>\n"
           "\t\t<rom name=\"m.bin\" size=\"4\" crc=\"0badf00f\"/>\n\t</machine>\n" +
           Machine("panic", "") + Machine("neogeo", "") + Machine("dkong", "") + "</mame>\n";
}

class AuditWindowTest : public ::testing::Test {
  protected:
    // pacman.zip holds a.bin with the listed size and CRC, and galaga.zip is empty, so b.bin is
    // missing. mspacman.zip holds only m.bin, and the verifyroms file is what the stub MAME prints
    // when asked to verify galaga.
    AuditWindowTest() {
        fixture.mame.SetWholeListXml(Listing());
        const auto roms = fixture.mame.Folder() / "roms";
        WriteStoredZip(roms / "pacman.zip", {{"a.bin", 4, 0x0badf00d}});
        WriteStoredZip(roms / "galaga.zip", {});
        WriteStoredZip(roms / "mspacman.zip", {{"m.bin", 4, 0x0badf00f}});
        fixture.mame.Write("verifyroms/galaga.txt",
                           "galaga      : b.bin (4 bytes) - NOT FOUND\nromset galaga is bad\n");
    }

    // Processes events in slices of up to 10 ms until the condition holds, giving up with false
    // after 60 seconds.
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

    // The catalogue entry with the given short name; the name must be present, as a miss would
    // dereference the end iterator.
    const GameEntry& Entry(std::u16string_view shortName) const {
        const auto& catalogue = fixture.window->Model().Catalogue();
        return *std::find_if(catalogue.begin(), catalogue.end(),
                             [&](const GameEntry& entry) { return entry.shortName == shortName; });
    }

    // Once the facts are in (Donkey Kong needs no ROMs) and the audit after
    // them has ended.
    bool Judged() const {
        const AuditUpdates& audit = *fixture.window->Audit();
        const AuditSummary* dkong = audit.Find(Entry(u"dkong"));
        return dkong != nullptr && dkong->state == AuditState::kComplete && audit.Idle();
    }

    bool Shown(std::u16string_view shortName) const {
        const auto& model = fixture.window->Model();
        // Only rows left after the current filter and toggles count.
        for (std::size_t row = 0; row < model.ShownCount(); ++row) {
            if (model.ShownEntry(row).shortName == shortName) {
                return true;
            }
        }
        return false;
    }

    // The first pane of the status bar, where the incomplete count appears.
    QString PaneText() const { return fixture.window->StatusBar()->Pane(0).text; }

    MainWindowFixture fixture;
};

// Only galaga lacks a file, so it alone is greyed, while mspacman is complete because its merged
// ROM is found in pacman.zip. Turning the toggle off hides galaga, and closing stores the choice
// in Tovrelo.ini.
TEST_F(AuditWindowTest, SetsThatWillNotRunAreGreyedCountedAndHiddenOnRequest) {
    FormTovrelo& window = fixture.Open();
    ASSERT_TRUE(WaitFor([&] { return Judged(); }));
    const GameRowDelegate& delegate = *window.Delegate();
    EXPECT_FALSE(delegate.greyed(Entry(u"pacman")));
    EXPECT_TRUE(delegate.greyed(Entry(u"galaga")));
    EXPECT_FALSE(delegate.greyed(Entry(u"mspacman")));
    EXPECT_FALSE(delegate.greyed(Entry(u"dkong")));
    // mspacman is checked by its audit state too, not only by how it is drawn.
    EXPECT_EQ(window.Audit()->Find(Entry(u"mspacman"))->state, AuditState::kComplete);
    // The pane is polled, since the count reaches the status bar after the audit has finished.
    EXPECT_TRUE(WaitFor([&] { return PaneText().contains("1 incomplete set"); }))
        << PaneText().toStdString();

    QAction* toggle = window.Action(kCommandShowIncompleteSets);
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isChecked());
    toggle->trigger();
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(Shown(u"galaga"));
    EXPECT_TRUE(Shown(u"mspacman"));
    EXPECT_TRUE(Shown(u"pacman"));
    fixture.Close();
    EXPECT_NE(fixture.DataFile("Tovrelo.ini").find("IncompleteSets=0"), std::string::npos);
}

// Counts the pixels in the rectangle, edges included, whose RGB value equals the colour exactly.
int CountColour(const QImage& image, const QRect& area, const QColor& colour) {
    int hits = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            hits += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
        }
    }
    return hits;
}

// Drawn, a greyed row's texts are in the palette's disabled text colour and
// a complete one's in the window text colour.
TEST_F(AuditWindowTest, GreyedRowsAreDrawnInTheDisabledTextColour) {
    // A distinctive palette is set before the window opens, so its colours reach the application's
    // theme.
    const QPalette original = QApplication::palette();
    QPalette palette = original;
    palette.setColor(QPalette::WindowText, QColor(0x10, 0x20, 0x30));
    palette.setColor(QPalette::Base, QColor(0xf0, 0xe8, 0xd8));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x90, 0x90, 0x70));
    QApplication::setPalette(palette);
    FormTovrelo& window = fixture.Open();
    ASSERT_TRUE(WaitFor([&] { return Judged(); }));
    MainWindowFixture::SettleWithIconsAndSizes(window);
    const QImage image = window.List()->viewport()->grab().toImage();
    // The original palette is restored right after the grab, so later tests paint with it.
    QApplication::setPalette(original);
    const auto cell = [&](std::u16string_view name) {
        // The visual rectangle of column 1 in the game's row, where its text is drawn.
        return window.List()->visualRect(window.List()->model()->index(fixture.RowOf(name), 1));
    };
    const ThemePalette& colours = fixture.app->palette;
    ASSERT_EQ(colours.disabledText, QColor(0x90, 0x90, 0x70));
    // More than 20 pixels in a colour shows text drawn in it, and zero pixels in the other colour
    // shows no text drawn in the wrong one.
    EXPECT_GT(CountColour(image, cell(u"galaga"), colours.disabledText), 20);
    EXPECT_EQ(CountColour(image, cell(u"galaga"), colours.windowText), 0);
    EXPECT_GT(CountColour(image, cell(u"pacman"), colours.windowText), 20);
    EXPECT_EQ(CountColour(image, cell(u"pacman"), colours.disabledText), 0);
}

TEST_F(AuditWindowTest, TheSettingHidesThemFromTheStart) {
    // The setting is written before Open, so the toggle starts off and galaga is hidden as soon as
    // it is judged.
    WriteBytes(fixture.data / "Tovrelo.ini", "[Show]\r\nIncompleteSets=0\r\n");
    FormTovrelo& window = fixture.Open();
    EXPECT_FALSE(window.Action(kCommandShowIncompleteSets)->isChecked());
    ASSERT_TRUE(WaitFor([&] { return Judged() && !Shown(u"galaga"); }));
    EXPECT_TRUE(Shown(u"pacman"));
}

TEST_F(AuditWindowTest, TheInformationWindowListsWhatIsMissingAndAsksMame) {
    FormTovrelo& window = fixture.Open();
    ASSERT_TRUE(WaitFor([&] { return Judged(); }));
    // The window is built directly for galaga and fed its summary; Verify then replaces the ending
    // with the last line of the stub's verifyroms output.
    auto* info = new FormInfo(*fixture.app, Entry(u"galaga"), QPoint(10, 10), &window);
    info->ShowAudit(*window.Audit()->Find(Entry(u"galaga")));
    EXPECT_TRUE(info->Text()->text().endsWith("Will not run. Missing or wrong: b.bin"))
        << info->Text()->text().toStdString();
    ASSERT_NE(info->VerifyButton(), nullptr);
    QTest::mouseClick(info->VerifyButton(), Qt::LeftButton);
    EXPECT_TRUE(info->Text()->text().endsWith("romset galaga is bad"))
        << info->Text()->text().toStdString();
    info->close();

    // With twenty-five missing files, the text names f0 to f19 and then says how many are left.
    AuditVerdict many;
    many.state = AuditState::kIncomplete;
    for (int i = 0; i < 25; ++i) {
        many.problems.push_back(
            {u"f" + platform::FromUtf8(std::to_string(i)), AuditFault::kMissing, u""});
    }
    const QString text = FormInfo::AuditText(SummariseVerdict(many));
    EXPECT_TRUE(text.contains("f19 and 5 more")) << text.toStdString();
    EXPECT_FALSE(text.contains("f20")) << text.toStdString();
    // A set that needs another set reads as a single sentence naming that set.
    many.state = AuditState::kNeeds;
    many.neededSets = {u"neogeo"};
    EXPECT_EQ(FormInfo::AuditText(SummariseVerdict(many)), "Will not run without the set neogeo.");
}

// Twenty files are listed whole; past them, how many more there are.
TEST(AuditText, ListsTwentyFilesThenHowManyMore) {
    struct Case {
        int files;
        const char* ending;
    };
    // The cases straddle the limit: 20 files end with f19 and no count, while 21 add and 1 more.
    for (const Case& c : {Case{1, "wrong: f0"}, Case{19, "f17, f18"}, Case{20, "f18, f19"},
                          Case{21, "f18, f19 and 1 more"}, Case{25, "f18, f19 and 5 more"}}) {
        AuditVerdict verdict;
        verdict.state = AuditState::kIncomplete;
        for (int i = 0; i < c.files; ++i) {
            verdict.problems.push_back(
                {u"f" + platform::FromUtf8(std::to_string(i)), AuditFault::kWrongSize, u""});
        }
        const QString text = FormInfo::AuditText(SummariseVerdict(verdict));
        // Every case starts with the same lead-in followed by the first file.
        EXPECT_TRUE(text.startsWith("Will not run. Missing or wrong: f0")) << text.toStdString();
        EXPECT_TRUE(text.endsWith(c.ending)) << text.toStdString();
        // f20 never appears, even with 21 or 25 files.
        EXPECT_FALSE(text.contains("f20")) << text.toStdString();
    }
}

}  // namespace
}  // namespace tovrelo::test
