#pragma once
// Listing the files of one directory that match a mask.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovrelo {

class CFileInfo {
  public:
    std::u16string filePath;
    std::uint64_t fileSize = 0;

    // The file name without directory and extension.
    std::u16string GetTitle() const;
    // The extension with its dot (".png"), or "" when the name has none.
    std::u16string GetExtension() const;
};

class CFileInfoArray : public std::vector<CFileInfo> {
  public:
    // Appends a record for every file (not directory) of the directory whose
    // name matches the mask, in the order the system lists them, without
    // descending. Returns the number added, or -1 for an empty directory text.
    int CollectFiles(std::u16string_view directory, std::u16string_view mask);
};

// '*' matches any run of units, '?' any one unit; 'A'-'Z' match 'a'-'z'.
// As on Windows, a mask ending in ".*" also matches names without a dot.
bool MatchesFileMask(std::u16string_view name, std::u16string_view mask);

}  // namespace tovrelo
