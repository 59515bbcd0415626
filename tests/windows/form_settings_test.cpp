/*
 * Tests the settings dialog, which registers MAME executables and rewrites the driver list when it
 * closes. Each test builds a MainWindowFixture: a data directory holding Apps.xml, Drivers.lst and
 * Tovrelo.ini, plus a stub MAME. The dialog's choosePath hook is replaced by a lambda, so Add
 * takes a chosen path without showing a file chooser. The main window's runSettingsWindow hook is
 * replaced so that kCommandChange opens a dialog the test drives, and the hook returns that
 * dialog's result. Checks read model cells, ChangeCount, the app state and the files left in the
 * data directory.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdlib>

#include "platform/unicode.h"
#include "support/prerequisites.h"
#include "windows/command_ids.h"
#include "windows/form_settings.h"
#include "windows/main_window_fixture.h"

namespace tovrelo::test {
namespace {

using platform::ToUtf8;

// Returns a cell's display text; these tests read the version from column 0 and the full path from
// column 1.
QString Cell(const FormSettings& settings, int row, int column) {
    return settings.List()->model()->index(row, column).data().toString();
}

// Clears the selection first, so only the listed rows end up selected.
void SelectRows(FormSettings& settings, std::initializer_list<int> rows) {
    auto* selection = settings.List()->selectionModel();
    selection->clearSelection();
    for (const int row : rows) {
        // The Rows flag widens each column-0 index to its whole row, which is what a user's click
        // selects.
        selection->select(settings.List()->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

TEST(SettingsWindow, AddsAnExecutableWithItsDriversAndTheMainWindowRefreshes) {
    MainWindowFixture fixture;
    // With an empty registry and an empty driver list, the window starts at zero counts, so a
    // later count can only come from the Add.
    WriteRegistry(fixture.data / "Apps.xml", {});
    WriteBytes(fixture.data / "Drivers.lst", "");
    FormTovrelo& window = fixture.Open();
    EXPECT_EQ(window.StatusText(), "0 drivers available, 0 displayed.");
    // Starts at -1 so that a hook which never ran fails the check instead of passing as zero.
    int changes = -1;
    window.runSettingsWindow = [&] {
        FormSettings settings(*fixture.app, &window);
        EXPECT_EQ(settings.windowTitle(), "Settings");
        EXPECT_FALSE(settings.RemoveButton()->isEnabled());
        settings.choosePath = [&] { return fixture.mame.ExecutableText(); };
        settings.show();
        QTest::mouseClick(settings.AddButton(), Qt::LeftButton);
        EXPECT_EQ(settings.List()->model()->rowCount(), 1);
        EXPECT_EQ(Cell(settings, 0, 0), "0.251");
        EXPECT_EQ(Cell(settings, 0, 1), QString::fromStdU16String(fixture.mame.ExecutableText()));
        settings.close();
        // The result is read after close; one added executable makes it 1.
        changes = settings.result();
        return changes;
    };
    window.OnCommand(kCommandChange);
    MainWindowFixture::Settle();
    EXPECT_EQ(changes, 1);
    // The main window refreshes from the added MAME's listing, which gives six drivers.
    EXPECT_EQ(window.StatusText(), "6 drivers available, 6 displayed.");
    const std::string drivers = fixture.DataFile("Drivers.lst");
    EXPECT_NE(drivers.find("pacman=Pac-Man (Midway)\r\n"), std::string::npos);
    EXPECT_NE(drivers.find("galaxian=Galaxian (Namco set 1)\r\n"), std::string::npos);
    // The temporary Output.tmp must be deleted after the listing is read.
    EXPECT_TRUE(MainWindowFixture::WaitUntilGone(fixture.DataPath("Output.tmp")));
}

TEST(SettingsWindow, RefusesMissingFilesAndPathsRegisteredInOtherLetterCase) {
    MainWindowFixture fixture;
    // The two stubs differ only in the letter case of their folder, so the second path matches the
    // registered one except for case.
    StubMame lower(fixture.directory, "arcade/mame");
    StubMame upper(fixture.directory, "ARCADE/mame");
    WriteRegistry(fixture.data / "Apps.xml", {lower.ExecutableText()});
    fixture.Open();
    FormSettings settings(*fixture.app);
    std::u16string chosen = upper.ExecutableText();
    settings.choosePath = [&] { return chosen; };
    settings.Add();
    chosen = fixture.directory.Text("nowhere/mame");
    settings.Add();
    // An empty path is taken as a cancelled chooser, so Add must do nothing.
    chosen.clear();  // the chooser was cancelled
    settings.Add();
    EXPECT_EQ(settings.ChangeCount(), 0);
    EXPECT_EQ(fixture.app->state.applications.size(), 1u);
    // An empty play log shows the upper-case executable was never started to read its version.
    EXPECT_TRUE(upper.PlayLog().empty());
}

TEST(SettingsWindow, ListsByVersionTextNewestFirstAndRemovesSelectedRows) {
    // Runs only on POSIX; the reason is given in the skip message.
    TOVRELO_POSIX_ONLY("four versions, where every copy of the stub has its resource's one");
    MainWindowFixture fixture;
    std::vector<std::u16string> paths;
    const std::pair<const char*, const char*> stubs[] = {
        {"m139", "0.139"}, {"m99", "0.99"}, {"m106", "0.106"}, {"m37", "0.37b16"}};
    std::vector<std::unique_ptr<StubMame>> installed;
    for (const auto& [folder, version] : stubs) {
        installed.push_back(std::make_unique<StubMame>(fixture.directory, folder));
        installed.back()->SetVersion(version);
        paths.push_back(installed.back()->ExecutableText());
    }
    WriteRegistry(fixture.data / "Apps.xml", paths);
    fixture.Open();
    FormSettings settings(*fixture.app);
    settings.show();
    QStringList versions;
    for (int row = 0; row < settings.List()->model()->rowCount(); ++row) {
        versions << Cell(settings, row, 0);
    }
    // Sorting compares the version text in descending order, not the numbers. After "0.", '9' >
    // '3' > '1', and "139" beats "106" at '3' > '0', so 0.139 sits above 0.106 even though 0.99
    // heads the list.
    EXPECT_EQ(versions, QStringList({"0.99", "0.37b16", "0.139", "0.106"}));
    // Row 0 holds 0.99, which came from the second stub, so its path is paths[1].
    EXPECT_EQ(Cell(settings, 0, 1), QString::fromStdU16String(paths[1]));

    // Rows 0, 2 and 3 hold 0.99, 0.139 and 0.106, leaving only 0.37b16 registered.
    SelectRows(settings, {0, 2, 3});
    EXPECT_TRUE(settings.RemoveButton()->isEnabled());
    QTest::mouseClick(settings.RemoveButton(), Qt::LeftButton);
    // Each removed row counts as one change.
    EXPECT_EQ(settings.ChangeCount(), 3);
    ASSERT_EQ(fixture.app->state.applications.size(), 1u);
    EXPECT_EQ(fixture.app->state.applications[0].productVersion, u"0.37b16");
    // Removal leaves nothing selected, so the button greys out again.
    EXPECT_FALSE(settings.RemoveButton()->isEnabled());

    // Enter and Escape leave the dialog open.
    QTest::keyClick(settings.List(), Qt::Key_Return);
    QTest::keyClick(settings.List(), Qt::Key_Escape);
    QTest::keyClick(&settings, Qt::Key_Escape);
    EXPECT_TRUE(settings.isVisible());

    // The widths are set before close because closing is when the ini gets written.
    settings.List()->setColumnWidth(0, 90);
    settings.List()->setColumnWidth(1, 250);
    settings.close();
    EXPECT_EQ(settings.result(), 3);
    const std::string ini = fixture.DataFile("Tovrelo.ini");
    EXPECT_NE(ini.find("[CoulmnWidths]\r\nVersion=90\r\nFullPath=250\r\n"), std::string::npos)
        << ini;
    // Removals alone still rewrite the driver list.
    EXPECT_NE(fixture.DataFile("Drivers.lst").find("pacman=Pac-Man (Midway)\r\n"),
              std::string::npos);
}

TEST(SettingsWindow, ClosingWithoutChangesKeepsTheDriverListAndReturnsZero) {
    MainWindowFixture fixture;
    WriteBytes(fixture.data / "Drivers.lst", "keep=exactly these bytes\n");
    WriteBytes(fixture.data / "Output.tmp", "old capture");
    // These widths must be read back when the dialog is built, as the checks just below show.
    WriteBytes(fixture.data / "Tovrelo.ini", "[CoulmnWidths]\r\nVersion=55\r\nFullPath=200\r\n");
    fixture.Open();
    FormSettings settings(*fixture.app);
    EXPECT_EQ(settings.List()->columnWidth(0), 55);
    EXPECT_EQ(settings.List()->columnWidth(1), 200);
    settings.show();
    settings.close();
    // Opening and closing with no Add or Remove returns 0 changes.
    EXPECT_EQ(settings.result(), 0);
    // With no changes the driver list is left byte for byte, even its lone LF ending.
    EXPECT_EQ(fixture.DataFile("Drivers.lst"), "keep=exactly these bytes\n");
    // The temporary capture file is removed even when nothing changed.
    EXPECT_TRUE(MainWindowFixture::WaitUntilGone(fixture.DataPath("Output.tmp")));
}

// The rewrite after Add is the whole map and nothing else: lines the map does
// not hold (no "=", a blank line, the first of two lines of one driver) go,
// the capture's descriptions replace the old ones, and a driver of an older
// MAME stays.
TEST(SettingsWindow, AddRewritesTheWholeDriverListFromTheMergedDescriptions) {
    MainWindowFixture fixture;
    WriteRegistry(fixture.data / "Apps.xml", {});
    WriteBytes(fixture.data / "Drivers.lst",
               "pacman=An old description\nonly a name\r\n\r\nkept=From an older MAME\r\n"
               "dkong=First\r\ndkong=Second\r\n");
    FormTovrelo& window = fixture.Open();
    window.runSettingsWindow = [&] {
        FormSettings settings(*fixture.app, &window);
        settings.choosePath = [&] { return fixture.mame.ExecutableText(); };
        settings.show();
        settings.Add();
        settings.close();
        return settings.result();
    };
    window.OnCommand(kCommandChange);
    MainWindowFixture::Settle();
    // Closing the fixture makes sure every file is written before it is read.
    fixture.Close();

    const std::string file = fixture.DataFile("Drivers.lst");
    std::vector<std::string> lines;
    // Splits on CR LF; a final line without one fails the assertion, so every line must end in CR
    // LF.
    for (std::size_t start = 0; start < file.size();) {
        const std::size_t end = file.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "the last line ends in CR LF";
        lines.push_back(file.substr(start, end - start));
        start = end + 2;
    }
    // Sorted because only the set of lines is checked, not their order in the file.
    std::sort(lines.begin(), lines.end());
    // The capture's dkong description replaces both old dkong lines, and kept has no entry in the
    // capture, so its old line survives.
    const std::vector<std::string> expected = {
        "dkong=Donkey Kong (US set 1)",
        "galaga=Galaga (Namco rev. B)",
        "galaxian=Galaxian (Namco set 1)",
        "kept=From an older MAME",
        "mspacman=Ms. Pac-Man",
        "neogeo=Neo-Geo MV-6F",
        "pacman=Pac-Man (Midway)",
        "panic=Space Panic (version E)",
    };
    EXPECT_EQ(lines, expected) << file;
}

}  // namespace
}  // namespace tovrelo::test
