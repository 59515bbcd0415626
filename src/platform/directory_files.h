#pragma once
// Listing the files of one directory that carry a given extension, for
// folders as large as a whole ROM set.

#include <cstdint>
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

}  // namespace tovrelo::platform
