/*
 * Resolves both encoding names to code page numbers once. Convert then picks a path by source and
 * target: UTF-32 and UTF-16 sources are converted here, a byte source going to UTF-16 goes
 * straight to the platform, UTF-8 to UTF-32 is decoded here, and any other pair of byte code pages
 * passes through a UTF-16 string. The paths written here count units past the output capacity, so
 * a call with a null output gives the size to allocate. Each Convert resets charactersLost_, and
 * only the platform call from UTF-16 to a byte code page can set it.
 */
#include "markup/text_converter.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "markup/code_pages.h"
#include "markup/utf8_codec.h"
#include "platform/code_page_conversion.h"

namespace tovrelo {
namespace {

constexpr char32_t kLostCharacter = u'?';

// Markup declarations may name any code page; the ones the platform cannot
// convert count as unknown, that is as the ANSI code page.
int ResolveCodePage(std::u16string_view name) {
    const int codePage = CodePageFromName(name);
    // UTF-32 and UTF-16 are converted by this file's own code, so they are kept whether or not the
    // platform converts them.
    if (codePage == kUtf32CodePage || codePage == kUtf16CodePage) {
        return codePage;
    }
    // A non-positive result from CodePageFromName and a code page the platform refuses both become
    // 0.
    if (codePage <= 0 || !platform::IsConvertibleCodePage(codePage)) {
        return 0;
    }
    return codePage;
}

// The Windows conversion refuses the used-default-character report for these.
bool ReportsLoss(int codePage) {
    // For the code pages listed here, and for 57002 to 57011, no loss pointer is passed, so
    // CharactersLost stays false for them.
    switch (codePage) {
        case 50220:
        case 50221:
        case 50222:
        case 50225:
        case 50227:
        case 50229:
        case 52936:
        case 54936:
        case 65000:
        case 65001:
            return false;
        default:
            return codePage < 57002 || codePage > 57011;
    }
}

// Writes while there is room and counts everything.
template <typename Unit>
class Output {
  public:
    Output(void* output, std::size_t capacity)
        : output_(static_cast<Unit*>(output)), capacity_(capacity) {}

    void Put(Unit unit) {
        // A null output or a full buffer drops the unit but still counts it, so Count gives the
        // full size needed.
        if (output_ != nullptr && count_ < capacity_) {
            output_[count_] = unit;
        }
        ++count_;
    }

    std::size_t Count() const { return count_; }

  private:
    Unit* output_;
    std::size_t capacity_;
    std::size_t count_ = 0;
};

void PutUtf32(Output<unsigned char>& out, char32_t c) {
    // The four bytes are written lowest first, which makes the output little-endian. For example,
    // U+20AC gives AC 20 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
        out.Put(static_cast<unsigned char>(c >> shift));
    }
}

char32_t LoadUtf32(const unsigned char* bytes) {
    return static_cast<char32_t>(bytes[0]) | static_cast<char32_t>(bytes[1]) << 8 |
           static_cast<char32_t>(bytes[2]) << 16 | static_cast<char32_t>(bytes[3]) << 24;
}

bool IsSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

std::size_t Utf16ToUtf32(std::u16string_view text, void* output, std::size_t capacity) {
    Output<unsigned char> out(output, capacity);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A surrogate followed by a nonzero unit is combined with it as a pair. For example, D83D
        // DE00 gives ((0x3D << 10) | 0x200) + 0x10000 = 0x1F600.
        if (!IsSurrogate(unit)) {
            PutUtf32(out, unit);
        } else if (i + 1 < text.size() && text[i + 1] != 0) {
            PutUtf32(out, ((unit & 0x3FFu) << 10 | (text[i + 1] & 0x3FFu)) + 0x10000);
            ++i;
        } else {
            // A surrogate at the end, or one followed by a 0 unit, becomes '?'.
            PutUtf32(out, kLostCharacter);
        }
    }
    return out.Count();
}

}  // namespace

TextConverter::TextConverter(std::u16string_view sourceEncoding, std::u16string_view targetEncoding)
    : sourceCodePage_(ResolveCodePage(sourceEncoding)),
      targetCodePage_(ResolveCodePage(targetEncoding)) {}

std::size_t TextConverter::Convert(const void* source, std::size_t sourceCount, void* output,
                                   std::size_t outputCapacity) {
    charactersLost_ = false;
    // The source is tested before the target, so UTF-32 and UTF-16 sources never reach the
    // branches below.
    if (sourceCodePage_ == kUtf32CodePage) {
        return FromUtf32(source, sourceCount, output, outputCapacity);
    }
    if (sourceCodePage_ == kUtf16CodePage) {
        const std::u16string_view text(static_cast<const char16_t*>(source), sourceCount);
        return FromUtf16(text, output, outputCapacity);
    }
    // This is reached only with a byte code page as the source.
    if (targetCodePage_ == kUtf16CodePage) {
        const std::string_view bytes(static_cast<const char*>(source), sourceCount);
        return platform::CodePageToUtf16(sourceCodePage_, bytes, static_cast<char16_t*>(output),
                                         outputCapacity);
    }
    // Here UTF-8 is decoded by DecodeUtf8 instead of going through the platform.
    if (sourceCodePage_ == kUtf8CodePage && targetCodePage_ == kUtf32CodePage) {
        return Utf8ToUtf32(source, sourceCount, output, outputCapacity);
    }
    return BetweenByteCodePages(source, sourceCount, output, outputCapacity);
}

std::size_t TextConverter::FromUtf32(const void* source, std::size_t sourceCount, void* output,
                                     std::size_t capacity) const {
    const auto* bytes = static_cast<const unsigned char*>(source);
    // A trailing 1 to 3 bytes that do not make a whole character are ignored. For example, 10
    // bytes give 2 characters.
    const std::size_t characters = sourceCount / 4;
    if (targetCodePage_ == kUtf16CodePage) {
        Output<char16_t> out(output, capacity);
        for (std::size_t i = 0; i < characters; ++i) {
            const char32_t c = LoadUtf32(bytes + 4 * i);
            // Code points below 0x10000 go out as one unit, others as a surrogate pair. For
            // example, 0x1F600 gives D83D DE00.
            if (c < 0x10000) {
                out.Put(static_cast<char16_t>(c));
            } else {
                out.Put(static_cast<char16_t>(0xD800 | ((c - 0x10000) >> 10 & 0x3FF)));
                out.Put(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
            }
        }
        return out.Count();
    }
    // Every target other than UTF-16 receives the UTF-8 bytes from EncodeUtf8.
    Output<char> out(output, capacity);
    char encoded[4];
    for (std::size_t i = 0; i < characters; ++i) {
        const std::size_t length = EncodeUtf8(LoadUtf32(bytes + 4 * i), encoded);
        std::for_each_n(encoded, length, [&out](char byte) { out.Put(byte); });
    }
    return out.Count();
}

std::size_t TextConverter::FromUtf16(std::u16string_view text, void* output, std::size_t capacity) {
    if (targetCodePage_ == kUtf32CodePage) {
        return Utf16ToUtf32(text, output, capacity);
    }
    if (targetCodePage_ == kUtf16CodePage) {
        if (output != nullptr) {
            // At most capacity units are copied, but the full length is returned, as on the
            // counting paths.
            std::memcpy(output, text.data(), std::min(capacity, text.size()) * sizeof(char16_t));
        }
        return text.size();
    }
    // The loss flag is handed over only where ReportsLoss allows it. Otherwise it keeps the false
    // that Convert set.
    bool* lossReport = ReportsLoss(targetCodePage_) ? &charactersLost_ : nullptr;
    return platform::Utf16ToCodePage(targetCodePage_, text, static_cast<char*>(output), capacity,
                                     lossReport);
}

std::size_t TextConverter::Utf8ToUtf32(const void* source, std::size_t sourceCount, void* output,
                                       std::size_t capacity) const {
    const std::string_view bytes(static_cast<const char*>(source), sourceCount);
    Output<unsigned char> out(output, capacity);
    std::size_t position = 0;
    while (position < bytes.size()) {
        // Each invalid sequence gives one '?'. DecodeUtf8 has already moved position by at least
        // one byte, so the loop always advances.
        const long c = DecodeUtf8(bytes, position);
        PutUtf32(out, c < 0 ? kLostCharacter : static_cast<char32_t>(c));
    }
    return out.Count();
}

std::size_t TextConverter::BetweenByteCodePages(const void* source, std::size_t sourceCount,
                                                void* output, std::size_t capacity) {
    const std::string_view bytes(static_cast<const char*>(source), sourceCount);
    // The first call, with no buffer, sizes the string and the second fills it: the same two-pass
    // use Convert offers its own callers.
    std::u16string text(platform::CodePageToUtf16(sourceCodePage_, bytes, nullptr, 0), u'\0');
    platform::CodePageToUtf16(sourceCodePage_, bytes, text.data(), text.size());
    return FromUtf16(text, output, capacity);
}

}  // namespace tovrelo
