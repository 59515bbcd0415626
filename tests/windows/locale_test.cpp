// The windows under a user locale with a decimal comma. QApplication takes the
// C library's locale from the environment when it is made, so this program
// has its own main that sets the environment first.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/prerequisites.h"
#include "support/scoped_locale.h"
#include "windows/main_window_fixture.h"

namespace tovrelo {
namespace {

bool CommaLocaleActive() {
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 1.5);
    return std::string(printed) == "1,5";
}

std::u16string SizeTextOf(test::MainWindowFixture& fixture, std::u16string_view shortName) {
    const int row = fixture.RowOf(shortName);
    return row < 0 ? u"(not shown)"
                   : fixture.window->Model().ShownSizeText(static_cast<std::size_t>(row));
}

TEST(CommaLocale, TheGameListShowsSizesWithAPoint) {
    if (!CommaLocaleActive()) {
        TOVRELO_MISSING_PREREQUISITE("the locale " << test::kCommaLocale << " is not generated");
    }
    test::MainWindowFixture fixture;
    fixture.mame.AddRom("galaga", 512);
    fixture.mame.AddRom("mspacman", 1536);
    fixture.mame.AddRom("dkong", 4404019);
    fixture.Open();
    const std::pair<const char16_t*, const char16_t*> expected[] = {
        {u"pacman", u"4 KB"},
        {u"galaga", u"512 Bytes"},
        {u"mspacman", u"1.5 KB"},
        {u"dkong", u"4.2 MB"},
    };
    for (const auto& [shortName, size] : expected) {
        EXPECT_EQ(SizeTextOf(fixture, shortName), size)
            << QString::fromStdU16String(shortName).toStdString();
    }
    fixture.Close();
}

}  // namespace
}  // namespace tovrelo

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#ifdef _WIN32
    // Qt does not set the C library's locale on Windows; the user's own (Qt's
    // system locale) is Wine's from the LANG the test starts with.
    std::setlocale(LC_ALL, tovrelo::test::kCommaLocale);
#else
    setenv("LC_ALL", tovrelo::test::kCommaLocale, 1);
#endif
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
