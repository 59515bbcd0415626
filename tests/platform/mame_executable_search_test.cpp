// A MAME found for a first start's offer: only an executable regular file in
// an absolute directory of the search path, never one reached through an
// empty or relative entry (which would name whatever the current directory
// holds), then the packaged place.

#include "platform/mame_executable_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/unicode.h"
#include "support/prerequisites.h"
#include "support/scoped_current_directory.h"
#include "support/special_files.h"
#include "support/temporary_directory.h"

namespace tovrelo::platform {
namespace {

namespace fs = std::filesystem;
using test::Report;
using test::RunInChild;
using test::TemporaryDirectory;
using test::WriteBytes;

// Writes a small shell script at the path, creating its parent folders first, then sets exactly
// the given permission bits. Each candidate's execute rights are therefore fixed by the test and
// not by the umask.
void MakeFile(const fs::path& path, fs::perms mode) {
    fs::create_directories(path.parent_path());
    WriteBytes(path, "#!/bin/sh\nexit 0\n");
    fs::permissions(path, mode);
}

// A folder of candidates below one temporary directory, which is also the
// current directory, so that relative entries would find something.
class SearchPathTest : public ::testing::Test {
  protected:
    // The constructor builds the candidates. An executable mame sits at the top, which the current
    // directory also reaches through here. There are executable copies in bin and good, a 0644
    // copy in plain, a directory named mame in folder, a link to good/mame in links, a link to a
    // missing target in dangling, and nothing in empty.
    SearchPathTest() : here(dir.Path()) {
        fs::permissions(dir.Path(), fs::perms(0755));
        MakeFile(dir.Path() / "mame", fs::perms(0755));
        MakeFile(dir.Path() / "bin/mame", fs::perms(0755));
        MakeFile(dir.Path() / "good/mame", fs::perms(0755));
        MakeFile(dir.Path() / "plain/mame", fs::perms(0644));
        fs::create_directories(dir.Path() / "folder/mame");
        fs::create_directories(dir.Path() / "links");
        fs::create_symlink(dir.Path() / "good/mame", dir.Path() / "links/mame");
        fs::create_directories(dir.Path() / "dangling");
        fs::create_symlink(dir.Path() / "nowhere/mame", dir.Path() / "dangling/mame");
        fs::create_directories(dir.Path() / "empty");
    }

    // Gives the absolute UTF-16 text of a folder below the temporary directory, in the form the
    // search path entries take.
    std::u16string Abs(const std::string& folder) const {
        return FromUtf8((dir.Path() / folder).string());
    }

    // Must stay declared before here. Members are built in declaration order, so the directory
    // exists before here moves into it, and here is destroyed before dir.
    TemporaryDirectory dir;
    test::ScopedCurrentDirectory here;
};

TEST_F(SearchPathTest, FindsOnlyExecutableFilesInAbsoluteDirectories) {
    const std::u16string good = Abs("good") + u"/mame";
    // The expected result is the first hit in an absolute entry, or empty. With "bin:" plus good,
    // bin is relative and is skipped even though bin/mame exists under the current directory, so
    // good/mame wins. The link case expects the path through links and not the resolved good/mame.
    const struct {
        const char* name;
        std::u16string searchPath;
        std::u16string found;
    } cases[] = {
        {"an absolute directory", Abs("good"), good},
        {"one ending in slashes", Abs("good") + u"//", good},
        {"the first of several", Abs("empty") + u":" + Abs("good") + u":" + Abs("bin"), good},
        {"a link to an executable, named as the path says", Abs("links"), Abs("links") + u"/mame"},
        {"a relative entry", u"bin", u""},
        {"a dot entry", u".", u""},
        {"an empty entry (the current directory)", u":", u""},
        {"empty entries at both ends", u":" + Abs("empty") + u":", u""},
        {"no entries at all", u"", u""},
        {"a relative entry before an absolute one", u"bin:" + Abs("good"), good},
        {"a file without execute rights", Abs("plain"), u""},
        {"a directory named mame", Abs("folder") + u":" + Abs("good"), good},
        {"a dangling link", Abs("dangling"), u""},
        {"a missing directory", Abs("nowhere") + u":" + Abs("good"), good},
    };
    for (const auto& c : cases) {
        // Streaming the case name makes a failure show which case went wrong.
        EXPECT_EQ(ToUtf8(FindInSearchPath(u"mame", c.searchPath)), ToUtf8(c.found)) << c.name;
    }
}

// A name holding a slash, or an empty name, finds nothing, even though good/mame under the
// searched directory is an executable file.
TEST_F(SearchPathTest, ANameWithASlashIsNoName) {
    EXPECT_EQ(FindInSearchPath(u"good/mame", Abs("")), u"");
    EXPECT_EQ(FindInSearchPath(u"", Abs("good")), u"");
}

// The search path is tried first, then each fallback in list order. With only empty searched,
// plain/mame lacks execute rights, so the packaged bin/mame is returned. With plain alone, or no
// fallbacks, the result is empty. "bin:." holds only relative entries, so the packaged path wins
// even though bin/mame and ./mame exist.
TEST_F(SearchPathTest, TheSearchPathComesBeforeThePackagedPlace) {
    const std::u16string packaged = Abs("bin") + u"/mame";
    EXPECT_EQ(FindMameExecutable(Abs("good"), {packaged}), Abs("good") + u"/mame");
    EXPECT_EQ(FindMameExecutable(u"bin:.", {packaged}), packaged);
    EXPECT_EQ(FindMameExecutable(Abs("empty"), {Abs("plain") + u"/mame", packaged}), packaged);
    EXPECT_EQ(FindMameExecutable(Abs("empty"), {Abs("plain") + u"/mame"}), u"");
    EXPECT_EQ(FindMameExecutable(Abs("empty"), {}), u"");
}

// Execute rights count for the user Tovrelo runs as: a MAME only root may run
// is no offer to anyone else.
TEST_F(SearchPathTest, RightsAreThoseOfTheUserRunningTovrelo) {
    // The test runs a check as another account, which needs root. Without root the macro skips, or
    // fails when CI is "true".
    if (geteuid() != 0) {
        TOVRELO_MISSING_PREREQUISITE("only root can make a file that another user may not run");
    }
    // Mode 0700 owned by root: root may run it, so root's own search finds it, while other
    // accounts may not.
    MakeFile(dir.Path() / "rootonly/mame", fs::perms(0700));
    EXPECT_EQ(FindInSearchPath(u"mame", Abs("rootonly")), Abs("rootonly") + u"/mame");
    const std::u16string searchPath = Abs("rootonly") + u":" + Abs("good");
    const std::u16string good = Abs("good") + u"/mame";
    // The check runs in a child that drops to nobody, so the parent stays root. The child reports
    // any mismatch as text through reportFd. An empty report means nobody passed over rootonly and
    // found good/mame.
    const std::string report = RunInChild([&](int reportFd) {
        if (!test::BecomeNobody()) {
            Report(reportFd, "cannot become nobody");
            return;
        }
        const std::u16string found = FindInSearchPath(u"mame", searchPath);
        if (found != good) {
            Report(reportFd, "found " + ToUtf8(found));
        }
    });
    EXPECT_EQ(report, "");
}

// Outside Windows the single fallback is /usr/games/mame.
TEST(MameExecutableSearch, ThePackagedPlaceIsDebians) {
    EXPECT_EQ(MameExecutableFallbacks(), std::vector<std::u16string>{u"/usr/games/mame"});
}

}  // namespace
}  // namespace tovrelo::platform
