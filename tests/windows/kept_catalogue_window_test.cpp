// The program's next start shows the catalogue the last one kept, the same
// rows, before the list files are read; a command that changes them waits
// for them and is kept.

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "platform/file_system.h"
#include "support/file_ages.h"
#include "windows/command_ids.h"
#include "windows/main_window_fixture.h"

namespace tovrelo::test {
namespace {

std::vector<std::u16string> ShownNames(FormTovrelo& window) {
    std::vector<std::u16string> names;
    for (std::size_t row = 0; row < window.Model().ShownCount(); ++row) {
        names.push_back(window.Model().ShownEntry(row).shortName);
    }
    return names;
}

bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

TEST(KeptCatalogueWindow, TheNextStartShowsTheSameRowsAndSetWaitsForTheLists) {
    MainWindowFixture fixture;
    WaitUntilTheProgramHasSettled();
    // The first start asks MAME for its machine facts, which the second
    // start's catalogue is kept with.
    std::vector<std::u16string> scanned;
    for (int start = 0; start < 2; ++start) {
        AgeRecentChanges(fixture.directory.Path(), start);
        FormTovrelo& window = fixture.MakeAsTheProgramStarts();
        window.show();
        ASSERT_TRUE(WaitFor([&] { return fixture.app->machineFacts.Idle(); }));
        MainWindowFixture::Settle();
        scanned = ShownNames(window);
        fixture.Close();
    }
    ASSERT_TRUE(std::filesystem::exists(fixture.DataPath("Catalogue.lst")));
    AgeRecentChanges(fixture.directory.Path(), 2);

    FormTovrelo& window = fixture.MakeAsTheProgramStarts();
    MainWindowFixture::Settle();
    EXPECT_EQ(ShownNames(window), scanned);
    EXPECT_EQ(window.StatusText(), "6 drivers available, 6 displayed.");
    // Not shown yet, so not painted: the lists are still to be read.
    EXPECT_TRUE(fixture.app->state.driverDescriptions.empty());

    fixture.SelectGame(u"pacman");
    window.OnCommand(kCommandSetSystemDriver);
    MainWindowFixture::Settle();
    EXPECT_EQ(fixture.app->state.driverDescriptions.size(), 7u);
    EXPECT_TRUE(fixture.app->state.systemDrivers.Contains(fixture.RomFile("pacman.zip")));
    EXPECT_EQ(ShownNames(window), scanned);
    fixture.Close();
    const auto kept = platform::ReadFileBytes(PathText(fixture.DataPath("System.lst")));
    ASSERT_TRUE(kept.has_value());
    EXPECT_NE(kept->find("pacman.zip"), std::string::npos);
}

}  // namespace
}  // namespace tovrelo::test
