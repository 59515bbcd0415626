/*
 * Builds test ROM set files: a CRC-32 computed from a lookup table, data forged to end on a chosen
 * CRC-32, and stored zips written header by header. WriteStoredZip streams each local header and
 * seeks past the entry's data, so the gaps read as zero bytes. Meanwhile it collects the central
 * directory in a string, which is written after the last entry together with the end records.
 * Every multi-byte field goes through LittleEndian, which appends to the string it was given.
 */
#include "support/rom_set_files.h"

#include <array>
#include <fstream>
#include <stdexcept>

namespace tovrelo::test {
namespace {

// The reflected CRC-32 polynomial: the register shifts right, and data bytes enter at its low end.
constexpr std::uint32_t kPolynomial = 0xEDB88320u;

// Entry i is the register after eight shift steps starting from i alone, which lets CrcRegister
// take a whole byte per step.
std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1) ? (c >> 1) ^ kPolynomial : c >> 1;
        }
        table[i] = c;
    }
    return table;
}

const std::array<std::uint32_t, 256>& CrcTable() {
    static const auto table = MakeCrcTable();
    return table;
}

// Neither presets nor inverts the register, so BytesWithCrc can run it from any state; Crc32 adds
// the preset and the final inversion.
std::uint32_t CrcRegister(std::uint32_t reg, std::string_view bytes) {
    for (const char c : bytes) {
        reg = (reg >> 8) ^ CrcTable()[(reg ^ static_cast<unsigned char>(c)) & 0xFF];
    }
    return reg;
}

// Appends integers low byte first, each cut to its width: U16(0x12345) writes 0x45 and then 0x23.
class LittleEndian {
  public:
    explicit LittleEndian(std::string& out) : out_(out) {}
    LittleEndian& U16(std::uint64_t value) { return Put(value, 2); }
    LittleEndian& U32(std::uint64_t value) { return Put(value, 4); }
    LittleEndian& U64(std::uint64_t value) { return Put(value, 8); }
    LittleEndian& Text(std::string_view text) {
        out_ += text;
        return *this;
    }

  private:
    LittleEndian& Put(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out_ += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
        return *this;
    }
    std::string& out_;
};

constexpr std::uint32_t kAll = 0xFFFFFFFFu;

// Zip64 extra field: id 1, its data size, then the uncompressed and compressed sizes (both
// entry.size, since nothing is compressed), and in the directory also the local header's offset.
std::string Zip64Extra(const ZipEntry& entry, std::uint64_t offset, bool withOffset) {
    std::string extra;
    LittleEndian(extra).U16(1).U16(withOffset ? 24 : 16).U64(entry.size).U64(entry.size);
    if (withOffset) {
        LittleEndian(extra).U64(offset);
    }
    return extra;
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
    return ~CrcRegister(kAll, bytes);
}

std::string BytesWithCrc(std::size_t size, std::uint32_t crc) {
    if (size < 4) {
        throw std::invalid_argument("a chosen CRC-32 needs four bytes");
    }
    std::string bytes(size - 4, '\x5A');
    const std::uint32_t before = CrcRegister(kAll, bytes);
    // Run the register back from the wanted end through four bytes: what
    // they must be follows from where the data before them left it.
    std::uint32_t reg = ~crc;
    // A forward step leaves the used table entry's top byte on top of the register, and the 256
    // entries' top bytes all differ, so the search finds that index; undoing the step with a zero
    // data byte gives the register one byte earlier.
    for (int i = 0; i < 4; ++i) {
        std::uint32_t index = 0;
        while ((CrcTable()[index] >> 24) != (reg >> 24)) {
            ++index;
        }
        reg = ((reg ^ CrcTable()[index]) << 8) | index;
    }
    // Four bytes replace all four register bytes, and the result depends only on the register
    // xored with the data, so the needed bytes are the reversed register xored with before. With
    // size 4 there is no filler, and before is 0xFFFFFFFF.
    const std::uint32_t tail = reg ^ before;
    for (int i = 0; i < 4; ++i) {
        bytes += static_cast<char>((tail >> (8 * i)) & 0xFF);
    }
    return bytes;
}

void WriteStoredZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries,
                    bool zip64, std::string_view comment) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string directory;
    // Start of the next local header: an entry "a" of size 10 at offset 0 without zip64 moves it
    // to 30 + 1 + 10 = 41.
    std::uint64_t offset = 0;
    for (const auto& entry : entries) {
        const std::string extra = zip64 ? Zip64Extra(entry, offset, false) : "";
        std::string local;
        LittleEndian(local).U32(0x04034b50).U16(zip64 ? 45 : 20).U16(0).U16(0).U16(0).U16(0);
        LittleEndian(local).U32(entry.crc).U32(zip64 ? kAll : entry.size);
        LittleEndian(local).U32(zip64 ? kAll : entry.size).U16(entry.name.size()).U16(extra.size());
        LittleEndian(local).Text(entry.name).Text(extra);
        out.write(local.data(), static_cast<std::streamsize>(local.size()));
        // Skips the data instead of writing it; the next write fills the gap, which then reads as
        // zeros.
        out.seekp(static_cast<std::streamoff>(entry.size), std::ios::cur);
        const std::string central = zip64 ? Zip64Extra(entry, offset, true) : "";
        LittleEndian(directory).U32(0x02014b50).U16(zip64 ? 45 : 20).U16(zip64 ? 45 : 20);
        LittleEndian(directory).U16(0).U16(0).U16(0).U16(0).U32(entry.crc);
        LittleEndian(directory).U32(zip64 ? kAll : entry.size).U32(zip64 ? kAll : entry.size);
        LittleEndian(directory).U16(entry.name.size()).U16(central.size()).U16(0).U16(0).U16(0);
        // Under zip64 the offset field is all ones, and the real offset is in the central extra
        // field.
        LittleEndian(directory).U32(0).U32(zip64 ? kAll : offset).Text(entry.name).Text(central);
        offset += local.size() + entry.size;
    }
    std::string end;
    if (zip64) {
        LittleEndian(end).U32(0x06064b50).U64(44).U16(45).U16(45).U32(0).U32(0);
        LittleEndian(end).U64(entries.size()).U64(entries.size()).U64(directory.size());
        LittleEndian(end).U64(offset);
        LittleEndian(end).U32(0x07064b50).U32(0).U64(offset + directory.size()).U32(1);
    }
    // The classic end record always follows; under zip64 its counts and offset are all-ones
    // markers.
    const std::uint64_t count = zip64 ? 0xFFFF : entries.size();
    LittleEndian(end).U32(0x06054b50).U16(0).U16(0).U16(count).U16(count);
    LittleEndian(end).U32(directory.size()).U32(zip64 ? kAll : offset).U16(comment.size());
    LittleEndian(end).Text(comment);
    out.write(directory.data(), static_cast<std::streamsize>(directory.size()));
    out.write(end.data(), static_cast<std::streamsize>(end.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace tovrelo::test
