/*
 * Tests the file helpers against a scratch directory. WriteTextFile must store UTF-16 text as
 * UTF-8 with no byte-order mark and must replace existing content. When a FailingCalls guard makes
 * one system call fail, it must return false with errno set to the injected error, leave the old
 * file whole and leave no extra file. On POSIX it must also replace a file through a symbolic link
 * and keep the file's mode bits. IsLocalPath is checked on plain strings and IsDirectory on real
 * entries.
 */
#include "text/text_file_writer.h"

#include <gtest/gtest.h>

#include "support/failing_calls.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

using test::ReadBytes;
using test::TemporaryDirectory;
using test::WriteBytes;

TEST(WriteTextFile, WritesUtf8WithoutMark) {
    TemporaryDirectory dir;
    ASSERT_TRUE(WriteTextFile(dir.Text("a.txt"), u"A\u20AC", true));
    // U+20AC takes three bytes in UTF-8, so the file holds exactly four bytes with nothing before
    // the A.
    EXPECT_EQ(ReadBytes(dir.Path() / "a.txt"), "A\xE2\x82\xAC");
}

TEST(WriteTextFile, EmptyTextEmptiesAnExistingFile) {
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / "a.txt", "old content");
    // Empty text still succeeds and truncates the file rather than leaving the old content in
    // place.
    ASSERT_TRUE(WriteTextFile(dir.Text("a.txt"), u"", true));
    EXPECT_EQ(ReadBytes(dir.Path() / "a.txt"), "");
}

TEST(WriteTextFile, FailureAtAnyStepLeavesTheOldFileWhole) {
    using test::FailingCall;
#ifdef _WIN32
    // Errors that Win32 has a code for.
    const std::pair<FailingCall, int> faults[] = {
        {FailingCall::kOpen, EACCES},   {FailingCall::kOpen, EIO},
        {FailingCall::kWrite, ENOSPC},  {FailingCall::kShortWrite, ENOSPC},
        {FailingCall::kFsync, EIO},     {FailingCall::kClose, ENOSPC},
        {FailingCall::kRename, EACCES},
    };
#else
    // Each pair is one round: the call the guard makes fail and the errno it reports.
    const std::pair<FailingCall, int> faults[] = {
        {FailingCall::kOpen, EACCES},   {FailingCall::kOpen, EROFS},
        {FailingCall::kWrite, ENOSPC},  {FailingCall::kShortWrite, ENOSPC},
        {FailingCall::kFsync, EIO},     {FailingCall::kClose, EDQUOT},
        {FailingCall::kRename, EACCES},
    };
#endif
    TemporaryDirectory dir;
    // An empty path and a path into a missing directory fail with no injected fault at all.
    EXPECT_FALSE(WriteTextFile(u"", u"x", true));
    EXPECT_FALSE(WriteTextFile(dir.Text("missing/a.txt"), u"x", true));
    for (const auto& [call, error] : faults) {
        // The file is rewritten each round so every fault starts from the same three bytes.
        WriteBytes(dir.Path() / "a.txt", "old");
        {
            // The guard's scope ends at the closing brace, so the read-back below runs with faults
            // off again.
            test::FailingCalls failing(call, error);
            EXPECT_FALSE(WriteTextFile(dir.Text("a.txt"), u"new content", true));
            // errno must still hold the injected error after WriteTextFile returns, so nothing
            // done after the failing call may overwrite it.
            EXPECT_EQ(errno, error);
        }
        EXPECT_EQ(ReadBytes(dir.Path() / "a.txt"), "old");
        // No temporary file is left behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    }
}

// Windows: symbolic links need a privilege, and files have no mode bits.
#ifndef _WIN32
TEST(WriteTextFile, ReplacesThroughALinkAndKeepsThePermissions) {
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / "real.txt", "old");
    // A mode of 0640 is set so the final check fails if the replaced file ends up with any other
    // mode.
    std::filesystem::permissions(dir.Path() / "real.txt", std::filesystem::perms(0640));
    std::filesystem::create_symlink("real.txt", dir.Path() / "link.txt");
    ASSERT_TRUE(WriteTextFile(dir.Text("link.txt"), u"new", true));
    // The link must stay a link, and the new text must land in its target.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "link.txt"));
    EXPECT_EQ(ReadBytes(dir.Path() / "real.txt"), "new");
    EXPECT_EQ(std::filesystem::status(dir.Path() / "real.txt").permissions(),
              std::filesystem::perms(0640));
}
#endif

TEST(IsLocalPath, FollowsTheTextRules) {
    // A UNC path, a bare drive, the root alone and a two-character name are rejected; a relative
    // path, a drive root, a drive-relative name and an absolute POSIX path are accepted.
    const std::pair<std::u16string, bool> cases[] = {
        {u"\\\\server\\share\\dir", false}, {u"C:", false},  {u"/", false},  {u"ab", false},
        {u"relative\\dir", true},           {u"C:\\", true}, {u"C:x", true}, {u"/home", true},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(IsLocalPath(path), expected);
    }
}

TEST(IsDirectory, AnswersForDirectoriesOnly) {
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / "file", "x");
    EXPECT_TRUE(IsDirectory(dir.Text()));
    // Text with an empty name still names the scratch directory, while the empty string itself is
    // not a directory.
    EXPECT_TRUE(IsDirectory(dir.Text("")));
    EXPECT_TRUE(IsDirectory(u"/"));
    EXPECT_FALSE(IsDirectory(dir.Text("file")));
    EXPECT_FALSE(IsDirectory(dir.Text("missing")));
    EXPECT_FALSE(IsDirectory(u""));
}

}  // namespace
}  // namespace tovrelo
