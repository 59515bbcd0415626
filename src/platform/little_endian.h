#pragma once
// Numbers as archive formats store them: least significant byte first.

#include <cstdint>

namespace tovrelo::platform {

inline std::uint64_t LittleEndian(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

}  // namespace tovrelo::platform
