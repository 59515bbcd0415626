// Start-up's list files, scan and sort on another thread give exactly what
// loading and refreshing one after the other give: the same maps, the same
// rows in the same order, the same icons, and the same empty results when a
// list file is missing or no file at all.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/application_state.h"
#include "app/driver_descriptions.h"
#include "games/catalogue_refresh.h"
#include "games/game_list_model.h"
#include "games/startup_load.h"
#include "platform/unicode.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using platform::FromUtf8;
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
fs::path MakeData(const TemporaryDirectory& dir) {
    const fs::path data = dir.Path() / "data";
    const fs::path roms = dir.Path() / "roms";
    fs::create_directories(data);
    fs::create_directories(roms);
    fs::create_directories(dir.Path() / "art");
    fs::create_directories(dir.Path() / "mame2" / "roms");
    std::string drivers, clones;
    for (int i = 0; i < 5000; ++i) {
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

TEST(StartupLoad, NothingStartedGivesNothing) {
    StartupLoad load;
    load.Finish();
    EXPECT_FALSE(load.TakeCatalogue().has_value());
}

}  // namespace
}  // namespace tovrelo
