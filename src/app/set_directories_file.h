#pragma once
// What the audit read of each zip and 7z set, kept in the data directory
// ("SetDirectories.lst") so that the next start, and F5, open only the sets
// that changed: an entry counts while the set's size and modification time
// are those it was read with. UTF-8 lines ending in CR LF, fields split by
// TAB (escaped as in the machine facts file):
//
//   Tovrelo set directories<TAB>2
//   A  the set's path, its size and modification time, and r (read) or d
//      (damaged)
//   F  a member of the set above: name, size, CRC-32 (8 hex digits, empty
//      when none)
//   End  the hash (facts::HashWords, 16 hex digits) of the bytes before this
//        line
//
// A file that does not check out is damaged and keeps nothing.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/archive_members.h"
#include "platform/file_stamp.h"

namespace tovrelo {

struct KeptDirectory {
    platform::FileStamp stamp;
    bool damaged = false;
    std::vector<platform::ArchiveMember> members;

    friend bool operator==(const KeptDirectory&, const KeptDirectory&) = default;
};

// By the set's path.
using KeptDirectories = std::unordered_map<std::u16string, KeptDirectory>;

std::u16string SetDirectoriesPath(std::u16string_view dataDirectory);

// Nothing for a missing or damaged file.
KeptDirectories ReadSetDirectories(std::u16string_view path);

// Replaces the file as a whole; false (the old file kept) when it cannot.
bool WriteSetDirectories(std::u16string_view path, const KeptDirectories& directories);

}  // namespace tovrelo
