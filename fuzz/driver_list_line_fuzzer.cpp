// Any line of a "-listfull" capture, as UTF-8 text and as raw UTF-16 units
// (lone surrogates included): a pair that comes out is a well-formed driver
// entry taken from the line, and nothing reads outside it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "games/driver_list.h"
#include "platform/unicode.h"

namespace {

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(tovrelo::platform::FromUtf8(bytes));

    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    Check(units);
    return 0;
}
