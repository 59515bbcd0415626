/*
 * Writes the catalogue fixture to disk and derives, from the same index formulas, what a correct
 * load must produce. A folder and zip index map to a driver through DriverAt, and a driver maps to
 * its file name and description through DriverName and Description. Because of this, the fixture
 * writers and the expected counts agree without reading any file back. MakeCatalogueFixture writes
 * the zips, then the executables with their mame.ini files and Apps.xml, then Drivers.lst and
 * System.lst.
 */
#include "scale/scale_catalogue_layout.h"

#include <fcntl.h>
#include <unistd.h>

#include "app/driver_descriptions.h"
#include "app/list_files.h"
#include "app/mame_application.h"
#include "platform/unicode.h"
#include "scale/scale_support.h"
#include "text/text_functions.h"

namespace tovrelo::scale {

namespace fs = std::filesystem;

namespace {

// The zips are empty files. Two neighbouring folders share names, but the paths still differ by
// folder.
void MakeZips(const CatalogueLayout& layout) {
    for (int folder = 0; folder < kFolders; ++folder) {
        fs::create_directories(layout.Folder(folder));
        for (int zip = 0; zip < kZipsPerFolder; ++zip) {
            const int fd = open(layout.ZipPath(folder, zip).c_str(), O_CREAT | O_WRONLY, 0644);
            Require(fd >= 0,
                    [&] { return "cannot create " + layout.ZipPath(folder, zip).string(); });
            close(fd);
        }
    }
}

// Each stub gets a mame.ini whose rompath lists its three folders, each followed by ';'. Its
// Apps.xml entry sets only the full path.
void MakeExecutables(const CatalogueLayout& layout) {
    MameApplications applications;
    for (int executable = 0; executable < kExecutables; ++executable) {
        const fs::path folder = layout.ExecutableFolder(executable);
        InstallStubMame(folder);
        std::string line = "rompath ";
        for (const int named : CatalogueLayout::FoldersOf(executable)) {
            line += layout.Folder(named).string() + ";";
        }
        // ReadLines hands longer lines over in pieces.
        Require(line.size() < 1000, "the scratch folder's path is too long for a mame.ini line");
        WriteFile(folder / "mame.ini", "# scale run\nartpath artwork\n" + line + "\n");
        applications.push_back({});
        applications.back().fullPath = PathText(folder / "mame");
    }
    SaveApplications(applications, PathText(layout.root / "Apps.xml"));
}

// Descriptions cover all 182,000 drivers, but flags go by global zip index, not driver. For
// example, folder 0 zip 0 (index 0) is flagged, while folder 1 zip 0 (index 20,000, remainder 18)
// is not, although both are driver 18,000 and 0.
void MakeDriverFiles(const CatalogueLayout& layout) {
    DriverDescriptions descriptions;
    for (int driver = 0; driver < kDrivers; ++driver) {
        descriptions.emplace(CoreText(DriverName(driver)), CoreText(Description(driver)));
    }
    Require(WriteKeyValues(descriptions, PathText(layout.root / "Drivers.lst")),
            "cannot write Drivers.lst");
    SystemDriverSet systemDrivers;
    for (int folder = 0; folder < kFolders; ++folder) {
        for (int zip = 0; zip < kZipsPerFolder; ++zip) {
            if (CatalogueLayout::IsSystemDriver(folder, zip)) {
                systemDrivers.Add(PathText(layout.ZipPath(folder, zip)));
            }
        }
    }
    Require(systemDrivers.Save(PathText(layout.root / "System.lst")), "cannot write System.lst");
}

// Only ASCII A-Z bytes are lowered, so the part passed in must already be folded; UTF-8 multibyte
// bytes stay as they are.
bool HoldsFolded(std::string text, std::string_view part) {
    for (char& unit : text) {
        unit = unit >= 'A' && unit <= 'Z' ? static_cast<char>(unit - 'A' + 'a') : unit;
    }
    return text.find(part) != std::string::npos;
}

}  // namespace

// Three syllables of a consonant and a vowel: 512,000 distinct names.
std::string DriverName(int driver) {
    static constexpr std::string_view kConsonants = "bdfghjklmnprstvz";
    static constexpr std::string_view kVowels = "aeiou";
    std::string name;
    for (int syllable = 2; syllable >= 0; --syllable) {
        int digit = driver;
        for (int i = 0; i < syllable; ++i) {
            digit /= 80;
        }
        digit %= 80;
        name += kConsonants[static_cast<std::size_t>(digit / 5)];
        name += kVowels[static_cast<std::size_t>(digit % 5)];
    }
    return name;
}

// Driver 0 gives "Bababa Fighter (1975)": the kind cycles every 7 drivers and the year every 30.
// Capitalising by subtraction works because every name starts with a lowercase consonant.
std::string Description(int driver) {
    static constexpr std::array<std::string_view, 7> kKinds = {
        "Fighter", "Racing", "Mahjong", "Soccer", "Quiz", "Warriors", "F\xC3\xBAtbol"};
    std::string text = DriverName(driver);
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    text += ' ';
    text += kKinds[static_cast<std::size_t>(driver % 7)];
    text += " (" + std::to_string(1975 + driver % 30) + ")";
    return text;
}

fs::path CatalogueLayout::Folder(int folder) const {
    return root / "roms" / ("set" + std::to_string(folder));
}

fs::path CatalogueLayout::ExecutableFolder(int executable) const {
    // Dropping the leading digit of 100 + k zero-pads to two digits, so 7 gives "107", then
    // "mame07". This holds for k from 0 to 99.
    return root / ("mame" + std::to_string(100 + executable).substr(1));
}

fs::path CatalogueLayout::ZipPath(int folder, int zip) const {
    return Folder(folder) / (DriverName(DriverAt(folder, zip)) + ".zip");
}

std::array<int, 3> CatalogueLayout::FoldersOf(int executable) {
    // For example, executable 5 names folders 5, 8 and 2.
    return {executable % kFolders, (executable + 3) % kFolders, (executable + 7) % kFolders};
}

// The loop has no bound but always ends, because executable k = folder names the folder through k
// % 10. For example, folder 3 is found at executable 0 ({0, 3, 7}).
int CatalogueLayout::ListingExecutable(int folder) {
    for (int executable = 0;; ++executable) {
        for (const int named : FoldersOf(executable)) {
            if (named == folder) {
                return executable;
            }
        }
    }
}

// MakeZips creates the folders before the mame.ini files name them in their rompath.
void MakeCatalogueFixture(const CatalogueLayout& layout) {
    MakeZips(layout);
    MakeExecutables(layout);
    MakeDriverFiles(layout);
}

// This counts the same global index that IsSystemDriver tests, and gives 2,062 for 200,000 games.
int CountSystemDrivers() {
    int count = 0;
    for (int game = 0; game < kGames; ++game) {
        count += game % kSystemDriverEvery == 0 ? 1 : 0;
    }
    return count;
}

// This walks zips, not drivers, so a driver shared by two folders counts twice, just as the
// catalogue holds both games.
int CountFilterMatches(std::u16string_view filter) {
    const std::string folded = platform::ToUtf8(LowerAsciiCase(filter));
    int count = 0;
    for (int folder = 0; folder < kFolders; ++folder) {
        for (int zip = 0; zip < kZipsPerFolder; ++zip) {
            const int driver = CatalogueLayout::DriverAt(folder, zip);
            count +=
                HoldsFolded(Description(driver), folded) || HoldsFolded(DriverName(driver), folded)
                    ? 1
                    : 0;
        }
    }
    return count;
}

}  // namespace tovrelo::scale
