#pragma once
// Where a zip's central directory lies, as its end record (and the zip64
// records it points to) say. minizip alone takes a directory that ends
// before the end record as one with bytes before the zip, and reads fewer
// members than the directory holds when the count says so; MAME and other
// readers take both as damage, and so does the audit. POSIX builds only.

#include <cstdint>
#include <optional>

#include "platform/file_tail.h"

namespace tovrelo::platform {

struct ZipDirectoryPlace {
    std::uint64_t offset = 0;  // of the directory's first header
    std::uint64_t size = 0;    // the directory's bytes, ending where the end records begin
    std::uint64_t count = 0;   // of members, as the end record gives it
};

// Nothing when there is no end record, or the records disagree with each
// other or with the file.
std::optional<ZipDirectoryPlace> FindZipDirectory(FileTail& tail);

}  // namespace tovrelo::platform
