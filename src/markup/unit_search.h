#pragma once
// Finding the next of one or two UTF-16 units in a range, eight units at a
// time where the processor allows: the scanner spends most of its time
// passing over attribute values and text looking for a quote or a bracket.

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tovrelo {

// Offset of the first unit in [from, end) equal to a or b, or end.
inline int FindUnit(const char16_t* units, int from, int end, char16_t a, char16_t b) {
    int i = from;
#if defined(__SSE2__)
    const __m128i wantA = _mm_set1_epi16(static_cast<short>(a));
    const __m128i wantB = _mm_set1_epi16(static_cast<short>(b));
    for (; i + 8 <= end; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const __m128i hits =
            _mm_or_si128(_mm_cmpeq_epi16(block, wantA), _mm_cmpeq_epi16(block, wantB));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0) {
            return i + __builtin_ctz(static_cast<unsigned>(mask)) / 2;
        }
    }
#endif
    while (i < end && units[i] != a && units[i] != b) {
        ++i;
    }
    return i;
}

inline int FindUnit(const char16_t* units, int from, int end, char16_t a) {
    return FindUnit(units, from, end, a, a);
}

}  // namespace tovrelo
