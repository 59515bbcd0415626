/*
 * Implements the code page conversions on POSIX with iconv, converting to and from UTF-16 in
 * native byte order. A code page number is mapped to an iconv charset name through a fixed table;
 * numbers without an entry, or whose converter cannot be opened, fall back to 1252, and 65001 goes
 * to the separate UTF-8 routines. Each call opens its own converter, converts through a 4 KiB
 * chunk and passes every chunk to a ByteSink, which writes what fits in the caller's buffer and
 * counts everything, so one routine both converts and measures. Input that iconv rejects is
 * replaced rather than failing the call: with U+FFFD or a C1 control when decoding, and with '?'
 * when encoding. Code pages 1255 and 1258 decode through per-byte tables instead.
 */
#include "platform/code_page_conversion.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>

#include "platform/utf8_code_page.h"

namespace tovrelo::platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kDefaultCharacter = u'?';
// With the native order, the converted bytes can be copied straight into char16_t units.
constexpr const char* kNativeUtf16 =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

struct IconvName {
    int codePage;
    const char* name;
};

// The iconv charset giving the same characters as each Windows code page that
// markup files name. Code pages absent here (720, 853, most Mac and ISCII
// pages, HZ, ...) have no equal in glibc and convert as the ANSI one.
constexpr std::array kIconvNames{
    IconvName{154, "PT154"},
    IconvName{437, "CP437"},
    IconvName{708, "ASMO-708"},
    IconvName{737, "CP737"},
    IconvName{775, "CP775"},
    IconvName{850, "CP850"},
    IconvName{852, "CP852"},
    IconvName{855, "CP855"},
    IconvName{857, "CP857"},
    IconvName{858, "CP858"},
    IconvName{860, "CP860"},
    IconvName{861, "CP861"},
    IconvName{862, "CP862"},
    IconvName{863, "CP863"},
    IconvName{864, "CP864"},
    IconvName{865, "CP865"},
    IconvName{866, "CP866"},
    IconvName{869, "CP869"},
    IconvName{874, "CP874"},
    IconvName{932, "CP932"},
    IconvName{936, "CP936"},
    IconvName{949, "CP949"},
    IconvName{950, "CP950"},
    IconvName{1125, "CP1125"},
    IconvName{1133, "CP1133"},
    IconvName{1250, "CP1250"},
    IconvName{1251, "CP1251"},
    IconvName{1252, "CP1252"},
    IconvName{1253, "CP1253"},
    IconvName{1254, "CP1254"},
    IconvName{1255, "CP1255"},
    IconvName{1256, "CP1256"},
    IconvName{1257, "CP1257"},
    IconvName{1258, "CP1258"},
    IconvName{1361, "JOHAB"},
    IconvName{10000, "MACINTOSH"},
    IconvName{10007, "MAC-CYRILLIC"},
    IconvName{10017, "MACUKRAINIAN"},
    IconvName{10029, "MAC-CENTRALEUROPE"},
    IconvName{10079, "MAC-IS"},
    IconvName{12000, "UTF-32LE"},
    IconvName{12001, "UTF-32BE"},
    IconvName{20106, "ISO646-DE"},
    IconvName{20107, "ISO646-SE"},
    IconvName{20108, "ISO646-NO"},
    IconvName{20127, "ASCII"},
    IconvName{20261, "T.61-8BIT"},
    IconvName{20269, "ISO_6937"},
    IconvName{20866, "KOI8-R"},
    IconvName{20932, "EUC-JP"},
    IconvName{20936, "GB2312"},
    IconvName{20949, "EUC-KR"},
    IconvName{21866, "KOI8-U"},
    IconvName{28591, "ISO-8859-1"},
    IconvName{28592, "ISO-8859-2"},
    IconvName{28593, "ISO-8859-3"},
    IconvName{28594, "ISO-8859-4"},
    IconvName{28595, "ISO-8859-5"},
    IconvName{28596, "ISO-8859-6"},
    IconvName{28597, "ISO-8859-7"},
    IconvName{28598, "ISO-8859-8"},
    IconvName{28599, "ISO-8859-9"},
    IconvName{28603, "ISO-8859-13"},
    IconvName{28605, "ISO-8859-15"},
    IconvName{38598, "ISO-8859-8"},
    IconvName{50220, "ISO-2022-JP"},
    IconvName{50221, "ISO-2022-JP"},
    IconvName{50222, "ISO-2022-JP"},
    IconvName{50225, "ISO-2022-KR"},
    IconvName{50227, "ISO-2022-CN"},
    IconvName{51932, "EUC-JP-MS"},
    IconvName{51936, "CP936"},
    IconvName{51949, "EUC-KR"},
    IconvName{54936, "GB18030"},
    IconvName{65000, "UTF-7"},
};

// A linear search in which several numbers share one name, such as 50220 to 50222. Returns null
// for a number with no entry.
const char* IconvNameOf(int codePage) {
    const auto found = std::ranges::find(kIconvNames, codePage, &IconvName::codePage);
    return found == kIconvNames.end() ? nullptr : found->name;
}

// Every conversion passes through here, so a code page iconv cannot open converts as 1252.
int EffectiveCodePage(int codePage) {
    return IsConvertibleCodePage(codePage) ? codePage : kAnsiCodePage;
}

// Windows gives the undefined bytes 0x80-0x9F of its own code pages the C1
// control of the same value; elsewhere an invalid byte is U+FFFD.
char16_t ReplacementFor(int codePage, unsigned char byte) {
    // Example: when iconv refuses byte 0x81 under 1252, U+0081 is written; an invalid byte in a
    // code page outside 1250-1258 gives U+FFFD.
    if (codePage >= 1250 && codePage <= 1258 && byte >= 0x80 && byte <= 0x9F) {
        return byte;
    }
    return kReplacement;
}

// UTF-32 is skipped a whole unit at a time so that what follows stays aligned.
std::size_t InvalidSequenceBytes(int codePage, std::size_t remaining) {
    // Example: in 12000 with 6 bytes left, 4 are skipped; with only 2 left, both are skipped.
    const std::size_t unit = codePage == 12000 || codePage == 12001 ? 4 : 1;
    return std::min(unit, remaining);
}

class Iconv {
  public:
    // iconv_open reports failure as (iconv_t)-1, which Valid tests for.
    Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Iconv() {
        if (Valid()) {
            iconv_close(handle_);
        }
    }
    // Copying is refused so that one handle is never closed twice.
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool Valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // Converts what it can into the chunk; false with errno on a stop.
    bool Step(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
        // iconv takes a non-const input pointer; it advances the pointer but does not write
        // through it. in, inLeft, out and outLeft come back moved past what was converted.
        char* input = const_cast<char*>(in);
        const std::size_t result = iconv(handle_, &input, &inLeft, &out, &outLeft);
        in = input;
        return result != static_cast<std::size_t>(-1);
    }

    // Writes what returns a stateful encoding to its initial state.
    void Finish(char*& out, std::size_t& outLeft) {
        // Null input asks iconv only for the reset sequence and any held output.
        iconv(handle_, nullptr, nullptr, &out, &outLeft);
    }

  private:
    iconv_t handle_;
};

// Collects converted bytes through a small chunk, writing them while there is
// room and counting all of them.
class ByteSink {
  public:
    ByteSink(char* output, std::size_t capacity) : output_(output), capacity_(capacity) {}

    // Count grows by the full amount even past capacity, so with a null output or a small buffer
    // Count is the size needed. Example: with capacity 10 and 8 already counted, a Put of 4 copies
    // 2 bytes and leaves Count at 12.
    void Put(const char* bytes, std::size_t count) {
        if (output_ != nullptr && count_ < capacity_) {
            std::memcpy(output_ + count_, bytes, std::min(count, capacity_ - count_));
        }
        count_ += count;
    }

    std::size_t Count() const { return count_; }

  private:
    char* output_;
    std::size_t capacity_;
    std::size_t count_ = 0;
};

constexpr std::size_t kChunkSize = 4096;

// Writes what the converter still holds: the shift back of a stateful
// encoding, or a character glibc keeps back in case combining marks follow.
void FinishInto(Iconv& converter, ByteSink& sink) {
    char chunk[64];
    char* out = chunk;
    std::size_t outLeft = sizeof chunk;
    converter.Finish(out, outLeft);
    sink.Put(chunk, static_cast<std::size_t>(out - chunk));
}

std::size_t DecodeWithIconv(int codePage, std::string_view bytes, char16_t* output,
                            std::size_t capacity) {
    Iconv converter(kNativeUtf16, IconvNameOf(codePage));
    if (!converter.Valid()) {
        return 0;
    }
    // capacity is given in char16_t units, while the sink works in bytes.
    ByteSink sink(reinterpret_cast<char*>(output), capacity * sizeof(char16_t));
    const char* in = bytes.data();
    std::size_t inLeft = bytes.size();
    char chunk[kChunkSize];
    while (inLeft > 0) {
        char* out = chunk;
        std::size_t outLeft = sizeof chunk;
        // A false Step with E2BIG only means the chunk filled; the loop then continues from where
        // it stopped.
        const bool done = converter.Step(in, inLeft, out, outLeft);
        // errno is saved before any other call can change it.
        const int error = errno;
        sink.Put(chunk, static_cast<std::size_t>(out - chunk));
        if (!done && error != E2BIG) {
            // in now points at the byte iconv refused.
            const char16_t replacement = ReplacementFor(codePage, static_cast<unsigned char>(*in));
            sink.Put(reinterpret_cast<const char*>(&replacement), sizeof replacement);
            const std::size_t skip = InvalidSequenceBytes(codePage, inLeft);
            in += skip;
            inLeft -= skip;
        }
    }
    // Flushes what glibc still held after the last input.
    FinishInto(converter, sink);
    return sink.Count() / sizeof(char16_t);
}

// glibc composes base characters with the combining marks that follow them in
// these code pages, where Windows maps byte by byte; a table of what each
// byte gives alone keeps the Windows result.
bool ComposesCharacters(int codePage) {
    return codePage == 1255 || codePage == 1258;
}

using ByteTable = std::array<char16_t, 256>;

// Each byte is decoded on its own; a result other than exactly one unit gets the replacement for
// that byte instead.
ByteTable MakeByteTable(int codePage) {
    ByteTable table{};
    for (int byte = 0; byte < 256; ++byte) {
        const char single = static_cast<char>(byte);
        char16_t unit = 0;
        if (DecodeWithIconv(codePage, std::string_view(&single, 1), &unit, 1) != 1) {
            unit = ReplacementFor(codePage, static_cast<unsigned char>(byte));
        }
        table[byte] = unit;
    }
    return table;
}

std::size_t DecodeByTable(int codePage, std::string_view bytes, char16_t* output,
                          std::size_t capacity) {
    // Each table is built once, on first use, from 256 single-byte conversions.
    static const ByteTable hebrew = MakeByteTable(1255);
    static const ByteTable vietnamese = MakeByteTable(1258);
    const ByteTable& table = codePage == 1255 ? hebrew : vietnamese;
    if (output != nullptr) {
        const std::size_t count = std::min(capacity, bytes.size());
        for (std::size_t i = 0; i < count; ++i) {
            output[i] = table[static_cast<unsigned char>(bytes[i])];
        }
    }
    // Each byte gives exactly one unit, so the size needed equals the input length, also when
    // output is null.
    return bytes.size();
}

// Units of the character at the start of the text that could not be written.
std::size_t UnconvertibleUnits(std::u16string_view rest) {
    // A high surrogate followed by a low one is one character, so both units are skipped and a
    // single '?' is written for them.
    const bool pair = rest.size() >= 2 && rest[0] >= 0xD800 && rest[0] <= 0xDBFF &&
                      rest[1] >= 0xDC00 && rest[1] <= 0xDFFF;
    return pair ? 2 : 1;
}

void PutDefaultCharacter(Iconv& converter, ByteSink& sink) {
    const char* in = reinterpret_cast<const char*>(&kDefaultCharacter);
    std::size_t inLeft = sizeof kDefaultCharacter;
    char chunk[16];
    char* out = chunk;
    std::size_t outLeft = sizeof chunk;
    // Step's result is not checked; whatever it wrote still goes to the sink.
    converter.Step(in, inLeft, out, outLeft);
    sink.Put(chunk, static_cast<std::size_t>(out - chunk));
}

std::size_t EncodeWithIconv(int codePage, std::u16string_view text, char* output,
                            std::size_t capacity, bool* usedDefault) {
    Iconv converter(IconvNameOf(codePage), kNativeUtf16);
    if (!converter.Valid()) {
        return 0;
    }
    ByteSink sink(output, capacity);
    const char* begin = reinterpret_cast<const char*>(text.data());
    const char* in = begin;
    std::size_t inLeft = text.size() * sizeof(char16_t);
    char chunk[kChunkSize];
    while (inLeft > 0) {
        char* out = chunk;
        std::size_t outLeft = sizeof chunk;
        const bool done = converter.Step(in, inLeft, out, outLeft);
        const int error = errno;
        sink.Put(chunk, static_cast<std::size_t>(out - chunk));
        if (!done && error != E2BIG) {
            // The bytes consumed, halved, give the index of the refused unit in text.
            const std::size_t position = static_cast<std::size_t>(in - begin) / sizeof(char16_t);
            const std::size_t skip = UnconvertibleUnits(text.substr(position));
            PutDefaultCharacter(converter, sink);
            if (usedDefault != nullptr) {
                *usedDefault = true;
            }
            in += skip * sizeof(char16_t);
            inLeft -= skip * sizeof(char16_t);
        }
    }
    FinishInto(converter, sink);
    return sink.Count();
}

}  // namespace

// 65001 is handled by the UTF-8 routines; any other number needs a table entry and a converter
// that opens from UTF-16, which is opened and closed here on each call.
bool IsConvertibleCodePage(int codePage) {
    if (codePage == 65001) {
        return true;
    }
    const char* name = IconvNameOf(codePage);
    return name != nullptr && Iconv(name, kNativeUtf16).Valid();
}

std::size_t CodePageToUtf16(int codePage, std::string_view bytes, char16_t* output,
                            std::size_t capacity) {
    codePage = EffectiveCodePage(codePage);
    if (codePage == 65001) {
        return Utf8ToUtf16(bytes, output, capacity);
    }
    // Only decoding uses the byte tables; encoding to 1255 and 1258 goes through iconv.
    if (ComposesCharacters(codePage)) {
        return DecodeByTable(codePage, bytes, output, capacity);
    }
    return DecodeWithIconv(codePage, bytes, output, capacity);
}

std::size_t Utf16ToCodePage(int codePage, std::u16string_view text, char* output,
                            std::size_t capacity, bool* usedDefault) {
    codePage = EffectiveCodePage(codePage);
    if (codePage == 65001) {
        return Utf16ToUtf8(text, output, capacity);
    }
    return EncodeWithIconv(codePage, text, output, capacity, usedDefault);
}

}  // namespace tovrelo::platform
