/*
 * Tests RefreshCatalogue on real temporary folders. Each test builds one or more MAME folders with
 * MameFolder, writes zips, icons and sometimes a mame.ini, and then calls a Refresher. The
 * Refresher passes its driver descriptions, system-driver set and icon map to RefreshCatalogue.
 * The assertions read the returned catalogue and run-with menus, and also Refresher::iconFiles,
 * which the refresh updates in place and which persists across calls on the same Refresher.
 * ShortNames sorts the names for tests that ignore scan order, while the ordering tests index the
 * catalogue directly; `_WIN32` blocks split the cases where Windows and POSIX file names behave
 * differently.
 */
#include "games/catalogue_refresh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/file_helpers.h"
#include "games/game_details.h"
#include "platform/directory_files.h"
#include "platform/file_system.h"
#include "platform/unicode.h"
#include "support/failing_calls.h"
#include "support/prerequisites.h"
#include "support/stub_mame.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using test::TemporaryDirectory;
using test::WriteBytes;

// A name given as UTF-8: on Windows a narrow path would be read in the
// system's code page instead.
fs::path Name(const std::string& utf8) {
#ifdef _WIN32
    // platform::FromUtf8 yields UTF-16 text, and fs::path takes that on Windows without passing
    // through any code page.
    return fs::path(platform::FromUtf8(utf8));
#else
    return fs::path(utf8);
#endif
}

// A folder as mame.ini names it: the name's bytes, which on Windows are UTF-8.
std::string IniText(const fs::path& path) {
    // ToNativeBytes turns the path text into the bytes that are written into mame.ini, so the ini
    // names the folder exactly as the scan will read it back.
    return platform::ToNativeBytes(test::PathText(path));
}

// A MAME folder of the test directory; the executable itself is never run.
struct MameFolder {
    fs::path folder;
    MameApplication application;

    // versionNumber is fixed at 251 whatever version string is given; the run-with menu test sets
    // its own numbers because the menu data is checked against them.
    MameFolder(const TemporaryDirectory& dir, const std::string& name,
               std::u16string version = u"0.251")
        : folder(dir.Path() / Name(name)) {
        fs::create_directories(folder);
        application.productName = u"MAME";
        application.productVersion = version;
        application.fullPath = test::PathText(folder / test::kMameFileName);
        application.versionNumber = 251;
    }
    std::u16string Directory() const { return test::PathText(folder); }
    std::u16string Path(const std::string& relative) const {
        return test::PathText(folder / Name(relative));
    }
    // Parent folders are created first, so a nested path such as "sta/pacman/1.sta" takes one
    // call; the default empty bytes give a zero-byte file.
    void Write(const std::string& relative, std::string_view bytes = "") const {
        fs::create_directories((folder / Name(relative)).parent_path());
        WriteBytes(folder / Name(relative), bytes);
    }
};

// "blank" has an empty description, and the name test expects blank.zip to give no entry, so a
// driver only counts when it is described.
const DriverDescriptions kDrivers = {
    {u"pacman", u"Pac-Man (Midway)"},
    {u"galaxian", u"Galaxian (Namco set 1)"},
    {u"neogeo", u"Neo-Geo"},
    {u"blank", u""},
    {u"dkong", u"Donkey Kong (US set 1)"},
};

// The fields outlive each call, so a test can call the same Refresher twice and see the iconFiles
// that the first refresh left behind.
struct Refresher {
    DriverDescriptions drivers = kDrivers;
    SystemDriverSet systemDrivers;
    TextMap iconFiles;

    CatalogueRefresh operator()(const MameApplications& applications) {
        // No mame.ini outside the test folders: the defaults stay testable on
        // machines with a MAME installed.
        return RefreshCatalogue(applications, drivers, systemDrivers, iconFiles, {});
    }
};

// Sorting makes comparisons independent of scan order; duplicates are kept, which the "scanned
// twice" rompath case needs in order to see pacman twice.
std::vector<std::u16string> ShortNames(const CatalogueRefresh& refresh) {
    std::vector<std::u16string> names;
    for (const auto& entry : refresh.catalogue) {
        names.push_back(entry.shortName);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// 4404019 bytes appear as "4.2 MB" because 4404019 / 1048576 ≈ 4.2. galaxian in "elsewhere" is not
// found, since without mame.ini only roms beside the executable is searched, and the icon that was
// found is also recorded in iconFiles.
TEST(RefreshCatalogue, WithoutMameIniLooksInRomsAndArtworkBesideTheExecutable) {
    TemporaryDirectory dir;
    MameFolder mame(dir, "mame");
    mame.Write("roms/pacman.zip", std::string(4404019, 'z'));
    mame.Write("artwork/pacman.ico");
    mame.Write("elsewhere/galaxian.zip");
    Refresher refresh;
    const CatalogueRefresh result = refresh({mame.application});
    ASSERT_EQ(result.catalogue.size(), 1u);
    const GameEntry& entry = result.catalogue[0];
    EXPECT_EQ(entry.description, u"Pac-Man (Midway)");
    EXPECT_EQ(entry.shortName, u"pacman");
    EXPECT_EQ(entry.iconPath, mame.Path("artwork/pacman.ico"));
    EXPECT_EQ(entry.executablePath, mame.application.fullPath);
    EXPECT_EQ(entry.workingDirectory, mame.Directory());
    EXPECT_EQ(entry.romPath, mame.Path("roms/pacman.zip"));
    EXPECT_EQ(entry.sizeText, u"4.2 MB");
    EXPECT_FALSE(entry.isSystemDriver);
    EXPECT_EQ(refresh.iconFiles, (TextMap{{u"pacman", mame.Path("artwork/pacman.ico")}}));
}

TEST(RefreshCatalogue, RomPathRulesOfMameIni) {
    struct Case {
        std::string ini;
        std::vector<std::u16string> found;
    };
    const Case cases[] = {
        {"rompath roms;;ABS\r\n", {u"dkong", u"pacman"}},    // empty piece dropped
        {"ROMPATH roms\r\n", {u"pacman"}},                   // case of the name ignored
        {"#rompath roms\r\n", {}},                           // a comment is no setting
        {"artpath artwork\r\n", {}},                         // no rompath: no games
        {"rompath  other ; roms\r\n", {}},                   // pieces are not trimmed
        {"rompath roms/\r\n", {u"pacman"}},                  // a doubled separator still lists
        {"rompath roms;roms/\r\n", {u"pacman", u"pacman"}},  // two texts: scanned twice
        {"rompath roms;roms\r\n", {u"pacman"}},              // one text: scanned once
    };
    for (const auto& c : cases) {
        // Each case gets a fresh directory, so no mame.ini or folder from the previous case can
        // change what is found.
        TemporaryDirectory dir;
        MameFolder mame(dir, "mame");
        mame.Write("roms/pacman.zip");
        mame.Write("abs/dkong.zip");
        std::string ini = c.ini;
        // "ABS" is replaced with the absolute path of the abs folder, which is only known at run
        // time, so the first case also covers an absolute piece beside a relative one.
        if (const auto at = ini.find("ABS"); at != std::string::npos) {
            ini.replace(at, 3, IniText(mame.folder / "abs"));
        }
        mame.Write("mame.ini", ini);
        Refresher refresh;
        EXPECT_EQ(ShortNames(refresh({mame.application})), c.found) << c.ini;
    }
}

TEST(RefreshCatalogue, OnlyZipsNamedExactlyAfterADescribedDriverBecomeEntries) {
    TemporaryDirectory dir;
    MameFolder mame(dir, "mame");
    // Only pacman.zip, dkong.ZIP and neogeo are expected. Galaxian.zip differs from the driver
    // name in case, blank has no description, unknown is no driver, and .rar, .zip.bak or no
    // extension are not zips. dkong.ZIP passing shows the extension is compared without case while
    // the short name is not.
    for (const char* name : {"pacman.zip", "Galaxian.zip", "blank.zip", "unknown.zip", "dkong.ZIP",
                             "neogeo.rar", "neogeo.zip.bak", "neogeo"}) {
        mame.Write(std::string("roms/") + name);
    }
#ifdef _WIN32
    // Names that differ in case only are one name here, and links are left
    // to the POSIX build.
    mame.Write("roms/neogeo.zip", "xx");
#else
    // PACMAN.zip must not add a second pacman: the expected list holds pacman once.
    mame.Write("roms/PACMAN.zip");
    fs::create_directories(mame.folder / "roms" / "galaxian.zip");  // a folder, not a file
    fs::create_directories(mame.folder / "real");
    WriteBytes(mame.folder / "real" / "x", "xx");
    fs::create_symlink("../real/x", mame.folder / "roms" / "neogeo.zip");  // links are followed
    fs::create_symlink("../real", mame.folder / "roms" / "galaxian.ZIP");  // to a folder: skipped
#endif
    Refresher refresh;
    const CatalogueRefresh first = refresh({mame.application});
    EXPECT_EQ(ShortNames(first), (std::vector<std::u16string>{u"dkong", u"neogeo", u"pacman"}));
    for (const auto& entry : first.catalogue) {
        // neogeo holds two bytes (the "xx" zip on Windows, or real/x reached through the link), so
        // it reads "2 Bytes"; every other zip is empty.
        EXPECT_EQ(entry.sizeText, entry.shortName == u"neogeo" ? u"2 Bytes" : u"0 Bytes");
    }

    // The same folder scanned again now lists unknown.zip, so the descriptions are consulted on
    // every refresh, not cached from the first one.
    refresh.drivers[u"unknown"] = u"Known Now";  // as after a driver list capture
    EXPECT_EQ(ShortNames(refresh({mame.application})),
              (std::vector<std::u16string>{u"dkong", u"neogeo", u"pacman", u"unknown"}));
}

TEST(RefreshCatalogue, AFolderSharedByTwoExecutablesIsScannedOnceForTheFirst) {
    TemporaryDirectory dir;
    MameFolder first(dir, "first", u"0.139"), second(dir, "second", u"0.140");
    // The shared folder is named first by absolute path, then each executable's own relative roms.
    // Two entries are expected: the shared pacman under the first executable and the second's own
    // roms/pacman.zip, not the shared one again.
    const std::string shared = "rompath " + IniText(dir.Path() / "shared") + ";roms\r\n";
    first.Write("mame.ini", shared);
    second.Write("mame.ini", shared);
    fs::create_directories(dir.Path() / "shared");
    WriteBytes(dir.Path() / "shared" / "pacman.zip", "");
    second.Write("roms/pacman.zip");
    Refresher refresh;
    const CatalogueRefresh result = refresh({first.application, second.application});
    ASSERT_EQ(result.catalogue.size(), 2u);
    EXPECT_EQ(result.catalogue[0].executablePath, first.application.fullPath);
    EXPECT_EQ(result.catalogue[0].workingDirectory, first.Directory());
    EXPECT_EQ(result.catalogue[1].executablePath, second.application.fullPath);
    EXPECT_EQ(result.catalogue[1].romPath, second.Path("roms/pacman.zip"));
}

TEST(RefreshCatalogue, RunWithMenusNumberTheirItemsInRegistryOrder) {
    TemporaryDirectory dir;
    MameFolder first(dir, "first", u"0.139"), second(dir, "second", u"0.140");
    first.application.versionNumber = 139;
    second.application.versionNumber = 140;
    Refresher refresh;
    // Running the refresh twice shows the ids start again at 50001 each time rather than
    // continuing. Application i gets 50001 + 2i in the menu and 50002 + 2i in the popup, so two
    // applications end at 50004.
    for (int round = 0; round < 2; ++round) {
        const CatalogueRefresh result = refresh({first.application, second.application});
        ASSERT_EQ(result.runWithMenu.size(), 2u);
        ASSERT_EQ(result.runWithPopup.size(), 2u);
        EXPECT_EQ(result.runWithMenu[0].commandId, 50001);
        EXPECT_EQ(result.runWithPopup[0].commandId, 50002);
        EXPECT_EQ(result.runWithMenu[1].commandId, 50003);
        EXPECT_EQ(result.runWithPopup[1].commandId, 50004);
        for (const auto* menu : {&result.runWithMenu, &result.runWithPopup}) {
            EXPECT_EQ((*menu)[0].text, u"MAME 0.139");
            EXPECT_EQ((*menu)[0].data, 139);
            EXPECT_EQ((*menu)[1].text, u"MAME 0.140");
            EXPECT_EQ((*menu)[1].data, 140);
        }
        EXPECT_EQ(result.lastRunWithCommandId, 50004);
    }
    // With no applications nothing is numbered, and lastRunWithCommandId stays at 50000, one below
    // the first id.
    const CatalogueRefresh empty = refresh({});
    EXPECT_TRUE(empty.catalogue.empty());
    EXPECT_TRUE(empty.runWithMenu.empty());
    EXPECT_TRUE(empty.runWithPopup.empty());
    EXPECT_EQ(empty.lastRunWithCommandId, 50000);
}

TEST(RefreshCatalogue, SystemDriversAreFlaggedByTheirExactPathAndGetNoIcon) {
    TemporaryDirectory dir;
    MameFolder mame(dir, "mame");
    mame.Write("roms/neogeo.zip");
    mame.Write("roms/pacman.zip");
    mame.Write("artwork/neogeo.ico");
    Refresher refresh;
    // Only the exact path flags an entry: PACMAN.zip and roms//pacman.zip name pacman's zip
    // differently and leave it unflagged. The flagged neogeo gets no icon even though
    // artwork/neogeo.ico exists.
    refresh.systemDrivers.Add(mame.Path("roms/neogeo.zip"));
    refresh.systemDrivers.Add(mame.Path("roms/PACMAN.zip"));
    refresh.systemDrivers.Add(mame.Path("roms//pacman.zip"));
    const CatalogueRefresh result = refresh({mame.application});
    ASSERT_EQ(result.catalogue.size(), 2u);
    for (const auto& entry : result.catalogue) {
        EXPECT_EQ(entry.isSystemDriver, entry.shortName == u"neogeo");
        EXPECT_EQ(entry.iconPath, u"");
    }
}

TEST(RefreshCatalogue, IconsAreKeptAcrossRefreshesSoLaterArtworkServesFromTheSecondOn) {
    TemporaryDirectory dir;
    MameFolder first(dir, "first"), second(dir, "second");
    first.Write("roms/pacman.zip");
    second.Write("artwork/pacman.ico");
#ifndef _WIN32
    // On POSIX, PACMAN.ICO is stored under its own key PACMAN, apart from pacman, so icon names
    // are matched exactly.
    second.Write("artwork/PACMAN.ICO");  // a title of its own, matched exactly
#endif
    Refresher refresh;
    refresh.iconFiles[u"galaxian"] = u"/old/galaxian.ico";
    // In the first round the pacman entry, from the first folder, gets no icon, even though the
    // same refresh finds one in the second folder's artwork. The map gains that path and keeps the
    // older galaxian entry, so the second round can use it.
    const CatalogueRefresh firstRound = refresh({first.application, second.application});
    ASSERT_EQ(firstRound.catalogue.size(), 1u);
    EXPECT_EQ(firstRound.catalogue[0].iconPath, u"");
    EXPECT_EQ(refresh.iconFiles.at(u"galaxian"), u"/old/galaxian.ico");
    EXPECT_EQ(refresh.iconFiles.at(u"pacman"), second.Path("artwork/pacman.ico"));
#ifndef _WIN32
    EXPECT_EQ(refresh.iconFiles.at(u"PACMAN"), second.Path("artwork/PACMAN.ICO"));
#endif
    const CatalogueRefresh secondRound = refresh({first.application, second.application});
    EXPECT_EQ(secondRound.catalogue[0].iconPath, second.Path("artwork/pacman.ico"));

    // Refreshing only the first executable after its own icon appears overwrites the path that was
    // stored for pacman from the second folder.
    first.Write("artwork/pacman.ico");  // an icon found again replaces the older path
    refresh({first.application});
    EXPECT_EQ(refresh.iconFiles.at(u"pacman"), first.Path("artwork/pacman.ico"));
}

TEST(RefreshCatalogue, AnArtworkFolderSharedByTwoExecutablesIsScannedOnce) {
    TemporaryDirectory dir;
    MameFolder first(dir, "first"), second(dir, "second");
    // Both mame.ini files name the same absolute art folder; dkong, found only under the second
    // executable, still gets its icon from that folder.
    const std::string art = "artpath " + IniText(dir.Path() / "art") + "\r\nrompath roms\r\n";
    first.Write("mame.ini", art);
    second.Write("mame.ini", art);
    fs::create_directories(dir.Path() / "art");
    WriteBytes(dir.Path() / "art" / "dkong.ico", "");
    second.Write("roms/dkong.zip");
    Refresher refresh;
    const CatalogueRefresh result = refresh({first.application, second.application});
    ASSERT_EQ(result.catalogue.size(), 1u);
    EXPECT_EQ(result.catalogue[0].iconPath, test::PathText(dir.Path() / "art" / "dkong.ico"));
}

TEST(RefreshCatalogue, NamesWithShellCharactersAreTakenAsTheyAre) {
#ifdef _WIN32
    // A Windows name cannot hold a double quote.
    const std::string odd = "it's a 'game' ;$(touch x)`id` \xC3\xA9t\xC3\xA9 $HOME %PATH%";
#else
    // Quotes, `$()`, backticks and `$HOME` in the zip name must come back unchanged as the short
    // name, the rom path and the icon path.
    const std::string odd = "it's a \"game\" ;$(touch x)`id` \xC3\xA9t\xC3\xA9 $HOME";
#endif
    TemporaryDirectory dir;
    // The MAME folder's own name carries shell characters too, so the working directory and every
    // derived path are exercised with them.
    MameFolder mame(dir, "My MAME ;$(x) `y` \xC3\xA9");
    mame.Write("roms/" + odd + ".zip");
    mame.Write("artwork/" + odd + ".ico");
    Refresher refresh;
    const std::u16string name = platform::FromUtf8(odd);
    refresh.drivers[name] = u"Odd One";
    const CatalogueRefresh result = refresh({mame.application});
    ASSERT_EQ(result.catalogue.size(), 1u);
    EXPECT_EQ(result.catalogue[0].shortName, name);
    EXPECT_EQ(result.catalogue[0].romPath, mame.Path("roms/" + odd + ".zip"));
    EXPECT_EQ(result.catalogue[0].iconPath, mame.Path("artwork/" + odd + ".ico"));
    EXPECT_EQ(result.catalogue[0].workingDirectory, mame.Directory());
    // roms/x must not exist after the refresh; the name's `$(touch x)` is only text.
    EXPECT_FALSE(fs::exists(mame.folder / "roms" / "x"));
}

// The games of the name tests: each set found on disk, run from the MAME's
// folder, galaxian flagged, pacman sized and iconed from the artwork folder.
void ExpectFoundWithTheirFiles(const CatalogueRefresh& result, const MameFolder& mame,
                               const std::string& pacmanIcon) {
    // Each romPath must name a real regular file. pacman's 2048 bytes read as "2 KB" because 2048
    // / 1024 = 2.
    for (const auto& entry : result.catalogue) {
        EXPECT_TRUE(fs::is_regular_file(test::PathFromText(entry.romPath)));
        EXPECT_EQ(entry.workingDirectory, mame.Directory());
        EXPECT_EQ(entry.isSystemDriver, entry.shortName == u"galaxian");
        if (entry.shortName == u"pacman") {
            EXPECT_EQ(entry.sizeText, u"2 KB");
            EXPECT_EQ(entry.iconPath, mame.Path(pacmanIcon));
        }
    }
}

// Folders named in mame.ini, the executable's own folder and the zips may have
// names that are not UTF-8; each is still found, sized, flagged and iconed.
TEST(RefreshCatalogue, NamesThatAreNotUtf8AreFoundWithTheirFiles) {
    // On Windows names are never stray bytes, so the test is skipped there.
    TOVRELO_POSIX_ONLY("Windows names are UTF-16 text, never stray bytes");
    TemporaryDirectory dir;
    MameFolder mame(dir, "caf\xE9 mame");
    // The second rom folder lies outside the MAME folder and is written into mame.ini by the raw
    // bytes of its path, which on POSIX is how the name is stored.
    const fs::path elsewhere = dir.Path() / "r\xF6ms";
    mame.Write("mame.ini", "rompath roms;" + elsewhere.string() +
                               "\r\nartpath \xE9"
                               "art\r\n");
    mame.Write("roms/pacman.zip", std::string(2048, 'z'));
    mame.Write("roms/caf\xE9.zip", "z");
    mame.Write(
        "\xE9"
        "art/pacman.ico");
    fs::create_directories(elsewhere);
    WriteBytes(elsewhere / "galaxian.zip", "zz");
    Refresher refresh;
    // FromNativeBytes gives the short name the scan derives from the zip's raw name, so the driver
    // map has a matching key.
    const std::u16string odd = platform::FromNativeBytes("caf\xE9");
    refresh.drivers[odd] = u"Odd One";
    // galaxian is flagged by the exact path text of its zip in the outside folder.
    refresh.systemDrivers.Add(test::PathText(elsewhere / "galaxian.zip"));
    const CatalogueRefresh result = refresh({mame.application});
    ASSERT_EQ(ShortNames(result), (std::vector<std::u16string>{odd, u"galaxian", u"pacman"}));
    ExpectFoundWithTheirFiles(result, mame,
                              "\xE9"
                              "art/pacman.ico");
}

#ifdef _WIN32
// Windows names are UTF-16 and mame.ini holds UTF-8: folders and zips named
// outside any code page are found, sized, flagged and iconed all the same.
TEST(RefreshCatalogue, NamesOutsideTheCodePageAreFoundWithTheirFiles) {
    TemporaryDirectory dir;
    MameFolder mame(dir, "caf\xC3\xA9 \xD0\x96 mame");
    // Name converts these UTF-8 bytes to UTF-16, so the folder is created with the intended
    // characters rather than a code page reading of them.
    const fs::path elsewhere = dir.Path() / Name("r\xC3\xB6ms \xE3\x83\xAD");
    // IniText writes the outside folder's path into mame.ini as UTF-8, the form mame.ini is read
    // in on Windows.
    mame.Write("mame.ini", "rompath roms;" + IniText(elsewhere) +
                               "\r\nartpath \xC3\xA9\xD0\x96"
                               "art\r\n");
    const std::string odd = "\xE3\x83\x91\xE3\x83\x83\xE3\x82\xAF";
    mame.Write("roms/pacman.zip", std::string(2048, 'z'));
    mame.Write("roms/" + odd + ".zip", "z");
    mame.Write(
        "\xC3\xA9\xD0\x96"
        "art/pacman.ico");
    fs::create_directories(elsewhere);
    WriteBytes(elsewhere / "galaxian.zip", "zz");
    Refresher refresh;
    refresh.drivers[platform::FromUtf8(odd)] = u"Odd One";
    refresh.systemDrivers.Add(test::PathText(elsewhere / "galaxian.zip"));
    const CatalogueRefresh result = refresh({mame.application});
    ASSERT_EQ(ShortNames(result),
              (std::vector<std::u16string>{u"galaxian", u"pacman", platform::FromUtf8(odd)}));
    ExpectFoundWithTheirFiles(result, mame,
                              "\xC3\xA9\xD0\x96"
                              "art/pacman.ico");
}
#endif

TEST(RefreshCatalogue, MissingFoldersAndExecutablesContributeNothing) {
    TemporaryDirectory dir;
    MameFolder mame(dir, "mame");
    // Both rompath pieces and the artpath name folders that do not exist, and "vanished" points
    // into a folder that was never made.
    mame.Write("mame.ini", "rompath nowhere;/does/not/exist\r\nartpath gone\r\n");
    MameApplication vanished;
    vanished.fullPath = test::PathText(dir.Path() / "vanished" / "mame");
    Refresher refresh;
    const CatalogueRefresh result = refresh({mame.application, vanished});
    EXPECT_TRUE(result.catalogue.empty());
    // Each application still gets its run-with menu item even though neither contributes a game or
    // an icon.
    EXPECT_EQ(result.runWithMenu.size(), 2u);
    EXPECT_TRUE(refresh.iconFiles.empty());
}

TEST(RefreshCatalogue, EntriesKeepTheOrderOfTheExecutablesAndTheirFolders) {
    TemporaryDirectory dir;
    MameFolder first(dir, "first"), second(dir, "second");
    // "b;a" lists b before a, so dkong precedes galaxian, and both precede the second executable's
    // pacman; entries follow ini order and executable order, not name order.
    first.Write("mame.ini", "rompath b;a\r\n");
    first.Write("b/dkong.zip");
    first.Write("a/galaxian.zip");
    second.Write("roms/pacman.zip");
    Refresher refresh;
    const CatalogueRefresh result = refresh({first.application, second.application});
    ASSERT_EQ(result.catalogue.size(), 3u);
    EXPECT_EQ(result.catalogue[0].shortName, u"dkong");
    EXPECT_EQ(result.catalogue[1].shortName, u"galaxian");
    EXPECT_EQ(result.catalogue[2].shortName, u"pacman");
}

// A folder the system refuses to list (no permission, I/O error, too many
// open files) holds no games, pictures or saved states; nothing fails.
TEST(RefreshCatalogue, FoldersThatCannotBeListedGiveNothing) {
    TemporaryDirectory dir;
    MameFolder mame(dir, "mame");
    mame.Write("roms/pacman.zip", "zip");
    mame.Write("artwork/pacman.png", "png");
    mame.Write("sta/pacman/1.sta", "state");
    GameEntry entry;
    entry.shortName = u"pacman";
    entry.workingDirectory = mame.Directory();
    // ENOENT is included with the permission, I/O and descriptor errors, and every one must give
    // empty results rather than a failure.
    for (const int error : {EACCES, EIO, EMFILE, ENOENT}) {
        // The failure is scoped to one loop pass, so each error is injected alone, and none
        // remains for the normal listing after the loop.
        test::FailingCalls failing(test::FailingCall::kOpendir, error);
        Refresher refresh;
        const CatalogueRefresh result = refresh({mame.application});
        EXPECT_TRUE(result.catalogue.empty()) << error;
        EXPECT_TRUE(refresh.iconFiles.empty()) << error;
        EXPECT_EQ(FindArtworkFile(entry, {}), u"") << error;
        EXPECT_EQ(CountSavedStates(entry, {}), 0) << error;
    }
    // The same folders listed normally.
    Refresher refresh;
    EXPECT_EQ(refresh({mame.application}).catalogue.size(), 1u);
    // With listing working again the same files give one entry, pacman.png as artwork and one
    // saved state, so the empty results above came from the injected errors alone.
    EXPECT_NE(FindArtworkFile(entry, {}), u"");
    EXPECT_EQ(CountSavedStates(entry, {}), 1);
}

}  // namespace
}  // namespace tovrelo

namespace tovrelo {
namespace {

// A folder as large as a whole MAME set is made into entries by two threads;
// the entries are those of one pass, in listing order, each whole.
TEST(RefreshCatalogue, ALargeFolderGivesTheEntriesOfOnePassInListingOrder) {
    TemporaryDirectory dir;
    MameFolder mame(dir, "mame");
    Refresher refresh;
    // Only the generated names count as drivers, so the kDrivers names cannot add entries.
    refresh.drivers.clear();
    constexpr int kZips = 10000;
    for (int i = 0; i < kZips; ++i) {
        const std::string name = "game" + std::to_string(i);
        // Sizes cycle through 0 to 6 bytes (i % 7), so neighbouring entries differ in size text
        // and a mix-up between threads would show.
        mame.Write("roms/" + name + ".zip", std::string(static_cast<std::size_t>(i % 7), 'z'));
        if (i % 5 != 0) {  // every fifth zip is no known driver
            refresh.drivers.insert_or_assign(platform::FromUtf8(name),
                                             platform::FromUtf8("Game number " + name));
        }
    }
    mame.Write("artwork/game3.ico");
    mame.Write("artwork/game9998.ico");
    // game4 and game9999 are known drivers (4 % 5 = 4 and 9999 % 5 = 4), as are the iconed game3
    // and game9998 (9998 % 5 = 3).
    refresh.systemDrivers.Add(mame.Path("roms/game4.zip"));
    refresh.systemDrivers.Add(mame.Path("roms/game9999.zip"));

    std::vector<platform::FileRecord> listing;
    // The listing gives the reference order; the catalogue must follow it one to one, skipping
    // only the zips that are no known driver.
    ASSERT_TRUE(platform::ListFilesByExtension(mame.Path("roms"), ".zip", listing));
    const CatalogueRefresh result = refresh({mame.application});

    std::size_t next = 0;
    for (const auto& zip : listing) {
        // The short name is taken from the listed path the same way for the check, and zips
        // without a description are skipped exactly as the refresh must skip them.
        const std::u16string shortName = GetFileName(zip.path, false);
        if (!refresh.drivers.contains(shortName)) {
            continue;
        }
        ASSERT_LT(next, result.catalogue.size());
        const GameEntry& entry = result.catalogue[next++];
        EXPECT_EQ(entry.romPath, zip.path);
        EXPECT_EQ(entry.shortName, shortName);
        EXPECT_EQ(entry.description, refresh.drivers.at(shortName));
        // The size text must equal FormatSize of the listed size, so each entry carries its own
        // zip's size and not a neighbour's.
        EXPECT_EQ(entry.sizeText, FormatSize(static_cast<double>(zip.size), false));
        EXPECT_EQ(entry.executablePath, mame.application.fullPath);
        EXPECT_EQ(entry.workingDirectory, mame.Directory());
        const bool system = shortName == u"game4" || shortName == u"game9999";
        EXPECT_EQ(entry.isSystemDriver, system) << platform::ToUtf8(shortName);
        const bool icon = shortName == u"game3" || shortName == u"game9998";
        EXPECT_EQ(entry.iconPath,
                  icon ? mame.Path("artwork/" + platform::ToUtf8(shortName) + ".ico") : u"");
    }
    // No entry may be left over after the walk. The count is 10000 - 10000 / 5 = 8000, since i % 5
    // == 0 for 2000 of the indices.
    EXPECT_EQ(next, result.catalogue.size());
    EXPECT_EQ(result.catalogue.size(), static_cast<std::size_t>(kZips - kZips / 5));
}

}  // namespace
}  // namespace tovrelo
