#pragma once
// Listing the files of one directory that carry a given extension, for
// folders as large as a whole ROM set.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tovrelo::platform {

struct FileRecord {
    std::u16string path;  // the directory, a separator and the name
    std::uint64_t size = 0;
};

// Every entry directly inside the directory that is not a directory (links
// followed) and whose name ends in the extension (with its dot, A-Z case
// ignored), in the order the system lists them. Appended to files; false when
// the directory cannot be read.
bool ListFilesByExtension(std::u16string_view directory, std::string_view extension,
                          std::vector<FileRecord>& files);

struct ListedEntry {
    std::u16string path;         // the directory, a separator and the name
    std::uint64_t size = 0;      // a file's size; 0 for a folder
    std::uint8_t extension = 0;  // a file's: the index of the extension its name ends in
    bool isFolder = false;
    bool sizeKnown = true;  // false: a file's size was left for SizeOfSet
};

// Whether a listing asks for each file's size. Where the system gives sizes
// only one call per file, a listing that leaves them out is several times as
// fast; where it lists them anyway (Windows), they are always given.
enum class ListedSizes { kNow, kLater };

// In one pass: the files of ListFilesByExtension for any of the extensions
// (the first that matches counts), and every folder directly inside (links
// to folders followed, "." and ".." left out). Names without one of the
// extensions cost no call beyond the listing where the system tells their
// type. Appended in listing order; false when the directory cannot be read.
bool ListFilesAndFolders(std::u16string_view directory,
                         std::initializer_list<std::string_view> extensions,
                         std::vector<ListedEntry>& entries, ListedSizes sizes = ListedSizes::kNow);

// The sum of the sizes of the regular files directly inside the folder
// (links to files followed); subfolders, devices, pipes and sockets add
// nothing and are never opened. 0 when it cannot be read.
std::uint64_t SizeOfFilesIn(std::u16string_view folder);

// What a listed set weighs: a folder's SizeOfFilesIn, anything else its own
// size (links followed); 0 when nothing can be read there.
std::uint64_t SizeOfSet(std::u16string_view path);

}  // namespace tovrelo::platform
