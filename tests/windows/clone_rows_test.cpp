// Rows of clones in the main window: a parent's zip lists the clones
// Clones.lst names for it, and they run and flag as rows of their own.
#include <gtest/gtest.h>

#include <QTest>

#include "platform/unicode.h"
#include "windows/command_ids.h"
#include "windows/game_list_view.h"
#include "windows/main_window_fixture.h"

namespace tovrelo::test {
namespace {

using platform::ToUtf8;

bool IsSystemDriver(FormTovrelo& window, const MainWindowFixture& fixture,
                    std::u16string_view shortName) {
    const int row = fixture.RowOf(shortName);
    return row >= 0 && window.Model().ShownEntry(static_cast<std::size_t>(row)).isSystemDriver;
}

TEST(CloneRows, AParentsZipListsItsCloneWhichRunsUnderItsOwnName) {
    MainWindowFixture fixture;
    // galaxian has no zip of its own; here it counts as a clone of galaga.
    WriteBytes(fixture.data / "Clones.lst", "galaxian=galaga\r\n");
    FormTovrelo& window = fixture.Open();
    ASSERT_GE(fixture.RowOf(u"galaxian"), 0);
    EXPECT_EQ(
        window.Model().ShownEntry(static_cast<std::size_t>(fixture.RowOf(u"galaxian"))).romPath,
        fixture.RomFile("galaga.zip"));

    fixture.SelectGame(u"galaxian");
    window.List()->setFocus();
    QTest::keyClick(window.List(), Qt::Key_Return);
    const auto log = fixture.WaitForPlayLog(fixture.mame, 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "galaxian\t" + ToUtf8(fixture.mame.DirectoryText()));
}

TEST(CloneRows, FlaggingACloneFlagsEveryRowOfItsSetAtOnce) {
    MainWindowFixture fixture;
    WriteBytes(fixture.data / "Clones.lst", "galaxian=galaga\r\n");
    FormTovrelo& window = fixture.Open();
    fixture.SelectGame(u"galaxian");
    window.OnCommand(kCommandSetSystemDriver);
    MainWindowFixture::Settle();
    EXPECT_TRUE(IsSystemDriver(window, fixture, u"galaxian"));
    EXPECT_TRUE(IsSystemDriver(window, fixture, u"galaga"));
    EXPECT_FALSE(IsSystemDriver(window, fixture, u"pacman"));

    fixture.SelectGame(u"galaga");
    window.OnCommand(kCommandClearSystemDriver);
    MainWindowFixture::Settle();
    EXPECT_FALSE(IsSystemDriver(window, fixture, u"galaxian"));
    EXPECT_FALSE(IsSystemDriver(window, fixture, u"galaga"));
}

TEST(CloneRows, WithoutClonesLstTheParentIsListedAlone) {
    MainWindowFixture fixture;
    fixture.Open();
    EXPECT_GE(fixture.RowOf(u"galaga"), 0);
    EXPECT_EQ(fixture.RowOf(u"galaxian"), -1);
}

}  // namespace
}  // namespace tovrelo::test
