#pragma once
// ROM sets made for tests: stored zips whose central directory says what a
// test needs (MAME and the audit read a zip's directory, not its data), the
// data of a file made to have a chosen CRC-32, and 7z sets.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tovrelo::test {

struct ZipEntry {
    std::string name;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

// A stored zip of the entries: the directory gives each one's name, size
// and CRC-32; the data is a hole of that size. With zip64, every size and
// offset is in the zip64 extra fields and the end records are zip64's too.
// The comment follows the end record.
void WriteStoredZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries,
                    bool zip64 = false, std::string_view comment = {});

std::uint32_t Crc32(std::string_view bytes);

// size bytes (at least 4) whose CRC-32 is crc.
std::string BytesWithCrc(std::size_t size, std::uint32_t crc);

struct FileBytes {
    std::string name;
    std::string bytes;
};

// A 7z of the files, compressed as 7z compresses by default (POSIX builds).
void WriteSevenZip(const std::filesystem::path& path, const std::vector<FileBytes>& files);

}  // namespace tovrelo::test
