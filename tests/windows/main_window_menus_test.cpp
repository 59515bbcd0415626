// The main window's menus as the user meets them: every way of opening the
// Game menu and the "Run with" pop-up, where they open, the colours they are
// painted in, and the texts, shortcuts and states of every item.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>

#include "controls/rich_edit_ctrl_ex.h"
#include "windows/command_ids.h"
#include "windows/game_list_view.h"
#include "windows/main_window_fixture.h"

namespace tovrelo::test {
namespace {

// Where a menu opened by the action showed, or nothing when none did. The
// menu is closed again before the answer is given.
struct OpenedMenu {
    QMenu* menu = nullptr;
    QPoint position;
};

OpenedMenu MenuOpenedBy(const std::function<void()>& action) {
    action();
    MainWindowFixture::Settle();
    OpenedMenu opened;
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        opened = {menu, menu->pos()};
        menu->close();
        MainWindowFixture::Settle();
    }
    return opened;
}

QPoint RowCorner(FormTovrelo& window, int row) {
    GameListView* list = window.List();
    return list->viewport()->mapToGlobal(list->visualRect(list->model()->index(row, 0)).topLeft());
}

// The selected row is the second one, so that "at the row" and "at the top of
// the list" are different places, and the window sits where its menus fit on
// the screen.
class MenuWaysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = &fixture.Open();
        window->move(20, 20);
        window->resize(600, 420);
        MainWindowFixture::Settle();
        fixture.SelectGame(u"galaga");
        ASSERT_EQ(window->List()->SelectedRow(), 1);
        window->List()->setFocus();
    }

    MainWindowFixture fixture;
    FormTovrelo* window = nullptr;
};

TEST_F(MenuWaysTest, RightClickOpensTheGameMenuAtTheCursor) {
    GameListView* list = window->List();
    const QPoint inViewport(150, 90);
    const QPoint inWindow = list->viewport()->mapTo(window, inViewport);
    // Through the window, as the platform delivers the button: the context
    // menu event comes from the press itself.
    const OpenedMenu opened = MenuOpenedBy(
        [&] { QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, inWindow); });
    EXPECT_EQ(opened.menu, window->GameMenu());
    EXPECT_EQ(opened.position, list->viewport()->mapToGlobal(inViewport));
}

TEST_F(MenuWaysTest, ShiftF10OpensTheGameMenuAtTheSelectedRow) {
    // X11 gives Shift+F10 as a plain key press, in the list and elsewhere in
    // the window.
    for (QWidget* target :
         {static_cast<QWidget*>(window->List()), static_cast<QWidget*>(window->FilterBox())}) {
        target->setFocus();
        const OpenedMenu opened =
            MenuOpenedBy([&] { QTest::keyClick(target, Qt::Key_F10, Qt::ShiftModifier); });
        EXPECT_EQ(opened.menu, window->GameMenu()) << target->metaObject()->className();
        EXPECT_EQ(opened.position, RowCorner(*window, 1)) << target->metaObject()->className();
    }
    // F10 alone is not the menu key.
    window->List()->setFocus();
    EXPECT_EQ(MenuOpenedBy([&] { QTest::keyClick(window->List(), Qt::Key_F10); }).menu, nullptr);
}

TEST_F(MenuWaysTest, TheMenuKeyOpensTheGameMenuAtTheSelectedRow) {
    GameListView* list = window->List();
    // X11 gives the menu key as a key press followed by a keyboard context
    // menu event at the mouse cursor.
    const OpenedMenu opened = MenuOpenedBy([&] {
        QTest::keyClick(list, Qt::Key_Menu);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                list->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(list->viewport(), &event);
    });
    EXPECT_EQ(opened.menu, window->GameMenu());
    EXPECT_EQ(opened.position, RowCorner(*window, 1));

    // Without a selection neither key opens anything.
    list->SelectRow(-1);
    MainWindowFixture::Settle();
    EXPECT_EQ(MenuOpenedBy([&] {
                  QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                          list->viewport()->mapToGlobal(QPoint(5, 5)));
                  QApplication::sendEvent(list->viewport(), &event);
              }).menu,
              nullptr);
    EXPECT_EQ(MenuOpenedBy([&] { QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier); }).menu,
              nullptr);
}

TEST_F(MenuWaysTest, F9OpensTheRunWithPopupAtTheTopLeftOfTheList) {
    const OpenedMenu opened = MenuOpenedBy([&] { QTest::keyClick(window->List(), Qt::Key_F9); });
    ASSERT_NE(opened.menu, nullptr);
    EXPECT_EQ(opened.menu, fixture.app->runWithPopup.get());
    EXPECT_EQ(opened.position, window->List()->viewport()->mapToGlobal(QPoint(0, 0)));
    // The pop-up belongs to the window, so that it opens over it.
    EXPECT_EQ(opened.menu->parentWidget(), window);
    EXPECT_EQ(fixture.app->runWithMenu->parentWidget(), window);
}

// A dark desktop theme: the list's background (Base) differs from the
// window's (Window), so a menu left in the window colour shows.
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

// The share of the menu's pixels drawn in the colour.
double ShareOfColour(QMenu* menu, const QColor& colour) {
    const QImage image = menu->grab().toImage();
    qsizetype hits = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            hits += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
        }
    }
    return static_cast<double>(hits) / (image.width() * image.height());
}

TEST(MainWindowMenus, EveryMenuIsPaintedInTheThemeColour) {
    const QPalette original = QApplication::palette();
    QApplication::setPalette(DarkPalette());
    {
        MainWindowFixture fixture;
        FormTovrelo& window = fixture.Open();
        fixture.SelectGame(u"pacman");
        const QColor background = fixture.app->palette.windowBackground;
        ASSERT_EQ(background, QColor(0x1e, 0x22, 0x2a));
        QMenu* help = nullptr;
        QMenu* flag = nullptr;
        for (QAction* action : window.MenuBar()->actions()) {
            help = action->text() == "&Help" ? action->menu() : help;
        }
        for (QAction* action : window.GameMenu()->actions()) {
            flag = action->text() == "&System Driver Flag" ? action->menu() : flag;
        }
        ASSERT_NE(help, nullptr);
        ASSERT_NE(flag, nullptr);
        const std::pair<const char*, QMenu*> menus[] = {
            {"Game", window.GameMenu()},
            {"View", window.ViewMenu()},
            {"Help", help},
            {"System Driver Flag", flag},
            {"Run with", fixture.app->runWithMenu.get()},
            {"Run with pop-up", fixture.app->runWithPopup.get()},
        };
        for (const auto& [name, menu] : menus) {
            ASSERT_NE(menu, nullptr) << name;
            menu->popup(window.mapToGlobal(QPoint(30, 40)));
            MainWindowFixture::Settle();
            EXPECT_EQ(QApplication::activePopupWidget(), menu) << name;
            // Items, margins and the empty area: everything but the texts,
            // the frame and the separators.
            EXPECT_GT(ShareOfColour(menu, background), 0.6) << name;
            menu->close();
            MainWindowFixture::Settle();
        }
        // A refresh makes new "Run with" menus; they are painted too.
        window.RefreshCatalogue();
        MainWindowFixture::Settle();
        for (QMenu* menu : {fixture.app->runWithMenu.get(), fixture.app->runWithPopup.get()}) {
            menu->popup(window.mapToGlobal(QPoint(30, 40)));
            MainWindowFixture::Settle();
            EXPECT_GT(ShareOfColour(menu, background), 0.6);
            menu->close();
        }
    }
    QApplication::setPalette(original);
}

// The text as the menu shows it: the item's text with its ampersand, and the
// shortcut after a tab.
QString Shown(const QAction* action) {
    if (action->isSeparator()) {
        return QStringLiteral("-");
    }
    const QString text = action->text();
    if (text.contains(u'\t') || action->shortcut().isEmpty()) {
        return text;
    }
    return text + u'\t' + action->shortcut().toString(QKeySequence::NativeText);
}

TEST(MainWindowMenus, TextsShortcutsAndStatesOfEveryItem) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    QStringList bar;
    for (const QAction* action : window.MenuBar()->actions()) {
        bar << action->text();
    }
    EXPECT_EQ(bar, QStringList({"&Session", "&View", "&Game", "S&ettings", "&Help"}));

    enum State { kAlways, kWithSelection, kNever };
    struct Item {
        const char* menu;
        const char* shown;
        State state;
    };
    const Item items[] = {
        {"&Session", "&End\tCtrl+W", kAlways},
        {"&View", "Show &System Drivers", kAlways},
        {"&View", "Show &Incomplete Sets", kAlways},
        {"&View", "&Refresh\tF5", kAlways},
        {"&Game", "&Run\tEnter", kWithSelection},
        {"&Game", "Run &with", kAlways},  // the sub-menu's items follow the selection
        {"&Game", "&Info\tCtrl+I", kWithSelection},
        {"&Game", "-", kAlways},
        {"&Game", "&System Driver Flag", kAlways},
        {"&System Driver Flag", "&Set\tInsert", kWithSelection},
        {"&System Driver Flag", "&Clear\tDelete", kWithSelection},
        {"S&ettings", "&Change", kAlways},
        {"S&ettings", "&Reset", kNever},
        {"&Help", "&Release Notes", kAlways},
        {"&Help", "&Home Page", kAlways},
        {"&Help", "-", kAlways},
        {"&Help", "&About\tShift+F1", kAlways},
    };
    // Every menu's items in order, found from the menu bar down.
    QMap<QString, QList<QAction*>> found;
    std::function<void(QMenu*)> collect = [&](QMenu* menu) {
        found[menu->title()] = menu->actions();
        for (QAction* action : menu->actions()) {
            if (action->menu() != nullptr) {
                collect(action->menu());
            }
        }
    };
    for (QAction* action : window.MenuBar()->actions()) {
        collect(action->menu());
    }
    for (const bool selected : {false, true}) {
        window.List()->SelectRow(selected ? 0 : -1);
        MainWindowFixture::Settle();
        QMap<QString, int> next;
        for (const Item& item : items) {
            const auto& actions = found[item.menu];
            const int index = next[item.menu]++;
            ASSERT_LT(index, actions.size()) << item.menu;
            const QAction* action = actions[index];
            EXPECT_EQ(Shown(action), item.shown) << item.menu << " " << index;
            const bool enabled =
                item.state == kAlways || (item.state == kWithSelection && selected);
            EXPECT_EQ(action->isEnabled(), enabled) << item.shown << " selected " << selected;
        }
        for (auto menu = next.cbegin(); menu != next.cend(); ++menu) {
            EXPECT_EQ(found[menu.key()].size(), menu.value()) << menu.key().toStdString();
        }
        for (const QAction* item : fixture.app->runWithMenu->actions()) {
            EXPECT_EQ(item->isEnabled(), selected);
        }
    }
    // The items are the window's actions for their commands.
    EXPECT_EQ(found["&Game"][0], window.Action(kCommandRun));
    EXPECT_EQ(found["&Game"][2], window.Action(kCommandInfo));
    EXPECT_EQ(found["&System Driver Flag"][0], window.Action(kCommandSetSystemDriver));
    EXPECT_EQ(found["&View"][0], window.Action(kCommandShowSystemDrivers));
    EXPECT_TRUE(window.Action(kCommandShowSystemDrivers)->isCheckable());
}

// The main window under a dark Fusion theme with its Game menu dropped down
// from the menu bar, as one picture: the menu's pixels are the theme colour.
// With TOVRELO_SCREENSHOT_DIR set, the picture is saved there for the docs.
TEST(MainWindowMenus, ADarkThemeShowsTheGameMenuInTheThemeColour) {
    const QPalette original = QApplication::palette();
    const QString originalStyle = QApplication::style()->name();
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(DarkPalette());
    {
        MainWindowFixture fixture;
        FormTovrelo& window = fixture.Open();
        window.resize(620, 360);
        MainWindowFixture::Settle();
        QTest::keyClicks(window.FilterBox(), "a");
        MainWindowFixture::Settle();
        fixture.SelectGame(u"mspacman");
        window.List()->setFocus();
        QMenu* game = window.GameMenu();
        const QRect title = window.MenuBar()->actionGeometry(game->menuAction());
        window.MenuBar()->setActiveAction(game->menuAction());
        MainWindowFixture::Settle();
        ASSERT_EQ(QApplication::activePopupWidget(), game);
        // The pointer rests on "Info".
        QTest::mouseMove(game, game->actionGeometry(window.Action(kCommandInfo)).center());
        game->setActiveAction(window.Action(kCommandInfo));
        MainWindowFixture::Settle();
        EXPECT_EQ(game->pos(), window.MenuBar()->mapToGlobal(title.bottomLeft() + QPoint(0, 1)));

        QImage picture = window.grab().toImage();
        {
            QPainter painter(&picture);
            painter.drawPixmap(game->pos() - window.mapToGlobal(QPoint(0, 0)), game->grab());
        }
        const QColor background = fixture.app->palette.windowBackground;
        const QPoint inMenu =
            game->pos() - window.mapToGlobal(QPoint(0, 0)) + QPoint(game->width() - 4, 4);
        EXPECT_EQ(picture.pixelColor(inMenu), background);
        EXPECT_GT(ShareOfColour(game, background), 0.5);
        // The item under the pointer keeps the highlight.
        const QImage menuPixels = game->grab().toImage();
        const QRect info = game->actionGeometry(window.Action(kCommandInfo));
        int highlighted = 0;
        for (int y = info.top(); y <= info.bottom(); ++y) {
            for (int x = info.left(); x <= info.right(); ++x) {
                highlighted +=
                    menuPixels.pixelColor(x, y) == fixture.app->palette.highlightBackground;
            }
        }
        EXPECT_GT(highlighted, info.width() * info.height() / 2);
        const QString folder = qEnvironmentVariable("TOVRELO_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            EXPECT_TRUE(picture.save(folder + QStringLiteral("/dark-theme-game-menu.png")));
        }
        window.MenuBar()->setActiveAction(nullptr);
        game->close();
        MainWindowFixture::Settle();
    }
    QApplication::setPalette(original);
    QApplication::setStyle(originalStyle);
}

}  // namespace
}  // namespace tovrelo::test
