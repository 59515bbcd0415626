// What assistive technology reads of the windows, asked the way Qt's bridge
// asks (the accessible interfaces). Qt sends the events that announce a
// change only while a platform with a bridge is read by a screen reader, so
// those are checked through the real bus, in tests/accessibility.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTableInterface>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <utility>

#include "controls/rich_edit_ctrl_ex.h"
#include "controls/status_bar_ex.h"
#include "support/scoped_variable.h"
#include "windows/command_ids.h"
#include "windows/form_info.h"
#include "windows/form_settings.h"
#include "windows/game_list_accessible.h"
#include "windows/game_list_view.h"
#include "windows/main_window_fixture.h"

namespace tovrelo::test {
namespace {

using ItemKeys = std::vector<std::pair<QString, QString>>;

// Gives the interface the bridge would ask for; Name copes with a null result.
QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// A missing interface reads as (none), so a failed expectation prints something instead of
// crashing.
QString Name(QAccessibleInterface* accessible) {
    return accessible == nullptr ? QStringLiteral("(none)") : accessible->text(QAccessible::Name);
}

// Reads the key bindings of the item's first action joined with semicolons, or nothing when the
// item has no actions.
QString Keys(QAccessibleInterface* item) {
    QAccessibleActionInterface* actions = item->actionInterface();
    if (actions == nullptr || actions->actionNames().isEmpty()) {
        return {};
    }
    return actions->keyBindingsForAction(actions->actionNames().first()).join(u';');
}

// The items of a menu as a screen reader lists them, separators left out,
// each with the keys it reads for it.
ItemKeys ReadMenu(QAccessibleInterface* menu) {
    // Separators still occupy child positions, so indexes used elsewhere count them even though
    // this list leaves them out.
    ItemKeys items;
    for (int i = 0; i < menu->childCount(); ++i) {
        QAccessibleInterface* item = menu->child(i);
        if (item->role() != QAccessible::Separator) {
            items.emplace_back(Name(item), Keys(item));
        }
    }
    return items;
}

// Returns the first child whose name matches exactly, or null when none does.
QAccessibleInterface* ChildNamed(QAccessibleInterface* parent, const QString& name) {
    for (int i = 0; i < parent->childCount(); ++i) {
        if (Name(parent->child(i)) == name) {
            return parent->child(i);
        }
    }
    return nullptr;
}

// The model's description of the shown row, which both the cells and the row headers are expected
// to read.
QString Description(const MainWindowFixture& fixture, int row) {
    return QString::fromStdU16String(
        fixture.window->Model().ShownEntry(static_cast<std::size_t>(row)).description);
}

// The main window shown and active, so that the list can take the focus.
FormTovrelo& OpenActive(MainWindowFixture& fixture) {
    FormTovrelo& window = fixture.Open();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    return window;
}

// The frame reads as a window named after the application, and the filter box takes its name from
// its label text.
TEST(WindowsAccessibility, TheMainWindowIsAFrameAndTheFilterBoxIsNamedByItsLabel) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    QAccessibleInterface* frame = Accessible(&window);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(Name(frame), "Tovrelo");
    QAccessibleInterface* box = Accessible(window.FilterBox());
    EXPECT_EQ(box->role(), QAccessible::EditableText);
    EXPECT_EQ(Name(box), "Show:");
    QAccessibleInterface* bar = Accessible(window.StatusBar());
    EXPECT_EQ(bar->role(), QAccessible::StatusBar);
    // While MAME's machines are being read, the bar says so after the counts.
    EXPECT_TRUE(Name(bar).startsWith("6 drivers available, 6 displayed."))
        << Name(bar).toStdString();
}

// The six stub games appear as a two-column table whose children are the two column headers
// followed by two cells per row, so six rows give 14 children. Each cell is checked against the
// model and against where it is drawn.
TEST(WindowsAccessibility, TheListIsATableOfTheShownGamesWithTheirSizes) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    QAccessibleInterface* list = Accessible(window.List());
    ASSERT_EQ(list->role(), QAccessible::Table);
    EXPECT_EQ(Name(list), "Games");
    QAccessibleTableInterface* table = list->tableInterface();
    ASSERT_NE(table, nullptr);
    // ShownCount is the model's count after filtering, which the table must equal.
    const int rows = static_cast<int>(window.Model().ShownCount());
    ASSERT_EQ(rows, 6);
    EXPECT_EQ(table->rowCount(), rows);
    EXPECT_EQ(table->columnCount(), 2);
    EXPECT_EQ(table->columnDescription(0), "Game");
    EXPECT_EQ(table->columnDescription(1), "Size");
    EXPECT_EQ(list->childCount(), 2 + 2 * rows);
    for (int column = 0; column < 2; ++column) {
        QAccessibleInterface* header = list->child(column);
        EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(Name(header), table->columnDescription(column));
    }
    for (int row = 0; row < rows; ++row) {
        SCOPED_TRACE(row);
        QAccessibleInterface* game = table->cellAt(row, 0);
        QAccessibleInterface* size = table->cellAt(row, 1);
        ASSERT_NE(game, nullptr);
        ASSERT_NE(size, nullptr);
        EXPECT_EQ(Name(game), Description(fixture, row));
        EXPECT_EQ(table->rowDescription(row), Description(fixture, row));
        EXPECT_EQ(Name(size), QString::fromStdU16String(
                                  window.Model().ShownSizeText(static_cast<std::size_t>(row))));
        // Every game in this fixture has the same size text.
        EXPECT_EQ(Name(size), "4 KB");
        EXPECT_EQ(Name(game->tableCellInterface()->columnHeaderCells().value(0)), "Game");
        // The tree is walked both ways: down by index, up by parent.
        for (QAccessibleInterface* cell : {game, size}) {
            const int index = list->indexOfChild(cell);
            EXPECT_EQ(list->child(index), cell);
            EXPECT_EQ(cell->parent(), list);
        }
        // CellChild must give the same child index the list reports, since the focus test below
        // looks cells up through it.
        EXPECT_EQ(list->indexOfChild(game), GameListAccessible::CellChild(row, 0));
        // Where each is drawn: the size at the row's right, the game before it.
        EXPECT_EQ(list->childAt(game->rect().center().x(), game->rect().center().y()), game);
        EXPECT_EQ(list->childAt(size->rect().center().x(), size->rect().center().y()), size);
        EXPECT_LT(game->rect().right(), size->rect().left());
    }
    // A row one past the end gives no cell.
    EXPECT_EQ(table->cellAt(rows, 0), nullptr);
}

// After typing, the table must shrink with the model: two titles containing pac- remain, so the
// children drop to 2 headers plus 2 times 2 cells, and the status bar's displayed count follows.
TEST(WindowsAccessibility, TypingInTheFilterChangesTheRowsAndTheCounts) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    QAccessibleTableInterface* table = Accessible(window.List())->tableInterface();
    // Row 5 exists before typing, so the null cell at row 2 afterwards shows the table really
    // shrank.
    ASSERT_NE(table->cellAt(5, 0), nullptr);
    QTest::keyClicks(window.FilterBox(), "pac-");
    MainWindowFixture::Settle();
    ASSERT_EQ(window.Model().ShownCount(), 2u);
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->rowDescription(0), "Ms. Pac-Man");
    EXPECT_EQ(table->rowDescription(1), "Pac-Man (Midway)");
    EXPECT_EQ(Name(table->cellAt(1, 0)), "Pac-Man (Midway)");
    EXPECT_EQ(table->cellAt(2, 0), nullptr);
    EXPECT_EQ(Accessible(window.List())->childCount(), 2 + 2 * 2);
    EXPECT_TRUE(
        Name(Accessible(window.StatusBar())).startsWith("6 drivers available, 2 displayed."));
}

// Moving down from row 0 selects row 1. Both of its cells are selected, but only the game cell is
// focused, so the row counts as two selected cells.
TEST(WindowsAccessibility, TheSelectedRowsGameIsFocusedAndSelected) {
    MainWindowFixture fixture;
    FormTovrelo& window = OpenActive(fixture);
    GameListView* list = window.List();
    QAccessibleInterface* accessible = Accessible(list);
    list->setFocus();
    // Focus must already be in the list for the Down key to act on it.
    ASSERT_TRUE(list->hasFocus());
    list->SelectRow(0);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->SelectedRow(), 1);
    QAccessibleInterface* game = accessible->child(GameListAccessible::CellChild(1, 0));
    QAccessibleInterface* size = accessible->child(GameListAccessible::CellChild(1, 1));
    EXPECT_TRUE(game->state().focused);
    EXPECT_TRUE(game->state().selected);
    EXPECT_FALSE(size->state().focused);
    EXPECT_TRUE(size->state().selected);
    EXPECT_FALSE(accessible->child(GameListAccessible::CellChild(0, 0))->state().selected);
    EXPECT_EQ(accessible->focusChild(), game);
    EXPECT_EQ(accessible->tableInterface()->selectedRows(), QList<int>{1});
    EXPECT_EQ(accessible->tableInterface()->selectedCellCount(), 2);
    // A screen reader may move the selection itself.
    EXPECT_TRUE(accessible->tableInterface()->selectRow(3));
    // Selecting through the table interface moves the view's own selected row.
    EXPECT_EQ(list->SelectedRow(), 3);
    // Away from the list, its row is selected but no longer focused.
    window.FilterBox()->setFocus();
    EXPECT_FALSE(accessible->child(GameListAccessible::CellChild(3, 0))->state().focused);
    // With the filter box focused, the list has no focus child at all.
    EXPECT_EQ(accessible->focusChild(), nullptr);
}

// Walks the menu bar as a screen reader does. The Game item carries its Alt key, its single child
// is the menu itself, and each item reads with the key of its first action.
TEST(WindowsAccessibility, TheGameMenuReadsEachItemWithItsKeys) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    QAccessibleInterface* bar = Accessible(window.MenuBar());
    QAccessibleInterface* game = ChildNamed(bar, "Game");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->role(), QAccessible::MenuItem);
    EXPECT_EQ(Keys(game), "Alt+G");
    ASSERT_EQ(game->childCount(), 1);
    QAccessibleInterface* menu = game->child(0);
    EXPECT_EQ(menu->object(), window.GameMenu());
    EXPECT_EQ(
        ReadMenu(menu),
        (ItemKeys{
            {"Run", "Enter"}, {"Run with", "W"}, {"Info", "Ctrl+I"}, {"System Driver Flag", "S"}}));
    QAccessibleInterface* flag = ChildNamed(menu, "System Driver Flag");
    ASSERT_EQ(flag->childCount(), 1);
    // A submenu is reached the same way, through the single child of its item.
    EXPECT_EQ(ReadMenu(flag->child(0)), (ItemKeys{{"Set", "Insert"}, {"Clear", "Delete"}}));
    QAccessibleInterface* info = ChildNamed(menu, "Info");
    EXPECT_EQ(info->parent(), menu);
    // Info is the third child counting separators too, so no separator stands before it.
    EXPECT_EQ(menu->indexOfChild(info), 2);
    // The accelerator text matches the key its action reads.
    EXPECT_EQ(info->text(QAccessible::Accelerator), "Ctrl+I");
    // Nothing is selected yet, so there is nothing to show information about.
    EXPECT_TRUE(info->state().disabled);
    fixture.SelectGame(u"galaga");
    EXPECT_FALSE(info->state().disabled);
    EXPECT_EQ(
        ReadMenu(ChildNamed(bar, "View")->child(0)),
        (ItemKeys{{"Show System Drivers", "S"}, {"Show Incomplete Sets", "I"}, {"Refresh", "F5"}}));
    EXPECT_TRUE(
        ChildNamed(ChildNamed(bar, "View")->child(0), "Show System Drivers")->state().checked);
    EXPECT_EQ(ReadMenu(ChildNamed(bar, "Session")->child(0)), (ItemKeys{{"End", "Ctrl+W"}}));
}

// The info callback is replaced by a counter, so pressing the item through its action interface is
// seen to run the command exactly once without opening a window.
TEST(WindowsAccessibility, PressingAMenuItemRunsItsCommand) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    fixture.SelectGame(u"galaga");
    int infos = 0;
    window.openInfoWindow = [&](const GameEntry&, QPoint) { ++infos; };
    QAccessibleInterface* info = ChildNamed(Accessible(window.GameMenu()), "Info");
    info->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(infos, 1);
}

TEST(WindowsAccessibility, TheInformationWindowIsADialogReadWithItsTextAndPicture) {
    MainWindowFixture fixture;
    // The stub's listing supplies the year, and a picture saved under artwork/pacman.png gives the
    // information window something to show.
    fixture.mame.SetListXml("pacman",
                            "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n"
                            "<machine name=\"pacman\"><description>Pac-Man (Midway)</description>"
                            "<year>1980</year></machine>\n</mame>\n");
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    std::filesystem::create_directories(fixture.mame.Folder() / "artwork");
    ASSERT_TRUE(image.save(
        QString::fromStdString((fixture.mame.Folder() / "artwork/pacman.png").string())));
    FormTovrelo& window = fixture.Open();
    fixture.SelectGame(u"pacman");
    // Running the command opens exactly one information window as a child of the main window.
    window.OnCommand(kCommandInfo);
    const auto opened = window.findChildren<FormInfo*>();
    ASSERT_EQ(opened.size(), 1);
    FormInfo* info = opened.first();
    QAccessibleInterface* dialog = Accessible(info);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(Name(dialog), "Pac-Man (Midway)");
    QAccessibleInterface* text = Accessible(info->Text());
    EXPECT_EQ(text->role(), QAccessible::StaticText);
    // The text's lines are joined with CR LF, and it begins with the description and the year.
    EXPECT_TRUE(Name(text).startsWith("Description: Pac-Man (Midway)\r\nYear: 1980\r\n"));
    QAccessibleInterface* picture = Accessible(info->Picture());
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_EQ(Name(picture), "Pac-Man (Midway)");
    info->close();
}

// The settings list is named by its caption and shows one row for the fixture's registered MAME,
// with Version and Full Path columns; each button reads its own text.
TEST(WindowsAccessibility, TheSettingsListIsNamedByItsCaptionAndItsButtonsByTheirTexts) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    FormSettings settings(*fixture.app, &window);
    QAccessibleInterface* list = Accessible(settings.List());
    EXPECT_EQ(list->role(), QAccessible::Table);
    EXPECT_EQ(Name(list), "MAME applications:");
    ASSERT_NE(list->tableInterface(), nullptr);
    EXPECT_EQ(list->tableInterface()->rowCount(), 1);
    EXPECT_EQ(list->tableInterface()->columnDescription(0), "Version");
    EXPECT_EQ(list->tableInterface()->columnDescription(1), "Full Path");
    for (QPushButton* button : {settings.AddButton(), settings.RemoveButton()}) {
        QAccessibleInterface* pressed = Accessible(button);
        EXPECT_EQ(pressed->role(), QAccessible::Button);
        EXPECT_EQ(Name(pressed), button->text());
    }
    // Add... pins the exact text, ellipsis included, beyond the buttons merely agreeing with
    // themselves.
    EXPECT_EQ(Name(Accessible(settings.AddButton())), "Add...");
}

// A first start with a MAME on the path: the empty list reads its hint,
// and the offer's button is inside it.
TEST(WindowsAccessibility, TheEmptyListReadsItsHintAndTheOffersButton) {
    MainWindowFixture fixture;
    // The stub's folder is put on PATH and both data files are removed, so the window starts with
    // nothing registered and offers to register the MAME it finds.
    const ScopedVariable path("PATH", MainWindowFixture::SearchPathWith(fixture.mame.Folder()));
    std::filesystem::remove(fixture.data / "Apps.xml");
    std::filesystem::remove(fixture.data / "Drivers.lst");
    FormTovrelo& window = fixture.Open();
    GameListView* view = window.List();
    // OffersRegistration must hold first, or the checks below would describe a different screen.
    ASSERT_TRUE(view->OffersRegistration());
    QAccessibleInterface* list = Accessible(view);
    EXPECT_EQ(list->tableInterface()->rowCount(), 0);
    EXPECT_EQ(list->text(QAccessible::Description),
              view->EmptyHint().title + u'\n' + view->EmptyHint().text);
    // With no rows, the children are the two column headers and the hint at index 2, which stands
    // for the viewport holding the offer's button.
    ASSERT_EQ(list->childCount(), 3);
    QAccessibleInterface* hint = list->child(2);
    EXPECT_EQ(hint->object(), view->viewport());
    EXPECT_EQ(list->indexOfChild(hint), 2);
    EXPECT_EQ(Name(hint), "No MAME is registered yet");
    EXPECT_EQ(hint->text(QAccessible::Description), view->EmptyHint().text);
    QAccessibleInterface* button = ChildNamed(hint, "Register this MAME");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->role(), QAccessible::Button);
    // The button's parent is the viewport's interface, so it is reached under the hint rather than
    // beside it.
    EXPECT_EQ(button->parent()->object(), view->viewport());
}

}  // namespace
}  // namespace tovrelo::test
