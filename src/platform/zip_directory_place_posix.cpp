#include "platform/zip_directory_place.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/little_endian.h"

namespace tovrelo::platform {
namespace {

constexpr std::uint64_t kEndRecord = 22;
constexpr std::uint64_t kLongestComment = 0xFFFF;
constexpr std::uint64_t kZip64Locator = 20;
constexpr std::uint64_t kZip64EndRecord = 56;
// The end record is looked for backwards a piece at a time: it is nearly
// always in the first.
constexpr std::uint64_t kSearchPiece = 1024;

// The end record nearest the file's end, as minizip finds it.
std::optional<std::uint64_t> EndRecordAt(FileTail& tail) {
    const std::uint64_t size = tail.Size();
    if (size < kEndRecord) {
        return std::nullopt;
    }
    const std::uint64_t lowest = size - std::min(size, kEndRecord + kLongestComment);
    std::array<unsigned char, kSearchPiece + 3> piece{};
    // Each piece overlaps the one after it by three bytes, so that a
    // signature across the two is seen.
    for (std::uint64_t high = size - kEndRecord + 4; high > lowest + 3;) {
        const std::uint64_t low = std::max(lowest, high - std::min(high, kSearchPiece + 3));
        const auto count = static_cast<std::size_t>(high - low);
        if (!tail.Read(low, piece.data(), count)) {
            return std::nullopt;
        }
        for (std::size_t at = count - 3; at-- > 0;) {
            if (std::memcmp(piece.data() + at, "PK\x05\x06", 4) == 0) {
                return low + at;
            }
        }
        high = low + 3;
    }
    return std::nullopt;
}

// The zip64 end record's offset, when a locator stands before the end record.
std::optional<std::uint64_t> Zip64EndRecordAt(FileTail& tail, std::uint64_t end) {
    std::array<unsigned char, kZip64Locator> locator{};
    if (end < kZip64Locator || !tail.Read(end - kZip64Locator, locator.data(), locator.size()) ||
        std::memcmp(locator.data(), "PK\x06\x07", 4) != 0) {
        return std::nullopt;
    }
    return LittleEndian(locator.data() + 8, 8);
}

// The directory as the zip64 end record at record gives it, the record lying
// wholly before the locator at end.
std::optional<ZipDirectoryPlace> Zip64Directory(FileTail& tail, std::uint64_t record,
                                                std::uint64_t end) {
    std::array<unsigned char, kZip64EndRecord> bytes{};
    const std::uint64_t locator = end - kZip64Locator;
    if (record > locator || locator - record < kZip64EndRecord ||
        !tail.Read(record, bytes.data(), bytes.size()) ||
        std::memcmp(bytes.data(), "PK\x06\x06", 4) != 0) {
        return std::nullopt;
    }
    return ZipDirectoryPlace{LittleEndian(bytes.data() + 48, 8), LittleEndian(bytes.data() + 40, 8),
                             LittleEndian(bytes.data() + 32, 8)};
}

}  // namespace

std::optional<ZipDirectoryPlace> FindZipDirectory(FileTail& tail) {
    const auto end = EndRecordAt(tail);
    std::array<unsigned char, kEndRecord> bytes{};
    if (!end || !tail.Read(*end, bytes.data(), bytes.size())) {
        return std::nullopt;
    }
    std::uint64_t directoryEnd = *end;
    std::optional<ZipDirectoryPlace> place =
        ZipDirectoryPlace{LittleEndian(bytes.data() + 16, 4), LittleEndian(bytes.data() + 12, 4),
                          LittleEndian(bytes.data() + 10, 2)};
    if (const auto record = Zip64EndRecordAt(tail, *end)) {
        directoryEnd = *record;
        place = Zip64Directory(tail, *record, *end);
    }
    if (!place || place->offset > directoryEnd || place->size != directoryEnd - place->offset) {
        return std::nullopt;
    }
    return place;
}

}  // namespace tovrelo::platform
