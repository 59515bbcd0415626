// The folders the empty list names when a refresh found no game: those the
// refresh itself searched, each once, with the ones that are not there told.

#include "games/rom_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/unicode.h"
#include "support/prerequisites.h"
#include "support/stub_mame.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using test::StubMame;
using test::TemporaryDirectory;

// A MameApplication with only its full path set, pointing at the stub's executable.
MameApplication At(const StubMame& mame) {
    MameApplication application;
    application.fullPath = mame.ExecutableText();
    return application;
}

// Writes one line per folder and marks the absent ones, so a single comparison checks order, paths
// and existence.
std::string Described(const std::vector<RomFolder>& folders) {
    std::string text;
    for (const auto& folder : folders) {
        text += platform::ToUtf8(folder.path) + (folder.exists ? "\n" : " (missing)\n");
    }
    return text;
}

TEST(SearchedRomFolders, NamesEachFolderOnceInRegistryOrderAndTellsTheMissingOnes) {
    TOVRELO_POSIX_ONLY("folder texts in POSIX form");
    TemporaryDirectory dir;
    const std::string shared = (dir.Path() / "shared").string();
    fs::create_directories(shared);
    StubMame first(dir, "first");
    first.SetMameIni("rompath roms;" + shared + "\n");
    // This creates first/roms, so it is the only folder here besides shared that exists.
    first.AddRom("pacman");  // makes first/roms
    StubMame second(dir, "second");
    const std::string base = dir.Path().string();
    second.SetMameIni("rompath " + shared + ";" + base + "/gone;later\n");
    // The relative "roms" and "later" resolve beside their own executable. shared, named by both
    // MAMEs, appears once at its first place. Every path ends in a slash.
    EXPECT_EQ(Described(SearchedRomFolders({At(first), At(second)}, {})),
              base + "/first/roms/\n" + shared + "/\n" + base + "/gone/ (missing)\n" + base +
                  "/second/later/ (missing)\n");
}

TEST(SearchedRomFolders, AMameWithoutMameIniSearchesRomsBesideIt) {
    TOVRELO_POSIX_ONLY("folder texts in POSIX form");
    TemporaryDirectory dir;
    StubMame mame(dir, "plain");
    // With no mame.ini, the stub's own roms folder is named, and shown missing because nothing
    // created it.
    EXPECT_EQ(Described(SearchedRomFolders({At(mame)}, {})),
              dir.Path().string() + "/plain/roms/ (missing)\n");
}

TEST(SearchedRomFolders, AMameIniWithoutRompathNamesNone) {
    TemporaryDirectory dir;
    StubMame mame(dir, "noroms");
    mame.SetMameIni("artpath artwork\n");
    EXPECT_TRUE(SearchedRomFolders({At(mame)}, {}).empty());
    // An empty list of MAME applications names no folder either.
    EXPECT_TRUE(SearchedRomFolders({}, {}).empty());
}

}  // namespace
}  // namespace tovrelo
