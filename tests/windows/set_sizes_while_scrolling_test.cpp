// The sizes of the sets are worked out away from the window's thread: with
// every look at a set taking long, as on a slow network share, paging
// through the list never waits for one, and each row draws its size once it
// is known.
#include <gtest/gtest.h>

#include <QEvent>
#include <QTest>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>

#include "platform/system_calls.h"
#include "support/temporary_directory.h"
#include "windows/game_list_view.h"
#include "windows/main_window_fixture.h"

namespace tovrelo::test {
namespace {

std::atomic<std::thread::id> windowThread;
std::atomic<int> looksOnWindowThread{0};
std::atomic<int> looksElsewhere{0};

// Looks at ROM sets are slow; the list files are looked at as ever.
int SlowStat(const char* path, struct stat* info) {
    if (!std::string_view(path).ends_with(".zip")) {
        return ::stat(path, info);
    }
    if (std::this_thread::get_id() == windowThread.load()) {
        ++looksOnWindowThread;
    } else {
        ++looksElsewhere;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return ::stat(path, info);
}

// Every row of the page shown has its size known.
bool PageSized(FormTovrelo& window) {
    GameListView* list = window.List();
    const int first = list->rowAt(0);
    int last = list->rowAt(list->viewport()->height() - 1);
    last = last < 0 ? list->model()->rowCount() - 1 : last;
    for (int row = first; row <= last; ++row) {
        if (window.Model().KnownSizeText(static_cast<std::size_t>(row)).empty()) {
            return false;
        }
    }
    return first >= 0;
}

// Notes whether the page was fully sized when the list was last painted.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(FormTovrelo& window) : window_(window) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            paintedSized = PageSized(window_);
        }
        return false;
    }
    bool paintedSized = false;

  private:
    FormTovrelo& window_;
};

TEST(SetSizesWhileScrolling, PagingNeverWaitsForASizeAndEachRowShowsItsOwnOnceKnown) {
    MainWindowFixture fixture;
    std::string drivers;
    for (int i = 0; i < 600; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "game%03d", i);
        fixture.mame.AddRom(name, 1024 * static_cast<std::size_t>(1 + i % 7));
        drivers += std::string(name) + "=Game number " + std::to_string(1000 + i) + "\r\n";
    }
    WriteBytes(fixture.data / "Drivers.lst", ReadBytes(fixture.data / "Drivers.lst") + drivers);
    windowThread = std::this_thread::get_id();
    struct Restore {
        ~Restore() { platform::ResetSystemCalls(); }
    } restore;
    platform::Calls().stat = SlowStat;

    // Started as the program starts: the catalogue is listed without sizes.
    FormTovrelo& window = fixture.MakeAsTheProgramStarts();
    window.show();
    fixture.WaitForRunWithMenus();
    ASSERT_GT(window.Model().ShownCount(), 600u);
    // Rows shown already may have theirs from the look-ups by now; the
    // entries themselves came without.
    for (const GameEntry& entry : window.Model().Catalogue()) {
        ASSERT_EQ(entry.sizeText, u"") << "the sizes were listed";
    }
    GameListView* list = window.List();
    PaintWatch watch(window);
    list->viewport()->installEventFilter(&watch);
    list->setFocus();
    list->SelectRow(0);
    for (int page = 0; page < 20; ++page) {
        QTest::keyClick(list, Qt::Key_PageDown);
        MainWindowFixture::Settle();
    }
    EXPECT_GT(list->rowAt(0), 100) << "the list has paged down";
    QTRY_VERIFY_WITH_TIMEOUT(PageSized(window), 20000);
    // Drawn again once the last of them came in, without anything else
    // moving the list.
    QTRY_VERIFY_WITH_TIMEOUT(watch.paintedSized, 5000);
    const std::size_t row = static_cast<std::size_t>(list->rowAt(0));
    EXPECT_EQ(window.Model().KnownSizeText(row), window.Model().ShownSizeText(row));

    EXPECT_EQ(looksOnWindowThread.load(), 0);
    EXPECT_GT(looksElsewhere.load(), 0);
    list->viewport()->removeEventFilter(&watch);
    fixture.Close();
}

}  // namespace
}  // namespace tovrelo::test
