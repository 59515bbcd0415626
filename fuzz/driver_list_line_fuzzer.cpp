// Any line of a "-listfull" or "-listclones" capture, as UTF-8 text and as
// raw UTF-16 units (lone surrogates included): a pair that comes out is a
// well-formed driver or clone entry taken from the line, and nothing reads
// outside it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "games/clone_list.h"
#include "games/driver_list.h"
#include "platform/unicode.h"
#include "text/text_functions.h"

namespace {

// When a pair comes out, the name must open the line and be followed by a space, contain no space
// and not be the "Name:" header. The description must be non-empty, must not start or end with a
// double quote, and must be found in the line at or after the end of the name.
void Check(std::u16string_view line) {
    const auto driver = tovrelo::ParseDriverListLine(line);
    if (!driver) {
        return;
    }
    const auto& [name, description] = *driver;
    const bool wellFormed = name != u"Name:" && line.substr(0, name.size()) == name &&
                            line.size() > name.size() && line[name.size()] == u' ' &&
                            name.find(u' ') == std::u16string::npos && !description.empty() &&
                            description.front() != u'"' && description.back() != u'"' &&
                            line.find(description, name.size()) != std::u16string_view::npos;
    if (!wellFormed) {
        __builtin_trap();
    }
}

// A clone-list name is non-empty and has no '=' and no unit that IsCWhitespace accepts.
bool IsName(std::u16string_view name) {
    if (name.empty()) {
        return false;
    }
    for (const char16_t unit : name) {
        if (unit == u'=' || tovrelo::IsCWhitespace(unit)) {
            return false;
        }
    }
    return true;
}

void CheckClone(std::u16string_view line) {
    const auto clone = tovrelo::ParseCloneListLine(line);
    if (!clone) {
        return;
    }
    const auto& [name, parent] = *clone;
    // The search starts at the end of the name, so the parent must come from the rest of the line
    // and not from the name itself.
    const std::size_t at = line.find(parent, name.size());
    const bool wellFormed = IsName(name) && IsName(parent) && name != parent && name != u"Name:" &&
                            line.substr(0, name.size()) == name && at != std::u16string_view::npos;
    if (!wellFormed) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string text = tovrelo::platform::FromUtf8(bytes);
    Check(text);
    CheckClone(text);

    // The raw bytes are taken two at a time as UTF-16 units in host byte order, and an odd last
    // byte is dropped: 5 bytes give 2 units. Lone surrogates reach the parsers here unchanged,
    // which the UTF-8 reading above cannot produce.
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    Check(units);
    CheckClone(units);
    return 0;
}
