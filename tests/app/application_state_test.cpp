/*
 * Checks ApplicationState from construction through Load and Save against real files in a
 * temporary directory, and its static ChooseDataDirectory, which picks where those files live.
 * Load derives each file path from the data directory and reads the registry, the driver
 * descriptions and the system list, but writes nothing. Save rewrites Apps.xml and System.lst,
 * while Drivers.lst keeps its bytes even after a description changes in memory. Tests that change
 * environment variables wrap them in ScopedVariable, so the previous value comes back when each
 * block ends. The directory tests have a Windows and a POSIX form under the same names.
 */
#include "app/application_state.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "platform/unicode.h"
#include "support/scoped_variable.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TemporaryDirectory;
using test::WriteBytes;

using test::ScopedVariable;

// Before Load there is no data directory and no registry entry, and the command id already holds
// 50000.
TEST(ApplicationState, StartsWithTheFirstRunCommandNumber) {
    ApplicationState state;
    EXPECT_EQ(state.lastRunWithCommandId, 50000);
    EXPECT_TRUE(state.applications.empty());
    EXPECT_TRUE(state.dataDirectory.empty());
}

// Load only computes paths and reads what exists, so a first run leaves the directory empty until
// Save is called.
TEST(ApplicationState, AFirstRunInAnEmptyDirectoryCreatesTheRegistryAndAnEmptySystemList) {
    TemporaryDirectory dir;
    ApplicationState state;
    state.Load(dir.Text());
    EXPECT_EQ(state.dataDirectory, dir.Text());
    EXPECT_EQ(state.settings.settingsFilePath, dir.Text("Tovrelo.ini"));
    EXPECT_EQ(state.applicationsFilePath, dir.Text("Apps.xml"));
    EXPECT_EQ(state.driversFilePath, dir.Text("Drivers.lst"));
    EXPECT_EQ(state.systemDriversFilePath, dir.Text("System.lst"));
    EXPECT_EQ(state.captureFilePath, dir.Text("Output.tmp"));
    EXPECT_TRUE(state.applications.empty());
    EXPECT_TRUE(state.driverDescriptions.empty());
    EXPECT_EQ(state.systemDrivers.Size(), 0u);
    EXPECT_TRUE(fs::is_empty(dir.Path()));

    // With nothing loaded, Save still writes a registry with an empty body and a zero-byte
    // System.lst, but creates no other file.
    state.Save();
    EXPECT_TRUE(fs::exists(dir.Path() / "Apps.xml"));
    EXPECT_NE(ReadBytes(dir.Path() / "Apps.xml").find("<body/>"), std::string::npos);
    ASSERT_TRUE(fs::exists(dir.Path() / "System.lst"));
    EXPECT_EQ(ReadBytes(dir.Path() / "System.lst"), "");
    EXPECT_FALSE(fs::exists(dir.Path() / "Drivers.lst"));
    EXPECT_FALSE(fs::exists(dir.Path() / "Tovrelo.ini"));
    EXPECT_FALSE(fs::exists(dir.Path() / "Output.tmp"));
}

TEST(ApplicationState, TheProgramNamesItselfFromTheBuild) {
    TemporaryDirectory dir;
    ApplicationState state;
    state.Load(dir.Text());
    EXPECT_EQ(state.programName, u"Tovrelo");
    EXPECT_EQ(state.programVersion, u"1.1.1.1");
    EXPECT_EQ(state.programLegalNotice, u"Copyright (C) 2026 The Tovrelo developers");
}

TEST(ApplicationState, LoadsTheThreeFilesAndSavesTwo) {
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / "mame", "not an executable");
    const std::string mame = (dir.Path() / "mame").string();
    // The registry names one existing file and one missing path; Load keeps only the entry whose
    // file exists, as the size check of 1 shows.
    WriteBytes(dir.Path() / "Apps.xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<apps><head><title>Applications"
               "</title></head><body><app FullPath=\"" +
                   mame +
                   "\"/>"
                   "<app FullPath=\"/missing/mame\"/></body></apps>\r\n");
    WriteBytes(dir.Path() / "Drivers.lst", "pacman=Pac-Man (Midway)\r\nsf2=Street Fighter II\r\n");
    // The repeated neogeo line loads once, in its first place, so two items remain in file order.
    WriteBytes(dir.Path() / "System.lst",
               "/roms/neogeo.zip\r\n/roms/pgm.zip\r\n/roms/neogeo.zip\r\n");
    ApplicationState state;
    state.Load(dir.Text().substr(0, dir.Text().size() - 1));  // the separator is added
    EXPECT_EQ(state.dataDirectory, dir.Text());
    ASSERT_EQ(state.applications.size(), 1u);
    EXPECT_EQ(state.applications[0].fullPath, platform::FromUtf8(mame));
    EXPECT_EQ(state.driverDescriptions, (DriverDescriptions{{u"pacman", u"Pac-Man (Midway)"},
                                                            {u"sf2", u"Street Fighter II"}}));
    EXPECT_EQ(state.systemDrivers.Items(), (TextList{u"/roms/neogeo.zip", u"/roms/pgm.zip"}));

    // The accented path checks that System.lst is written as UTF-8: U+00E9 becomes the two bytes
    // C3 A9.
    state.systemDrivers.Add(u"/roms/caf\u00E9.zip");
    // This description is only in memory; the Drivers.lst check below shows that Save leaves the
    // loaded bytes as they were.
    state.driverDescriptions[u"dkong"] = u"Donkey Kong";
    state.Save();
    EXPECT_EQ(ReadBytes(dir.Path() / "System.lst"),
              "/roms/neogeo.zip\r\n/roms/pgm.zip\r\n/roms/caf\xC3\xA9.zip\r\n");
    EXPECT_EQ(ReadBytes(dir.Path() / "Drivers.lst"),
              "pacman=Pac-Man (Midway)\r\nsf2=Street Fighter II\r\n");
    const std::string apps = ReadBytes(dir.Path() / "Apps.xml");
    EXPECT_NE(apps.find("<app FullPath=\"" + mame + "\"/>"), std::string::npos);
    // The missing entry dropped at load is also absent from the rewritten registry.
    EXPECT_EQ(apps.find("/missing/mame"), std::string::npos);
}

// Load with no argument uses the directory of the running test executable.
TEST(ApplicationState, WithoutADirectoryTheExecutablesOwnIsUsed) {
    ApplicationState state;
    state.Load();
    ASSERT_FALSE(state.modulePath.empty());
#ifdef _WIN32
    EXPECT_EQ(fs::path(state.modulePath).filename(), "tovrelo_app_tests.exe");
#else
    EXPECT_EQ(fs::path(platform::ToUtf8(state.modulePath)).filename(), "tovrelo_app_tests");
#endif
    // programDirectory is modulePath cut just after its last separator: for
    // /build/tovrelo_app_tests, rfind gives 6, so programDirectory has 7 characters, /build/.
    EXPECT_EQ(state.modulePath.rfind(platform::kPathSeparator) + 1, state.programDirectory.size());
    EXPECT_EQ(state.programDirectory.back(), platform::kPathSeparator);
    EXPECT_EQ(state.dataDirectory, state.programDirectory);  // the build tree is writable
    EXPECT_EQ(state.applicationsFilePath, state.programDirectory + u"Apps.xml");
}

#ifdef _WIN32

TEST(ChooseDataDirectory, AnUnwritableProgramDirectoryGivesThePerUserOne) {
    TemporaryDirectory dir;
    const std::u16string program = dir.Text("program/");
    fs::create_directories(dir.Path() / "program");
    // An existing, writable directory is returned as given.
    EXPECT_EQ(ApplicationState::ChooseDataDirectory(program), program);

    const std::u16string gone = dir.Text("gone/");
    {
        // For a missing directory, an absolute LOCALAPPDATA gives its Tovrelo subfolder, which is
        // created.
        ScopedVariable data("LOCALAPPDATA", (dir.Path() / "local").string());
        EXPECT_EQ(ApplicationState::ChooseDataDirectory(gone), dir.Text("local/Tovrelo/"));
        EXPECT_TRUE(fs::is_directory(dir.Path() / "local" / "Tovrelo"));
    }
    {
        // A relative LOCALAPPDATA is not used, so the missing directory comes back unchanged.
        ScopedVariable data("LOCALAPPDATA", std::string("relative\\local"));
        EXPECT_EQ(ApplicationState::ChooseDataDirectory(gone), gone);
    }
    // Empty input gives empty output.
    EXPECT_EQ(ApplicationState::ChooseDataDirectory(u""), u"");
}

#else

TEST(ChooseDataDirectory, AnUnwritableProgramDirectoryGivesThePerUserOne) {
    TemporaryDirectory dir;
    const std::u16string program = dir.Text("program/");
    fs::create_directories(dir.Path() / "program");
    EXPECT_EQ(ApplicationState::ChooseDataDirectory(program), program);

    // A missing directory takes no files, whoever runs the test.
    const std::u16string gone = dir.Text("gone/");
    {
        // For a missing directory, an absolute XDG_DATA_HOME gives its tovrelo subfolder, which is
        // created.
        ScopedVariable data("XDG_DATA_HOME", (dir.Path() / "xdg").string());
        EXPECT_EQ(ApplicationState::ChooseDataDirectory(gone), dir.Text("xdg/tovrelo/"));
        EXPECT_TRUE(fs::is_directory(dir.Path() / "xdg" / "tovrelo"));
    }
    {
        // A relative XDG_DATA_HOME is passed over in favour of HOME/.local/share/tovrelo/, which
        // is also created.
        ScopedVariable data("XDG_DATA_HOME", std::string("relative/xdg"));
        ScopedVariable home("HOME", (dir.Path() / "home").string());
        EXPECT_EQ(ApplicationState::ChooseDataDirectory(gone),
                  dir.Text("home/.local/share/tovrelo/"));
        EXPECT_TRUE(fs::is_directory(dir.Path() / "home" / ".local" / "share" / "tovrelo"));
    }
    {
        // With neither variable set there is no per-user place, so the input is returned as given.
        ScopedVariable data("XDG_DATA_HOME", std::nullopt);
        ScopedVariable home("HOME", std::nullopt);
        EXPECT_EQ(ApplicationState::ChooseDataDirectory(gone), gone);
    }
    EXPECT_EQ(ApplicationState::ChooseDataDirectory(u""), u"");
}

#endif

#ifdef _WIN32

// Installed or portable, the folder may be writable (Program Files is, under
// Wine and for some users): the uninstaller that the installer put beside
// the program is what tells.
TEST(ChooseDataDirectory, AnInstalledProgramKeepsItsFilesPerUser) {
    TemporaryDirectory dir;
    fs::create_directories(dir.Path() / "Program Files" / "Tovrelo");
    const std::u16string program = dir.Text("Program Files/Tovrelo/");
    EXPECT_EQ(ApplicationState::ChooseDataDirectory(program), program);

    WriteBytes(dir.Path() / "Program Files" / "Tovrelo" / "Uninstall.exe", "MZ");
    ScopedVariable data("LOCALAPPDATA", (dir.Path() / "local").string());
    EXPECT_EQ(ApplicationState::ChooseDataDirectory(program), dir.Text("local/Tovrelo/"));
}

#else

// A program in prefix/bin counts as installed once prefix/share/applications holds a .desktop file
// named from TOVRELO_APP_ID; from then on the per-user directory wins over the writable program
// directory.
TEST(ChooseDataDirectory, AnInstalledProgramKeepsItsFilesPerUser) {
    TemporaryDirectory dir;
    fs::create_directories(dir.Path() / "prefix" / "bin");
    fs::create_directories(dir.Path() / "prefix" / "share" / "applications");
    const std::u16string program = dir.Text("prefix/bin/");
    EXPECT_EQ(ApplicationState::ChooseDataDirectory(program), program);

    WriteBytes(dir.Path() / "prefix" / "share" / "applications" / TOVRELO_APP_ID ".desktop", "");
    ScopedVariable data("XDG_DATA_HOME", (dir.Path() / "xdg").string());
    EXPECT_EQ(ApplicationState::ChooseDataDirectory(program), dir.Text("xdg/tovrelo/"));
}

#endif

}  // namespace
}  // namespace tovrelo
