#pragma once
// What a ROM set's archive holds, read from its directory alone: a zip's
// central directory gives each member's name, size and CRC-32 without
// decompressing anything, as MAME itself judges archives. A 7z's header
// gives names and sizes; its CRC-32s are not handed out by the reader, so a
// 7z member's CRC-32 is computed from its data (7z sets are few and small
// beside zips, and MAME checks their CRC-32s too).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_stamp.h"

namespace tovrelo::platform {

struct ArchiveMember {
    std::u16string name;
    std::uint64_t size = 0;
    std::optional<std::uint32_t> crc;  // none where only name and size count

    friend bool operator==(const ArchiveMember&, const ArchiveMember&) = default;
};

enum class ArchiveKind : std::uint8_t { kZip, kSevenZip };

enum class ArchiveReading : std::uint8_t {
    kRead,
    kUnopened,     // no regular file that can be opened there
    kDamaged,      // not an archive of its kind, or cut short
    kUnsupported,  // this build has no reader for archives
    kStopped,      // keepGoing said to stop
};

struct ArchiveContents {
    ArchiveReading reading = ArchiveReading::kUnopened;
    std::vector<ArchiveMember> members;  // folders left out
    // The size and modification time the file had when it was opened, for
    // keeping what was read under them; none when it was not opened.
    std::optional<FileStamp> stamp;
};

// Reads the archive's list of members. The file is opened once, through the
// system-call table, and looked at once. keepGoing is asked between pieces
// of a 7z's data.
ArchiveContents ReadArchiveMembers(std::u16string_view path, ArchiveKind kind,
                                   const std::function<bool()>& keepGoing = {});

}  // namespace tovrelo::platform
