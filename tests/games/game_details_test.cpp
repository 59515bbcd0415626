/*
 * Tests for the per-game details: the artwork folders taken from a mame.ini's artpath, the picture
 * found in them, the saved states counted in the state folder, and the information text built from
 * a MAME "-listxml" capture. EntryIn makes an entry whose executable and working folder are one
 * temporary folder. Each test writes a mame.ini and empty files there before calling the function
 * under test. The GameInformation fixture puts a stub MAME in that folder, sets its answers per
 * driver, and passes the capture file path the stub's output is written to.
 */
#include "games/game_details.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "markup/markup_document.h"
#include "platform/file_system.h"
#include "platform/unicode.h"
#include "support/prerequisites.h"
#include "support/scoped_variable.h"
#include "support/stub_mame.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using test::StubMame;
using test::TemporaryDirectory;
using test::WriteBytes;

// The details functions find mame.ini and the sta folder from this entry, so every test places
// them under the same folder.
GameEntry EntryIn(const fs::path& folder, std::u16string shortName) {
    GameEntry entry;
    entry.description = u"Some Game";
    entry.shortName = std::move(shortName);
    entry.executablePath = test::PathText(folder / test::kMameFileName);
    entry.workingDirectory = test::PathText(folder);
    return entry;
}

// Only names and kinds are looked at, so empty files are enough; the parent folders are made first
// so deep paths can be touched in one call.
void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    WriteBytes(path, "");
}

std::u16string Text(const fs::path& path) {
    return test::PathText(path);
}

// "W" stands for the entry's folder. Without a mame.ini the default "artwork" folder is used. With
// an artpath, its ";" pieces are joined to the folder when relative, and each ends in "/". The
// keyword ignores case and needs no blank after it, so "ARTPATHx ;y" gives "x " and "y". A
// mame.ini without artpath, or with only blanks or empty pieces, gives no folders at all.
TEST(GetArtworkDirectories, ComeFromArtpathOrTheDefault) {
    TOVRELO_POSIX_ONLY("mame.ini texts in POSIX form");
    struct Case {
        const char* ini;  // nullptr: no mame.ini
        std::vector<std::string> directories;
    };
    const Case cases[] = {
        {nullptr, {"W/artwork/"}},
        {"artpath artwork;/abs/art\r\n", {"W/artwork/", "/abs/art/"}},
        {"ARTPATHx ;y\r\n", {"W/x /", "W/y/"}},
        {"rompath roms\r\n", {}},
        {"artpath   \r\n", {}},
        {"artpath ;;\r\n", {}},
    };
    // A fresh folder per case, so one case's mame.ini cannot leak into the next.
    for (const auto& c : cases) {
        TemporaryDirectory dir;
        if (c.ini != nullptr) {
            WriteBytes(dir.Path() / "mame.ini", c.ini);
        }
        const GameEntry entry = EntryIn(dir.Path(), u"pacman");
        TextList expected;
        for (std::string directory : c.directories) {
            // For example "W/artwork/" becomes the temporary path followed by "/artwork/".
            if (directory[0] == 'W') {
                directory.replace(0, 1, dir.Path().string());
            }
            expected.push_back(platform::FromUtf8(directory));
        }
        EXPECT_EQ(GetArtworkDirectories(entry, {}), expected) << (c.ini ? c.ini : "no mame.ini");
    }
}

// "artwork" comes first in artpath. At first only the second folder has a picture and it is found;
// once artwork/pacman.png exists it wins, because folders are searched in order whatever the
// extension.
TEST(FindArtworkFile, TheFirstDirectoryWithAPictureWins) {
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / "mame.ini",
               "artpath artwork;" + (dir.Path() / "second").string() + "\r\n");
    Touch(dir.Path() / "second" / "pacman.gif");
    const GameEntry entry = EntryIn(dir.Path(), u"pacman");
    EXPECT_EQ(FindArtworkFile(entry, {}), Text(dir.Path() / "second" / "pacman.gif"));
    Touch(dir.Path() / "artwork" / "pacman.png");
    EXPECT_EQ(FindArtworkFile(entry, {}), Text(dir.Path() / "artwork" / "pacman.png"));
}

// Four candidates in one folder: the expected one is whatever ListDirectory reports first, so no
// extension is preferred over another.
TEST(FindArtworkFile, WithinOneDirectoryTheListingOrderDecides) {
    TOVRELO_POSIX_ONLY("the listing order of a POSIX file system");
    TemporaryDirectory dir;
    for (const char* name : {"pacman.gif", "pacman.png", "pacman.bmp", "pacman.jpg"}) {
        Touch(dir.Path() / "artwork" / name);
    }
    std::u16string firstListed;
    platform::ListDirectory(Text(dir.Path() / "artwork"), [&](const platform::DirectoryEntry& e) {
        if (firstListed.empty()) {
            firstListed = e.name;
        }
    });
    EXPECT_EQ(FindArtworkFile(EntryIn(dir.Path(), u"pacman"), {}),
              Text(dir.Path() / "artwork") + u"/" + firstListed);
}

// The name must equal the short name up to ASCII case, with an extension of png, jpg, jpeg, bmp or
// gif in any case. A longer stem, an extra suffix or an empty stem (".png") does not match.
TEST(FindArtworkFile, MatchesNameAndPictureExtensionIgnoringAsciiCaseOnly) {
    TOVRELO_POSIX_ONLY("names written as UTF-8 narrow strings");
    struct Case {
        std::string file;
        bool matches;
    };
    const Case cases[] = {
        {"PACMAN.PNG", true},      {"Pacman.Jpeg", true},  {"pacman.bmp", true},
        {"pacman.jpg", true},      {"pacman.gif", true},   {"pacman.zip", false},
        {"pacman.png.bak", false}, {"pacman", false},      {"pacmanx.png", false},
        {"xpacman.png", false},    {"pacman.tiff", false}, {"pacman .png", false},
        {"pacman.svg", false},     {".png", false},
    };
    // Each case gets its own folder, so only one candidate is present at a time.
    for (const auto& c : cases) {
        TemporaryDirectory dir;
        Touch(dir.Path() / "artwork" / c.file);
        const std::u16string found = FindArtworkFile(EntryIn(dir.Path(), u"pacman"), {});
        EXPECT_EQ(found, c.matches ? Text(dir.Path() / "artwork" / c.file) : u"") << c.file;
    }
    TemporaryDirectory dir;
    // A folder bearing a picture's name is not taken as the picture.
    fs::create_directories(dir.Path() / "artwork" / "pacman.png");  // a folder
    EXPECT_EQ(FindArtworkFile(EntryIn(dir.Path(), u"pacman"), {}), u"");
    Touch(dir.Path() / "artwork" / "\xC3\x89T\xC3\x89.png");  // beyond A-Z nothing folds
    // The non-ASCII letters must match exactly; only the ASCII "t"/"T" folds, so the
    // all-lower-case name misses while the next one matches.
    EXPECT_EQ(FindArtworkFile(EntryIn(dir.Path(), u"\u00E9t\u00E9"), {}), u"");
    EXPECT_EQ(FindArtworkFile(EntryIn(dir.Path(), u"\u00C9t\u00C9"), {}),
              Text(dir.Path() / "artwork" / "\xC3\x89T\xC3\x89.png"));
}

// The picture, the folders on its way and the artpath naming them may all be
// other than UTF-8; the path found must name the file on disk.
TEST(FindArtworkFile, NamesThatAreNotUtf8AreFound) {
    // Three non-UTF-8 places: the mame folder, a relative artpath entry, and the folder named by
    // $ART, which the artpath expands. The odd name is found in the first entry, and pacman only
    // in the $ART folder. NativePath turns the results back into bytes so they can be compared
    // with the paths on disk.
    TOVRELO_POSIX_ONLY("names that are not UTF-8");
    TemporaryDirectory dir;
    const fs::path mame = dir.Path() / "jos\xE9";
    // The comma operator makes the folder before the ini is written. The literal is split after
    // "\xE9" because a hex escape would otherwise swallow the hex digit "a" of "art".
    WriteBytes((fs::create_directories(mame), mame / "mame.ini"),
               "artpath \xE9"
               "art;$ART\r\n");
    Touch(mame /
          "\xE9"
          "art" /
          "caf\xE9.png");
    const fs::path elsewhere = dir.Path() / "\xFF";
    const test::ScopedVariable art("ART", elsewhere.string().c_str());
    Touch(elsewhere / "pacman.jpg");
    const std::u16string odd =
        FindArtworkFile(EntryIn(mame, platform::FromNativeBytes("caf\xE9")), {});
    EXPECT_EQ(platform::NativePath(odd), (mame /
                                          "\xE9"
                                          "art" /
                                          "caf\xE9.png")
                                             .string());
    const std::u16string pacman = FindArtworkFile(EntryIn(mame, u"pacman"), {});
    EXPECT_EQ(platform::NativePath(pacman), (elsewhere / "pacman.jpg").string());
    EXPECT_TRUE(fs::is_regular_file(platform::NativePath(pacman)));

    Touch(mame / "sta" / "caf\xE9" / "1.sta");
    // The state count also reaches a folder named by non-UTF-8 bytes, here with the default
    // fallbacks.
    EXPECT_EQ(CountSavedStates(EntryIn(mame, platform::FromNativeBytes("caf\xE9"))), 1);
}

// A mame.ini lacking artpath means no search at all, even though the default folder holds a
// matching picture.
TEST(FindArtworkFile, NoArtpathMeansNoSearch) {
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / "mame.ini", "rompath roms\r\n");
    Touch(dir.Path() / "artwork" / "pacman.png");
    EXPECT_EQ(FindArtworkFile(EntryIn(dir.Path(), u"pacman"), {}), u"");
}

// Only 1.sta and 2.STA count, so the extension ignores case. A suffixed name, another extension, a
// subfolder's file, a folder called 5.sta, a file in sta itself and another game's state are all
// left out, which gives 2.
TEST(CountSavedStates, CountsStaFilesDirectlyInTheGamesFolder) {
    TemporaryDirectory dir;
    const GameEntry entry = EntryIn(dir.Path(), u"pacman");
    EXPECT_EQ(CountSavedStates(entry, {}), 0);
    for (const char* name : {"1.sta", "2.STA", "notes.txt", "3.sta.old", "deeper/4.sta"}) {
        Touch(dir.Path() / "sta" / "pacman" / name);
    }
    fs::create_directories(dir.Path() / "sta" / "pacman" / "5.sta");
    Touch(dir.Path() / "sta" / "6.sta");
    Touch(dir.Path() / "sta" / "galaxian" / "7.sta");
    EXPECT_EQ(CountSavedStates(entry, {}), 2);
}

// Debian's MAME keeps its states in $HOME/.mame/sta, as its mame.ini says.
TEST(CountSavedStates, LooksInTheStateDirectoryOfMameIni) {
    // state_directory may be relative to the mame folder, absolute, or use $VAR or "~". A mame.ini
    // without it still gives the default "sta" beside MAME, unlike artpath. A fallback ini is read
    // only when none lies beside the executable, and its relative path still resolves against the
    // mame folder.
    TOVRELO_POSIX_ONLY("mame.ini texts in POSIX form");
    struct Case {
        std::string ini;       // "": no mame.ini beside the executable; <root>: the temporary one
        std::string fallback;  // "": no fallback mame.ini
        std::string states;    // where the two states lie, below the temporary directory
    };
    const Case cases[] = {
        {"", "", "mame/sta"},
        {"rompath roms\n", "", "mame/sta"},
        {"state_directory saves\n", "", "mame/saves"},
        {"state_directory <root>/elsewhere/sta\n", "", "elsewhere/sta"},
        {"state_directory $TOVRELO_TEST_HOME/.mame/sta\n", "", "home/.mame/sta"},
        {"", "state_directory ~/.mame/sta\n", "home/.mame/sta"},
        {"", "state_directory relative\n", "mame/relative"},
    };
    for (const auto& c : cases) {
        TemporaryDirectory dir;
        const std::string root = dir.Path().string();
        const std::string home = root + "/home";
        test::ScopedVariable homeVariable("HOME", home.c_str());
        test::ScopedVariable testVariable("TOVRELO_TEST_HOME", home.c_str());
        // Replaces the first "<root>", six characters long, with the temporary path.
        const auto withRoot = [&](std::string text) {
            const std::size_t at = text.find("<root>");
            return at == std::string::npos ? text : text.replace(at, 6, root);
        };
        fs::create_directories(dir.Path() / "mame");
        if (!c.ini.empty()) {
            WriteBytes(dir.Path() / "mame" / "mame.ini", withRoot(c.ini));
        }
        TextList fallbacks;
        if (!c.fallback.empty()) {
            WriteBytes(dir.Path() / "system.ini", c.fallback);
            fallbacks.push_back(dir.Text("system.ini"));
        }
        // The two states go where the case expects, so a count of 2 proves the function looked
        // there.
        Touch(dir.Path() / c.states / "pacman" / "1.sta");
        Touch(dir.Path() / c.states / "pacman" / "2.sta");
        const GameEntry entry = EntryIn(dir.Path() / "mame", u"pacman");
        EXPECT_EQ(CountSavedStates(entry, fallbacks), 2) << c.ini << c.fallback;
    }
}

// A "-listxml" answer with a DOCTYPE and a second machine; only the first machine's fields may
// show up.
const char kPacmanXml[] =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE mame [\n<!ELEMENT mame (machine+)>\n<!ATTLIST mame build CDATA #IMPLIED>\n]>\n"
    "<mame build=\"0.139\">\n"
    "\t<machine name=\"pacman\" sourcefile=\"pacman.c\">\n"
    "\t\t<description>Pac-Man (Midway)</description>\n"
    "\t\t<year>1980</year>\n"
    "\t\t<manufacturer>Namco (Midway license)</manufacturer>\n"
    "\t\t<input players=\"2\" buttons=\"1\" coins=\"2\"/>\n"
    "\t</machine>\n"
    "\t<machine name=\"z80\"><description>Zilog Z80</description></machine>\n"
    "</mame>\n";

class GameInformation : public ::testing::Test {
  protected:
    // Each test's stub lives in the temporary folder, and the capture path names the file its
    // output goes to.
    GameInformation() : stub(dir), capture(dir.Text("Output.tmp")) {
        // Without a mame.ini of its own the stub would borrow the system's.
        stub.SetMameIni("rompath roms\n");
    }

    GameEntry Entry(std::u16string shortName) const {
        return EntryIn(stub.Folder(), std::move(shortName));
    }
    // One registered MAME at the stub's path; its product name and version form the Emulator line,
    // e.g. "MAME 0.139".
    MameApplications Registry(std::u16string version = u"0.139") const {
        MameApplication application;
        application.productName = u"MAME";
        application.productVersion = std::move(version);
        application.fullPath = stub.ExecutableText();
        return {application};
    }

    TemporaryDirectory dir;
    StubMame stub;
    std::u16string capture;
};

// Seven CRLF-joined lines with none after the last; the states count is 2 from the two .sta files.
TEST_F(GameInformation, AFullyFoundMachineGivesSevenLines) {
    stub.SetListXml("pacman", kPacmanXml);
    stub.Write("sta/pacman/1.sta", "");
    stub.Write("sta/pacman/2.sta", "");
    EXPECT_EQ(BuildGameInformation(Entry(u"pacman"), Registry(), capture),
              u"Description: Pac-Man (Midway)\r\n"
              u"Year: 1980\r\n"
              u"Manufacturer: Namco (Midway license)\r\n"
              u"Buttons count: 1\r\n"
              u"Emulator: MAME 0.139\r\n"
              u"Driver: pacman\r\n"
              u"Saved states count: 2");
}

// The window passes the labels in the user's language; the values stay as
// MAME and the files give them.
TEST_F(GameInformation, EachLineTakesItsLabelFromTheCaller) {
    // Each label replaces the text before its value, so "Buttons count: " becomes "B=".
    stub.SetListXml("pacman", kPacmanXml);
    stub.Write("sta/pacman/1.sta", "");
    GameInformationLabels labels;
    labels.description = u"D=";
    labels.year = u"Y=";
    labels.manufacturer = u"M=";
    labels.buttonsCount = u"B=";
    labels.emulator = u"E=";
    labels.driver = u"R=";
    labels.savedStatesCount = u"S=";
    EXPECT_EQ(BuildGameInformation(Entry(u"pacman"), Registry(), capture, {},
                                   DefaultMameIniFallbacks(), labels),
              u"D=Pac-Man (Midway)\r\nY=1980\r\nM=Namco (Midway license)\r\nB=1\r\n"
              u"E=MAME 0.139\r\nR=pacman\r\nS=1");
}

// No registry is passed, so there is never an Emulator line. Fields are searched in order, each
// after the previous one found, so a year or input before the description is missed. Entities are
// decoded and the year is kept as written. A buttons attribute on input wins; otherwise the
// largest control value counts (2, 6, 3 give 6), and controls without one give 0. With no control,
// the count is empty.
TEST_F(GameInformation, ReadsOnlyWhatComesInOrderInsideTheFirstMachine) {
    struct Case {
        const char* machine;
        const char16_t* lines;
    };
    const Case cases[] = {
        // The search for "year" starts after "description".
        {"<year>1981</year><description>Late</description><manufacturer>M</manufacturer>",
         u"Description: Late\r\nManufacturer: M\r\n"},
        {"<input buttons=\"2\"/><description>D</description>", u"Description: D\r\n"},
        {"<description>A &amp; B</description><input/>",
         u"Description: A & B\r\nButtons count: \r\n"},
        {"<description>D</description><year>198?</year><input players=\"1\"/>",
         u"Description: D\r\nYear: 198?\r\nButtons count: \r\n"},
        {"<input buttons=\"4\"><control type=\"joy\" buttons=\"6\"/></input>",
         u"Buttons count: 4\r\n"},
        {"<input><control type=\"joy\" buttons=\"2\"/><control type=\"joy\" buttons=\"6\"/>"
         "<control type=\"joy\" buttons=\"3\"/></input>",
         u"Buttons count: 6\r\n"},
        {"<input><control type=\"joy\" ways=\"4\"/><control type=\"joy\" ways=\"4\"/></input>",
         u"Buttons count: 0\r\n"},
        {"<input><coin/><control type=\"paddle\" buttons=\"x\"/></input>", u"Buttons count: 0\r\n"},
        {"<input><coin buttons=\"9\"/></input>", u"Buttons count: \r\n"},
        {"", u""},
    };
    // The trailing machine described "Next" must never be read, as only the first machine counts.
    for (const auto& c : cases) {
        stub.SetListXml("game",
                        std::string("<mame><machine name=\"game\">") + c.machine +
                            "</machine><machine><description>Next</description></machine></mame>");
        const std::u16string text = BuildGameInformation(Entry(u"game"), {}, capture);
        EXPECT_EQ(text, std::u16string(c.lines) + u"Driver: game\r\nSaved states count: 0")
            << c.machine;
    }
}

// Output that gives no finished mame root (none, another root, an unclosed one or plain text)
// loses the detail lines, but the Emulator, Driver and states lines remain.
TEST_F(GameInformation, OutputWithoutAMameRootGivesOnlyTheLastLines) {
    struct Case {
        const char* name;
        std::string output;  // "": no answer file, so the stub prints nothing
    };
    const Case cases[] = {
        {"missing", ""},
        {"other", "<machines><machine><description>D</description></machine></machines>"},
        {"broken", "<mame><machine><description>D</description>"},
        {"text", "pacman: unknown system"},
    };
    for (const auto& c : cases) {
        // An empty output leaves the stub without an answer for that name, so it prints nothing.
        if (!c.output.empty()) {
            stub.SetListXml(c.name, c.output);
        }
        const std::u16string name = platform::FromUtf8(c.name);
        EXPECT_EQ(BuildGameInformation(Entry(name), Registry(), capture),
                  u"Emulator: MAME 0.139\r\nDriver: " + name + u"\r\nSaved states count: 0")
            << c.name;
    }
}

// The detail lines depend on the garbage, so only the tail from "Driver: " on is checked.
TEST_F(GameInformation, GarbageOutputIsReadQuietly) {
    stub.Set(test::StubSwitch::kGarbage, "7");
    const std::u16string text = BuildGameInformation(Entry(u"pacman"), {}, capture);
    EXPECT_EQ(text.substr(text.find(u"Driver: ")), u"Driver: pacman\r\nSaved states count: 0");
}

TEST_F(GameInformation, TheEmulatorLineNeedsTheExecutableRegisteredUnderAnyLetterCase) {
    stub.SetListXml("pacman", kPacmanXml);
    MameApplications registry = Registry(u"0.37b16");
    EXPECT_NE(BuildGameInformation(Entry(u"pacman"), registry, capture)
                  .find(u"\r\nEmulator: MAME 0.37b16\r\n"),
              std::u16string::npos);
    // Once the registered path differs from the entry's executable, the Emulator line is left out.
    registry[0].fullPath = u"/elsewhere/mame";
    EXPECT_EQ(BuildGameInformation(Entry(u"pacman"), registry, capture).find(u"Emulator"),
              std::u16string::npos);
}

// The executable does not exist, so the text is empty and the capture file keeps "untouched":
// nothing was run to overwrite it.
TEST_F(GameInformation, AMissingExecutableGivesNoTextAndRunsNothing) {
    GameEntry entry = Entry(u"pacman");
    entry.executablePath = entry.executablePath.Text() + u".gone";
    WriteBytes(dir.Path() / "Output.tmp", "untouched");
    EXPECT_EQ(BuildGameInformation(entry, Registry(), capture), u"");
    EXPECT_EQ(test::ReadBytes(dir.Path() / "Output.tmp"), "untouched");
}

// The lingering stub keeps the wait going, so the callback is called at least three times, yet the
// text equals the plain run's.
TEST_F(GameInformation, APollCallbackLeavesTheTextAsItIs) {
    stub.SetListXml("pacman", kPacmanXml);
    const std::u16string plain = BuildGameInformation(Entry(u"pacman"), Registry(), capture);
    stub.Set(test::StubSwitch::kLinger, "300");  // still running at the first polls
    int polls = 0;
    EXPECT_EQ(BuildGameInformation(Entry(u"pacman"), Registry(), capture, [&polls] { ++polls; }),
              plain);
    EXPECT_GE(polls, 3);
}

// Quotes, ";", "$(...)", backticks and $HOME in both the driver name and the stub's folder must
// reach MAME unchanged. If a shell had read them, a "pwned" file would appear, and the states
// count of 1 shows the sta path used the same name.
TEST(GameInformationNames, NamesWithShellCharactersAreQueriedAsTheyAre) {
    TOVRELO_POSIX_ONLY("names written as UTF-8 narrow strings");
    const std::string odd = "it's \"odd\" ;$(touch pwned)`id` \xC3\xA9t\xC3\xA9 $HOME";
    TemporaryDirectory dir;
    StubMame stub(dir, "My MAME ;$(x) `y` \xC3\xA9 \"q\"");
    stub.SetMameIni("rompath roms\n");
    stub.SetListXml(odd, "<mame><machine><description>Odd</description></machine></mame>");
    stub.Write("sta/" + odd + "/1.sta", "");
    const GameEntry entry = EntryIn(stub.Folder(), platform::FromUtf8(odd));
    EXPECT_EQ(BuildGameInformation(entry, {}, dir.Text("Output.tmp")),
              u"Description: Odd\r\nDriver: " + entry.shortName + u"\r\nSaved states count: 1");
    EXPECT_FALSE(fs::exists(stub.Folder() / "pwned"));
    EXPECT_FALSE(fs::exists(dir.Path() / "pwned"));
}

// A capture already on disk gives just the four detail lines, without Driver, Emulator or states.
// A missing file gives empty text, and ReadMachineDetails reads a document already parsed.
TEST(ReadCaptureDetails, ReadsAFileWithoutRunningMame) {
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / "capture", kPacmanXml);
    EXPECT_EQ(ReadCaptureDetails(dir.Text("capture")),
              u"Description: Pac-Man (Midway)\r\nYear: 1980\r\n"
              u"Manufacturer: Namco (Midway license)\r\nButtons count: 1\r\n");
    EXPECT_EQ(ReadCaptureDetails(dir.Text("none")), u"");
    MarkupDocument document;
    document.SetDocumentText(u"<mame><machine><year>2000</year></machine></mame>");
    EXPECT_EQ(ReadMachineDetails(document), u"Year: 2000\r\n");
}

// The real MAME of the machine, when there is one.
class RealMame : public ::testing::Test {
  protected:
    // The registry gets the version read from the real executable, so the Emulator line can carry
    // it.
    void SetUp() override {
        TOVRELO_POSIX_ONLY("Debian's MAME");
        if (!fs::exists("/usr/games/mame")) {
            TOVRELO_MISSING_PREREQUISITE("no /usr/games/mame on this machine");
        }
        MameApplication application;
        application.fullPath = u"/usr/games/mame";
        ReadApplicationVersion(application);
        registry = {application};
    }
    std::u16string Information(std::u16string shortName) {
        GameEntry entry;
        entry.shortName = std::move(shortName);
        entry.executablePath = u"/usr/games/mame";
        entry.workingDirectory = u"/usr/games";
        return BuildGameInformation(entry, registry, dir.Text("Output.tmp"));
    }

    TemporaryDirectory dir;
    MameApplications registry;
};

TEST_F(RealMame, Pacman) {
    const std::u16string text = Information(u"pacman");
    for (const char16_t* line :
         {u"Description: Pac-Man (Midway)\r\n", u"Year: 1980\r\n",
          u"Manufacturer: Namco (Midway license)\r\n", u"Buttons count: 0\r\n",
          u"Emulator: MAME 0.251\r\n", u"Driver: pacman\r\n"}) {
        EXPECT_NE(text.find(line), std::u16string::npos) << platform::ToUtf8(line);
    }
    const std::u16string_view last = u"\r\nSaved states count: 0";
    // With min, text shorter than the tail compares in full rather than making substr throw on a
    // start past the end.
    EXPECT_EQ(text.substr(text.size() - std::min(text.size(), last.size())), last);
}

TEST_F(RealMame, StreetFighterTwoHasSixButtons) {
    // sf2's six buttons come from the largest count its listing gives.
    EXPECT_NE(Information(u"sf2").find(u"\r\nButtons count: 6\r\n"), std::u16string::npos);
}

}  // namespace
}  // namespace tovrelo
