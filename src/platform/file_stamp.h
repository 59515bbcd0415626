#pragma once
// What tells one build of a program from another without reading it: the
// size and the last modification time of its file.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tovrelo::platform {

struct FileStamp {
    std::uint64_t size = 0;
    // In the system's own unit (nanoseconds since 1970 on POSIX, 100 ns
    // steps since 1601 on Windows): only ever compared with another stamp.
    std::int64_t modified = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file at the path (links followed); nothing when there is
// no such file or it is a directory.
std::optional<FileStamp> StampOfFile(std::u16string_view path);

// The stamp of the directory at the path (links followed), size 0: its
// modification time changes whenever an entry is added to it, removed or
// renamed. Nothing when there is no such directory.
std::optional<FileStamp> StampOfDirectory(std::u16string_view path);

// True for a stamp less than a few seconds old, or later than the clock: a
// change made just after it may have left the same time, since file systems
// keep times in steps (up to two seconds). Such a stamp cannot vouch that
// nothing changed since.
bool MayStillChange(const FileStamp& stamp);

}  // namespace tovrelo::platform
