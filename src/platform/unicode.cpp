#include "platform/unicode.h"

#include <cstdint>
#include <cstring>

#include "platform/utf8_code_page.h"

namespace tovrelo::platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Decodes one well-formed sequence at bytes[i]; returns its length, or 0 when
// the bytes there are not a valid, shortest-form scalar value.
size_t DecodeOne(std::string_view bytes, size_t i, char32_t& c) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    size_t length;
    char32_t minimum;
    if (b0 < 0x80) {
        c = b0;
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, minimum = 0x80, c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, minimum = 0x800, c = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, minimum = 0x10000, c = b0 & 0x07;
    } else {
        return 0;
    }
    if (bytes.size() - i < length) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(bytes[i + k]);
        if (!IsContinuation(b)) {
            return 0;
        }
        c = (c << 6) | (b & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return 0;
    }
    return length;
}

bool IsAscii(std::string_view bytes) {
    // Eight bytes at a time: a whole driver list is read at every start, and
    // nearly all of it is ASCII.
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= bytes.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if ((word & kHighBits) != 0) {
            return false;
        }
    }
    for (; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Decodes valid sequences and hands every byte that starts no valid sequence to
// invalid, which gives the one unit that stands for it. No byte gives more
// than one unit, so the text is written in place and cut to size after.
template <typename Invalid>
std::u16string Decode(std::string_view bytes, Invalid invalid) {
    if (IsAscii(bytes)) {
        // Unit for byte, widened as it is copied: no zeroing first.
        return std::u16string(bytes.begin(), bytes.end());
    }
    std::u16string out(bytes.size(), u'\0');
    char16_t* next = out.data();
    size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            *next++ = byte;
            ++i;
            continue;
        }
        char32_t c;
        const size_t length = DecodeOne(bytes, i, c);
        if (length == 0) {
            *next++ = invalid(byte);
            ++i;
        } else if (c < 0x10000) {
            *next++ = static_cast<char16_t>(c);
            i += length;
        } else {
            c -= 0x10000;
            *next++ = static_cast<char16_t>(0xD800 | (c >> 10));
            *next++ = static_cast<char16_t>(0xDC00 | (c & 0x3FF));
            i += length;
        }
    }
    out.resize(static_cast<size_t>(next - out.data()));
    return out;
}

constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    std::string out(Utf16ToUtf8(text, nullptr, 0), '\0');
    Utf16ToUtf8(text, out.data(), out.size());
    return out;
}

std::u16string FromUtf8(std::string_view bytes) {
    return Decode(bytes, [](unsigned char) { return static_cast<char16_t>(kReplacement); });
}

std::u16string FromNativeBytes(std::string_view bytes) {
    // Bytes below 0x80 are always valid, so every escape lands in U+DC80-U+DCFF.
    return Decode(bytes, [](unsigned char byte) { return static_cast<char16_t>(0xDC00 + byte); });
}

std::string ToNativeBytes(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            const char32_t c = 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            AppendUtf8(out, c);
            ++i;
        } else if (unit >= kFirstEscape && unit <= kLastEscape) {
            out.push_back(static_cast<char>(unit - 0xDC00));
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

bool HasLoneSurrogate(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            ++i;
        } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
            return true;
        }
    }
    return false;
}

}  // namespace tovrelo::platform
