// Which picture of MAME's own the information window gets when the artwork
// has none: a snapshot pack's <name>.png, else the newest of the numbered
// pictures MAME's snapshot key wrote into <name>/.

#include "games/snapshot_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/unicode.h"
#include "support/prerequisites.h"
#include "support/scoped_variable.h"
#ifndef _WIN32
#include "support/special_files.h"
#endif
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using test::PathText;
using test::TemporaryDirectory;
using test::WriteBytes;

// One red pixel, as MAME would write it.
const std::string kPng(
    "\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00\x00\x00"
    "\x90\x77\x53\xDE\x00\x00\x00\x0CIDAT\x78\x9C\x63\xF8\xCF\xC0\x00\x00\x03\x01\x01\x00\xC9"
    "\xFE\x92\xEF\x00\x00\x00\x00IEND\xAE\x42\x60\x82",
    69);

// What Make puts at a path.
enum class Kind { kPng, kText, kEmpty, kFolder };

// A file to make under the MAME folder; a valid picture unless another kind is given.
struct File {
    std::string path;  // bytes, relative to the MAME folder
    Kind kind = Kind::kPng;
};

// Parent folders are made first. kFolder puts a directory where the picture should be, holding a
// valid 0001.png, so a folder with a picture inside still does not count as the picture.
void Make(const fs::path& folder, const File& file) {
    const fs::path path = folder / file.path;
    fs::create_directories(path.parent_path());
    switch (file.kind) {
        case Kind::kPng:
            WriteBytes(path, kPng);
            break;
        case Kind::kText:
            WriteBytes(path, "not a picture at all, but long enough to be read\n");
            break;
        case Kind::kEmpty:
            WriteBytes(path, "");
            break;
        case Kind::kFolder:
            fs::create_directories(path);
            WriteBytes(path / "0001.png", kPng);
            break;
    }
}

// The executable path lies inside the folder but is never created; only its location and the
// working directory matter to the search.
GameEntry EntryIn(const fs::path& folder, const std::string& game) {
    GameEntry entry;
    entry.shortName = platform::FromNativeBytes(game);
    entry.executablePath = PathText(folder / "mame");
    entry.workingDirectory = PathText(folder);
    return entry;
}

// Turns paths relative to the MAME folder into the full path texts the search returns.
TextList Paths(const fs::path& folder, const std::vector<std::string>& relative) {
    TextList paths;
    for (const auto& path : relative) {
        paths.push_back(PathText(folder / path));
    }
    return paths;
}

TEST(FindGamePictures, ArtworkFirstThenThePackPictureThenTheNewestNumberedOne) {
    struct Case {
        const char* what;
        const char* ini;  // nullptr: no mame.ini
        std::vector<File> files;
        std::vector<std::string> expected;
        std::string game = "pong";
    };
    // Across these cases, a numbered picture is digits then a .png extension in any case, directly
    // in <game>/. Numbers compare by value, and 7.png wins over 0007.png and 007.png. A file that
    // is not a readable PNG gives way to the next lower number.
    const Case cases[] = {
        {"artwork wins, snapshots follow",
         nullptr,
         {{"artwork/pong.png"}, {"snap/pong.png"}, {"snap/pong/0000.png"}},
         {"artwork/pong.png", "snap/pong.png", "snap/pong/0000.png"}},
        {"a snapshot pack's picture alone", nullptr, {{"snap/pong.png"}}, {"snap/pong.png"}},
        {"the highest number is the newest",
         nullptr,
         {{"snap/pong/0001.png"}, {"snap/pong/0002.png"}, {"snap/pong/0000.png"}},
         {"snap/pong/0002.png"}},
        {"gaps in the numbering",
         nullptr,
         {{"snap/pong/0000.png"}, {"snap/pong/0003.png"}, {"snap/pong/0010.png"}},
         {"snap/pong/0010.png"}},
        {"numbers compare by value, past 9999 too",
         nullptr,
         {{"snap/pong/9999.png"}, {"snap/pong/10000.png"}, {"snap/pong/00011.png"}},
         {"snap/pong/10000.png"}},
        {"equal numbers are chosen by name, not listing order",
         nullptr,
         {{"snap/pong/7.png"}, {"snap/pong/0007.png"}, {"snap/pong/007.png"}},
         {"snap/pong/7.png"}},
        {"an upper-case extension counts",
         nullptr,
         {{"snap/pong/0001.png"}, {"snap/pong/0002.PNG"}},
         {"snap/pong/0002.PNG"}},
        {"names MAME does not write are passed over",
         nullptr,
         {{"snap/pong/0002.png"},
          {"snap/pong/final.png"},
          {"snap/pong/0009.jpg"},
          {"snap/pong/0009.png.tmp"},
          {"snap/pong/0009a.png"},
          {"snap/pong/-0009.png"},
          {"snap/pong/.png"},
          {"snap/pong/ 0009.png"}},
         {"snap/pong/0002.png"}},
        {"garbage, empty files and folders give way to the next lower number",
         nullptr,
         {{"snap/pong.png", Kind::kText},
          {"snap/pong/0005.png", Kind::kText},
          {"snap/pong/0004.png", Kind::kEmpty},
          {"snap/pong/0003.png", Kind::kFolder},
          {"snap/pong/0002.png"},
          {"snap/pong/0001.png"}},
         {"snap/pong/0002.png"}},
        {"nothing readable gives nothing",
         nullptr,
         {{"snap/pong.png", Kind::kEmpty}, {"snap/pong/0000.png", Kind::kText}},
         {}},
        {"other games' pictures are not this game's",
         nullptr,
         {{"snap/pongd.png"}, {"snap/pongd/0000.png"}, {"snap/pong/x/0001.png"}},
         {}},
#ifdef _WIN32
        // Windows' names ignore case, so MAME's own look finds it there too.
        {"a picture named in other capitals", nullptr, {{"snap/Pong.png"}}, {"snap/pong.png"}},
#else
        {"a picture named in other capitals", nullptr, {{"snap/Pong.png"}}, {}},
#endif
#ifdef _WIN32
        // Windows' MAME takes "$" as a letter of the folder's name.
        {"several snapshot directories, each in turn",
         "snapshot_directory first;second;$TOVRELO_TEST_SNAP/third\r\n",
         {{"second/pong/0001.png"}, {"third/pong.png"}, {"third/pong/0004.png"}, {"snap/pong.png"}},
         {"second/pong/0001.png"}},
#else
        {"several snapshot directories, each in turn",
         "snapshot_directory first;second;$TOVRELO_TEST_SNAP/third\r\n",
         {{"second/pong/0001.png"}, {"third/pong.png"}, {"third/pong/0004.png"}, {"snap/pong.png"}},
         {"second/pong/0001.png", "third/pong.png", "third/pong/0004.png"}},
#endif
        {"a mame.ini without the line keeps snap, and has no artwork",
         "rompath roms\r\n",
         {{"artwork/pong.png"}, {"snap/pong/0000.png"}},
         {"snap/pong/0000.png"}},
#ifndef _WIN32  // Windows names are UTF-16 text, never stray bytes
        {"names that are not UTF-8",
         "snapshot_directory sn\xE4ps\r\n",
         {{"sn\xE4ps/caf\xE9/0001.png"}, {"sn\xE4ps/caf\xE9.png"}},
         {"sn\xE4ps/caf\xE9.png", "sn\xE4ps/caf\xE9/0001.png"},
         "caf\xE9"},
#endif
        {"a name leading out of the folder",
         nullptr,
         {{"snap/...png"}, {"snap/../0001.png"}, {"snap/0001.png"}},
         {},
         ".."},
    };
    // Each case runs in a fresh directory, so no case sees another's files.
    for (const auto& c : cases) {
        TemporaryDirectory dir;
        const fs::path mame = dir.Path() / "mame";
        fs::create_directories(mame);
        const std::string third = mame.string();
        // On POSIX this lets "$TOVRELO_TEST_SNAP/third" in the mame.ini case lead back into the
        // MAME folder's own third/.
        test::ScopedVariable variable("TOVRELO_TEST_SNAP", third.c_str());
        if (c.ini != nullptr) {
            WriteBytes(mame / "mame.ini", c.ini);
        }
        for (const auto& file : c.files) {
            Make(mame, file);
        }
        // No fallback mame.ini files are given, so only a mame.ini beside the entry counts.
        EXPECT_EQ(FindGamePictures(EntryIn(mame, c.game), {}), Paths(mame, c.expected)) << c.what;
    }
}

// Debian's MAME reads $HOME/.mame/mame.ini, whose snapshot_directory is
// $HOME/.mame/snap; its executable has no mame.ini beside it.
TEST(FindSnapshotFiles, DebianKeepsThemUnderHomeDotMame) {
    TOVRELO_POSIX_ONLY("Debian's MAME and its $HOME/.mame");
    TemporaryDirectory dir;
    const fs::path home = dir.Path() / "home";
    const std::string homeText = home.string();
    // HOME points into the temporary directory for this test, so $HOME in the mame.ini and in the
    // fallbacks lead there.
    test::ScopedVariable variable("HOME", homeText.c_str());
    Make(home, {".mame/snap/pong/0000.png"});
    Make(home, {".mame/snap/pong/0001.png"});
    fs::create_directories(dir.Path() / "games");
    const GameEntry entry = EntryIn(dir.Path() / "games", "pong");

    // No mame.ini exists yet, so only snap beside the executable is searched, and nothing is found
    // there.
    EXPECT_EQ(FindSnapshotFiles(entry, {}), TextList{})
        << "without any mame.ini: snap beside the executable";
    WriteBytes(home / ".mame" / "mame.ini",
               "rompath $HOME/mame/roms\r\nsnapshot_directory $HOME/.mame/snap\r\n");
    const TextList fallbacks = DefaultMameIniFallbacks();
    // With the fallback, $HOME/.mame/snap is searched and only the newest numbered picture,
    // 0001.png, is returned.
    EXPECT_EQ(FindSnapshotFiles(entry, fallbacks), Paths(home, {".mame/snap/pong/0001.png"}));
}

#ifndef _WIN32
// Whatever stands where a snapshot folder or picture should be (a directory
// holding no picture too), the search ends at once and takes only regular
// files.
TEST(FindSnapshotFiles, SpecialFilesNeitherBlockNorCount) {
    struct Place {
        const char* path;
        // Each place lists the pictures made before the special file, which are the only paths the
        // search may report.
        std::vector<std::string> expected;  // made before the special file
    };
    const Place places[] = {
        {"snap", {}},
        {"snap/pong", {}},
        {"snap/pong.png", {"snap/pong/0000.png"}},
        {"snap/pong/0001.png", {"snap/pong/0000.png"}},
    };
    for (const auto& place : places) {
        // Every place is tried with every special file kind in a fresh directory.
        for (const auto& special : test::kSpecialFiles) {
            TemporaryDirectory dir;
            const fs::path mame = dir.Path() / "mame";
            for (const auto& path : place.expected) {
                Make(mame, {path});
            }
            // The special file's parent folder is made first so it can be created at that path.
            fs::create_directories((mame / place.path).parent_path());
            ASSERT_TRUE(special.make(mame / place.path)) << special.name;
            // The search runs in a child process, which reports each path found as one line for
            // comparison.
            const std::string report = test::RunInChild([&](int reportFd) {
                for (const auto& found : FindSnapshotFiles(EntryIn(mame, "pong"), {})) {
                    test::Report(reportFd, platform::ToUtf8(found));
                }
            });
            std::string wanted;
            for (const auto& path : place.expected) {
                wanted += (mame / path).string() + "\n";
            }
            EXPECT_EQ(report, wanted) << special.name << " as " << place.path;
        }
    }
}
#endif

}  // namespace
}  // namespace tovrelo
