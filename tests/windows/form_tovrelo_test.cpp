/*
 * Tests the main window FormTovrelo against a MainWindowFixture. The fixture provides a stub MAME
 * with a set of ROM zips, the data files, and helpers to select games, find rows, wait for the
 * stub's play log and close and reopen the window. Tests drive the window through OnCommand with
 * command ids, through Qt key and mouse events, and through hooks such as showMessage, openUrl and
 * openInfoWindow, which are replaced by lambdas. Game starts are seen only through the stub's play
 * log, where each line holds a short name, a tab and a working directory. Persistence is checked
 * by reading Tovrelo.ini and System.lst after Close and then opening again.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <utility>

#include "controls/rich_edit_ctrl_ex.h"
#include "platform/unicode.h"
#include "support/prerequisites.h"
#include "windows/command_ids.h"
#include "windows/game_list_view.h"
#include "windows/main_window_fixture.h"

namespace tovrelo::test {
namespace {

using platform::ToUtf8;

// Collects the short names of the shown entries in row order, so a comparison checks the filter
// and the sort at once.
std::vector<std::u16string> ShownNames(FormTovrelo& window) {
    std::vector<std::u16string> names;
    for (std::size_t row = 0; row < window.Model().ShownCount(); ++row) {
        names.push_back(window.Model().ShownEntry(row).shortName);
    }
    return names;
}

TEST(MainWindow, OpensWithTheSortedCatalogueAndCounts) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    EXPECT_EQ(window.windowTitle(), "Tovrelo");
    EXPECT_EQ(window.StatusText(), "6 drivers available, 6 displayed.");
    // Sorted by description: Donkey Kong, Galaga, Ms. Pac-Man, Neo-Geo, Pac-Man, Space Panic. That
    // is why neogeo comes before pacman.
    const std::vector<std::u16string> sorted = {u"dkong",  u"galaga", u"mspacman",
                                                u"neogeo", u"pacman", u"panic"};
    EXPECT_EQ(ShownNames(window), sorted);
    EXPECT_EQ(window.List()->model()->rowCount(), 6);
    // Rows are 34 pixels high and the icon column is 40 pixels wide.
    EXPECT_EQ(window.List()->rowHeight(0), 34);
    EXPECT_EQ(window.List()->columnWidth(0), 40);
}

TEST(MainWindow, TypingInTheFilterNarrowsTheRowsInDescriptionOrder) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    // The filter matches "PAC" anywhere in the description regardless of case, so Space Panic
    // matches and Donkey Kong does not.
    QTest::keyClicks(window.FilterBox(), "PAC");
    MainWindowFixture::Settle();
    // Ms. Pac-Man, Pac-Man (Midway), Space Panic (version E): sorted, whatever
    // order the refresh found the zips in.
    EXPECT_EQ(ShownNames(window), (std::vector<std::u16string>{u"mspacman", u"pacman", u"panic"}));
    EXPECT_EQ(window.StatusText(), "6 drivers available, 3 displayed.");
    // keyClicks appends, making "PACm". That still matches "Pac-M" in both Pac-Man titles, but not
    // "Panic".
    QTest::keyClicks(window.FilterBox(), "m");
    MainWindowFixture::Settle();
    EXPECT_EQ(ShownNames(window), (std::vector<std::u16string>{u"mspacman", u"pacman"}));
    // Clearing the filter shows every row again.
    window.FilterBox()->clear();
    MainWindowFixture::Settle();
    EXPECT_EQ(window.StatusText(), "6 drivers available, 6 displayed.");
}

TEST(MainWindow, ShowSystemDriversKeepsTheFilterTextAndTheDescriptionOrder) {
    MainWindowFixture fixture;
    fixture.mame.AddRom("galaxian", 100);
    // System.lst lists pacman.zip by its full path, one CR LF line per file, which makes pacman a
    // system driver.
    WriteBytes(fixture.data / "System.lst", ToUtf8(fixture.RomFile("pacman.zip")) + "\r\n");
    FormTovrelo& window = fixture.Open();
    QTest::keyClicks(window.FilterBox(), "A");
    MainWindowFixture::Settle();
    // "A" matches five descriptions; Donkey Kong and Neo-Geo MV-6F contain no a.
    const std::vector<std::u16string> all = {u"galaga", u"galaxian", u"mspacman", u"pacman",
                                             u"panic"};
    EXPECT_EQ(ShownNames(window), all);
    window.OnCommand(kCommandShowSystemDrivers);  // hide
    MainWindowFixture::Settle();
    EXPECT_EQ(window.FilterBox()->text(), "A");
    EXPECT_EQ(ShownNames(window),
              (std::vector<std::u16string>{u"galaga", u"galaxian", u"mspacman", u"panic"}));
    // With system drivers hidden, the count says "games" and drops pacman: seven drivers less one.
    EXPECT_EQ(window.StatusText(), "6 games available, 4 displayed.");
    window.OnCommand(kCommandShowSystemDrivers);  // show again
    MainWindowFixture::Settle();
    EXPECT_EQ(window.FilterBox()->text(), "A");
    EXPECT_EQ(ShownNames(window), all);
}

TEST(MainWindow, EnterDoubleClickAndTheRunCommandStartTheGame) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    const std::string directory = ToUtf8(fixture.mame.DirectoryText());
    fixture.SelectGame(u"pacman");
    window.List()->setFocus();
    // Enter on the list starts the selected game; the stub logs its name and the games' directory.
    QTest::keyClick(window.List(), Qt::Key_Return);
    auto log = fixture.WaitForPlayLog(fixture.mame, 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "pacman\t" + directory);

    fixture.SelectGame(u"galaga");
    const QRect cell =
        window.List()->visualRect(window.List()->model()->index(fixture.RowOf(u"galaga"), 1));
    // The double-click lands on the centre of the title cell, in column 1.
    QTest::mouseDClick(window.List()->viewport(), Qt::LeftButton, {}, cell.center());
    log = fixture.WaitForPlayLog(fixture.mame, 2);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "galaga\t" + directory);

    // Enter in the filter box runs the selected game too.
    window.FilterBox()->setFocus();
    // Focus stays in the filter box while the selection moves, so the Return below goes to the
    // box.
    fixture.SelectGame(u"dkong");
    QTest::keyClick(window.FilterBox(), Qt::Key_Return);
    log = fixture.WaitForPlayLog(fixture.mame, 3);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2], "dkong\t" + directory);
}

TEST(MainWindow, RunWithStartsTheGameWithAnotherMameInTheGamesDirectory) {
    TOVRELO_POSIX_ONLY("two versions, where every copy of the stub has its resource's one");
    MainWindowFixture fixture;
    StubMame other(fixture.directory, "other mame");
    // The second MAME reports 0.252, so the two menu items can be told apart by their labels.
    other.SetVersion("0.252");
    WriteRegistry(fixture.data / "Apps.xml",
                  {fixture.mame.ExecutableText(), other.ExecutableText()});
    FormTovrelo& window = fixture.Open();
    fixture.SelectGame(u"pacman");
    ASSERT_TRUE(fixture.app->runWithMenu);
    const auto items = fixture.app->runWithMenu->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "MAME 0.251");
    EXPECT_EQ(items[1]->text(), "MAME 0.252");
    // The Run With menu and the pop-up give the same MAME different runWithCommand numbers.
    EXPECT_EQ(items[1]->property("runWithCommand").toInt(), 50003);
    EXPECT_EQ(fixture.app->runWithPopup->actions()[1]->property("runWithCommand").toInt(), 50004);
    items[1]->trigger();
    const auto log = fixture.WaitForPlayLog(other, 1);
    ASSERT_EQ(log.size(), 1u);
    // The other MAME is started with the game, but in the games' own directory, not its own.
    EXPECT_EQ(log[0], "pacman\t" + ToUtf8(fixture.mame.DirectoryText()));

    // The pop-up's item starts that MAME without a game, in its own directory.
    fixture.app->runWithPopup->actions()[1]->trigger();
    const auto started = fixture.WaitForPlayLog(other, 2);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1], "\t" + ToUtf8(other.DirectoryText()));
    (void)window;
}

// Only a left double-click and a plain Enter run a game. Each refused way is
// tried on one game, then a plain Enter runs another: once that start shows
// in the stub's log, a start of the first would have shown before it.
TEST(MainWindow, OtherButtonsAndModifiedEnterDoNotStartTheGame) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    GameListView* list = window.List();
    fixture.SelectGame(u"pacman");
    list->setFocus();
    const QRect cell = list->visualRect(list->model()->index(fixture.RowOf(u"pacman"), 1));
    QTest::mouseDClick(list->viewport(), Qt::MiddleButton, {}, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::RightButton, {}, cell.center());
    // Both the list and the window are tried, with both Return and keypad Enter, each held with
    // Alt and then with Ctrl.
    for (QWidget* target : {static_cast<QWidget*>(list), static_cast<QWidget*>(&window)}) {
        for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(target, key, Qt::AltModifier);
            QTest::keyClick(target, key, Qt::ControlModifier);
        }
    }
    // Settling lets any wrongly queued start reach the log before the check that follows.
    MainWindowFixture::Settle();
    fixture.SelectGame(u"dkong");
    QTest::keyClick(list, Qt::Key_Return);
    const auto log = fixture.WaitForPlayLog(fixture.mame, 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "dkong\t" + ToUtf8(fixture.mame.DirectoryText()));
}

TEST(MainWindow, RunWithAMissingExecutableStartsTheGameWithItsOwn) {
    MainWindowFixture fixture;
    auto other = std::make_unique<StubMame>(fixture.directory, "other mame");
    other->SetVersion("0.252");
    WriteRegistry(fixture.data / "Apps.xml",
                  {fixture.mame.ExecutableText(), other->ExecutableText()});
    fixture.Open();
    fixture.SelectGame(u"pacman");
    ASSERT_EQ(fixture.app->runWithMenu->actions().size(), 2);
    // With the second executable deleted, its menu item must fall back to the game's own MAME
    // instead of failing.
    ASSERT_TRUE(MainWindowFixture::RemoveOnceUnused(other->Executable()));
    fixture.app->runWithMenu->actions()[1]->trigger();
    const auto log = fixture.WaitForPlayLog(fixture.mame, 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "pacman\t" + ToUtf8(fixture.mame.DirectoryText()));
}

TEST(MainWindow, InsertFlagsASystemDriverAndDeleteClearsIt) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    // Hiding system drivers makes Insert's effect show as a row disappearing and a drop in the
    // counts.
    window.OnCommand(kCommandShowSystemDrivers);  // hide system drivers
    MainWindowFixture::Settle();
    EXPECT_EQ(window.StatusText(), "6 games available, 6 displayed.");
    fixture.SelectGame(u"neogeo");
    window.List()->setFocus();
    QTest::keyClick(window.List(), Qt::Key_Insert);
    MainWindowFixture::Settle();
    EXPECT_EQ(fixture.RowOf(u"neogeo"), -1);
    EXPECT_EQ(window.StatusText(), "5 games available, 5 displayed.");
    // The flag is stored as the zip's full path.
    EXPECT_TRUE(fixture.app->state.systemDrivers.Contains(fixture.RomFile("neogeo.zip")));

    window.OnCommand(kCommandShowSystemDrivers);  // show them again
    MainWindowFixture::Settle();
    const int row = fixture.RowOf(u"neogeo");
    ASSERT_GE(row, 0);
    EXPECT_TRUE(window.Model().ShownEntry(static_cast<std::size_t>(row)).isSystemDriver);
    fixture.SelectGame(u"neogeo");
    QTest::keyClick(window.List(), Qt::Key_Delete);
    MainWindowFixture::Settle();
    // Delete clears the flag, but the row stays listed because system drivers are shown.
    EXPECT_FALSE(window.Model()
                     .ShownEntry(static_cast<std::size_t>(fixture.RowOf(u"neogeo")))
                     .isSystemDriver);
    EXPECT_EQ(fixture.app->state.systemDrivers.Size(), 0u);
}

TEST(MainWindow, TheSystemDriverListIsWrittenAtShutdown) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    fixture.SelectGame(u"neogeo");
    window.OnCommand(kCommandSetSystemDriver);
    fixture.Close();
    // The list is written only at Close: one zip path followed by CR LF.
    EXPECT_EQ(fixture.DataFile("System.lst"), ToUtf8(fixture.RomFile("neogeo.zip")) + "\r\n");
}

TEST(MainWindow, F5RefreshesFromDisk) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    // The new ROM is added after opening, so it appears only after F5 rereads the disk.
    fixture.mame.AddRom("galaxian", 100);
    window.List()->setFocus();
    QTest::keyClick(window.List(), Qt::Key_F5);
    MainWindowFixture::Settle();
    EXPECT_EQ(window.StatusText(), "7 drivers available, 7 displayed.");
    EXPECT_GE(fixture.RowOf(u"galaxian"), 0);
}

TEST(MainWindow, TypeAheadSelectsByDescriptionPrefix) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    window.List()->setFocus();
    // Both letters arrive within the keyboard input interval, so they form one prefix, "ms".
    QTest::keyClicks(window.List(), "ms");
    EXPECT_EQ(window.List()->SelectedRow(), fixture.RowOf(u"mspacman"));
    // Waiting past the interval makes "g" start a new search instead of extending "msg".
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(window.List(), "g");
    EXPECT_EQ(window.List()->SelectedRow(), fixture.RowOf(u"galaga"));
    // A prefix longer than any description matches no row and returns -1.
    EXPECT_EQ(window.List()->FindRowByPrefix("PAC-MAN (MIDWAY) AND MORE", 0), -1);
    // Searching from the row after pacman wraps past the end and comes back to pacman.
    EXPECT_EQ(window.List()->FindRowByPrefix("pac", fixture.RowOf(u"pacman") + 1),
              fixture.RowOf(u"pacman"));  // wraps around
}

TEST(MainWindow, HomeAndEndSelectTheFirstAndLastRow) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    window.List()->setFocus();
    const int last = window.List()->model()->rowCount() - 1;
    const std::pair<Qt::Key, int> steps[] = {
        {Qt::Key_End, last}, {Qt::Key_Home, 0}, {Qt::Key_Down, 1}, {Qt::Key_End, last}};
    for (const auto& [key, row] : steps) {
        QTest::keyClick(window.List(), key);
        EXPECT_EQ(window.List()->SelectedRow(), row) << static_cast<int>(key);
    }
}

TEST(MainWindow, TheGameMenuGreysWithoutASelection) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    // SelectRow(-1) leaves no row selected.
    window.List()->SelectRow(-1);
    MainWindowFixture::Settle();
    for (const int command :
         {kCommandRun, kCommandInfo, kCommandSetSystemDriver, kCommandClearSystemDriver}) {
        EXPECT_FALSE(window.Action(command)->isEnabled()) << command;
    }
    for (QAction* item : fixture.app->runWithMenu->actions()) {
        EXPECT_FALSE(item->isEnabled());
    }
    for (QAction* item : fixture.app->runWithPopup->actions()) {
        // The pop-up's items start a MAME without a game, so they stay enabled without a
        // selection.
        EXPECT_TRUE(item->isEnabled());
    }
    EXPECT_FALSE(window.Action(kCommandReset)->isEnabled());
    fixture.SelectGame(u"pacman");
    EXPECT_TRUE(window.Action(kCommandRun)->isEnabled());
    EXPECT_TRUE(fixture.app->runWithMenu->actions()[0]->isEnabled());
    // Without a selection the commands do nothing: a game started behind
    // them is the only start the stub logs.
    window.List()->SelectRow(-1);
    int infoWindows = 0;
    window.openInfoWindow = [&](const GameEntry&, QPoint) { ++infoWindows; };
    // Each command is sent with no selection; none should open a window, flag a driver or start a
    // game.
    for (const int command : {kCommandRun, kCommandInfo, kCommandSetSystemDriver}) {
        window.OnCommand(command);
    }
    fixture.app->runWithMenu->actions()[0]->trigger();
    // The Return key is part of the same silent batch.
    QTest::keyClick(window.List(), Qt::Key_Return);
    MainWindowFixture::Settle();
    EXPECT_EQ(infoWindows, 0);
    EXPECT_EQ(fixture.app->state.systemDrivers.Size(), 0u);
    fixture.SelectGame(u"galaga");
    window.OnCommand(kCommandRun);
    // A log of exactly one line, galaga, proves that none of the commands above started anything.
    const auto log = fixture.WaitForPlayLog(fixture.mame, 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "galaga\t" + ToUtf8(fixture.mame.DirectoryText()));
}

TEST(MainWindow, EscapeLeavesTheWindowOpenAndCtrlWClosesIt) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    // Escape goes both to the window and to the list, and neither closes the window.
    QTest::keyClick(&window, Qt::Key_Escape);
    QTest::keyClick(window.List(), Qt::Key_Escape);
    MainWindowFixture::Settle();
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(window.List(), Qt::Key_W, Qt::ControlModifier);
    MainWindowFixture::Settle();
    EXPECT_FALSE(window.isVisible());
    // Closing with Ctrl+W writes the settings file.
    EXPECT_FALSE(fixture.DataFile("Tovrelo.ini").empty());
}

TEST(MainWindow, AboutShowsNameVersionAndNotice) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    QString caption, text;
    window.showMessage = [&](const QString& c, const QString& t) { caption = c, text = t; };
    // Shift+F1 opens About through the showMessage hook.
    QTest::keyClick(window.List(), Qt::Key_F1, Qt::ShiftModifier);
    MainWindowFixture::Settle();
    EXPECT_EQ(caption, "About");
    // The text starts with the name and version on a CR LF line.
    EXPECT_TRUE(text.startsWith("Tovrelo 1.1.1.1\r\n")) << text.toStdString();
    QUrl opened;
    window.openUrl = [&](const QUrl& url) { opened = url; };
    window.OnCommand(kCommandHomePage);
    // Both links are checked only by their endings and scheme, through the openUrl hook.
    EXPECT_TRUE(opened.toString().endsWith("/tovrelo.htm"));
    EXPECT_EQ(opened.scheme(), "https");
    window.OnCommand(kCommandReleaseNotes);
    EXPECT_TRUE(opened.toString().endsWith("/tovrelo.txt"));
}

TEST(MainWindow, ClosingWritesTheSettingsAndARestartRestoresThem) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    window.move(120, 80);
    window.resize(640, 520);
    // Turns system drivers off, which shows up as SystemDrivers=0 in the file.
    window.OnCommand(kCommandShowSystemDrivers);
    MainWindowFixture::Settle();
    const int left = window.x(), top = window.y();
    const int title = window.List()->columnWidth(1);
    fixture.Close();
    // Expected file text in full, sections in this order, with the position read back from the
    // window after the move.
    const std::string expected = "[CoulmnWidths]\r\nTitle=" + std::to_string(title) +
                                 "\r\n[Sorting]\r\nOrder=0\r\nKey=0\r\n[Show]\r\n"
                                 "SystemDrivers=0\r\nIncompleteSets=1\r\n[Windows]\r\nMainLeft=" +
                                 std::to_string(left) +
                                 "\r\nMainWidth=640\r\nMainTop=" + std::to_string(top) +
                                 "\r\nMainHight=520\r\nMainState=0\r\n";
    EXPECT_EQ(fixture.DataFile("Tovrelo.ini"), expected);

    FormTovrelo& again = fixture.Open();
    EXPECT_EQ(again.x(), left);
    EXPECT_EQ(again.y(), top);
    EXPECT_EQ(again.width(), 640);
    EXPECT_EQ(again.height(), 520);
    EXPECT_FALSE(again.Action(kCommandShowSystemDrivers)->isChecked());
    EXPECT_EQ(again.StatusText(), "6 games available, 6 displayed.");
    again.showMaximized();
    MainWindowFixture::Settle();
    fixture.Close();
    const std::string maximised = fixture.DataFile("Tovrelo.ini");
    // A maximised window is stored as state 2, and the width stays 640, the last normal size.
    EXPECT_NE(maximised.find("MainState=2\r\n"), std::string::npos);
    EXPECT_NE(maximised.find("MainWidth=640\r\n"), std::string::npos);

    FormTovrelo& third = fixture.Open();
    // State 2 read back opens the window maximised.
    EXPECT_TRUE(third.isMaximized());
}

TEST(MainWindow, ClosingWhileMinimisedWritesStateOneAndTheNextStartIsMinimised) {
    MainWindowFixture fixture;
    WriteBytes(fixture.data / "Tovrelo.ini",
               "[Windows]\r\nMainLeft=50\r\nMainTop=60\r\nMainWidth=610\r\nMainHight=430\r\n");
    FormTovrelo& window = fixture.Open();
    window.showMinimized();
    MainWindowFixture::Settle();
    ASSERT_TRUE(window.isMinimized());
    fixture.Close();
    const std::string ini = fixture.DataFile("Tovrelo.ini");
    // A minimised window is stored as state 1.
    EXPECT_NE(ini.find("MainState=1\r\n"), std::string::npos) << ini;
    // A minimised window has no place of its own; the last normal one stays.
    EXPECT_NE(ini.find("MainLeft=50\r\nMainTop=60\r\nMainWidth=610\r\nMainHight=430\r\n"),
              std::string::npos)
        << ini;

    FormTovrelo& again = fixture.Open();
    EXPECT_TRUE(again.isMinimized());
    // Checked through QWidget's own state flags as well as isMinimized.
    EXPECT_TRUE(again.QWidget::windowState() & Qt::WindowMinimized);
    again.showNormal();
    MainWindowFixture::Settle();
    // Restoring gives the size read from the file at start.
    EXPECT_EQ(again.size(), QSize(610, 430));
}

TEST(MainWindow, NegativeStoredPositionsAreUsedAsTheirAbsoluteValues) {
    MainWindowFixture fixture;
    WriteBytes(fixture.data / "Tovrelo.ini",
               "[Windows]\r\nMainLeft=-200\r\nMainTop=-30\r\nMainWidth=-500\r\nMainHight=450\r\n");
    FormTovrelo& window = fixture.Open();
    EXPECT_EQ(window.x(), 200);
    EXPECT_EQ(window.y(), 30);
    EXPECT_EQ(window.width(), 500);
    EXPECT_EQ(window.height(), 450);
}

TEST(MainWindow, TheTitleColumnFillsTheListBesideTheIcons) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    window.resize(700, 500);
    MainWindowFixture::Settle();
    // The vertical scroll bar's width comes from the style, so the expected title width follows
    // the platform.
    const int scrollBar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_EQ(window.List()->width(), 700);
    // For a 700-pixel window, the title column gets 700 less 44 less the scroll bar width.
    EXPECT_EQ(window.List()->columnWidth(1), 700 - 44 - scrollBar);
    EXPECT_EQ(window.minimumSize(), QSize(300, 400));
    EXPECT_EQ(window.maximumSize(), QSize(3000, 4000));
}

TEST(MainWindow, AFirstRunInAnEmptyDirectoryShowsAnEmptyList) {
    TemporaryDirectory empty;
    // Starts the app on an empty directory, without the fixture, so no data files exist.
    CTovreloApp app;
    app.Start(empty.Text());
    {
        FormTovrelo window(app);
        window.show();
        MainWindowFixture::Settle();
        EXPECT_EQ(window.StatusText(), "0 drivers available, 0 displayed.");
        // Closing the window inside the block ends its use before Finish writes the files.
        window.close();
    }
    app.Finish();
    EXPECT_TRUE(std::filesystem::exists(empty.Path() / "Apps.xml"));
    // System.lst is written even when empty, as zero bytes.
    EXPECT_EQ(ReadBytes(empty.Path() / "System.lst"), "");
    EXPECT_TRUE(std::filesystem::exists(empty.Path() / "Tovrelo.ini"));
    // Nothing was listed, so no driver list file is created.
    EXPECT_FALSE(std::filesystem::exists(empty.Path() / "Drivers.lst"));
}

}  // namespace
}  // namespace tovrelo::test
