/*
 * Finds the first run of UTF-16 units equal to a pattern, at or after a start position. FindUnits
 * checks the start and the empty pattern. It then uses an SSE2 block scan when the build targets
 * SSE2, or a unit-by-unit scan otherwise. The block scan passes its short tail to the unit scan.
 * Both scans confirm a candidate with RestMatches.
 */
#include "games/unit_search.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tovrelo {
namespace {

// The caller has already matched the first unit, so only units from the second on are compared;
// part.size() units must be readable at at.
bool RestMatches(const char16_t* at, std::u16string_view part) {
    return std::equal(part.begin() + 1, part.end(), at + 1);
}

std::size_t FindByUnit(std::u16string_view text, std::u16string_view part, std::size_t from) {
    // The bound keeps every full comparison inside the text; e.g. a 5-unit text and a 2-unit part
    // try i = from through 3.
    for (std::size_t i = from; i + part.size() <= text.size(); ++i) {
        if (text[i] == part[0] && RestMatches(text.data() + i, part)) {
            return i;
        }
    }
    return std::u16string_view::npos;
}

#if defined(__SSE2__)

// Eight positions at a time: a position is a candidate when both the first and
// the last unit of part are where they belong; only candidates are compared
// in full.
std::size_t FindByBlocks(std::u16string_view text, std::u16string_view part, std::size_t from) {
    const char16_t* data = text.data();
    const std::size_t lastOffset = part.size() - 1;
    const __m128i first = _mm_set1_epi16(static_cast<short>(part.front()));
    const __m128i last = _mm_set1_epi16(static_cast<short>(part.back()));
    std::size_t i = from;
    // Both loads must stay in the text, so the loop needs i + lastOffset + 8 units. E.g. a 20-unit
    // text and a 4-unit part (lastOffset 3) scan blocks at 0 and 8. At 16 the test gives 27 > 20,
    // so positions from 16 go to FindByUnit.
    for (; i + lastOffset + 8 <= text.size(); i += 8) {
        const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i tails =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + lastOffset));
        // movemask gives two bits per 16-bit lane, both set where the first and last units match,
        // so lane k shows as bits 2k and 2k+1.
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi16(heads, first), _mm_cmpeq_epi16(tails, last))));
        while (mask != 0) {
            // The lowest set bit is the even bit of the lowest candidate lane, so positions are
            // tried in increasing order and the first match wins.
            const int byte = __builtin_ctz(mask);
            const std::size_t candidate = i + static_cast<std::size_t>(byte) / 2;
            if (RestMatches(data + candidate, part)) {
                return candidate;
            }
            // Clears both bits of the rejected lane.
            mask &= ~(3u << byte);
        }
    }
    return FindByUnit(text, part, i);
}

#endif

}  // namespace

std::size_t FindUnits(std::u16string_view text, std::u16string_view part, std::size_t from) {
    if (from > text.size()) {
        return std::u16string_view::npos;
    }
    if (part.empty()) {
        return from;
    }
#if defined(__SSE2__)
    // part is non-empty here, which FindByBlocks relies on for part.size() - 1 and part.front().
    return FindByBlocks(text, part, from);
#else
    return FindByUnit(text, part, from);
#endif
}

}  // namespace tovrelo
