// A MAME found for a first start's offer on Windows: mame.exe, else
// mame64.exe, in an absolute directory of PATH; a program is a file named
// ".exe", whatever the case of its letters. The current directory holds
// candidates too, which relative entries must not reach.

#ifdef _WIN32

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/mame_executable_search.h"
#include "platform/unicode.h"
#include "support/scoped_current_directory.h"
#include "support/temporary_directory.h"

namespace tovrelo::platform {
namespace {

namespace fs = std::filesystem;
using test::TemporaryDirectory;
using test::WriteBytes;

// Creates the parent folders and writes a short file. These tests decide a program by its name, so
// no permissions are set.
void MakeFile(const fs::path& path) {
    fs::create_directories(path.parent_path());
    WriteBytes(path, "MZ");
}

class WindowsSearchPathTest : public ::testing::Test {
  protected:
    // Candidates: mame.exe at the top and in bin, both reachable only through relative entries
    // once here moves into the directory. There is also an upper-case MAME.EXE, a lone mame64.exe
    // in 64, both names in both, a suffixless mame, a mame.exe in a folder whose name holds ';', a
    // directory named mame.exe, and nothing in empty.
    WindowsSearchPathTest() : here(dir.Path()) {
        MakeFile(dir.Path() / "mame.exe");
        MakeFile(dir.Path() / "bin" / "mame.exe");
        MakeFile(dir.Path() / "good" / "mame.exe");
        MakeFile(dir.Path() / "upper" / "MAME.EXE");
        MakeFile(dir.Path() / "64" / "mame64.exe");
        MakeFile(dir.Path() / "both" / "mame.exe");
        MakeFile(dir.Path() / "both" / "mame64.exe");
        MakeFile(dir.Path() / "no-suffix" / "mame");
        MakeFile(dir.Path() / "a;b" / "mame.exe");
        fs::create_directories(dir.Path() / "folder" / "mame.exe");
        fs::create_directories(dir.Path() / "empty");
    }

    std::u16string Abs(const std::string& folder) const { return dir.Text(folder); }

    TemporaryDirectory dir;
    test::ScopedCurrentDirectory here;
};

TEST_F(WindowsSearchPathTest, FindsProgramsInAbsoluteDirectories) {
    const std::u16string good = Abs("good") + u"\\mame.exe";
    // The quoted entry keeps its ';' from splitting the entry, and the quotes are not part of the
    // result. The capitals case returns the name spelled as asked, mame.exe, although the file is
    // MAME.EXE.
    const struct {
        const char* name;
        std::u16string searchPath;
        std::u16string found;
    } cases[] = {
        {"an absolute directory", Abs("good"), good},
        {"one ending in separators", Abs("good") + u"\\\\", good},
        {"the first of several", Abs("empty") + u";" + Abs("good") + u";" + Abs("bin"), good},
        {"a file named in capitals, as Windows names match", Abs("upper"),
         Abs("upper") + u"\\mame.exe"},
        {"a quoted entry holding ';'", u"\"" + Abs("a;b") + u"\"", Abs("a;b") + u"\\mame.exe"},
        {"a relative entry", u"bin", u""},
        {"a dot entry", u".", u""},
        {"an empty entry", u";", u""},
        {"a file without the program suffix", Abs("no-suffix"), u""},
        {"a folder named mame.exe", Abs("folder") + u";" + Abs("good"), good},
        {"a missing directory", Abs("nowhere") + u";" + Abs("good"), good},
    };
    // Each case searches for mame.exe, so mame64.exe never counts here.
    for (const auto& c : cases) {
        EXPECT_EQ(ToUtf8(FindInSearchPath(u"mame.exe", c.searchPath)), ToUtf8(c.found)) << c.name;
    }
    // A name holding either separator finds nothing, even when the file it names exists.
    EXPECT_EQ(FindInSearchPath(u"good\\mame.exe", Abs("")), u"");
    EXPECT_EQ(FindInSearchPath(u"good/mame.exe", Abs("")), u"");
}

// Each name is sought across the whole path before the next name. With 64 then good, mame.exe in
// good beats the mame64.exe in 64, which comes earlier. With 64 alone, mame64.exe is found.
// Relative entries still find nothing, and a fallback passed in is still used.
TEST_F(WindowsSearchPathTest, MameExeComesBeforeMame64Exe) {
    EXPECT_EQ(FindMameExecutable(Abs("64"), {}), Abs("64") + u"\\mame64.exe");
    EXPECT_EQ(FindMameExecutable(Abs("64") + u";" + Abs("good"), {}), Abs("good") + u"\\mame.exe");
    EXPECT_EQ(FindMameExecutable(Abs("both"), {}), Abs("both") + u"\\mame.exe");
    EXPECT_EQ(FindMameExecutable(Abs("empty") + u";bin;.", {}), u"");
    EXPECT_EQ(FindMameExecutable(Abs("empty"), {Abs("good") + u"\\mame.exe"}),
              Abs("good") + u"\\mame.exe");
}

// Windows has no packaged fallback, and the names are tried as mame.exe, then mame64.exe.
TEST(MameExecutableSearchOnWindows, ThereIsNoPackagedPlace) {
    EXPECT_TRUE(MameExecutableFallbacks().empty());
    EXPECT_EQ(MameExecutableNames(), (std::vector<std::u16string>{u"mame.exe", u"mame64.exe"}));
}

}  // namespace
}  // namespace tovrelo::platform

#endif
