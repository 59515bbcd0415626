/*
 * Tests how MAME's directory settings are found and resolved. FindMameIni picks the ini beside the
 * executable or else the first existing fallback file. ReadSettingDirectories takes the
 * semicolon-separated pieces of a setting's first line, and MakeDirectoryAbsolute resolves each
 * piece against the executable's directory by the platform's rules. ReadMameDirectories combines
 * them into ROM, artwork, state and snapshot directories. Environment variables are set for one
 * test at a time through ScopedVariable, and the ReadMameDirectories cases run only outside
 * Windows.
 */
#include "games/mame_ini.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "platform/unicode.h"
#include "support/prerequisites.h"
#include "support/scoped_variable.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

using test::TemporaryDirectory;
using test::WriteBytes;

using test::ScopedVariable;

// Converts UTF-16 text to UTF-8 so that a failing case's input shows in the test output.
std::string Narrow(std::u16string_view text) {
    return platform::ToUtf8(text);
}

// The first line that begins with the setting name, in any letter case, wins even with nothing
// between the name and the value. Its value is trimmed of white space as a whole, then split at
// semicolons; each piece keeps its inner spaces and quotes, and empty pieces are skipped. For
// example, "rompath \t ;; \t" trims to ";;" and so gives nothing.
TEST(ReadSettingDirectories, TakesTheFirstLineBeginningWithTheSetting) {
    struct Case {
        TextList lines;
        TextList directories;
    };
    const Case cases[] = {
        {{u"rompath  roms;/arcade/roms"}, {u"roms", u"/arcade/roms"}},
        {{u"ROMPATH roms"}, {u"roms"}},                        // setting name ignores case
        {{u"#rompath x", u"rompath y"}, {u"y"}},               // comments never match
        {{u"#rompath x"}, {}},                                 // no such line: nothing
        {{u"rompath roms;;/d/roms"}, {u"roms", u"/d/roms"}},   // empty pieces dropped
        {{u"rompath a ; b"}, {u"a ", u" b"}},                  // pieces are not trimmed
        {{u"rompath \"my roms\";x"}, {u"\"my roms\"", u"x"}},  // quotes stay
        {{u"rompathx y"}, {u"x y"}},                           // a prefix is enough
        {{u"rompath"}, {}},
        {{u"rompath \t ;; \t"}, {}},
        {{u"rompath a", u"rompath b"}, {u"a"}},  // the first line wins
        {{u"  rompath a"}, {}},                  // must begin the line
        {{u"rompath\t\v roms \t"}, {u"roms"}},
    };
    for (const auto& c : cases) {
        // Every case has at least one line, so front() always has an element to name the failure.
        EXPECT_EQ(ReadSettingDirectories(c.lines, u"rompath"), c.directories)
            << Narrow(c.lines.front());
    }
}

#ifdef _WIN32

// Windows: a text is absolute when it holds ":\\" anywhere; nothing is
// expanded, and a share name or a rooted path without a drive counts from the
// executable's directory.
TEST(MakeDirectoryAbsolute, ResolvesAsMameDoes) {
    // The variable is set so that %TOVRELO_TEST_ROOT% is shown staying literal even when it
    // exists.
    ScopedVariable set("TOVRELO_TEST_ROOT", "D:\\data");
    struct Case {
        std::u16string directory;
        std::u16string absolute;
    };
    const Case cases[] = {
        {u"roms", u"C:\\mame\\roms\\"},
        {u"D:\\roms", u"D:\\roms\\"},
        {u"d:\\r\u00F6ms", u"d:\\r\u00F6ms\\"},
        {u"roms\\", u"C:\\mame\\roms\\\\"},  // a second separator, still listable
        {u"x D:\\roms", u"x D:\\roms\\"},    // anywhere in the text
        {u"D:roms", u"C:\\mame\\D:roms\\"},
        {u"\\roms", u"C:\\mame\\\\roms\\"},
        {u"\\\\server\\share\\roms", u"C:\\mame\\\\\\server\\share\\roms\\"},
        {u"%TOVRELO_TEST_ROOT%\\roms", u"C:\\mame\\%TOVRELO_TEST_ROOT%\\roms\\"},
        {u"$TOVRELO_TEST_ROOT", u"C:\\mame\\$TOVRELO_TEST_ROOT\\"},
        {u"~", u"C:\\mame\\~\\"},
        {u"/d/roms", u"C:\\mame\\/d/roms\\"},  // a POSIX path is not absolute here
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeDirectoryAbsolute(c.directory, u"C:\\mame"), c.absolute)
            << Narrow(c.directory);
    }
}

TEST(MakeDirectoryAbsolute, NeverExpandsTheExecutableDirectory) {
    // The directory holds %, &, ^ and a non-ASCII letter that an expansion or a command
    // interpreter would change; all of it must come back unchanged, with roms appended.
    const std::u16string executableDirectory = u"C:\\My %PATH% & ^x \u00E9";
    EXPECT_EQ(MakeDirectoryAbsolute(u"roms", executableDirectory),
              executableDirectory + u"\\roms\\");
}

#else

TEST(MakeDirectoryAbsolute, ResolvesAsMameDoes) {
    // HOME and two test variables are fixed for this test, one set and one unset, so the expected
    // texts do not depend on the machine's environment.
    ScopedVariable home("HOME", "/home/player");
    ScopedVariable set("TOVRELO_TEST_ROOT", "/data");
    ScopedVariable unset("TOVRELO_TEST_UNSET", nullptr);
    struct Case {
        std::u16string directory;
        std::u16string absolute;
    };
    // A leading ~ alone or before / becomes HOME, and $NAME or ${NAME} becomes the variable's
    // value, or nothing when it is unset. $(...), backquotes, unclosed or empty braces and a
    // trailing $ stay literal. Expansion comes before the absolute check: $TOVRELO_TEST_UNSET/roms
    // turns into /roms and gets no prefix, while x$TOVRELO_TEST_UNSET/y turns into x/y and is
    // placed under /mame.
    const Case cases[] = {
        {u"roms", u"/mame/roms/"},
        {u"/d/roms", u"/d/roms/"},
        {u"roms/", u"/mame/roms//"},  // a second separator, still listable
        {u"~", u"/home/player/"},
        {u"~/roms", u"/home/player/roms/"},
        {u"~other/roms", u"/mame/~other/roms/"},
        {u"a~/b", u"/mame/a~/b/"},
        {u"$HOME/mame/roms", u"/home/player/mame/roms/"},
        {u"${TOVRELO_TEST_ROOT}/roms", u"/data/roms/"},
        {u"$TOVRELO_TEST_ROOT.x", u"/data.x/"},
        {u"x$TOVRELO_TEST_UNSET/y", u"/mame/x/y/"},
        {u"$TOVRELO_TEST_UNSET/roms", u"/roms/"},
        {u"$(echo hi)", u"/mame/$(echo hi)/"},
        {u"`id`", u"/mame/`id`/"},
        {u"${TOVRELO_TEST_ROOT", u"/mame/${TOVRELO_TEST_ROOT/"},
        {u"${}", u"/mame/${}/"},
        {u"cost$", u"/mame/cost$/"},
        {u"r\u00F6ms \"x\"", u"/mame/r\u00F6ms \"x\"/"},
        {u"C:\\roms", u"/mame/C:\\roms/"},  // a Windows path is not absolute here
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeDirectoryAbsolute(c.directory, u"/mame"), c.absolute) << Narrow(c.directory);
    }
}

TEST(MakeDirectoryAbsolute, NeverExpandsTheExecutableDirectory) {
    ScopedVariable set("TOVRELO_TEST_ROOT", "/data");
    // The directory holds a set $NAME, a command substitution, a tilde, backquotes and a
    // semicolon; it is only prefixed to roms, never expanded.
    const std::u16string executableDirectory = u"/tmp/My $TOVRELO_TEST_ROOT $(x) ~ `y` ;z";
    EXPECT_EQ(MakeDirectoryAbsolute(u"roms", executableDirectory), executableDirectory + u"/roms/");
}

#endif

// missing.ini does not exist and home/mame.ini is a directory, so etc.ini, the first fallback that
// is an existing file, is chosen. With no fallbacks the result is empty text, and once
// mame/mame.ini exists it beats every fallback.
TEST(FindMameIni, PrefersTheFileBesideTheExecutableThenTheFallbacksInOrder) {
    TemporaryDirectory dir;
    std::filesystem::create_directories(dir.Path() / "mame");
    std::filesystem::create_directories(dir.Path() / "home" / "mame.ini");  // a directory
    WriteBytes(dir.Path() / "etc.ini", "");
    WriteBytes(dir.Path() / "other.ini", "");
    const TextList fallbacks = {dir.Text("missing.ini"), dir.Text("home/mame.ini"),
                                dir.Text("etc.ini"), dir.Text("other.ini")};
    EXPECT_EQ(FindMameIni(dir.Text("mame"), fallbacks), dir.Text("etc.ini"));
    EXPECT_EQ(FindMameIni(dir.Text("mame"), {}), u"");
    WriteBytes(dir.Path() / "mame" / "mame.ini", "");
    EXPECT_EQ(FindMameIni(dir.Text("mame"), fallbacks), dir.Text("mame/mame.ini"));
}

// These write their directory texts in POSIX form ("/art" absolute, "$NAME"
// expanded); the Windows forms are covered by the tables above.
#ifndef _WIN32

TEST(ReadMameDirectories, DefaultsOnlyWhenNoMameIniExistsAtAll) {
    TemporaryDirectory dir;
    const std::u16string exe = dir.Text("mame");
    std::filesystem::create_directories(dir.Path() / "mame");
    MameDirectories none = ReadMameDirectories(exe, {});
    EXPECT_EQ(none.artworkDirectories, (TextList{exe + u"/artwork/"}));
    EXPECT_EQ(none.romDirectories, (TextList{exe + u"/roms/"}));

    WriteBytes(dir.Path() / "mame" / "mame.ini",
               "# nothing of use\r\n#rompath x\r\nroms_path y\r\n");
    MameDirectories empty = ReadMameDirectories(exe, {});
    EXPECT_TRUE(empty.artworkDirectories.empty());
    EXPECT_TRUE(empty.romDirectories.empty());

    WriteBytes(dir.Path() / "mame" / "mame.ini",
               "artpath art;/common/art\r\nrompath  roms;;/d/roms  \r\n");
    MameDirectories both = ReadMameDirectories(exe, {});
    EXPECT_EQ(both.artworkDirectories, (TextList{exe + u"/art/", u"/common/art/"}));
    EXPECT_EQ(both.romDirectories, (TextList{exe + u"/roms/", u"/d/roms/"}));
}

// The fallback ini lies in an unrelated folder, yet its relative roms resolves against the
// executable directory, not the ini's folder.
TEST(ReadMameDirectories, AFallbackIniNamesDirectoriesRelativeToTheExecutable) {
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / "user.ini", "rompath roms\nartpath /art\n");
    MameDirectories found = ReadMameDirectories(u"/opt/mame", {dir.Text("user.ini")});
    EXPECT_EQ(found.romDirectories, (TextList{u"/opt/mame/roms/"}));
    EXPECT_EQ(found.artworkDirectories, (TextList{u"/art/"}));
}

// The three bytes before artpath mean that line does not begin with the key, so artwork stays
// empty. A NUL, stray bytes, a 3000-character line and a last line without an end must not stop
// reading, and the rompath line must still be found.
TEST(ReadMameDirectories, AMalformedIniLoadsWhatItCan) {
    TemporaryDirectory dir;
    std::string bytes =
        "\xEF\xBB\xBF"
        "artpath art\r\n";  // the mark hides this line's key
    bytes += std::string("\x00\xFF\xFE garbage\n", 13);
    bytes += std::string(3000, 'x') + "\n";  // arrives in pieces
    bytes += "rompath r\xE9ms;\xFF\xFE;ok";  // bad UTF-8, no line end
    WriteBytes(dir.Path() / "mame.ini", bytes);
    // Drops the last character of dir.Text() so the executable directory is the temporary
    // directory itself, where mame.ini was written.
    const std::u16string exe = dir.Text().substr(0, dir.Text().size() - 1);
    MameDirectories found = ReadMameDirectories(exe, {});
    EXPECT_TRUE(found.artworkDirectories.empty());
    // Bytes that are not UTF-8 are a folder name's, as MAME takes them.
    EXPECT_EQ(found.romDirectories,
              (TextList{exe + platform::FromNativeBytes("/r\xE9ms/"),
                        exe + platform::FromNativeBytes("/\xFF\xFE/"), exe + u"/ok/"}));
    // Creating the folder from the same raw bytes and finding it through the resolved text shows
    // that the conversion leads back to the same name on disk.
    std::filesystem::create_directories(dir.Path() / "r\xE9ms");
    EXPECT_TRUE(platform::IsExistingDirectory(found.romDirectories[0]));
}

// Runs only where /etc/mame/mame.ini exists; the expectations are that file's settings, with the
// home directory replaced by a temporary one.
TEST(ReadMameDirectories, TheDebianMameReadsEtcMameIni) {
    if (!std::filesystem::exists("/etc/mame/mame.ini")) {
        TOVRELO_MISSING_PREREQUISITE("no /etc/mame/mame.ini on this machine");
    }
    TemporaryDirectory home;  // without .mame, so that /etc/mame/mame.ini is the one read
    const std::string homeText = home.Path().string();
    ScopedVariable variable("HOME", homeText.c_str());
    // The executable's own folder is searched first, so no mame.ini may sit beside /usr/games for
    // this test to read the system file.
    ASSERT_FALSE(std::filesystem::exists("/usr/games/mame.ini"));
    MameDirectories found = ReadMameDirectories(u"/usr/games");
    const std::u16string homeDirectory = platform::FromUtf8(homeText);
    EXPECT_EQ(found.romDirectories,
              (TextList{homeDirectory + u"/mame/roms/", u"/usr/local/share/games/mame/roms/",
                        u"/usr/share/games/mame/roms/"}));
    EXPECT_EQ(found.artworkDirectories,
              (TextList{homeDirectory + u"/mame/artwork/", u"/usr/local/share/games/mame/artwork/",
                        u"/usr/share/games/mame/artwork/"}));
    EXPECT_EQ(found.stateDirectory, homeDirectory + u"/.mame/sta/");
    EXPECT_EQ(found.snapshotDirectories, TextList{homeDirectory + u"/.mame/snap/"});
}

// An E at the start of an expected path stands for the executable directory. state_directory takes
// its whole value, semicolons included, as one folder, while snapshot_directory splits into a
// list. Unlike ROM and artwork, both fall back to sta/ and snap/ even when a mame.ini exists, if
// the setting is missing or leaves nothing. The /abs piece keeps its inner space, giving /abs /.
TEST(ReadMameDirectories, TheStateFolderIsOneFolderTheSnapshotFoldersAListBothWithDefaults) {
    struct Case {
        const char* ini;  // nullptr: no mame.ini
        const char16_t* state;
        std::vector<std::u16string> snapshots;
    };
    const Case cases[] = {
        {nullptr, u"E/sta/", {u"E/snap/"}},
        {"rompath roms\r\n", u"E/sta/", {u"E/snap/"}},
        {"state_directory   \r\nsnapshot_directory\r\n", u"E/sta/", {u"E/snap/"}},
        {"snapshot_directory ;;\r\n", u"E/sta/", {u"E/snap/"}},
        {"state_directory states\r\nsnapshot_directory /pictures/snap\r\n",
         u"E/states/",
         {u"/pictures/snap/"}},
        {"STATE_DIRECTORY  a;b \r\nstate_directory second\r\n", u"E/a;b/", {u"E/snap/"}},
        {"#state_directory x\r\nstate_directory $TOVRELO_TEST_STATES/s\r\n",
         u"/var/x/s/",
         {u"E/snap/"}},
        {"SNAPSHOT_DIRECTORY  mine;$TOVRELO_TEST_STATES/packs;;/abs ;x \r\n"
         "snapshot_directory second\r\n",
         u"E/sta/",
         {u"E/mine/", u"/var/x/packs/", u"/abs /", u"E/x/"}},
    };
    ScopedVariable variable("TOVRELO_TEST_STATES", "/var/x");
    for (const auto& c : cases) {
        TemporaryDirectory dir;
        std::filesystem::create_directories(dir.Path() / "mame");
        if (c.ini != nullptr) {
            WriteBytes(dir.Path() / "mame" / "mame.ini", c.ini);
        }
        const std::u16string exe = dir.Text("mame");
        // Replaces a leading E with the executable directory and leaves absolute expectations
        // unchanged.
        const auto resolve = [&](std::u16string expected) {
            return expected[0] == u'E' ? exe + expected.substr(1) : expected;
        };
        TextList snapshots;
        for (const auto& snapshot : c.snapshots) {
            snapshots.push_back(resolve(snapshot));
        }
        const MameDirectories found = ReadMameDirectories(exe, {});
        EXPECT_EQ(found.stateDirectory, resolve(c.state)) << (c.ini ? c.ini : "no mame.ini");
        EXPECT_EQ(found.snapshotDirectories, snapshots) << (c.ini ? c.ini : "no mame.ini");
    }
}

// The user ini in $HOME/.mame is read before the system one. Its ~ expands to the temporary HOME,
// and artwork stays empty because that ini names no artpath.
TEST(ReadMameDirectories, AUserIniComesBeforeTheSystemOne) {
    TemporaryDirectory home;
    std::filesystem::create_directories(home.Path() / ".mame");
    WriteBytes(home.Path() / ".mame" / "mame.ini", "rompath ~/myroms\n");
    const std::string homeText = home.Path().string();
    ScopedVariable variable("HOME", homeText.c_str());
    MameDirectories found = ReadMameDirectories(u"/usr/games");
    EXPECT_EQ(found.romDirectories, (TextList{platform::FromUtf8(homeText) + u"/myroms/"}));
    EXPECT_TRUE(found.artworkDirectories.empty());
}

#endif

}  // namespace
}  // namespace tovrelo
