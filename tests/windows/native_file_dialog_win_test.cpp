// Add... in the settings window asks for the executable with Windows' own
// file dialog, not Qt's: the window it opens is a system dialog (class
// "#32770") with the title Tovrelo gives it. Needs Qt's windows platform, so
// this program runs on a display (a virtual X server under Wine).

#ifdef _WIN32

#include <windows.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <string>

#include "windows/form_settings.h"
#include "windows/main_window_fixture.h"

namespace tovrelo::test {
namespace {

struct FoundDialog {
    std::wstring className;
    std::wstring title;
};

BOOL CALLBACK FindVisibleDialog(HWND window, LPARAM found) {
    wchar_t className[64] = {};
    wchar_t title[128] = {};
    if (!IsWindowVisible(window) || GetClassNameW(window, className, 64) == 0) {
        return TRUE;
    }
    GetWindowTextW(window, title, 128);
    if (std::wstring(title) == L"Add MAME program file path:") {
        *reinterpret_cast<FoundDialog*>(found) = {className, title};
        return FALSE;
    }
    return TRUE;
}

TEST(NativeFileDialog, AddAsksWithTheSystemsOwnDialog) {
    MainWindowFixture fixture;
    fixture.Open();
    FormSettings settings(*fixture.app);
    settings.show();
    FoundDialog found;
    int polls = 0;
    QTimer poll;
    // The dialog runs its own message loop, which still serves Qt's timers:
    // each poll looks for it and closes it once seen (either kind of dialog
    // takes WM_CLOSE as Cancel), or gives up.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        EnumThreadWindows(GetCurrentThreadId(), FindVisibleDialog,
                          reinterpret_cast<LPARAM>(&found));
        if (!found.title.empty() || ++polls > 300) {
            poll.stop();
            if (const HWND dialog = FindWindowW(nullptr, L"Add MAME program file path:")) {
                PostMessageW(dialog, WM_CLOSE, 0, 0);
            }
        }
    });
    poll.start(100);
    settings.Add();
    EXPECT_EQ(found.title, L"Add MAME program file path:");
    EXPECT_EQ(found.className, L"#32770");
    EXPECT_EQ(settings.ChangeCount(), 0);
    settings.close();
    fixture.Close();
}

}  // namespace
}  // namespace tovrelo::test

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "windows");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#endif
