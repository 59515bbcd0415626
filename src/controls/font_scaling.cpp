/*
 * Scales an integer by a fraction with one rounding, keeping the sign apart from the magnitude so
 * halves round away from zero.
 */
#include "controls/font_scaling.h"

#include <cstdint>
#include <limits>

namespace tovrelo {

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) {
        return -1;
    }
    // The product of two ints always fits in 64 bits, so no step before the division can overflow.
    const std::int64_t product = std::int64_t{number} * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const std::uint64_t magnitude =
        product < 0 ? std::uint64_t(0) - std::uint64_t(product) : std::uint64_t(product);
    const std::uint64_t divisor = denominator < 0
                                      ? std::uint64_t(0) - std::uint64_t(std::int64_t{denominator})
                                      : std::uint64_t(denominator);
    // Adding half the divisor rounds the magnitude: 13 × 96 = 1248, and (1248 + 36) / 72 = 17; -13
    // gives -17.
    const std::uint64_t quotient = (magnitude + divisor / 2) / divisor;
    if (quotient > std::uint64_t(std::numeric_limits<int>::max())) {
        return -1;
    }
    const int result = static_cast<int>(quotient);
    return negative ? -result : result;
}

}  // namespace tovrelo
