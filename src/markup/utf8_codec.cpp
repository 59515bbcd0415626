/*
 * Byte-level UTF-8 helpers. ClassifyLead reads how many following bytes a lead byte announces and
 * which of its bits carry the code point. IsPlausibleUtf8 and DecodeUtf8 both walk sequences by
 * it, checking only that each following byte is 0x80 or above. EncodeUtf8 writes the reverse, and
 * SwapUnitBytes flips the byte order of 16-bit units in place.
 */
#include "markup/utf8_codec.h"

namespace tovrelo {
namespace {

struct LeadByte {
    int following;  // -1 for a lead that starts no sequence
    unsigned payloadMask;
};

// Bits are tested from the top down. For example, 0xE2 has bit 5 set and bit 4 clear, giving 2
// following bytes and a payload of 0x02. Bytes 0xF8 to 0xFF start nothing.
LeadByte ClassifyLead(unsigned char lead) {
    if (lead < 0x80) {
        return {0, 0x7F};
    }
    if ((lead & 0x20) == 0) {
        return {1, 0x1F};
    }
    if ((lead & 0x10) == 0) {
        return {2, 0x0F};
    }
    if ((lead & 0x08) == 0) {
        return {3, 0x07};
    }
    return {-1, 0};
}

}  // namespace

bool IsPlausibleUtf8(std::string_view bytes) {
    std::size_t i = 0;
    // The walk stops at the first 0 byte, so nothing after it is examined.
    while (i < bytes.size() && bytes[i] != 0) {
        const LeadByte lead = ClassifyLead(static_cast<unsigned char>(bytes[i]));
        // The number of bytes left after the lead is size - i - 1, which cannot wrap because i <
        // size. For example, E2 82 at the end leaves 1 byte for 2 following bytes and fails.
        if (lead.following < 0 || bytes.size() - i - 1 < static_cast<std::size_t>(lead.following)) {
            return false;
        }
        for (int k = 1; k <= lead.following; ++k) {
            if (static_cast<unsigned char>(bytes[i + k]) < 0x80) {
                return false;
            }
        }
        i += 1 + lead.following;
    }
    return true;
}

long DecodeUtf8(std::string_view bytes, std::size_t& position) {
    if (position >= bytes.size()) {
        return -1;
    }
    const auto first = static_cast<unsigned char>(bytes[position++]);
    const LeadByte lead = ClassifyLead(first);
    if (lead.following < 0) {
        return -1;
    }
    // For example, E2 82 AC gives 0x02, then (0x02 << 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C =
    // 0x20AC.
    long codePoint = first & lead.payloadMask;
    for (int k = 0; k < lead.following; ++k) {
        if (position >= bytes.size()) {
            return -1;
        }
        const auto next = static_cast<unsigned char>(bytes[position]);
        // The byte is left unread, so the caller's next decode starts at it and an ASCII byte is
        // not swallowed.
        if (next < 0x80) {
            return -1;
        }
        codePoint = codePoint << 6 | (next & 0x3F);
        ++position;
    }
    return codePoint;
}

std::size_t EncodeUtf8(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | c >> 6);
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c <= 0xFFFF) {
        out[0] = static_cast<char>(0xE0 | c >> 12);
        out[1] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    // Every value from 0x10000 up takes four bytes, and only its low 21 bits are kept.
    out[0] = static_cast<char>(0xF0 | (c >> 18 & 0x07));
    out[1] = static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out[2] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

void SwapUnitBytes(std::span<char16_t> units) {
    for (char16_t& unit : units) {
        // Swaps the two bytes of each unit. For example, 0x3C00 becomes 0x003C.
        unit = static_cast<char16_t>(unit << 8 | unit >> 8);
    }
}

}  // namespace tovrelo
