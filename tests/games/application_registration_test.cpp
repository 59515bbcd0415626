/*
 * Tests RegisterApplication against a stub MAME executable built in a temporary install folder.
 * Each test starts from an ApplicationState loaded out of a second temporary directory. A
 * registration is checked to record the executable path, the first word of its version and each
 * driver description from its full listing. Empty, missing, repeated, case-variant and non-UTF-8
 * paths must be refused without changing the state. Clone lists from two executables are merged,
 * with later entries overriding earlier ones. Without a built stub binary, the fixture reports a
 * missing prerequisite.
 */
#include "games/application_registration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/unicode.h"
#include "support/prerequisites.h"
#include "support/stub_mame.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

using platform::FromUtf8;
using test::StubMame;
using test::TemporaryDirectory;

class RegisterApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (test::StubMameBinary().empty()) {
            TOVRELO_MISSING_PREREQUISITE("the stub MAME was not built");
        }
        // The listing has a header line, then one driver name with its quoted description.
        stub.SetListFull("Name:             Description:\npacman  \"Pac-Man (Midway)\"\n");
        // Only the first word, "0.251", is expected back as the product version.
        stub.SetVersion("0.251 (unknown)");
        // Appending an empty part gives the data path a trailing separator.
        state.Load(FromUtf8((data.Path() / "").string()));
    }

    TemporaryDirectory data;
    TemporaryDirectory installs;
    // Declared after installs, so that folder is constructed before the stub is placed in it.
    StubMame stub{installs, "Mame Folder"};
    ApplicationState state;
};

TEST_F(RegisterApplicationTest, AddsTheExecutableWithItsVersionAndDrivers) {
    ASSERT_TRUE(RegisterApplication(state, stub.ExecutableText()));
    ASSERT_EQ(state.applications.size(), 1u);
    // The state keeps the path text exactly as it was passed in.
    EXPECT_EQ(state.applications[0].fullPath, stub.ExecutableText());
    EXPECT_EQ(state.applications[0].productVersion, u"0.251");
    EXPECT_EQ(state.driverDescriptions.at(u"pacman"), u"Pac-Man (Midway)");
}

TEST_F(RegisterApplicationTest, RefusesMissingEmptyAndAlreadyRegisteredPaths) {
    ASSERT_TRUE(RegisterApplication(state, stub.ExecutableText()));
#ifdef _WIN32
    // The same file under another letter case.
    const std::u16string otherCase = test::PathText(stub.Folder() / "MAME.EXE");
#else
    // A file of its own, so only the letter case can refuse it.
    std::filesystem::copy_file(stub.Executable(), stub.Folder() / "MAME");
    // On a case-sensitive file system this is a real, separate copy, so only a case-insensitive
    // comparison with the registered path can refuse it.
    const std::u16string otherCase = FromUtf8((stub.Folder() / "MAME").string());
#endif
    // The empty path, the same path again, its case variant and a file that does not exist.
    const std::u16string refused[] = {
        u"",
        stub.ExecutableText(),
        otherCase,
        stub.DirectoryText() + u"/no-such-mame",
    };
    for (const auto& path : refused) {
        EXPECT_FALSE(RegisterApplication(state, path)) << platform::ToUtf8(path);
    }
    // None of the refused paths added an entry.
    EXPECT_EQ(state.applications.size(), 1u);
}

// Apps.xml is UTF-8 and cannot keep such a path: it would come back as another
// name on the next start. Refused before anything is run or changed.
TEST_F(RegisterApplicationTest, RefusesAPathThatIsNotUtf8) {
    TOVRELO_POSIX_ONLY("Windows names are UTF-16 and always fit");
    // The folder name ends in a byte that is not valid UTF-8, so the path text gets a lone
    // surrogate, as the assertion confirms.
    const StubMame odd(installs, "caf\xE9");
    odd.SetListFull("Name:             Description:\ngalaxian  \"Galaxian\"\n");
    const std::u16string path = odd.ExecutableText();
    ASSERT_TRUE(platform::HasLoneSurrogate(path));
    EXPECT_FALSE(CanRegisterApplication(state, path));
    EXPECT_FALSE(RegisterApplication(state, path));
    EXPECT_TRUE(state.applications.empty());
    // The refusal comes before the listing is read, so the stub's galaxian driver never reaches
    // the descriptions.
    EXPECT_EQ(state.driverDescriptions.count(u"galaxian"), 0u);
}

TEST_F(RegisterApplicationTest, CapturesTheClonesMergedAcrossExecutables) {
    // Two drivers of the first stub are clones of puckman.
    stub.SetListClones(
        "Name:            Clone of:\npacman           puckman\npacmanf          puckman\n");
    const StubMame other(installs, "Other");
    other.SetListFull("Name:             Description:\ngalaxian  \"Galaxian\"\n");
    other.SetListClones(
        "Name:            Clone of:\npacmanf          pacman\ngalaxianm        galaxian\n");
    ASSERT_TRUE(RegisterApplication(state, stub.ExecutableText()));
    EXPECT_EQ(state.driverClones,
              (DriverClones{{u"pacman", u"puckman"}, {u"pacmanf", u"puckman"}}));
    ASSERT_TRUE(RegisterApplication(state, other.ExecutableText()));
    // The later MAME's word stands, as for the descriptions.
    EXPECT_EQ(state.driverClones,
              (DriverClones{
                  {u"pacman", u"puckman"}, {u"pacmanf", u"pacman"}, {u"galaxianm", u"galaxian"}}));
}

TEST_F(RegisterApplicationTest, AMameWithoutClonesAddsNone) {
    ASSERT_TRUE(RegisterApplication(state, stub.ExecutableText()));
    EXPECT_TRUE(state.driverClones.empty());
    // Without a clone listing nothing is merged, and the stub's play log stays empty after
    // registration.
    EXPECT_TRUE(stub.PlayLog().empty());
}

}  // namespace
}  // namespace tovrelo
