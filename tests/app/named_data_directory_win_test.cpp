// The Windows side of a data directory named on the command line: the same
// rules as on POSIX, with the system's own path forms (drive letters, either
// slash, names beyond the ANSI code page). Another user's rights are not
// tried: Wine keeps no access rights, so every folder is writable there.

#ifdef _WIN32

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "app/named_data_directory.h"
#include "platform/user_directories.h"
#include "support/scoped_current_directory.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using test::TemporaryDirectory;

// Greek, Japanese and a character beyond the BMP: no ANSI code page has all.
const std::u16string kAwkwardName =
    u"Tovrelo \u0394\u03b5\u03b4\u03bf\u03bc\u03ad\u03bd\u03b1 "
    u"\u30c7\u30fc\u30bf \U0001F3AE";

TEST(UseNamedDataDirectoryOnWindows, TakesAnExistingDirectoryWhateverItsNameHolds) {
    TemporaryDirectory dir;
    const std::u16string name = dir.Text() + kAwkwardName;
    fs::create_directory(fs::path(name));
    for (const std::u16string& given : {name, name + u"\\", name + u"/"}) {
        const NamedDataDirectory named = UseNamedDataDirectory(given);
        EXPECT_EQ(named.directory, name + u"\\");
        EXPECT_EQ(named.errorNumber, 0);
    }
}

TEST(UseNamedDataDirectoryOnWindows, CreatesAMissingDirectoryOnlyWhenItsParentExists) {
    TemporaryDirectory dir;
    const NamedDataDirectory created = UseNamedDataDirectory(dir.Text() + kAwkwardName);
    EXPECT_EQ(created.errorNumber, 0);
    EXPECT_TRUE(fs::is_directory(fs::path(dir.Text() + kAwkwardName)));

    const NamedDataDirectory refused = UseNamedDataDirectory(dir.Text("typo\\tovrelo"));
    EXPECT_EQ(refused.directory, u"");
    EXPECT_EQ(refused.errorNumber, ENOENT);
    EXPECT_FALSE(fs::exists(dir.Path() / "typo"));
}

// "portable", "D:portable" on the current drive D: and "\...\portable" count
// from the current directory, of its drive, and from its drive's root.
TEST(UseNamedDataDirectoryOnWindows, ARelativeNameCountsFromTheCurrentDirectory) {
    TemporaryDirectory dir;
    test::ScopedCurrentDirectory current(dir.Path());
    const std::u16string here = fs::current_path().u16string();
    ASSERT_EQ(here.substr(1, 2), u":\\");
    const std::u16string drive = here.substr(0, 2);
    const struct {
        std::u16string given;
        const char* folder;
    } cases[] = {
        {u"portable", "portable"},
        {drive + u"on-drive", "on-drive"},
        {here.substr(2) + u"\\from-root", "from-root"},
        {u"sub\\..\\up/down", "up\\down"},
    };
    fs::create_directory(dir.Path() / "up");
    for (const auto& each : cases) {
        const NamedDataDirectory named = UseNamedDataDirectory(each.given);
        EXPECT_EQ(named.directory, here + u"\\" + fs::path(each.folder).u16string() + u"\\")
            << each.folder;
        EXPECT_TRUE(fs::is_directory(dir.Path() / each.folder)) << each.folder;
    }
}

TEST(UseNamedDataDirectoryOnWindows, RefusesWhatIsNoUsableDirectory) {
    TemporaryDirectory dir;
    test::WriteBytes(dir.Path() / "file", "x");
    const struct {
        const char* name;
        int errorNumber;
    } cases[] = {
        {"file", ENOTDIR},
        {"file\\below", ENOTDIR},
        {"bad<name>", ENOENT},  // characters no Windows name may hold
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const NamedDataDirectory named = UseNamedDataDirectory(dir.Text(each.name));
        EXPECT_EQ(named.directory, u"");
        EXPECT_EQ(named.errorNumber, each.errorNumber);
    }
    EXPECT_EQ(UseNamedDataDirectory(u"").errorNumber, ENOENT);
}

// A share needs no current directory: its path is full as it is given.
TEST(AbsolutePathOnWindows, KeepsFullPathsOfDrivesAndShares) {
    for (const std::u16string& path :
         {std::u16string(u"C:\\Games\\Tovrelo"), std::u16string(u"\\\\server\\share\\Tovrelo"),
          u"\\\\server\\share\\" + kAwkwardName}) {
        EXPECT_EQ(platform::AbsolutePath(path), path);
    }
    EXPECT_EQ(platform::AbsolutePath(u"C:/Games/Tovrelo"), u"C:\\Games\\Tovrelo");
}

}  // namespace
}  // namespace tovrelo

#endif
