// Tovrelo.ini of any content. The first byte gives the lengths of a key and a
// section name taken from the bytes that follow; the rest is the file. Reading
// never fails; a written key reads back as written when its names are plain,
// and a write leaves every other key as it was.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/profile_file.h"
#include "platform/unicode.h"
#include "scratch_file.h"
#include "text/text_functions.h"

namespace {

using fuzz::WriteWhole;

bool IsEdgeBlank(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\r';
}

// A name the line format can hold: one line, no blanks at its ends, and text
// that survives the trip through UTF-8.
bool IsPlainName(std::u16string_view name, std::u16string_view forbidden) {
    if (name.empty() || IsEdgeBlank(name.front()) || IsEdgeBlank(name.back()) ||
        name.find_first_of(forbidden) != std::u16string_view::npos) {
        return false;
    }
    return tovrelo::platform::FromUtf8(tovrelo::platform::ToUtf8(name)) == name;
}

struct Probe {
    std::u16string_view section;
    std::u16string_view key;
};

constexpr Probe kProbes[] = {
    {u"Windows", u"MainLeft"}, {u"windows", u"MAINTOP"}, {u"CoulmnWidths", u"Title"}, {u"", u""}};

constexpr std::u16string_view kValues[] = {u"42", u"-7", u"a b", u"\u00E9t\u00E9 \u65E5\u672C"};

bool SamePair(const Probe& probe, std::u16string_view section, std::u16string_view key) {
    return tovrelo::EqualsIgnoringAsciiCase(probe.section, section) &&
           tovrelo::EqualsIgnoringAsciiCase(probe.key, key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.empty()) {
        return 0;
    }
    const std::size_t keyLength = static_cast<std::uint8_t>(bytes[0]) & 0x0F;
    const std::size_t sectionLength = static_cast<std::uint8_t>(bytes[0]) >> 4;
    const std::size_t valueIndex = static_cast<std::uint8_t>(bytes[0]) % std::size(kValues);
    bytes.remove_prefix(1);
    const std::u16string key = tovrelo::platform::FromUtf8(bytes.substr(0, keyLength));
    bytes.remove_prefix(std::min(keyLength, bytes.size()));
    const std::u16string section = tovrelo::platform::FromUtf8(bytes.substr(0, sectionLength));
    bytes.remove_prefix(std::min(sectionLength, bytes.size()));

    const std::string path = fuzz::ScratchFilePath("Tovrelo.ini");
    const std::u16string pathText = tovrelo::platform::FromUtf8(path);
    WriteWhole(path, bytes);

    std::optional<std::u16string> before[std::size(kProbes)];
    for (std::size_t i = 0; i < std::size(kProbes); ++i) {
        before[i] = tovrelo::ReadProfileString(pathText, kProbes[i].section, kProbes[i].key);
        if (before[i] && before[i]->size() > 254) {
            __builtin_trap();
        }
    }
    tovrelo::ReadProfileString(pathText, section, key);

    const std::u16string_view value = kValues[valueIndex];
    if (!tovrelo::WriteProfileString(pathText, section, key, value)) {
        return 0;
    }
    // Names with line breaks or brackets would write lines of another shape.
    if (!IsPlainName(key, u"=\n[") || !IsPlainName(section, u"]\n")) {
        return 0;
    }
    if (tovrelo::ReadProfileString(pathText, section, key) != value) {
        __builtin_trap();
    }
    for (std::size_t i = 0; i < std::size(kProbes); ++i) {
        if (!SamePair(kProbes[i], section, key) &&
            tovrelo::ReadProfileString(pathText, kProbes[i].section, kProbes[i].key) != before[i]) {
            __builtin_trap();
        }
    }
    return 0;
}
