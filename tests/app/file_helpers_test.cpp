/*
 * Tests the app's file helpers: FileExists, path splitting, GetModulePaths, EnsureFileExists and
 * FormatSize. Every test that touches the disk builds its files in its own temporary directory.
 * The FormatSize cases live in one shared helper, which runs once under the default locale and
 * once under a decimal-comma locale, so both must give the same text.
 */
#include "app/file_helpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/file_system.h"
#include "platform/unicode.h"
#include "support/prerequisites.h"
#include "support/scoped_current_directory.h"
#include "support/scoped_locale.h"
#include "support/system_path.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

using test::TemporaryDirectory;
using test::WriteBytes;

TEST(FileExists, TrueForExistingFilesOnly) {
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / "mame", "x");
    EXPECT_TRUE(FileExists(dir.Text("mame")));
    // The directory itself exists, yet it is not counted as a file.
    EXPECT_FALSE(FileExists(dir.Text()));
    EXPECT_FALSE(FileExists(dir.Text("missing")));
    // A leading separator counts as a unit, so "/a" is three units.
    EXPECT_FALSE(FileExists(u"/a"));  // three units or fewer never count
    EXPECT_FALSE(FileExists(u""));
}

// A bare drive root such as C:\ must never count as a file, so no path of
// three units does, even one naming a file that exists.
TEST(FileExists, ThreeUnitsOrFewerNeverCountEvenWhenTheFileExists) {
    TemporaryDirectory dir;
    std::filesystem::create_directories(dir.Path() / "d");
    // Every name is written to disk, so a false result can only come from the length rule and
    // never from a missing file.
    for (const char* name : {"a", "ab", "abc", "abcd", "d/e", "d/ef"}) {
        WriteBytes(dir.Path() / name, "x");
    }
    // Relative paths resolve against the temporary directory. So "abc" and "d/e" name real files
    // yet must be false, while the four-unit "abcd" and "d/ef" must be true.
    test::ScopedCurrentDirectory current(dir.Path());
    const std::pair<const char16_t*, bool> cases[] = {
        {u"a", false},   {u"ab", false},  {u"abc", false},
        {u"d/e", false}, {u"abcd", true}, {u"d/ef", true},
    };
    for (const auto& [path, exists] : cases) {
        EXPECT_EQ(FileExists(path), exists) << platform::ToUtf8(path);
    }
}

TEST(PathSplitting, NamesExtensionsAndParents) {
    using test::SystemPath;
    // The second argument keeps the extension. Only the last dot splits the name, so "a.b.zip"
    // gives "a.b".
    EXPECT_EQ(GetFileName(SystemPath(u"/roms/pacman.zip"), false), u"pacman");
    EXPECT_EQ(GetFileName(SystemPath(u"/roms/pacman.zip"), true), u"pacman.zip");
    EXPECT_EQ(GetFileName(u"pacman", false), u"pacman");
    EXPECT_EQ(GetFileName(SystemPath(u"/roms/a.b.zip"), false), u"a.b");
    EXPECT_EQ(GetFileName(SystemPath(u"/roms/"), true), u"");
    EXPECT_EQ(GetFileExtension(SystemPath(u"/mame/mame.exe")), u"exe");
    EXPECT_EQ(GetFileExtension(SystemPath(u"/mame/mame")), u"");
    // The extension is whatever follows the last dot, even when that dot lies in a directory name:
    // "/a.b/mame" gives "b/mame".
    EXPECT_EQ(GetFileExtension(SystemPath(u"/a.b/mame")), SystemPath(u"b/mame"));
    EXPECT_EQ(GetParentDirectory(SystemPath(u"/mame/mame"), false), SystemPath(u"/mame"));
    // The second argument keeps a trailing separator. Trailing separators of the input are passed
    // over first, so "/mame/roms//" still gives "/mame/".
    EXPECT_EQ(GetParentDirectory(SystemPath(u"/mame/mame"), true), SystemPath(u"/mame/"));
    EXPECT_EQ(GetParentDirectory(SystemPath(u"/mame/roms//"), true), SystemPath(u"/mame/"));
    // With no separator before the name, the name itself comes back as the parent, with a
    // separator added on request.
    EXPECT_EQ(GetParentDirectory(SystemPath(u"mame//"), false), u"mame");
    EXPECT_EQ(GetParentDirectory(u"mame", true), SystemPath(u"mame/"));
}

TEST(GetModulePaths, GivesTheTestProgramAndItsDirectory) {
    const auto [modulePath, directory] = GetModulePaths();
    ASSERT_FALSE(modulePath.empty());
    // The directory must be a prefix of the module path and end with the platform separator, so
    // that joining a file name to it needs nothing between.
    EXPECT_EQ(modulePath.substr(0, directory.size()), directory);
    EXPECT_EQ(directory.back(), platform::kPathSeparator);
#ifdef _WIN32
    EXPECT_EQ(GetFileName(modulePath, true), u"tovrelo_app_tests.exe");
#else
    EXPECT_EQ(GetFileName(modulePath, true), u"tovrelo_app_tests");
#endif
}

// With false, an existing file keeps its bytes; with true, it is emptied. The call fails when the
// parent directory is missing.
TEST(EnsureFileExists, CreatesOrEmptiesOnRequest) {
    TemporaryDirectory dir;
    EXPECT_TRUE(EnsureFileExists(dir.Text("new"), false));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "new"));
    WriteBytes(dir.Path() / "old", "keep");
    EXPECT_TRUE(EnsureFileExists(dir.Text("old"), false));
    EXPECT_EQ(test::ReadBytes(dir.Path() / "old"), "keep");
    EXPECT_TRUE(EnsureFileExists(dir.Text("old"), true));
    EXPECT_EQ(test::ReadBytes(dir.Path() / "old"), "");
    EXPECT_FALSE(EnsureFileExists(dir.Text("missing/x"), false));
}

void ExpectFormatSizeCases() {
    // Units step by 1024. For example, 1536 / 1024 gives 1.5 KB. 1048575 is one byte short of 1
    // MB, so it stays in KB and rounds up to "1024 KB". GB is the largest unit: 5e12 / 1073741824
    // is about 4656.6.
    const std::tuple<double, bool, std::u16string> cases[] = {
        {0, false, u"0 Bytes"},
        {1, false, u"1 Byte"},
        {512, false, u"512 Bytes"},
        {1023, false, u"1023 Bytes"},
        {1536, false, u"1.5 KB"},
        {2097152, false, u"2 MB"},
        {1048575, false, u"1024 KB"},
        {1073741824, false, u"1 GB"},
        {4404019, false, u"4.2 MB"},
        {5000000000000.0, false, u"4656.6 GB"},
        {1536, true, u"1.5 KB [1536 bytes]"},
        {1, true, u"1 Byte [1 bytes]"},
        {1e300, false, std::u16string(u"931322574615478") + u""},
    };
    for (const auto& [size, exact, expected] : cases) {
        // 1e300 / 2^30 is about 9.3132257461547e290. Digits past a double's precision are not
        // checked, only the leading fifteen.
        if (size < 1e200) {
            EXPECT_EQ(FormatSize(size, exact), expected) << size;
        } else {
            EXPECT_EQ(FormatSize(size, exact).substr(0, expected.size()), expected);
        }
    }
}

TEST(FormatSize, ChoosesTheUnitThenRounds) {
    ExpectFormatSizeCases();
}

// Users of German, French or Spanish systems run with a decimal comma.
TEST(FormatSize, KeepsThePointUnderACommaLocale) {
    // ScopedLocale switches the C locale for the test's scope. When the comma locale is not
    // installed, the test reports a missing prerequisite instead of passing.
    test::ScopedLocale locale(test::kCommaLocale);
    if (!locale.Active()) {
        TOVRELO_MISSING_PREREQUISITE("the locale " << test::kCommaLocale << " is not generated");
    }
    // This check proves the locale really changes "%.1f", so a FormatSize that relied on it would
    // print "1,5 KB".
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 1.5);
    ASSERT_STREQ(printed, "1,5") << "the locale should show the fault";
    ExpectFormatSizeCases();
}

}  // namespace
}  // namespace tovrelo
