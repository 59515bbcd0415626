/*
 * Converts between UTF-8 and UTF-16 through a Sink that stores units while the caller's buffer has
 * room and counts every unit. A call with null output therefore returns the size needed, and a
 * second call fills a buffer of that size. Utf8ToUtf16 passes ASCII in eight-byte blocks and hands
 * each other lead byte to DecodeSequence. That function checks the second byte against the range
 * from ShapeOf and later bytes against 0x80-0xBF. Utf16ToUtf8 joins surrogate pairs, replaces lone
 * surrogates and encodes through PutUtf8.
 */
#include "platform/utf8_code_page.h"

#include <cstdint>
#include <cstring>

namespace tovrelo::platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Writes while there is room and counts everything, so that one routine
// serves both the sizing call and the conversion.
template <typename Unit>
class Sink {
  public:
    Sink(Unit* output, std::size_t capacity) : output_(output), capacity_(capacity) {}

    void Put(Unit unit) {
        // Units past capacity are counted but not stored, so Count gives the full length even when
        // the output is cut short.
        if (output_ != nullptr && count_ < capacity_) {
            output_[count_] = unit;
        }
        ++count_;
    }

    // Eight units at once where they fit, so that ASCII runs widen quickly.
    void PutAsciiBlock(const char* bytes) {
        if (output_ == nullptr) {
            count_ += 8;
            return;
        }
        // Testing count_ <= capacity_ first keeps the subtraction from wrapping once the count has
        // passed capacity; with fewer than eight slots left, Put stores the part that fits.
        if (count_ <= capacity_ && capacity_ - count_ >= 8) {
            for (int k = 0; k < 8; ++k) {
                output_[count_ + k] = static_cast<Unit>(bytes[k]);
            }
            count_ += 8;
            return;
        }
        for (int k = 0; k < 8; ++k) {
            Put(static_cast<Unit>(bytes[k]));
        }
    }

    std::size_t Count() const { return count_; }

  private:
    Unit* output_;
    std::size_t capacity_;
    std::size_t count_ = 0;
};

// The range the byte after a lead must lie in; it excludes overlong forms,
// surrogates and values above U+10FFFF.
struct SequenceShape {
    int length;  // 0 for a byte that cannot lead
    // Only the second byte has a narrowed range; the third and fourth always take 0x80-0xBF.
    unsigned char secondLow;
    unsigned char secondHigh;
};

SequenceShape ShapeOf(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (lead == 0xE0) {
        // Starting at 0xA0 refuses overlong three-byte forms below U+0800.
        return {3, 0xA0, 0xBF};
    }
    if (lead == 0xED) {
        // Stopping at 0x9F refuses the surrogates U+D800-U+DFFF.
        return {3, 0x80, 0x9F};
    }
    if (lead >= 0xE1 && lead <= 0xEF) {
        return {3, 0x80, 0xBF};
    }
    if (lead == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return {4, 0x80, 0xBF};
    }
    if (lead == 0xF4) {
        // Stopping at 0x8F caps values at U+10FFFF.
        return {4, 0x80, 0x8F};
    }
    return {0, 0, 0};
}

void PutCodePoint(Sink<char16_t>& sink, char32_t c) {
    if (c < 0x10000) {
        sink.Put(static_cast<char16_t>(c));
        return;
    }
    // For U+1F600, c becomes 0xF600, giving 0xD83D then 0xDE00.
    c -= 0x10000;
    sink.Put(static_cast<char16_t>(0xD800 | c >> 10));
    sink.Put(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
}

// Decodes the sequence at i, or gives U+FFFD for its longest valid prefix;
// returns where the next sequence starts.
std::size_t DecodeSequence(std::string_view bytes, std::size_t i, Sink<char16_t>& sink) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const SequenceShape shape = ShapeOf(lead);
    if (shape.length == 0) {
        sink.Put(kReplacement);
        return i + 1;
    }
    // 0x7F >> length keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    char32_t c = lead & (0x7F >> shape.length);
    std::size_t j = i + 1;
    for (int k = 1; k < shape.length; ++k, ++j) {
        const unsigned char low = k == 1 ? shape.secondLow : 0x80;
        const unsigned char high = k == 1 ? shape.secondHigh : 0xBF;
        if (j >= bytes.size() || static_cast<unsigned char>(bytes[j]) < low ||
            static_cast<unsigned char>(bytes[j]) > high) {
            sink.Put(kReplacement);
            // Returning j, not j + 1, lets the offending byte start the next sequence, so E2 82 41
            // gives U+FFFD then "A".
            return j;
        }
        c = c << 6 | (static_cast<unsigned char>(bytes[j]) & 0x3F);
    }
    PutCodePoint(sink, c);
    return j;
}

void PutUtf8(Sink<char>& sink, char32_t c) {
    if (c < 0x80) {
        sink.Put(static_cast<char>(c));
    } else if (c < 0x800) {
        sink.Put(static_cast<char>(0xC0 | c >> 6));
        sink.Put(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        sink.Put(static_cast<char>(0xE0 | c >> 12));
        sink.Put(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        sink.Put(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        sink.Put(static_cast<char>(0xF0 | c >> 18));
        sink.Put(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
        sink.Put(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        sink.Put(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

std::size_t Utf8ToUtf16(std::string_view bytes, char16_t* output, std::size_t capacity) {
    Sink<char16_t> sink(output, capacity);
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Markup is mostly ASCII: pass eight such bytes at a time.
        std::uint64_t word;
        // With fewer than eight bytes left, each byte goes through the single-byte path.
        if (bytes.size() - i >= sizeof word) {
            std::memcpy(&word, bytes.data() + i, sizeof word);
            if ((word & kHighBits) == 0) {
                sink.PutAsciiBlock(bytes.data() + i);
                i += sizeof word;
                continue;
            }
        }
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            sink.Put(static_cast<char16_t>(bytes[i]));
            ++i;
        } else {
            i = DecodeSequence(bytes, i, sink);
        }
    }
    return sink.Count();
}

std::size_t Utf16ToUtf8(std::u16string_view text, char* output, std::size_t capacity) {
    Sink<char> sink(output, capacity);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // For example, 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A lone surrogate has no valid UTF-8 form, so it becomes the three bytes of U+FFFD.
            c = kReplacement;
        }
        PutUtf8(sink, c);
    }
    return sink.Count();
}

}  // namespace tovrelo::platform
