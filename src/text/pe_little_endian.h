#pragma once
// Little-endian integers at byte offsets of a buffer, as Windows executables
// and their resources store them. The caller has checked that the bytes exist.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tovrelo {

inline std::uint16_t LittleEndian16(std::string_view bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                      static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

inline std::uint32_t LittleEndian32(std::string_view bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(LittleEndian16(bytes, offset)) |
           static_cast<std::uint32_t>(LittleEndian16(bytes, offset + 2)) << 16;
}

}  // namespace tovrelo
