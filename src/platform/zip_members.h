#pragma once
// A zip's members from its central directory alone, read with zlib's
// minizip over the file's tail: minizip hands out each member's name, size
// and CRC-32 as the directory holds them, without turning each member's DOS
// time into a calendar time (libzip's mktime looks at the time zone file on
// every member). POSIX builds only: the Windows program reads no archives.

#include <cstdint>

#include "platform/archive_members.h"

namespace tovrelo::platform {

// The members of the zip open at fd, fileSize bytes long (folders left
// out). kDamaged, with no members, for anything that is not a whole zip.
// The descriptor stays open.
ArchiveContents ReadZipMembers(int fd, std::uint64_t fileSize);

}  // namespace tovrelo::platform
