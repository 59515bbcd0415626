// Capturing "-listclones": which drivers are clones of which.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "games/clone_list.h"
#include "games/mame_capture.h"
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

using Pair = std::pair<std::u16string, std::u16string>;

// Each line gives a pair only when it is exactly two blank-separated names starting at its first
// character, the names differ and neither holds "=". Trailing tabs and a carriage return are
// dropped, but a leading blank, a third word or a lone name rejects the line. "Name:" as a first
// word is refused, so the heading gives nothing.
TEST(ParseCloneListLine, TakesExactlyTwoNamesOfDifferentDrivers) {
    struct Case {
        const char16_t* line;
        std::optional<Pair> expected;
    };
    const Case cases[] = {
        {u"pacman           puckman", Pair{u"pacman", u"puckman"}},
        {u"10yard85         10yard", Pair{u"10yard85", u"10yard"}},
        {u"a\tb", Pair{u"a", u"b"}},
        {u"pacman puckman \t\r", Pair{u"pacman", u"puckman"}},
        {u"café           cafe", Pair{u"café", u"cafe"}},
        // The heading, and anything else that is not two names.
        {u"Name:            Clone of:", std::nullopt},
        {u"Name:            x", std::nullopt},
        {u"", std::nullopt},
        {u"pacman", std::nullopt},
        {u"pacman    ", std::nullopt},
        {u"  pacman puckman", std::nullopt},
        {u"pacman puckman extra", std::nullopt},
        {u"pacman pacman", std::nullopt},
        // Clones.lst splits at "=": such a name could not come back from it.
        {u"pac=man puckman", std::nullopt},
        {u"pacman puck=man", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseCloneListLine(c.line), c.expected) << platform::ToUtf8(c.line);
    }
}

// The CRLF listing is merged over what is there. The listed clone "pacman" moves from "old" to
// "puckman", and "kept" stays because the listing does not name it. The repeated pacman line
// counts once, while the heading and "bad line here" add nothing.
TEST(CaptureDriverClones, MergesTheListingIntoTheClones) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    stub.SetListClones(
        "Name:            Clone of:\r\npacman           puckman\r\n"
        "pacman           puckman\r\nbad line here\r\n");
    DriverClones clones = {{u"pacman", u"old"}, {u"kept", u"parent"}};
    CaptureDriverClones(stub.ExecutableText(), dir.Text("Output.tmp"), clones);
    EXPECT_EQ(clones, (DriverClones{{u"pacman", u"puckman"}, {u"kept", u"parent"}}));
}

// The stub hangs past the 300 ms limit and is killed, so its listing never counts: no pair is
// added and the capture file is left empty.
TEST(CaptureDriverClones, AHangingMameIsKilledAndCountsAsSilent) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    stub.SetListClones("pacman puckman\n");
    stub.Set(StubSwitch::kHang);
    CaptureOptions options;
    options.timeLimit = 300ms;
    DriverClones clones;
    CaptureDriverClones(stub.ExecutableText(), dir.Text("Output.tmp"), clones, options);
    EXPECT_TRUE(clones.empty());
    EXPECT_EQ(ReadBytes(dir.Path() / "Output.tmp"), "");
}

// Three seeds of random output: any pair that gets through must still obey the parser's rules, so
// both names are non-empty and free of blanks and "=", they differ, and the clone is never the
// heading's "Name:".
TEST(CaptureDriverClones, GarbageGivesOnlyWellFormedPairs) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    for (const char* seed : {"1", "2", "3"}) {
        stub.Set(StubSwitch::kGarbage, seed);
        DriverClones clones;
        CaptureDriverClones(stub.ExecutableText(), dir.Text("Output.tmp"), clones);
        for (const auto& [clone, parent] : clones) {
            for (const auto& name : {clone, parent}) {
                ASSERT_FALSE(name.empty());
                EXPECT_EQ(name.find_first_of(u" \t\r\n\v\f="), std::u16string::npos);
            }
            EXPECT_NE(clone, parent);
            EXPECT_NE(clone, u"Name:");
        }
    }
}

// Skipped through the prerequisite macro when the executable is absent. The exact count pins the
// listing of the MAME installed at that path.
TEST(CaptureDriverClones, RealMame) {
    constexpr const char* kRealMame = "/usr/games/mame";
    if (!std::filesystem::exists(kRealMame)) {
        TOVRELO_MISSING_PREREQUISITE(kRealMame << " is not installed");
    }
    TemporaryDirectory dir;
    DriverClones clones;
    CaptureDriverClones(FromUtf8(kRealMame), dir.Text("Output.tmp"), clones);
    EXPECT_EQ(clones.size(), 26051u);
    EXPECT_EQ(clones[u"pacman"], u"puckman");
}

}  // namespace
}  // namespace tovrelo
