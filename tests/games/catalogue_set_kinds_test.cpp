// ROM sets come as zips, 7z archives and folders: each is a game when named
// after a known driver, a name is listed once per ROM folder, and flagging,
// hiding, counting and clones treat every kind alike.

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "games/catalogue_refresh.h"
#include "games/game_list_model.h"
#include "platform/directory_files.h"
#include "platform/file_system.h"
#include "platform/unicode.h"
#include "support/prerequisites.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using platform::FromNativeBytes;
using test::PathText;
using test::TemporaryDirectory;
using test::WriteBytes;

// A path of the core's text, for the test's own look at the disk.
fs::path PathOf(const std::u16string& text) {
    return test::PathFromText(text);
}

// A folder as mame.ini names it: the name's bytes, which on Windows are UTF-8.
std::string IniText(const fs::path& path) {
    return platform::ToNativeBytes(PathText(path));
}

const DriverDescriptions kDrivers = {
    {u"pacman", u"Pac-Man (Midway)"},
    {u"puckman", u"PuckMan (Japan set 1)"},
    {u"pacmanf", u"Pac-Man (Midway, with speedup hack)"},
    {u"dkong", u"Donkey Kong (US set 1)"},
    {u"galaxian", u"Galaxian (Namco set 1)"},
};

#ifdef _WIN32
constexpr bool kListingGivesFileSizes = true;
#else
constexpr bool kListingGivesFileSizes = false;
#endif

const DriverClones kClones = {{u"pacman", u"puckman"}, {u"pacmanf", u"puckman"}};

// What the list shows of an entry: its name, its set's name in the ROM
// folder and its size.
struct Row {
    std::string shortName, set, size;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << row.shortName << '|' << row.set << '|' << row.size;
}

class CatalogueSetKinds : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(roms);
        application.fullPath = PathText(dir.Path() / "mame");
    }

    // "name" with a trailing "/" is a folder; anything else a file of the
    // given number of bytes.
    void Make(const std::string& name, std::size_t size = 0) const {
        if (name.ends_with('/')) {
            fs::create_directories(roms / name);
        } else {
            fs::create_directories((roms / name).parent_path());
            WriteBytes(roms / name, std::string(size, 'r'));
        }
    }

    std::u16string RomPath(const std::string& name) const { return PathText(roms / name); }

    std::vector<GameEntry> Scan(SetSizes sizes = SetSizes::kWhenScanned) const {
        TextMap iconFiles;
        const TextList noFallbacks;
        // Every refresh runs with the rom folder named explicitly.
        WriteBytes(dir.Path() / "mame.ini", "rompath " + IniText(roms) + "\n");
        return ScanCatalogue({application}, kDrivers, systemDrivers, iconFiles, noFallbacks, clones,
                             sizes);
    }

    Row RowOf(const GameEntry& entry, const std::u16string& sizeText) const {
        const std::u16string prefix = PathText(roms) + platform::kPathSeparator;
        const std::u16string& path = entry.romPath;
        return {
            platform::ToUtf8(entry.shortName),
            platform::ToNativeBytes(path.starts_with(prefix) ? path.substr(prefix.size()) : path),
            platform::ToUtf8(sizeText)};
    }

    static std::vector<Row> Sorted(std::vector<Row> rows) {
        std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            return a.shortName < b.shortName || (a.shortName == b.shortName && a.set < b.set);
        });
        return rows;
    }

    // The rows of a scan that sizes the sets, after checking that a scan
    // leaving the sizes to the shown rows shows the same.
    std::vector<Row> Rows() const {
        std::vector<Row> rows;
        for (const auto& entry : Scan()) {
            rows.push_back(RowOf(entry, entry.sizeText));
        }
        std::vector<GameEntry> unsized = Scan(SetSizes::kWhenShown);
        for (const auto& entry : unsized) {
            // Only a link needs a look at what it names before it is listed;
            // a Windows listing gives every file's size with its name.
            const fs::path path = PathOf(entry.romPath);
            EXPECT_TRUE(entry.sizeText.empty() || fs::is_symlink(path) ||
                        (kListingGivesFileSizes && !fs::is_directory(path)))
                << platform::ToUtf8(entry.romPath);
        }
        GameListModel model;
        model.SetCatalogue(std::move(unsized));
        model.RebuildShownEntries();
        std::vector<Row> shown;
        for (std::size_t row = 0; row < model.ShownCount(); ++row) {
            shown.push_back(RowOf(model.ShownEntry(row), model.ShownSizeText(row)));
        }
        rows = Sorted(std::move(rows));
        EXPECT_EQ(Sorted(std::move(shown)), rows) << "sized when shown";
        return rows;
    }

    TemporaryDirectory dir;
    fs::path roms = dir.Path() / "roms";
    MameApplication application;
    DriverClones clones;
    SystemDriverSet systemDrivers;
};

TEST_F(CatalogueSetKinds, EachKindIsAGameAndANameIsListedOnceInMamesOrder) {
    struct Item {
        std::string name;
        std::size_t size;
    };
    struct Case {
        const char* what;
        std::vector<Item> items;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"zip only", {{"pacman.zip", 3}}, {{"pacman", "pacman.zip", "3 Bytes"}}},
        {"7z only", {{"pacman.7z", 5}}, {{"pacman", "pacman.7z", "5 Bytes"}}},
        {"7z in capitals", {{"pacman.7Z", 5}}, {{"pacman", "pacman.7Z", "5 Bytes"}}},
        {"folder only: its files' sizes added up",
         {{"pacman/pacman.6e", 1000}, {"pacman/pacman.6f", 1048}},
         {{"pacman", "pacman", "2 KB"}}},
        {"an empty folder is a set of 0 bytes",
         {{"pacman/", 0}},
         {{"pacman", "pacman", "0 Bytes"}}},
        {"zip, 7z and folder: the folder, which MAME looks in first",
         {{"pacman.zip", 3}, {"pacman.7z", 5}, {"pacman/pacman.6e", 7}},
         {{"pacman", "pacman", "7 Bytes"}}},
        {"zip and 7z: the zip",
         {{"pacman.7z", 5}, {"pacman.zip", 3}},
         {{"pacman", "pacman.zip", "3 Bytes"}}},
        {"folder and 7z: the folder, even empty",
         {{"pacman.7z", 5}, {"pacman/", 0}},
         {{"pacman", "pacman", "0 Bytes"}}},
        {"one name per kind each, other names apart",
         {{"dkong.7z", 1}, {"galaxian/g", 2}, {"pacman.zip", 3}},
         {{"dkong", "dkong.7z", "1 Byte"},
          {"galaxian", "galaxian", "2 Bytes"},
          {"pacman", "pacman.zip", "3 Bytes"}}},
        // Apart, as names that differ in case only are one name on Windows.
        {"folders not named after a described driver are no games",
         {{"unknown/x", 1}, {"PACMAN/x", 1}, {"snap/pacman.png", 1}},
         {}},
        {"files not named after a described driver are no games",
         {{"pacman", 1}, {"pacman.7z.bak", 1}, {"pacman.rar", 1}},
         {}},
        {"a folder named like an archive is a folder of that whole name",
         {{"dkong.7z/x", 1}, {"galaxian.zip/", 0}},
         {}},
    };
    for (const auto& c : cases) {
        fs::remove_all(roms);
        fs::create_directories(roms);
        for (const auto& item : c.items) {
            Make(item.name, item.size);
        }
        EXPECT_EQ(Rows(), c.rows) << c.what;
    }
}

// At start-up a row's set is sized when the row is first drawn: what stands
// there then counts, and a set gone by then is a set of 0 bytes, as one the
// listing could not read. Once drawn, the size stays for the catalogue.
TEST_F(CatalogueSetKinds, ASetSizedWhenShownIsSizedAsItIsThen) {
    Make("pacman.zip", 3);
    Make("dkong.7z", 5);
    Make("galaxian/g", 7);
    GameListModel model;
    model.SetCatalogue(Scan(SetSizes::kWhenShown));
    model.RebuildShownEntries();
    ASSERT_EQ(model.ShownCount(), 3u);
    fs::remove(roms / "pacman.zip");
    WriteBytes(roms / "dkong.7z", std::string(9, 'd'));
    fs::remove_all(roms / "galaxian");
    std::vector<std::string> sizes;
    for (std::size_t row = 0; row < model.ShownCount(); ++row) {
        sizes.push_back(platform::ToUtf8(model.ShownEntry(row).shortName) + " " +
                        platform::ToUtf8(model.ShownSizeText(row)));
    }
    // Description order: Donkey Kong, Galaxian, Pac-Man. A Windows listing
    // sizes the files with their names, so only the folder waits there.
#ifdef _WIN32
    EXPECT_EQ(sizes,
              (std::vector<std::string>{"dkong 5 Bytes", "galaxian 0 Bytes", "pacman 3 Bytes"}));
#else
    EXPECT_EQ(sizes,
              (std::vector<std::string>{"dkong 9 Bytes", "galaxian 0 Bytes", "pacman 0 Bytes"}));
#endif
    Make("pacman.zip", 30);
    EXPECT_EQ(model.ShownSizeText(2), kListingGivesFileSizes ? u"3 Bytes" : u"0 Bytes");
}

// A folder's size is that of the files directly in it: subfolders are not
// entered, links to files count their target, and pipes, sockets, links to
// folders and dangling links add nothing and are never opened (a pipe would
// keep the refresh waiting).
TEST_F(CatalogueSetKinds, AFoldersSizeCountsOnlyTheRegularFilesDirectlyInIt) {
    Make("pacman/pacman.6e", 1000);
    Make("pacman/sub/deep.bin", 5000);
    Make("pacman/sub/deeper/more.bin", 5000);
#ifdef _WIN32
    // Links, pipes and sockets are left to the POSIX build.
    Make("pacman/pacman.6f", 24);
    EXPECT_EQ(Rows(), (std::vector<Row>{{"pacman", "pacman", "1 KB"}}));
    EXPECT_EQ(platform::SizeOfFilesIn(RomPath("pacman")), 1024u);
#else
    WriteBytes(dir.Path() / "outside.bin", std::string(24, 'o'));
    fs::create_symlink(dir.Path() / "outside.bin", roms / "pacman" / "link.bin");
    fs::create_directory_symlink(roms / "pacman" / "sub", roms / "pacman" / "linked-folder");
    fs::create_symlink(dir.Path() / "missing.bin", roms / "pacman" / "dangling.bin");
    ASSERT_EQ(mkfifo((roms / "pacman" / "pipe").c_str(), 0600), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (roms / "pacman" / "socket").string();
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_EQ(Rows(), (std::vector<Row>{{"pacman", "pacman", "1 KB"}}));
    EXPECT_EQ(platform::SizeOfFilesIn(RomPath("pacman")), 1024u);
    close(sock);

    // A link to a folder is a folder set, as MAME follows it too.
    fs::remove_all(roms / "pacman");
    Make("elsewhere/dkong.bin", 10);
    fs::create_directory_symlink(roms / "elsewhere", roms / "dkong");
    EXPECT_EQ(Rows(), (std::vector<Row>{{"dkong", "dkong", "10 Bytes"}}));
#endif
}

TEST_F(CatalogueSetKinds, ParentsOfEveryKindListTheirClonesAndAClonesOwnSetOfAnyKindWins) {
    clones = kClones;
    struct Case {
        const char* what;
        std::vector<std::string> sets;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"7z parent",
         {"puckman.7z"},
         {{"pacman", "puckman.7z", "0 Bytes"},
          {"pacmanf", "puckman.7z", "0 Bytes"},
          {"puckman", "puckman.7z", "0 Bytes"}}},
        {"folder parent",
         {"puckman/"},
         {{"pacman", "puckman", "0 Bytes"},
          {"pacmanf", "puckman", "0 Bytes"},
          {"puckman", "puckman", "0 Bytes"}}},
        {"zip parent, the clone's own folder",
         {"puckman.zip", "pacman/"},
         {{"pacman", "pacman", "0 Bytes"},
          {"pacmanf", "puckman.zip", "0 Bytes"},
          {"puckman", "puckman.zip", "0 Bytes"}}},
        {"folder parent, the clone's own 7z",
         {"puckman/", "pacman.7z"},
         {{"pacman", "pacman.7z", "0 Bytes"},
          {"pacmanf", "puckman", "0 Bytes"},
          {"puckman", "puckman", "0 Bytes"}}},
        {"the parent as zip and folder: one parent, its clones once",
         {"puckman.zip", "puckman/"},
         {{"pacman", "puckman", "0 Bytes"},
          {"pacmanf", "puckman", "0 Bytes"},
          {"puckman", "puckman", "0 Bytes"}}},
        {"a clone's 7z without its parent: listed alone",
         {"pacman.7z"},
         {{"pacman", "pacman.7z", "0 Bytes"}}},
    };
    for (const auto& c : cases) {
        fs::remove_all(roms);
        fs::create_directories(roms);
        for (const auto& set : c.sets) {
            Make(set);
        }
        EXPECT_EQ(Rows(), c.rows) << c.what;
    }
}

// System.lst holds the set's full path whatever its kind: a 7z by its file,
// a folder by its own path without a trailing separator.
TEST_F(CatalogueSetKinds, SystemDriversAreFlaggedHiddenAndCountedByTheSetsPath) {
    clones = kClones;
    Make("puckman.7z");
    Make("dkong/dkong.3n", 4);
    Make("galaxian.zip");
    systemDrivers.Add(RomPath("puckman.7z"));
    systemDrivers.Add(RomPath("dkong"));
    systemDrivers.Add(RomPath("galaxian"));  // names no set: the zip is galaxian.zip
    std::vector<GameEntry> catalogue = Scan();
    ASSERT_EQ(catalogue.size(), 5u);
    for (const auto& entry : catalogue) {
        const bool flagged = entry.shortName != u"galaxian";
        EXPECT_EQ(entry.isSystemDriver, flagged) << platform::ToUtf8(entry.shortName);
    }
    const auto dkong = std::find_if(catalogue.begin(), catalogue.end(),
                                    [](const GameEntry& e) { return e.shortName == u"dkong"; });
    ASSERT_NE(dkong, catalogue.end());
    EXPECT_EQ(dkong->romPath, RomPath("dkong"));

    GameListModel model;
    model.SetCatalogue(std::move(catalogue));
    model.showSystemDrivers = 0;
    model.RebuildShownEntries();
    ASSERT_EQ(model.ShownCount(), 1u);
    EXPECT_EQ(model.ShownEntry(0).romPath, RomPath("galaxian.zip"));
    EXPECT_EQ(model.CountAvailable(), 1);
    model.showSystemDrivers = 1;
    model.RebuildShownEntries();
    EXPECT_EQ(model.ShownCount(), 5u);
    EXPECT_EQ(model.CountAvailable(), 5);
}

// A set's short name and the path it is found at.
struct NamedSet {
    std::u16string shortName, romPath;
};

// The two odd sets of the name tests: the folder sized by its file, the
// archive flagged as a system driver, both found where they are.
void ExpectOddFolderAndArchive(const std::vector<GameEntry>& catalogue, const NamedSet& folder,
                               const NamedSet& archive) {
    ASSERT_EQ(catalogue.size(), 2u);
    for (const auto& entry : catalogue) {
        const bool isFolder = entry.shortName == folder.shortName;
        EXPECT_TRUE(isFolder || entry.shortName == archive.shortName);
        EXPECT_EQ(entry.romPath, isFolder ? folder.romPath : archive.romPath);
        EXPECT_EQ(entry.sizeText, isFolder ? u"1.5 KB" : u"9 Bytes");
        EXPECT_EQ(entry.isSystemDriver, !isFolder);
        EXPECT_TRUE(fs::exists(PathOf(entry.romPath)));
    }
}

// Names on disk that are not UTF-8 keep every byte: a folder set is listed
// and sized through its path, a 7z's path opens its file, and the flag
// matches the path as System.lst gives it back.
TEST_F(CatalogueSetKinds, NamesThatAreNotUtf8AreFoundAndSized) {
    TOVRELO_POSIX_ONLY("Windows names are UTF-16 text, never stray bytes");
    roms = dir.Path() / "r\xF6ms";
    fs::create_directories(roms);
    Make("caf\xE9/a\xFF.bin", 1536);
    Make("\xFF\xFE.7z", 9);
    DriverDescriptions drivers = kDrivers;
    const std::u16string folderName = FromNativeBytes("caf\xE9");
    const std::u16string archiveName = FromNativeBytes("\xFF\xFE");
    drivers[folderName] = u"Odd Folder";
    drivers[archiveName] = u"Odd Archive";
    systemDrivers.Add(RomPath("\xFF\xFE.7z"));
    WriteBytes(dir.Path() / "mame.ini", "rompath " + IniText(roms) + "\n");
    TextMap iconFiles;
    const std::vector<GameEntry> catalogue =
        ScanCatalogue({application}, drivers, systemDrivers, iconFiles, {}, clones);
    ExpectOddFolderAndArchive(catalogue, {folderName, RomPath("caf\xE9")},
                              {archiveName, RomPath("\xFF\xFE.7z")});
}

#ifdef _WIN32
// Windows names are UTF-16, and mame.ini names their folders in UTF-8: names
// that no code page holds are found, sized and flagged all the same.
TEST_F(CatalogueSetKinds, NamesOutsideTheCodePageAreFoundAndSized) {
    roms = dir.Path() / fs::path(u"r\u00F6ms \u30ED\u30E0");
    const std::u16string folderName = u"caf\u00E9\u0416";
    const std::u16string archiveName = u"\u30D1\u30C3\u30AF";
    fs::create_directories(roms / fs::path(folderName));
    WriteBytes(roms / fs::path(folderName) / fs::path(u"\u00FF.bin"), std::string(1536, 'r'));
    WriteBytes(roms / fs::path(archiveName + u".7z"), std::string(9, 'r'));
    DriverDescriptions drivers = kDrivers;
    drivers[folderName] = u"Odd Folder";
    drivers[archiveName] = u"Odd Archive";
    const std::u16string archivePath = PathText(roms / fs::path(archiveName + u".7z"));
    systemDrivers.Add(archivePath);
    WriteBytes(dir.Path() / "mame.ini", "rompath " + IniText(roms) + "\n");
    TextMap iconFiles;
    const std::vector<GameEntry> catalogue =
        ScanCatalogue({application}, drivers, systemDrivers, iconFiles, {}, clones);
    ExpectOddFolderAndArchive(catalogue, {folderName, PathText(roms / fs::path(folderName))},
                              {archiveName, archivePath});
}
#endif

}  // namespace
}  // namespace tovrelo
