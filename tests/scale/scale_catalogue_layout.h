#pragma once
// The layout of the catalogue run: 200,000 ROM zips in 10 folders named by
// 20 MAME executables, and what it implies for the catalogue and the rows.
//
// Folder f holds the zips of drivers f*18000 to f*18000+19999, so neighbouring
// folders share 2,000 names (one ROM set kept for two MAME versions): 182,000
// drivers make 200,000 games, every zip being a game of its own. Executable k
// names folders k, k+3 and k+7 (mod 10) in its rompath, so every folder is
// named three times and must still be listed once. Every 97th zip is flagged
// as a system driver.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace tovrelo::scale {

inline constexpr int kFolders = 10;
inline constexpr int kZipsPerFolder = 20000;
inline constexpr int kFolderStride = 18000;
inline constexpr int kDrivers = (kFolders - 1) * kFolderStride + kZipsPerFolder;
inline constexpr int kGames = kFolders * kZipsPerFolder;
inline constexpr int kExecutables = 20;
inline constexpr int kSystemDriverEvery = 97;

// Driver-like names of six letters and their descriptions, UTF-8.
std::string DriverName(int driver);
std::string Description(int driver);

struct CatalogueLayout {
    std::filesystem::path root;

    std::filesystem::path Folder(int folder) const;
    std::filesystem::path ExecutableFolder(int executable) const;
    std::filesystem::path ZipPath(int folder, int zip) const;
    static std::array<int, 3> FoldersOf(int executable);
    static int DriverAt(int folder, int zip) { return folder * kFolderStride + zip; }
    static bool IsSystemDriver(int folder, int zip) {
        return (folder * kZipsPerFolder + zip) % kSystemDriverEvery == 0;
    }
    // The first executable in registry order naming the folder lists it.
    static int ListingExecutable(int folder);
};

// The zips, the executables with their mame.ini, Apps.xml, Drivers.lst and
// System.lst, written by the core's own savers.
void MakeCatalogueFixture(const CatalogueLayout& layout);

int CountSystemDrivers();
// The games whose description or short name holds the filter, A-Z folded.
int CountFilterMatches(std::u16string_view filter);

}  // namespace tovrelo::scale
