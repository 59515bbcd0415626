// A merged ROM set: one zip of a parent holds its clones' files too, so the
// refresh lists the clones it holds as games of that zip.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/application_state.h"
#include "app/list_files.h"
#include "games/catalogue_refresh.h"
#include "games/mame_capture.h"
#include "platform/unicode.h"
#include "support/stub_mame.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using platform::FromUtf8;
using test::StubMame;
using test::TemporaryDirectory;

const DriverDescriptions kDrivers = {
    {u"puckman", u"PuckMan (Japan set 1)"},
    {u"pacman", u"Pac-Man (Midway)"},
    {u"pacmanf", u"Pac-Man (Midway, with speedup hack)"},
    {u"galaxian", u"Galaxian (Namco set 1)"},
    {u"galaxianm", u"Galaxian (Midway set 1)"},
    {u"nodesc", u""},
};

// A small Clones.lst, read as it would be at start-up: a duplicate line, a
// clone of a parent that is no known driver, a clone without a description.
const char kClonesFile[] =
    "pacman=puckman\r\n"
    "pacmanf=puckman\r\n"
    "pacman=puckman\r\n"
    "galaxianm=galaxian\r\n"
    "orphan=unknownparent\r\n"
    "nodesc=puckman\r\n";

// Only these three fields are compared; romName keeps the zip's file name alone, so expectations
// do not depend on the temporary folder.
struct Row {
    std::u16string shortName, description, romName;
    bool operator==(const Row&) const = default;
};

// Lets gtest print a mismatching Row as shortName|description|romName in UTF-8.
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << platform::ToUtf8(row.shortName) << '|' << platform::ToUtf8(row.description) << '|'
               << platform::ToUtf8(row.romName);
}

class CatalogueClonesTest : public ::testing::Test {
  protected:
    // Each test starts with an empty roms folder, an executable path inside the MAME folder and
    // the clone pairs loaded from a Clones.lst written as at start-up.
    void SetUp() override {
        fs::create_directories(folder / "roms");
        application.fullPath = test::PathText(folder / test::kMameFileName);
        test::WriteBytes(dir.Path() / "Clones.lst", kClonesFile);
        LoadDriverClones(FromUtf8((dir.Path() / "Clones.lst").string()), clones);
    }

    // The zip is filled with `size` bytes of 'z' so its size text can be checked; the default
    // gives an empty zip.
    void AddZip(const std::string& name, std::size_t size = 0) const {
        test::WriteBytes(folder / "roms" / (name + ".zip"), std::string(size, 'z'));
    }

    // The fixture's state is read on every call, so a test can change clones or systemDrivers
    // between scans.
    std::vector<GameEntry> Scan() {
        return ScanCatalogue({application}, drivers, systemDrivers, iconFiles, {}, clones);
    }

    std::vector<Row> Rows() {
        std::vector<Row> rows;
        for (const auto& entry : Scan()) {
            rows.push_back(
                {entry.shortName, entry.description,
                 FromUtf8(fs::path(platform::ToUtf8(entry.romPath)).filename().string())});
        }
        // Sorting by short name makes these tests ignore scan order. std::sort is not stable, so
        // rows with equal short names would have no defined order.
        std::sort(rows.begin(), rows.end(),
                  [](const Row& a, const Row& b) { return a.shortName < b.shortName; });
        return rows;
    }

    // Members are built in declaration order, so dir exists before folder is derived from
    // dir.Path().
    TemporaryDirectory dir;
    fs::path folder = dir.Path() / "mame";
    MameApplication application;
    DriverDescriptions drivers = kDrivers;
    DriverClones clones;
    SystemDriverSet systemDrivers;
    TextMap iconFiles;
};

// The repeated pacman line gives one pair. The orphan with an unknown parent and the nodesc clone
// without a description are both kept at load time; they drop out only when the scan builds rows.
TEST_F(CatalogueClonesTest, ReadsEachCloneOnceAndDropsNothingElse) {
    EXPECT_EQ(clones, (DriverClones{{u"pacman", u"puckman"},
                                    {u"pacmanf", u"puckman"},
                                    {u"galaxianm", u"galaxian"},
                                    {u"orphan", u"unknownparent"},
                                    {u"nodesc", u"puckman"}}));
}

TEST_F(CatalogueClonesTest, ZipsInTheFolderGiveTheirOwnRowsAndTheirClones) {
    struct Case {
        const char* what;
        std::vector<std::string> zips;
        std::vector<Row> rows;
    };
    // The parent's zip brings each of its clones with a description: nodesc, with an empty
    // description, gets no row. A clone's own zip takes precedence over the parent's for that
    // clone, while the other clone stays on the parent's zip.
    const Case cases[] = {
        {"parent zip only: the parent and every described clone, once each",
         {"puckman"},
         {{u"pacman", u"Pac-Man (Midway)", u"puckman.zip"},
          {u"pacmanf", u"Pac-Man (Midway, with speedup hack)", u"puckman.zip"},
          {u"puckman", u"PuckMan (Japan set 1)", u"puckman.zip"}}},
        {"parent and clone zips: the clone keeps its own",
         {"puckman", "pacman"},
         {{u"pacman", u"Pac-Man (Midway)", u"pacman.zip"},
          {u"pacmanf", u"Pac-Man (Midway, with speedup hack)", u"puckman.zip"},
          {u"puckman", u"PuckMan (Japan set 1)", u"puckman.zip"}}},
        {"clone zip without its parent: listed alone",
         {"pacman"},
         {{u"pacman", u"Pac-Man (Midway)", u"pacman.zip"}}},
        {"a parent that is no known driver brings nothing", {"unknownparent"}, {}},
        {"two parents",
         {"galaxian", "puckman"},
         {{u"galaxian", u"Galaxian (Namco set 1)", u"galaxian.zip"},
          {u"galaxianm", u"Galaxian (Midway set 1)", u"galaxian.zip"},
          {u"pacman", u"Pac-Man (Midway)", u"puckman.zip"},
          {u"pacmanf", u"Pac-Man (Midway, with speedup hack)", u"puckman.zip"},
          {u"puckman", u"PuckMan (Japan set 1)", u"puckman.zip"}}},
    };
    for (const auto& c : cases) {
        // The roms folder is rebuilt per case, so zips from the earlier case cannot add rows.
        fs::remove_all(folder / "roms");
        fs::create_directories(folder / "roms");
        for (const auto& zip : c.zips) {
            AddZip(zip);
        }
        EXPECT_EQ(Rows(), c.rows) << c.what;
    }
}

TEST_F(CatalogueClonesTest, AClonesRowRunsItsOwnNameFromTheParentsSet) {
    // 4404019 bytes read as "4.2 MB" since 4404019 / 1048576 ≈ 4.2. The clone row takes the parent
    // zip's path, size, executable and folder, while its icon is looked up under its own name,
    // pacman.
    AddZip("puckman", 4404019);
    fs::create_directories(folder / "artwork");
    // An empty file is enough; only the icon's path is checked.
    test::WriteBytes(folder / "artwork" / "pacman.ico", "");
    const std::vector<GameEntry> catalogue = Scan();
    const auto clone = std::find_if(catalogue.begin(), catalogue.end(),
                                    [](const GameEntry& e) { return e.shortName == u"pacman"; });
    ASSERT_NE(clone, catalogue.end());
    EXPECT_EQ(clone->romPath, FromUtf8((folder / "roms" / "puckman.zip").string()));
    EXPECT_EQ(clone->sizeText, u"4.2 MB");
    EXPECT_EQ(clone->executablePath, application.fullPath);
    EXPECT_EQ(clone->workingDirectory, FromUtf8(folder.string()));
    EXPECT_EQ(clone->iconPath, FromUtf8((folder / "artwork" / "pacman.ico").string()));
}

// System.lst holds set paths: flagging the parent's set flags every row of it.
TEST_F(CatalogueClonesTest, RowsSharingASetAreSystemDriversTogether) {
    AddZip("puckman");
    AddZip("galaxian");
    // Flagging puckman.zip flags every row whose romPath ends in it: puckman, pacman and pacmanf.
    // Those rows get no icon, while galaxian's rows stay unflagged.
    systemDrivers.Add(FromUtf8((folder / "roms" / "puckman.zip").string()));
    for (const auto& entry : Scan()) {
        const bool ofPuckman = entry.romPath.ends_with(u"puckman.zip");
        EXPECT_EQ(entry.isSystemDriver, ofPuckman) << platform::ToUtf8(entry.shortName);
        if (ofPuckman) {
            EXPECT_TRUE(entry.iconPath.empty());
        }
    }
    // After removal the next scan flags nothing, so the flag is decided again on each scan.
    systemDrivers.Remove(FromUtf8((folder / "roms" / "puckman.zip").string()));
    for (const auto& entry : Scan()) {
        EXPECT_FALSE(entry.isSystemDriver) << platform::ToUtf8(entry.shortName);
    }
}

TEST_F(CatalogueClonesTest, WithoutClonesOnlyTheParentIsListed) {
    AddZip("puckman");
    // The pairs that SetUp loaded are dropped, so the scan sees no clones at all.
    clones.clear();
    EXPECT_EQ(Rows(), (std::vector<Row>{{u"puckman", u"PuckMan (Japan set 1)", u"puckman.zip"}}));
}

TEST(DriverClonesFile, SavedFileReadsBackAndAMissingOneAddsNothing) {
    TemporaryDirectory dir;
    const std::u16string path = FromUtf8((dir.Path() / "Clones.lst").string());
    DriverClones clones;
    // Loading a file that does not exist leaves the map empty.
    LoadDriverClones(path, clones);
    EXPECT_TRUE(clones.empty());
    const DriverClones saved = {{u"pacman", u"puckman"}, {u"mspacmnx", u"mspacman"}};
    // The file is written and then loaded back into the same map, which must then equal exactly
    // what was saved.
    ASSERT_TRUE(WriteKeyValues(saved, path));
    LoadDriverClones(path, clones);
    EXPECT_EQ(clones, saved);
    const std::string bytes = test::ReadBytes(dir.Path() / "Clones.lst");
    EXPECT_NE(bytes.find("pacman=puckman\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("mspacmnx=mspacman\r\n"), std::string::npos);
    // Besides the two CRLF lines, whose order is not checked, the file holds nothing more: its
    // size equals the two lines alone.
    EXPECT_EQ(bytes.size(), std::string("pacman=puckman\r\nmspacmnx=mspacman\r\n").size());
}

TEST(DriverClonesFile, GarbageLinesGiveNoCloneWithoutAParent) {
    TemporaryDirectory dir;
    using namespace std::string_view_literals;
    // The sv suffix keeps the whole literal, including its embedded zero bytes; a plain char array
    // would end at the first of them.
    test::WriteBytes(dir.Path() / "Clones.lst",
                     "=puckman\r\npacman=\r\nnoequals\r\n\xff\xfe=\x80\r\nsame=same\r\n"
                     "\0\0\0\r\nmspacmnx=mspacman\r\n"sv);
    DriverClones clones;
    LoadDriverClones(FromUtf8((dir.Path() / "Clones.lst").string()), clones);
    // Whatever pairs the garbage lines leave, neither side may be empty and no name may be its own
    // parent; only the well-formed last line is checked by value.
    for (const auto& [clone, parent] : clones) {
        EXPECT_FALSE(clone.empty());
        EXPECT_FALSE(parent.empty());
        EXPECT_NE(clone, parent);
    }
    EXPECT_EQ(clones.at(u"mspacmnx"), u"mspacman");
}

}  // namespace
}  // namespace tovrelo
