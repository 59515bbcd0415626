// Start-up's list files, scan and sort on another thread give exactly what
// loading and refreshing one after the other give: the same maps, the same
// rows in the same order, the same icons, and the same empty results when a
// list file is missing or no file at all. The next start shows the catalogue
// the last one kept, the same rows, until anything it was scanned from
// changes.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/application_state.h"
#include "app/driver_descriptions.h"
#include "app/machine_facts_file.h"
#include "games/catalogue_refresh.h"
#include "games/game_list_model.h"
#include "games/kept_catalogue.h"
#include "games/startup_load.h"
#include "platform/file_system.h"
#include "platform/unicode.h"
#include "support/file_ages.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using platform::FromUtf8;
using test::AgeRecentChanges;
using test::TemporaryDirectory;
using test::WriteBytes;

struct Row {
    std::u16string description, shortName, iconPath, executablePath, workingDirectory, romPath,
        sizeText;
    bool isSystemDriver;
    bool operator==(const Row&) const = default;
};

// The rows as the list shows them, sizes included.
std::vector<Row> RowsOf(GameListModel& model) {
    model.RebuildShownEntries();
    std::vector<Row> rows;
    for (std::size_t i = 0; i < model.ShownCount(); ++i) {
        const GameEntry& e = model.ShownEntry(i);
        rows.push_back({e.description, e.shortName, e.iconPath, e.executablePath,
                        e.workingDirectory, e.romPath, model.ShownSizeText(i), e.isSystemDriver});
    }
    return rows;
}

// The entries as scanned; their sizes are left out, as the start-up's scan
// leaves them to the shown rows.
std::vector<Row> CatalogueOf(const GameListModel& model) {
    std::vector<Row> rows;
    for (const GameEntry& e : model.Catalogue()) {
        rows.push_back({e.description, e.shortName, e.iconPath, e.executablePath,
                        e.workingDirectory, e.romPath, u"", e.isSystemDriver});
    }
    return rows;
}

// Two executables: the first with a ROM folder large enough for the scan's
// second thread and an artwork folder of icons, the second sharing that ROM
// folder and adding one of its own. Equal descriptions come from two drivers.
fs::path MakeData(const TemporaryDirectory& dir, int sets = 5000) {
    const fs::path data = dir.Path() / "data";
    const fs::path roms = dir.Path() / "roms";
    fs::create_directories(data);
    fs::create_directories(roms);
    fs::create_directories(dir.Path() / "art");
    fs::create_directories(dir.Path() / "mame2" / "roms");
    std::string drivers, clones;
    for (int i = 0; i < sets; ++i) {
        const std::string name = "set" + std::to_string(i);
        drivers += name + "=Game " + std::to_string(i % 700) + (i % 3 ? " (Bootleg)" : "") + "\r\n";
        if (i % 10 == 1) {
            clones += "clone" + std::to_string(i) + "=" + name + "\r\n";
            drivers += "clone" + std::to_string(i) + "=Clone of " + name + "\r\n";
        }
        WriteBytes(roms / (name + ".zip"), std::string(static_cast<std::size_t>(i % 50), 'z'));
        if (i % 100 == 0) {
            WriteBytes(dir.Path() / "art" / (name + ".ico"), "");
        }
    }
    drivers += "unknown\r\nshared=Game 1\r\n";
    WriteBytes(dir.Path() / "mame2" / "roms" / "shared.zip", "");
    WriteBytes(data / "Drivers.lst", drivers);
    WriteBytes(data / "Clones.lst", clones);
    WriteBytes(data / "System.lst",
               (roms / "set7.zip").string() + "\r\n" + (roms / "set11.zip").string() + "\r\n");
    for (const char* mame : {"mame1", "mame2"}) {
        fs::create_directories(dir.Path() / mame);
        WriteBytes(dir.Path() / mame / "mame", "");
    }
    WriteBytes(dir.Path() / "mame1" / "mame.ini",
               "rompath " + roms.string() + "\nartpath " + (dir.Path() / "art").string() + "\n");
    WriteBytes(dir.Path() / "mame2" / "mame.ini", "rompath " + roms.string() + ";roms\n");
    MameApplications applications(2);
    applications[0].fullPath = FromUtf8((dir.Path() / "mame1" / "mame").string());
    applications[1].fullPath = FromUtf8((dir.Path() / "mame2" / "mame").string());
    SaveApplications(applications, FromUtf8((data / "Apps.xml").string()));
    return data;
}

// Loads and scans one way and the other, and compares everything.
void ExpectTheSameAsOneAfterTheOther(const fs::path& data) {
    const std::u16string directory = FromUtf8(data.string() + "/");
    const TextList fallbacks;

    ApplicationState sequential;
    sequential.Load(directory);
    GameListModel sequentialModel;
    sequentialModel.SetCatalogue(ScanCatalogue(
        sequential.applications, sequential.driverDescriptions, sequential.systemDrivers,
        sequential.iconFiles, fallbacks, sequential.driverClones));

    ApplicationState background;
    background.LoadRegistry(directory);
    StartupLoad load;
    load.Start(background, fallbacks);
    auto prepared = load.TakeCatalogue();
    ASSERT_TRUE(prepared.has_value());
    EXPECT_FALSE(load.TakeCatalogue().has_value());  // once only
    GameListModel backgroundModel;
    backgroundModel.SetCatalogue(std::move(*prepared));

    EXPECT_EQ(background.driverDescriptions, sequential.driverDescriptions);
    EXPECT_EQ(background.driverClones, sequential.driverClones);
    EXPECT_EQ(background.systemDrivers.Items(), sequential.systemDrivers.Items());
    EXPECT_EQ(background.iconFiles, sequential.iconFiles);
    EXPECT_EQ(CatalogueOf(backgroundModel), CatalogueOf(sequentialModel));
    EXPECT_EQ(backgroundModel.CountAvailable(), sequentialModel.CountAvailable());
    // Equal descriptions may sort either way, but the same data sorts alike.
    EXPECT_EQ(RowsOf(backgroundModel), RowsOf(sequentialModel));
}

TEST(StartupLoad, GivesWhatLoadingAndRefreshingGive) {
    TemporaryDirectory dir;
    const fs::path data = MakeData(dir);
    ExpectTheSameAsOneAfterTheOther(data);

    ApplicationState state;
    state.LoadRegistry(FromUtf8(data.string()));
    StartupLoad load;
    load.Start(state, {});
    load.Finish();
    // Finished, the lists are in for everyone else.
    EXPECT_EQ(state.driverDescriptions.at(u"set42"), u"Game 42");
    EXPECT_EQ(state.driverClones.at(u"clone1"), u"set1");
    EXPECT_EQ(state.systemDrivers.Size(), 2u);
    auto prepared = load.TakeCatalogue();
    ASSERT_TRUE(prepared.has_value());
    GameListModel model;
    model.SetCatalogue(std::move(*prepared));
    // 5000 sets, 500 clones they hold, and the second executable's own.
    EXPECT_EQ(model.Catalogue().size(), 5501u);
#ifndef _WIN32
    // The listing asked for no size; the shown rows do.
    EXPECT_TRUE(std::all_of(model.Catalogue().begin(), model.Catalogue().end(),
                            [](const GameEntry& e) { return e.sizeText.empty(); }));
#endif
}

TEST(StartupLoad, MissingOrUnreadableListsGiveWhatLoadingGives) {
    for (const char* file : {"Drivers.lst", "Clones.lst", "System.lst", "Apps.xml"}) {
        SCOPED_TRACE(file);
        TemporaryDirectory dir;
        const fs::path data = MakeData(dir);
        fs::remove(data / file);
        ExpectTheSameAsOneAfterTheOther(data);
        // A directory in its place cannot be read either.
        fs::create_directory(data / file);
        ExpectTheSameAsOneAfterTheOther(data);
    }
}

// A start of the program over the data folder, with a program file of the
// test's own that has not changed since it kept its catalogue.
struct Start {
    ApplicationState state;
    StartupLoad load;
    std::optional<GameListModel::PreparedCatalogue> catalogue;
    bool listsLeftToRead = false;

    Start(const fs::path& data, const fs::path& program) {
        state.LoadRegistry(FromUtf8(data.string()));
        state.modulePath = FromUtf8(program.string());
        load.Start(state, {});
        catalogue = load.TakeCatalogue();
        // A kept catalogue leaves the lists to read after the first list.
        listsLeftToRead = state.driverDescriptions.empty();
        load.Finish();
    }
};

std::vector<Row> RowsOf(GameListModel::PreparedCatalogue prepared) {
    GameListModel model;
    model.SetCatalogue(std::move(prepared));
    return RowsOf(model);
}

// Enough for every kind of row, few enough to make again and again.
constexpr int kFewSets = 40;

TEST(StartupLoad, TheNextStartShowsTheKeptCatalogueUntilItsSetsChange) {
    TemporaryDirectory dir;
    const fs::path data = MakeData(dir, kFewSets);
    const fs::path program = dir.Path() / "program";
    WriteBytes(program, "");
    AgeRecentChanges(dir.Path());
    std::vector<Row> scanned;
    {
        Start first(data, program);
        ASSERT_TRUE(first.catalogue.has_value());
        EXPECT_FALSE(first.listsLeftToRead);
        scanned = RowsOf(std::move(*first.catalogue));
    }
    ASSERT_TRUE(fs::exists(data / "Catalogue.lst"));
    {
        Start second(data, program);
        ASSERT_TRUE(second.catalogue.has_value());
        EXPECT_TRUE(second.listsLeftToRead);
        EXPECT_EQ(RowsOf(std::move(*second.catalogue)), scanned);
        // Finished, the lists are in as a scan leaves them.
        EXPECT_EQ(second.state.driverDescriptions.at(u"set12"), u"Game 12");
        EXPECT_EQ(second.state.systemDrivers.Size(), 2u);
    }
    // A set added to a ROM folder changes the folder's time: the next start
    // scans, and shows it.
    WriteBytes(dir.Path() / "roms" / "unknown.zip", "");
    WriteBytes(dir.Path() / "roms" / "shared.zip", "");
    AgeRecentChanges(dir.Path(), 5);
    Start third(data, program);
    EXPECT_FALSE(third.listsLeftToRead);
    const auto rows = RowsOf(std::move(*third.catalogue));
    EXPECT_EQ(rows.size(), scanned.size() + 1);
}

// Each change to what a scan is made of makes the next start scan again;
// a file written again as it was does not.
TEST(StartupLoad, AnyChangeToWhatTheCatalogueIsMadeOfMakesTheNextStartScan) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& root, const fs::path& data)> change;
        bool scans;
    };
    const std::vector<Case> cases = {
        {"nothing", [](const fs::path&, const fs::path&) {}, false},
        {"System.lst written again as it was",
         [](const fs::path&, const fs::path& data) {
             const auto bytes = *platform::ReadFileBytes(FromUtf8((data / "System.lst").string()));
             fs::remove(data / "System.lst");
             WriteBytes(data / "System.lst", bytes);
         },
         false},
        {"a set flagged as a system driver",
         [](const fs::path& root, const fs::path& data) {
             WriteBytes(data / "System.lst", (root / "roms" / "set7.zip").string() + "\r\n");
         },
         true},
        {"Drivers.lst",
         [](const fs::path&, const fs::path& data) {
             WriteBytes(data / "Drivers.lst", "set1=Other\r\n");
         },
         true},
        {"Clones.lst",
         [](const fs::path&, const fs::path& data) {
             WriteBytes(data / "Clones.lst", "clone2=set2\r\n");
         },
         true},
        {"the machine facts arrived",
         [](const fs::path& root, const fs::path& data) {
             WriteBytes(
                 fs::path(platform::ToUtf8(MachineFactsPath(
                     FromUtf8(data.string()), FromUtf8((root / "mame1" / "mame").string())))),
                 "");
         },
         true},
        {"an icon added",
         [](const fs::path& root, const fs::path&) { WriteBytes(root / "art" / "set1.ico", ""); },
         true},
        {"mame.ini names another ROM folder",
         [](const fs::path& root, const fs::path&) {
             WriteBytes(root / "mame2" / "mame.ini", "rompath roms\n");
         },
         true},
        {"a MAME unregistered",
         [](const fs::path& root, const fs::path& data) {
             MameApplications applications(1);
             applications[0].fullPath = FromUtf8((root / "mame1" / "mame").string());
             SaveApplications(applications, FromUtf8((data / "Apps.xml").string()));
         },
         true},
        {"the program",
         [](const fs::path& root, const fs::path&) { WriteBytes(root / "program", "new build"); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryDirectory dir;
        const fs::path data = MakeData(dir, kFewSets);
        WriteBytes(dir.Path() / "program", "");
        AgeRecentChanges(dir.Path());
        { Start first(data, dir.Path() / "program"); }
        c.change(dir.Path(), data);
        AgeRecentChanges(dir.Path(), 5);
        Start next(data, dir.Path() / "program");
        EXPECT_EQ(next.listsLeftToRead, !c.scans);
    }
}

// A change a moment ago may hide another in the same tick of the file
// system's clock: the catalogue is then neither kept nor taken.
TEST(StartupLoad, NothingIsKeptOrTakenWhileAFolderHasJustChanged) {
    TemporaryDirectory dir;
    const fs::path data = MakeData(dir, kFewSets);
    WriteBytes(dir.Path() / "program", "");
    { Start first(data, dir.Path() / "program"); }
    EXPECT_FALSE(fs::exists(data / "Catalogue.lst"));
    AgeRecentChanges(dir.Path());
    { Start second(data, dir.Path() / "program"); }
    ASSERT_TRUE(fs::exists(data / "Catalogue.lst"));
    WriteBytes(dir.Path() / "roms" / "shared.zip", "");
    Start third(data, dir.Path() / "program");
    EXPECT_FALSE(third.listsLeftToRead);
}

TEST(StartupLoad, NothingStartedGivesNothing) {
    StartupLoad load;
    load.Finish();
    EXPECT_FALSE(load.TakeCatalogue().has_value());
}

}  // namespace
}  // namespace tovrelo
