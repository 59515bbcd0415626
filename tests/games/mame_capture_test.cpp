/*
 * Tests how MAME's output is captured and read. ParseDriverListLine splits one -listfull line into
 * a short name and a description; CaptureDriverDescriptions runs an executable with -listfull into
 * a capture file and merges the parsed lines into a DriverDescriptions map; CaptureMameOutput
 * writes whatever the executable prints for given arguments. Most cases drive a StubMame switched
 * to hang, exit with a code, or print a huge listing or garbage. A few use a shell script, or an
 * installed MAME when one is present.
 */
#include "games/mame_capture.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/unicode.h"
#include "support/prerequisites.h"
#include "support/stub_mame.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

using namespace std::chrono_literals;
using platform::FromUtf8;
using test::ReadBytes;
using test::StubMame;
using test::StubSwitch;
using test::TemporaryDirectory;
using test::WriteBytes;

// When this executable is absent, RealMame reports a missing prerequisite instead of failing.
constexpr const char* kRealMame = "/usr/games/mame";

// Converts a path to the UTF-16 text the capture functions take: the native wide form on Windows,
// and elsewhere the narrow string read as UTF-8.
std::u16string P(const std::filesystem::path& path) {
#ifdef _WIN32
    return path.u16string();
#else
    return FromUtf8(path.string());
#endif
}

// One ParseDriverListLine input and its expected result, where nullopt marks a line that yields no
// pair.
struct LineCase {
    const char16_t* line;
    std::optional<std::pair<std::u16string, std::u16string>> expected;
};

using Pair = std::pair<std::u16string, std::u16string>;

// The cases fix the parser's rules. The name is everything before the first space character; a tab
// does not split. The rest loses its leading C white space, then every quote at each end. A line
// gives nothing when it has no space, when nothing is left of the rest, or when its name is
// exactly Name:, matched with letter case.
TEST(ParseDriverListLine, FollowsTheListingsLayout) {
    const LineCase cases[] = {
        {u"abc   \"Abc Game (set 1)\"", Pair{u"abc", u"Abc Game (set 1)"}},
        {u"pacman            \"Pac-Man (Midway)\"", Pair{u"pacman", u"Pac-Man (Midway)"}},
        // The heading, matched exactly.
        {u"Name:             Description:", std::nullopt},
        {u"Name: \"x\"", std::nullopt},
        {u"name: \"x\"", Pair{u"name:", u"x"}},
        {u"NAME: Description:", Pair{u"NAME:", u"Description:"}},
        // No space, or nothing left once the quotes are gone.
        {u"", std::nullopt},
        {u"abc", std::nullopt},
        {u"abc\t\"tab only\"", Pair{u"abc\t\"tab", u"only"}},
        {u"abc \"\"", std::nullopt},
        {u"abc \"\"\"\"\"", std::nullopt},
        {u"abc    ", std::nullopt},
        {u"abc \t\v\f\r\n", std::nullopt},
        // Every quote at either end goes, inner ones stay.
        {u"abc \"Foo \"\"bar\"\"\"", Pair{u"abc", u"Foo \"\"bar"}},
        {u"abc \"unterminated", Pair{u"abc", u"unterminated"}},
        {u"abc unopened\"", Pair{u"abc", u"unopened"}},
        {u"abc no quotes at all", Pair{u"abc", u"no quotes at all"}},
        {u"abc \" spaced \"", Pair{u"abc", u" spaced "}},
        {u"abc \"x\" trailing", Pair{u"abc", u"x\" trailing"}},
        {u"abc \"x\"  ", Pair{u"abc", u"x\"  "}},
        // Only the start of the rest is trimmed, of any C white space.
        {u"abc \t\v\f\"x\"", Pair{u"abc", u"x"}},
        // The name is whatever precedes the first space, even nothing.
        {u" abc \"x\"", Pair{u"", u"abc \"x"}},
        {u"café \"Café ñ 日本\"", Pair{u"café", u"Café ñ 日本"}},
    };
    // Streaming the line as UTF-8 names the failing case in the test output.
    for (const auto& c : cases) {
        EXPECT_EQ(ParseDriverListLine(c.line), c.expected) << platform::ToUtf8(c.line);
    }
}

// Blank lines, the heading and an empty quoted description add nothing. A name listed twice keeps
// its later description, the existing puckman entry is overwritten, kept survives because the
// listing omits it, and Pacman is a separate name from pacman. Both \r\n and \n line ends parse
// alike.
TEST(CaptureDriverDescriptions, MergesTheListingIntoTheDescriptions) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    stub.SetListFull(
        "Name:             Description:\r\n"
        "pacman            \"Pac-Man (Midway)\"\r\n"
        "\r\n"
        "puckman           \"PuckMan (Japan set 1)\"\r\n"
        "noquote           \"\"\r\n"
        "pacman            \"Pac-Man (listed twice, the later wins)\"\r\n"
        "Pacman            \"Letter case counts\"\n");
    DriverDescriptions descriptions = {{u"kept", u"Kept from before"}, {u"puckman", u"Old"}};
    CaptureDriverDescriptions(stub.ExecutableText(), dir.Text("Output.tmp"), descriptions);
    EXPECT_EQ(descriptions, (DriverDescriptions{
                                {u"kept", u"Kept from before"},
                                {u"pacman", u"Pac-Man (listed twice, the later wins)"},
                                {u"puckman", u"PuckMan (Japan set 1)"},
                                {u"Pacman", u"Letter case counts"},
                            }));
}

// Two runs accumulate: the second overwrites the names both list and leaves the names only the
// first one listed.
TEST(CaptureDriverDescriptions, ASecondExecutableReplacesDescriptions) {
    TemporaryDirectory dir;
    const StubMame older(dir, "0.139");
    const StubMame newer(dir, "0.140");
    older.SetListFull("pacman \"Pac-Man (old)\"\nonlyold \"Only in the old one\"\n");
    newer.SetListFull("pacman \"Pac-Man (Midway)\"\nonlynew \"Only in the new one\"\n");
    DriverDescriptions descriptions;
    CaptureDriverDescriptions(older.ExecutableText(), dir.Text("Output.tmp"), descriptions);
    CaptureDriverDescriptions(newer.ExecutableText(), dir.Text("Output.tmp"), descriptions);
    EXPECT_EQ(descriptions, (DriverDescriptions{
                                {u"pacman", u"Pac-Man (Midway)"},
                                {u"onlyold", u"Only in the old one"},
                                {u"onlynew", u"Only in the new one"},
                            }));
}

// A shell script stands in for MAME here; the Windows build's stub logs its
// own working directory instead.
#ifndef _WIN32
TEST(CaptureDriverDescriptions, RunsInTheExecutablesDirectory) {
    // The script prints its working directory and its arguments as two listing lines, which the
    // capture turns into the cwd and args entries; the space in the folder name shows the path
    // reaches the process whole.
    TemporaryDirectory dir;
    const auto folder = dir.Path() / "mame dir";
    std::filesystem::create_directories(folder);
    const auto script = folder / "mame";
    WriteBytes(script, "#!/bin/sh\nprintf 'cwd \"%s\"\\nargs \"%s\"\\n' \"$(pwd)\" \"$*\"\n");
    // Without the execute bits the script could not be started.
    chmod(script.c_str(), 0755);
    DriverDescriptions descriptions;
    CaptureDriverDescriptions(P(script), dir.Text("Output.tmp"), descriptions);
    EXPECT_EQ(descriptions[u"cwd"], P(folder));
    EXPECT_EQ(descriptions[u"args"], u"-listfull");
}
#endif

// The folder and capture names hold shell metacharacters, quotes and non-ASCII letters. The
// listing must still arrive and the capture must land at the exact path given. No pwned file may
// appear in either folder, as one would if any part of a name were run by a shell.
TEST(CaptureDriverDescriptions, PathsThatAShellWouldMisreadWork) {
    TOVRELO_POSIX_ONLY("names written as UTF-8 narrow strings");
    TemporaryDirectory dir;
    const char* folder = "Program Files; rm -rf x $(touch pwned) `touch pwned` \"q\" 'é' 日本";
    const StubMame stub(dir, folder);
    stub.SetListFull("abc \"Abc\"\n");
    const auto capture = stub.Folder() / "Output $(touch pwned).tmp";
    DriverDescriptions descriptions;
    CaptureDriverDescriptions(stub.ExecutableText(), P(capture), descriptions);
    EXPECT_EQ(descriptions, (DriverDescriptions{{u"abc", u"Abc"}}));
    EXPECT_EQ(ReadBytes(capture), "abc \"Abc\"\n");
    EXPECT_FALSE(std::filesystem::exists(stub.Folder() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pwned"));
}

// The stub never exits within the 300 ms limit. The capture must end it and call the poll callback
// while waiting, and the line printed before the hang must not reach the map or the capture file.
TEST(CaptureDriverDescriptions, AHangingMameIsKilledAndCountsAsSilent) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    stub.SetListFull("abc \"Printed before it hung\"\n");
    stub.Set(StubSwitch::kHang);
    int polls = 0;
    CaptureOptions options;
    options.timeLimit = 300ms;
    options.poll = [&] { ++polls; };
    DriverDescriptions descriptions;
    CaptureDriverDescriptions(stub.ExecutableText(), dir.Text("Output.tmp"), descriptions, options);
    // Polled while it waited: the window stays painted.
    EXPECT_GE(polls, 1);
    EXPECT_TRUE(descriptions.empty());
    EXPECT_EQ(ReadBytes(dir.Path() / "Output.tmp"), "");
}

// A nonzero exit code does not stop the printed listing from being read.
TEST(CaptureDriverDescriptions, ExitCodesAreIgnored) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    stub.SetListFull("abc \"Abc\"\n");
    stub.Set(StubSwitch::kExitCode, "1");
    DriverDescriptions descriptions;
    CaptureDriverDescriptions(stub.ExecutableText(), dir.Text("Output.tmp"), descriptions);
    EXPECT_EQ(descriptions, (DriverDescriptions{{u"abc", u"Abc"}}));
}

// The huge mode prints more than 100000 lines named huge with a seven-digit zero-padded index.
// Every index from zero up to the map's size must be present with its matching description, so one
// lost or split line fails.
TEST(CaptureDriverDescriptions, AHugeListingLosesNoLine) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    stub.Set(StubSwitch::kHuge, "4");
    DriverDescriptions descriptions;
    CaptureDriverDescriptions(stub.ExecutableText(), dir.Text("Output.tmp"), descriptions);
    ASSERT_GT(descriptions.size(), 100000u);
    // Room for huge, seven digits and the terminator, with some to spare.
    char name[32];
    for (std::size_t i = 0; i < descriptions.size(); ++i) {
        std::snprintf(name, sizeof name, "huge%07zu", i);
        const auto found = descriptions.find(FromUtf8(name));
        ASSERT_NE(found, descriptions.end()) << name;
        EXPECT_EQ(found->second, u"Huge driver " + FromUtf8(std::to_string(i)));
    }
}

// For each of three garbage seeds, any pair that gets through must obey the parser's rules. The
// name has no space and is not Name:, and the description is non-empty with no end quote, line end
// or NUL.
TEST(CaptureDriverDescriptions, GarbageGivesOnlyWellFormedPairs) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    for (const char* seed : {"1", "2", "3"}) {
        stub.Set(StubSwitch::kGarbage, seed);
        DriverDescriptions descriptions;
        CaptureDriverDescriptions(stub.ExecutableText(), dir.Text("Output.tmp"), descriptions);
        for (const auto& [name, description] : descriptions) {
            EXPECT_EQ(name.find(u' '), std::u16string::npos);
            EXPECT_NE(name, u"Name:");
            ASSERT_FALSE(description.empty());
            EXPECT_NE(description.front(), u'"');
            EXPECT_NE(description.back(), u'"');
            EXPECT_EQ(description.find(u'\n'), std::u16string::npos);
            EXPECT_EQ(description.find(u'\0'), std::u16string::npos);
        }
    }
}

// A missing executable and an empty path both leave the map as it was; the stale file already at
// the capture path must not be read in their place.
TEST(CaptureDriverDescriptions, AMissingExecutableAddsNothingNotEvenAStaleCapture) {
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / "Output.tmp", "stale \"Left by an earlier capture\"\n");
    DriverDescriptions descriptions = {{u"kept", u"Kept"}};
    CaptureDriverDescriptions(dir.Text("mame/missing"), dir.Text("Output.tmp"), descriptions);
    CaptureDriverDescriptions(u"", dir.Text("Output.tmp"), descriptions);
    EXPECT_EQ(descriptions, (DriverDescriptions{{u"kept", u"Kept"}}));
}

// The second run names a game the stub has no listing for, and the capture then reads empty, so
// each run replaces the file rather than appending to it.
TEST(CaptureMameOutput, WritesWhatMamePrintsForTheGivenArguments) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    const char* xml = "<?xml version=\"1.0\"?>\n<mame><machine name=\"pacman\"/></mame>\n";
    stub.SetListXml("pacman", xml);
    const auto capture = dir.Path() / "Output.tmp";
    CaptureOptions options;
    options.timeLimit = kListXmlTimeLimit;
    CaptureMameOutput(stub.ExecutableText(), {u"-listxml", u"pacman"}, stub.DirectoryText(),
                      P(capture), options);
    EXPECT_EQ(ReadBytes(capture), xml);
    CaptureMameOutput(stub.ExecutableText(), {u"-listxml", u"nosuchgame"}, stub.DirectoryText(),
                      P(capture), options);
    EXPECT_EQ(ReadBytes(capture), "");
}

// The count matches one build's -listfull exactly, so an installed MAME of another build fails the
// size expectation.
TEST(CaptureDriverDescriptions, RealMame) {
    TOVRELO_POSIX_ONLY("Debian's MAME");
    if (!std::filesystem::exists(kRealMame)) {
        TOVRELO_MISSING_PREREQUISITE(kRealMame << " is not installed");
    }
    TemporaryDirectory dir;
    DriverDescriptions descriptions;
    CaptureDriverDescriptions(FromUtf8(kRealMame), dir.Text("Output.tmp"), descriptions);
    EXPECT_EQ(descriptions.size(), 45294u);
    EXPECT_EQ(descriptions[u"pacman"], u"Pac-Man (Midway)");
}

}  // namespace
}  // namespace tovrelo
