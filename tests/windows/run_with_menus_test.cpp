// The "Run with" menus show the executables' versions, which arrive after the
// list at start-up: the list does not wait for them, the menus do.

#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QEvent>
#include <QMenu>

#include "windows/game_list_view.h"
#include "windows/main_window_fixture.h"

namespace tovrelo::test {
namespace {

TEST(RunWithMenus, TheListShowsBeforeTheVersionsAndTheMenusFollowThem) {
    MainWindowFixture fixture;
    fixture.mame.Set(StubSwitch::kHeld);
    FormTovrelo& window = fixture.OpenWithoutWaiting();
    // The stub holds its answer, so only the list can be in.
    EXPECT_EQ(window.Model().ShownCount(), 6u);
    EXPECT_EQ(window.StatusText(), "6 drivers available, 6 displayed.");
#ifndef _WIN32
    // A Windows program's version is read from its file, without asking it:
    // there the menus may be in at once.
    EXPECT_FALSE(fixture.app->runWithMenu);
#endif

    fixture.mame.Clear(StubSwitch::kHeld);
    fixture.WaitForRunWithMenus();
    ASSERT_TRUE(fixture.app->runWithMenu);
    ASSERT_EQ(fixture.app->runWithMenu->actions().size(), 1);
    EXPECT_EQ(fixture.app->runWithMenu->actions()[0]->text(), "MAME 0.251");
    EXPECT_EQ(fixture.app->runWithPopup->actions()[0]->text(), "MAME 0.251");
    EXPECT_EQ(fixture.app->state.lastRunWithCommandId, 50002);
    // The Game menu holds the new popup in the place of the resource's.
    EXPECT_EQ(window.GameMenu()->actions()[1]->menu(), fixture.app->runWithMenu.get());
}

// Paints of a widget, counted.
class PaintCount : public QObject {
  public:
    explicit PaintCount(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int paints = 0;
};

// At start-up the executables are asked for their versions only once the
// first list is on the screen: until then, both cores have the list to make.
TEST(RunWithMenus, AtStartUpTheVersionsAreAskedForOnceTheListIsPainted) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.MakeAsTheProgramStarts();
    EXPECT_EQ(window.Model().Catalogue().size(), 6u);
    EXPECT_TRUE(fixture.app->state.ApplicationVersionReadsWaiting());
    EXPECT_FALSE(fixture.app->state.ApplicationVersionsReady());

    const auto* painted = new PaintCount(window.List()->viewport());
    window.show();
    QElapsedTimer timer;
    timer.start();
    while ((painted->paints == 0 || window.StatusText().isEmpty()) && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_GT(painted->paints, 0);
    EXPECT_EQ(window.StatusText(), "6 drivers available, 6 displayed.");
    QCoreApplication::processEvents();  // the start queued by the paint
    EXPECT_FALSE(fixture.app->state.ApplicationVersionReadsWaiting());

    fixture.WaitForRunWithMenus();
    ASSERT_TRUE(fixture.app->runWithMenu);
    EXPECT_EQ(fixture.app->runWithMenu->actions()[0]->text(), "MAME 0.251");
}

TEST(RunWithMenus, OpeningTheGameMenuWaitsForTheVersions) {
    MainWindowFixture fixture;
    fixture.mame.Set(StubSwitch::kDelay, "300");
    FormTovrelo& window = fixture.OpenWithoutWaiting();
    // Whether the answer is in yet or not, the menu opens with it.
    window.GameMenu()->popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(fixture.app->runWithMenu);
    const auto items = fixture.app->runWithMenu->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), "MAME 0.251");
    EXPECT_EQ(window.GameMenu()->actions()[1]->menu(), fixture.app->runWithMenu.get());
    window.GameMenu()->close();
}

TEST(RunWithMenus, ARefreshAfterStartUpBuildsTheMenusAtOnce) {
    MainWindowFixture fixture;
    fixture.Open();
    const QMenu* first = fixture.app->runWithMenu.get();
    fixture.window->RefreshCatalogue();
    // No event has run: the versions are in, so the menus are replaced now.
    ASSERT_TRUE(fixture.app->runWithMenu);
    EXPECT_NE(fixture.app->runWithMenu.get(), first);
    EXPECT_EQ(fixture.app->runWithMenu->actions()[0]->text(), "MAME 0.251");
}

}  // namespace
}  // namespace tovrelo::test
