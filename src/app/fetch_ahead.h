#pragma once
// A long run of lookups in tables of tens of thousands of entries is mostly
// waits for memory. Each lookup of such a run is begun some lookups ahead, its
// memory asked for early, so that the waits overlap.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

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

// Runs count lookups, each in steps kLookupsAhead lookups apart: begin(i)
// gives lookup i's hash (and asks for the first memory it needs), then each
// of fetches(hash) in turn asks for what the memory before leads to, and at
// last finish(i, hash) does the lookup, in the order of i.
template <typename Begin, typename Finish, typename... Fetches>
void LookUpAhead(std::size_t count, Begin begin, Finish finish, Fetches... fetches) {
    constexpr std::size_t kLast = (sizeof...(Fetches) + 1) * kLookupsAhead;
    // The hashes of the lookups under way.
    constexpr std::size_t kRing = std::bit_ceil(kLast + 1);
    std::array<std::uint32_t, kRing> hashes{};
    for (std::size_t i = 0; i < count + kLast; ++i) {
        if (i < count) {
            hashes[i % kRing] = begin(i);
        }
        std::size_t behind = 0;
        const auto fetch = [&](const auto& step) {
            behind += kLookupsAhead;
            if (i >= behind && i - behind < count) {
                step(hashes[(i - behind) % kRing]);
            }
        };
        (fetch(fetches), ...);
        if (i >= kLast) {
            finish(i - kLast, hashes[(i - kLast) % kRing]);
        }
    }
}

}  // namespace tovrelo
