// Odd things where the program expects its files: a named pipe, a directory,
// a socket or a device in place of a data file, of mame.ini or of the
// scratch file, and a link at the scratch file. Loading ends, nothing waits,
// and nothing the user had is replaced.

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/application_state.h"
#include "app/driver_descriptions.h"
#include "app/list_files.h"
#include "games/game_details.h"
#include "games/mame_capture.h"
#include "games/mame_ini.h"
#include "platform/unicode.h"
#include "support/special_files.h"
#include "support/stub_mame.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using test::Describe;
using test::kSpecialFiles;
using test::ReadBytes;
using test::Report;
using test::RunInChild;
using test::SpecialFile;
using test::StubMame;
using test::TemporaryDirectory;
using test::WriteBytes;

// The four files of the data folder that LoadAndSave reads and writes. The first test puts every
// special file in place of each of them in turn, with a fresh folder for each pair.
constexpr const char* kDataFiles[] = {"Tovrelo.ini", "Apps.xml", "Drivers.lst", "System.lst"};

// A save gone wrong as root would rename over the system's own device.
bool MaySaveOver(const SpecialFile& special) {
    // Saving is turned off only when both hold: the effective user id is 0, and the special file
    // is the one named as a link to /dev/zero.
    return geteuid() != 0 || std::string_view(special.name) != "a link to /dev/zero";
}

// The functions under test take UTF-16 paths, so the filesystem path goes through its UTF-8 string
// to UTF-16.
std::u16string P(const fs::path& path) {
    return platform::FromUtf8(path.string());
}

// The program's whole round on its data folder: load, change a setting, save
// every file.
void LoadAndSave(const TemporaryDirectory& dir, bool save) {
    ApplicationState state;
    state.Load(dir.Text(""));
    state.settings.ReadInt(u"Windows", u"MainLeft", 0);
    if (!save) {
        return;
    }
    // The setting, a driver description and a system driver are each changed before Save, so the
    // save carries changes rather than only what was loaded.
    state.settings.WriteInt(u"Windows", u"MainLeft", 5);
    state.driverDescriptions.insert_or_assign(u"pacman", u"Pac-Man");
    WriteKeyValues(state.driverDescriptions, state.driversFilePath);
    state.systemDrivers.Add(u"/roms/neogeo.zip");
    state.Save();
}

TEST(SpecialFiles, InPlaceOfADataFileLoadingEndsAndNothingIsReplaced) {
    for (const char* fileName : kDataFiles) {
        for (const SpecialFile& special : kSpecialFiles) {
            // Each failure message is tagged with the special file's name, then " as ", then the
            // data file's name.
            const std::string where = std::string(special.name) + " as " + fileName;
            TemporaryDirectory dir;
            const fs::path path = dir.Path() / fileName;
            ASSERT_TRUE(special.make(path)) << where;
            // Taken before the round, this is the description the file must still match
            // afterwards, whether or not saving ran.
            const std::string before = Describe(path);
            const bool save = MaySaveOver(special);
            // The round runs through RunInChild, which must return empty text. This lambda ignores
            // the int that the later tests report through.
            EXPECT_EQ(RunInChild([&](int) { LoadAndSave(dir, save); }), "") << where;
            EXPECT_EQ(Describe(path), before) << where;
            if (save) {
                // The other files were written all the same.
                for (const char* other : kDataFiles) {
                    if (std::string_view(other) != fileName) {
                        // Describe must start with "file " for every other data file, so one
                        // special file does not stop the rest from being saved.
                        EXPECT_TRUE(Describe(dir.Path() / other).starts_with("file "))
                            << where << ": " << other;
                    }
                }
            }
        }
    }
}

TEST(SpecialFiles, InPlaceOfMameIniTheFoldersAreReadWithoutWaiting) {
    for (const SpecialFile& special : kSpecialFiles) {
        TemporaryDirectory dir;
        StubMame stub(dir);
        const fs::path path = stub.Folder() / "mame.ini";
        ASSERT_TRUE(special.make(path)) << special.name;
        const std::string before = Describe(path);
        // Each ROM folder found goes back through reportFd as one line, and the whole report is
        // then compared.
        const std::string report = RunInChild([&](int reportFd) {
            const MameDirectories found = ReadMameDirectories(stub.DirectoryText(), {});
            for (const auto& directory : found.romDirectories) {
                Report(reportFd, "ROM folder " + platform::ToUtf8(directory));
            }
        });
        // For every kind other than a directory, the report must be empty: no ROM folder at all,
        // not even the default.
        const bool isDirectory = before.starts_with("directory");
        // A folder named mame.ini is no mame.ini, so the default folders stand.
        EXPECT_EQ(report, isDirectory
                              ? "ROM folder " + platform::ToUtf8(stub.DirectoryText()) + "/roms/\n"
                              : "")
            << special.name;
        EXPECT_EQ(Describe(path), before) << special.name;
    }
}

TEST(SpecialFiles, InPlaceOfTheScratchFileTheCaptureMakesItsOwn) {
    for (const SpecialFile& special : kSpecialFiles) {
        TemporaryDirectory dir;
        StubMame stub(dir);
        // The stub lists one driver below a header line, so a capture that works yields exactly
        // one description.
        stub.SetListFull("Name:             Description:\npacman  \"Pac-Man (Midway)\"\n");
        const fs::path scratch = dir.Path() / "Output.tmp";
        ASSERT_TRUE(special.make(scratch)) << special.name;
        // This is decided before the capture runs. A directory expects a report of 0 descriptions,
        // and every other kind expects 1.
        const bool isDirectory = Describe(scratch).starts_with("directory");
        const std::string report = RunInChild([&](int reportFd) {
            DriverDescriptions descriptions;
            CaptureDriverDescriptions(stub.ExecutableText(), P(scratch), descriptions);
            Report(reportFd, std::to_string(descriptions.size()));
        });
        // A folder with the user's files in it stays, and nothing is captured.
        EXPECT_EQ(report, isDirectory ? "0\n" : "1\n") << special.name;
        if (isDirectory) {
            // After the capture, Describe must give exactly this text, with the same folder still
            // in place.
            EXPECT_EQ(Describe(scratch), "directory [kept ]");
        }
    }
}

// The information window's query and the driver capture alike.
TEST(SpecialFiles, AScratchFileLinkingElsewhereIsReplacedNotWrittenThrough) {
    // kXml is what the stub prints for pacman's XML listing. After the information query, the
    // scratch path must hold exactly these bytes.
    const char kXml[] =
        "<mame><machine name=\"pacman\"><description>Pac-Man</description></machine></mame>";
    // Four runs: a link to an existing file or to nothing, each through the information query and
    // through the driver capture.
    for (const bool dangling : {false, true}) {
        for (const bool information : {false, true}) {
            const std::string where = std::string(dangling ? "a dangling link" : "a link") +
                                      (information ? ", information" : ", driver capture");
            TemporaryDirectory outside;
            const fs::path target = outside.Path() / "victim";
            if (!dangling) {
                WriteBytes(target, "the user's own bytes");
            }
            TemporaryDirectory dir;
            StubMame stub(dir);
            stub.SetListFull("pacman  \"Pac-Man (Midway)\"\n");
            stub.SetListXml("pacman", kXml);
            const fs::path scratch = dir.Path() / "Output.tmp";
            fs::create_symlink(target, scratch);
            if (information) {
                GameEntry entry;
                entry.shortName = u"pacman";
                entry.executablePath = stub.ExecutableText();
                entry.workingDirectory = stub.DirectoryText();
                // The text must begin with the description taken from kXml, ending in CRLF.
                const std::u16string text = BuildGameInformation(entry, {}, P(scratch));
                EXPECT_TRUE(text.starts_with(u"Description: Pac-Man\r\n")) << where;
                EXPECT_EQ(ReadBytes(scratch), kXml) << where;
            } else {
                DriverDescriptions descriptions;
                CaptureDriverDescriptions(stub.ExecutableText(), P(scratch), descriptions);
                EXPECT_EQ(descriptions.size(), 1u) << where;
            }
            // Afterwards the scratch path must be a file of its own, no longer a link.
            EXPECT_FALSE(fs::is_symlink(scratch)) << where;
            if (dangling) {
                // A dangling link's target must not have been created, and an existing target
                // keeps its bytes.
                EXPECT_FALSE(fs::exists(target)) << where;
            } else {
                EXPECT_EQ(ReadBytes(target), "the user's own bytes") << where;
            }
        }
    }
}

}  // namespace
}  // namespace tovrelo
