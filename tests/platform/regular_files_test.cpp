// Whatever stands where a file is expected is read as a missing file, at
// once, and never replaced by a save; the scratch file is made anew instead
// of being written through a link; saves write through links, dangling ones
// included, and keep what the file's owner set.

#include "platform/regular_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/random_access_file.h"
#include "platform/unicode.h"
#include "support/special_files.h"
#include "support/temporary_directory.h"

namespace tovrelo::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::Describe;
using test::kSpecialFiles;
using test::ReadBytes;
using test::Report;
using test::RunInChild;
using test::TemporaryDirectory;
using test::WriteBytes;

// Turns a path into the UTF-16 text the platform functions take, by reading the path's narrow
// string as UTF-8.
std::u16string P(const fs::path& path) {
    return FromUtf8(path.string());
}

// Counts a directory's entries by measuring the distance from its iterator to the end iterator;
// the save tests compare it before and after, so a temporary file left beside the target shows up
// as one entry more.
std::size_t EntryCount(const fs::path& directory) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(directory), {}));
}

// An effective user id of 0 is root, which gets past the permission checks the other tests rely
// on.
bool IsRoot() {
    return geteuid() == 0;
}

// A save gone wrong as root would rename over the system's own device.
bool MaySaveOver(const test::SpecialFile& special) {
    // Only the special file named "a link to /dev/zero" is held back, and only when running as
    // root; every other special file is tried as usual.
    return !IsRoot() || std::string_view(special.name) != "a link to /dev/zero";
}

// Each special file is made in its own fresh directory, and the four readers run in a child
// through RunInChild; any reader that succeeds writes a line to the report, so an empty report
// means every reader refused.
TEST(RegularFiles, SpecialFilesAreReadAsMissingWithoutWaiting) {
    for (const auto& special : kSpecialFiles) {
        TemporaryDirectory dir;
        const fs::path path = dir.Path() / "file";
        ASSERT_TRUE(special.make(path)) << special.name;
        const std::string report = RunInChild([&](int reportFd) {
            const int fd = OpenRegularFileForReading(P(path));
            if (fd >= 0) {
                Report(reportFd, "opened");
            }
            // Any result of ReadFileBytes that tests true counts as a read.
            if (ReadFileBytes(P(path))) {
                Report(reportFd, "read as bytes");
            }
            if (std::FILE* stream = OpenRegularFileStream(P(path))) {
                std::fclose(stream);
                Report(reportFd, "opened as a stream");
            }
            // The random-access reader is tried last, through its own Open.
            RandomAccessFile file;
            if (file.Open(P(path))) {
                Report(reportFd, "opened for random access");
            }
        });
        EXPECT_EQ(report, "") << special.name;
    }
}

// Describe is taken before the open and compared after it, so an open that replaced, emptied or
// created something fails even when the stream itself was refused.
TEST(RegularFiles, AStreamForWritingLeavesPipesSocketsAndDirectoriesAlone) {
    for (const auto& special : kSpecialFiles) {
        TemporaryDirectory dir;
        const fs::path path = dir.Path() / "file";
        ASSERT_TRUE(special.make(path)) << special.name;
        const std::string before = Describe(path);
        const std::string report = RunInChild([&](int reportFd) {
            std::FILE* stream = OpenRegularFileStreamForWriting(P(path));
            // Only what Describe names as a device or a link is expected to open; a mismatch in
            // either direction is reported, naming which way it went.
            const bool device = before.starts_with("device") || before.starts_with("link");
            if ((stream != nullptr) != device) {
                Report(reportFd, stream ? "opened" : "a device was refused");
            }
            if (stream != nullptr) {
                std::fclose(stream);
            }
        });
        EXPECT_EQ(report, "") << special.name;
        EXPECT_EQ(Describe(path), before) << special.name;
    }
}

// Each allowed special file is saved over both directly and through a link beside it; the thing
// itself must describe the same afterwards, and the directory must hold no more entries than
// before, so no temporary file is left behind.
TEST(ReplaceFileContents, LeavesSpecialFilesAndLinksToThemAsTheyAre) {
    for (const auto& special : kSpecialFiles) {
        if (!MaySaveOver(special)) {
            continue;
        }
        for (const bool throughLink : {false, true}) {
            TemporaryDirectory dir;
            const fs::path thing = dir.Path() / "thing";
            ASSERT_TRUE(special.make(thing)) << special.name;
            fs::path path = thing;
            if (throughLink) {
                path = dir.Path() / "link";
                // The link's target is the relative name "thing", so it resolves to the special
                // file in the same directory.
                fs::create_symlink("thing", path);
            }
            const std::string before = Describe(thing);
            const std::size_t entries = EntryCount(dir.Path());
            const std::string report = RunInChild([&](int reportFd) {
                if (ReplaceFileContents(P(path), "new")) {
                    Report(reportFd, "replaced");
                }
            });
            EXPECT_EQ(report, "") << special.name << (throughLink ? " through a link" : "");
            EXPECT_EQ(Describe(thing), before) << special.name;
            EXPECT_EQ(EntryCount(dir.Path()), entries) << special.name << ": a stray file";
        }
    }
}

// "../target" is resolved relative to sub, so the chain ends at dir/target; the first save creates
// it, the second replaces its bytes, and both links stay links throughout.
TEST(ReplaceFileContents, WritesThroughLinksDanglingOnesIncluded) {
    TemporaryDirectory dir;
    fs::create_directory(dir.Path() / "sub");
    // link -> sub/middle -> ../target, which does not exist yet.
    fs::create_symlink("sub/middle", dir.Path() / "link");
    fs::create_symlink("../target", dir.Path() / "sub" / "middle");
    ASSERT_TRUE(ReplaceFileContents(dir.Text("link"), "first"));
    EXPECT_EQ(ReadBytes(dir.Path() / "target"), "first");
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link"));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "sub" / "middle"));
    ASSERT_TRUE(ReplaceFileContents(dir.Text("link"), "second"));
    EXPECT_EQ(ReadBytes(dir.Path() / "target"), "second");
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link"));

    // A dangling link into a missing folder creates nothing.
    fs::create_symlink("nowhere/target", dir.Path() / "lost");
    // The link's folder "nowhere" does not exist, so the save fails and the link itself is not
    // replaced by a file.
    EXPECT_FALSE(ReplaceFileContents(dir.Text("lost"), "x"));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "lost"));

    // Links that go round in a circle are left as they are.
    fs::create_symlink("round2", dir.Path() / "round1");
    fs::create_symlink("round1", dir.Path() / "round2");
    // errno is cleared first, so that the ELOOP checked next can only have come from this save.
    errno = 0;
    EXPECT_FALSE(ReplaceFileContents(dir.Text("round1"), "x"));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(fs::read_symlink(dir.Path() / "round1"), "round2");
    EXPECT_EQ(fs::read_symlink(dir.Path() / "round2"), "round1");
}

// Giving the file to kNobody needs root; when the CI variable is "true" a run without root fails
// instead of skipping, so the check cannot quietly go unrun there.
TEST(ReplaceFileContents, KeepsTheOwnerGroupAndMode) {
    if (!IsRoot()) {
        if (std::getenv("CI") != nullptr && std::string_view(std::getenv("CI")) == "true") {
            FAIL() << "giving a file away needs root";
        }
        GTEST_SKIP() << "giving a file away needs root";
    }
    TemporaryDirectory dir;
    const fs::path path = dir.Path() / "owned";
    WriteBytes(path, "old");
    ASSERT_EQ(chown(path.c_str(), test::kNobody, test::kNobody), 0);
    // 0604 gives the owner read and write, the group nothing and others read, a mode a newly made
    // file would not get on its own, so finding it afterwards shows the save carried it over.
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);
    ASSERT_TRUE(ReplaceFileContents(P(path), "new"));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(info.st_uid, test::kNobody);
    EXPECT_EQ(info.st_gid, test::kNobody);
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits of
    // st_mode.
    EXPECT_EQ(info.st_mode & 07777, 0604u);
}

// Describe gives "file " followed by the contents, so "file " is an empty regular file standing at
// the path itself rather than the link that was there.
TEST(CreateFreshFile, ReplacesWhatStandsThereWithoutFollowingLinks) {
    TemporaryDirectory outside;
    const fs::path victim = outside.Path() / "victim";
    WriteBytes(victim, "the user's own bytes");
    TemporaryDirectory dir;
    const fs::path scratch = dir.Path() / "Output.tmp";

    fs::create_symlink(victim, scratch);
    ASSERT_TRUE(CreateFreshEmptyFile(P(scratch)));
    EXPECT_EQ(ReadBytes(victim), "the user's own bytes");
    EXPECT_EQ(Describe(scratch), "file ");

    fs::remove(scratch);
    // A dangling link: writing through it would create "made" in the other directory, which must
    // not appear.
    fs::create_symlink(outside.Path() / "made", scratch);
    ASSERT_TRUE(CreateFreshEmptyFile(P(scratch)));
    EXPECT_FALSE(fs::exists(outside.Path() / "made"));
    EXPECT_EQ(Describe(scratch), "file ");

    // Every other special file is replaced by an empty regular file; a directory alone is refused
    // and left as it was, then removed so the next special file can be made at the same path.
    for (const auto& special : kSpecialFiles) {
        fs::remove(scratch);
        ASSERT_TRUE(special.make(scratch)) << special.name;
        const std::string before = Describe(scratch);
        if (before.starts_with("directory")) {
            // A folder with the user's files in it is not the program's to remove.
            EXPECT_FALSE(CreateFreshEmptyFile(P(scratch)));
            EXPECT_EQ(Describe(scratch), before);
            fs::remove_all(scratch);
            continue;
        }
        EXPECT_TRUE(CreateFreshEmptyFile(P(scratch))) << special.name;
        EXPECT_EQ(Describe(scratch), "file ") << special.name;
    }
}

// The same two links as for CreateFreshEmptyFile, now as the output path of a run: the shell's
// "printed\n" must land in a new regular file at the path, and neither the victim nor "made" may
// be touched.
TEST(RunWithOutputToFile, TheOutputNeverGoesThroughALink) {
    TemporaryDirectory outside;
    const fs::path victim = outside.Path() / "victim";
    WriteBytes(victim, "the user's own bytes");
    TemporaryDirectory dir;
    const fs::path output = dir.Path() / "Output.tmp";
    const ArgumentVector command = {u"/bin/sh", u"-c", u"echo printed"};

    fs::create_symlink(victim, output);
    EXPECT_EQ(RunWithOutputToFile(command, u"", P(output), 10s), ProcessOutcome::kExited);
    EXPECT_EQ(ReadBytes(victim), "the user's own bytes");
    EXPECT_EQ(Describe(output), "file printed\n");

    fs::remove(output);
    fs::create_symlink(outside.Path() / "made", output);
    EXPECT_EQ(RunWithOutputToFile(command, u"", P(output), 10s), ProcessOutcome::kExited);
    EXPECT_FALSE(fs::exists(outside.Path() / "made"));
    EXPECT_EQ(Describe(output), "file printed\n");
}

}  // namespace
}  // namespace tovrelo::platform
