#pragma once
// A long run of lookups in tables of tens of thousands of entries is mostly
// waits for memory. Each lookup of such a run is begun some lookups ahead, its
// memory asked for early, so that the waits overlap.

#include <cstddef>

namespace tovrelo {

// How many lookups ahead: about the time of one fetch from memory.
inline constexpr std::size_t kLookupsAhead = 8;

// Asks for the memory at the address without waiting for it.
inline void FetchAhead(const void* address) noexcept {
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

}  // namespace tovrelo
