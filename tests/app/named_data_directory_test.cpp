/*
 * Tests UseNamedDataDirectory, which turns a directory named as UTF-16 text into a
 * NamedDataDirectory. On success it holds the absolute path with one trailing slash and
 * errorNumber 0; on failure it holds an empty path and an errno value. Each test builds its tree
 * in a TemporaryDirectory and covers existing, missing, relative, unusable and unwritable names.
 * The permission test makes its calls in a child process that has dropped to the nobody user, so
 * access checks apply.
 */
#include "app/named_data_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/file_system.h"
#include "support/scoped_current_directory.h"
#include "support/special_files.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using test::TemporaryDirectory;

// A name a USB stick's file system may well hold: a blank, and bytes that
// are not UTF-8 (Latin-1 "ÿþ").
const std::string kAwkwardName = "Tovrelo data \xff\xfe";

TEST(UseNamedDataDirectory, TakesAnExistingDirectoryWhateverItsNameHolds) {
    TemporaryDirectory dir;
    fs::create_directory(dir.Path() / kAwkwardName);
    const std::u16string name = platform::FromNativePath((dir.Path() / kAwkwardName).string());
    // The bare name and the name with a trailing slash must give the same result, with exactly one
    // slash after the name.
    for (const std::u16string& given : {name, name + u"/"}) {
        const NamedDataDirectory named = UseNamedDataDirectory(given);
        EXPECT_EQ(named.directory, name + u"/");
        EXPECT_EQ(named.errorNumber, 0);
    }
    // The name went from native bytes to UTF-16; converting back must give the raw non-UTF-8 bytes
    // unchanged.
    EXPECT_EQ(platform::NativePath(name + u"/"), (dir.Path() / kAwkwardName).string() + "/");
}

TEST(UseNamedDataDirectory, CreatesAMissingDirectoryOnlyWhenItsParentExists) {
    TemporaryDirectory dir;
    const NamedDataDirectory created =
        UseNamedDataDirectory(platform::FromNativePath((dir.Path() / kAwkwardName).string()));
    EXPECT_EQ(created.errorNumber, 0);
    EXPECT_TRUE(fs::is_directory(dir.Path() / kAwkwardName));

    // Only the last component may be created: "typo" does not exist, so the call gives ENOENT and
    // makes nothing, not even the missing parent.
    const NamedDataDirectory refused = UseNamedDataDirectory(dir.Text("typo/tovrelo"));
    EXPECT_EQ(refused.directory, u"");
    EXPECT_EQ(refused.errorNumber, ENOENT);
    EXPECT_FALSE(fs::exists(dir.Path() / "typo"));
}

TEST(UseNamedDataDirectory, ARelativeNameCountsFromTheCurrentDirectory) {
    TemporaryDirectory dir;
    // The relative name "portable" must resolve against the current directory set here, giving the
    // absolute current path plus "/portable/".
    test::ScopedCurrentDirectory current(dir.Path());
    const std::u16string absolute = platform::FromNativePath(fs::current_path().string());
    EXPECT_EQ(UseNamedDataDirectory(u"portable").directory, absolute + u"/portable/");
    EXPECT_TRUE(fs::is_directory(dir.Path() / "portable"));
}

TEST(UseNamedDataDirectory, RefusesWhatIsNoUsableDirectory) {
    TemporaryDirectory dir;
    test::WriteBytes(dir.Path() / "file", "x");
    // "dangling" points at a name that does not exist; it must give ENOENT, and the call must not
    // follow the link to create its target.
    fs::create_symlink(dir.Path() / "nowhere", dir.Path() / "dangling");
    fs::create_symlink(dir.Path() / "file", dir.Path() / "to-file");
    const struct {
        const char* name;
        int errorNumber;
    } cases[] = {
        {"file", ENOTDIR},
        {"to-file", ENOTDIR},
        {"dangling", ENOENT},
        {"file/below", ENOTDIR},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const NamedDataDirectory named = UseNamedDataDirectory(dir.Text(each.name));
        EXPECT_EQ(named.directory, u"");
        EXPECT_EQ(named.errorNumber, each.errorNumber);
    }
    // The link stays dangling: nothing was made at its target.
    EXPECT_FALSE(fs::exists(dir.Path() / "nowhere"));
    // An empty name is refused with ENOENT rather than taken as the current directory.
    EXPECT_EQ(UseNamedDataDirectory(u"").errorNumber, ENOENT);
}

// Root may write anywhere; a user may not, and is told so before any window
// opens rather than finding later that nothing was saved.
TEST(UseNamedDataDirectory, AnUnprivilegedUserIsRefusedWhatHeCannotWrite) {
    TemporaryDirectory dir;
    fs::create_directory(dir.Path() / "read-only");
    fs::create_directory(dir.Path() / "writable");
    // The temporary directory is 0755, so nobody may enter it but not create in it; "read-only" is
    // 0555, and "writable" is handed to nobody.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod((dir.Path() / "read-only").c_str(), 0555), 0);
    ASSERT_EQ(chown((dir.Path() / "writable").c_str(), test::kNobody, test::kNobody), 0);
    // The lambda runs in a child process; the returned text collects what the child passed to
    // Report, so an empty report means every case matched.
    const std::string report = test::RunInChild([&](int reportFd) {
        if (!test::BecomeNobody()) {
            test::Report(reportFd, "cannot become nobody");
            return;
        }
        const struct {
            const char* name;
            int errorNumber;
        } cases[] = {
            {"read-only", EACCES},
            {"new", EACCES},  // its parent is root's
            {"writable", 0},
            {"writable/new", 0},
        };
        for (const auto& each : cases) {
            const NamedDataDirectory named = UseNamedDataDirectory(dir.Text(each.name));
            // A case fails if the errno differs, or if the directory is empty when no error is
            // expected or non-empty when one is.
            if (named.errorNumber != each.errorNumber ||
                named.directory.empty() != (each.errorNumber != 0)) {
                test::Report(reportFd, std::string(each.name) + " gave errno " +
                                           std::to_string(named.errorNumber));
            }
        }
    });
    EXPECT_EQ(report, "");
    // "new" directly under root's directory must not exist, while "writable/new" must have been
    // made by nobody.
    EXPECT_FALSE(fs::exists(dir.Path() / "new"));
    EXPECT_TRUE(fs::is_directory(dir.Path() / "writable" / "new"));
}

}  // namespace
}  // namespace tovrelo
