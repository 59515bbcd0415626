/*
 * Converts text between plain and escaped form. EscapeText replaces each markup character the mode
 * covers with its reference. UnescapeText looks for '&' followed by a short ASCII name and ';'. It
 * resolves decimal and hexadecimal numbers through ReadNumber, and names through a binary search
 * of a table sorted once on first use. It writes the code point as one or two UTF-16 units;
 * anything that does not resolve to a nonzero value is copied unchanged.
 */
#include "markup/markup_escape.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "markup/entity_names.h"

namespace tovrelo {
namespace {

// Longest reference name between '&' and ';'.
constexpr int kMaxReferenceName = 9;

// Sorted by name on the first call so LookupEntity can binary-search it; the static local is
// initialized only once, even with concurrent callers.
const std::vector<EntityName>& SortedEntityNames() {
    static const std::vector<EntityName> sorted = [] {
        const auto names = EntityNames();
        std::vector<EntityName> table(names.begin(), names.end());
        std::sort(table.begin(), table.end(),
                  [](const EntityName& a, const EntityName& b) { return a.name < b.name; });
        return table;
    }();
    return sorted;
}

// Letters in either case give 10 to 35. Any other unit gives 99, which no base allows, so it ends
// a run of digits.
int DigitValue(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') {
        return unit - u'0';
    }
    if (unit >= u'a' && unit <= u'z') {
        return unit - u'a' + 10;
    }
    if (unit >= u'A' && unit <= u'Z') {
        return unit - u'A' + 10;
    }
    return 99;
}

// Space, tab, line feed, vertical tab, form feed and carriage return.
bool IsCSpace(char16_t unit) {
    return unit == u' ' || (unit >= 0x09 && unit <= 0x0D);
}

// Reads a number the way the C runtime's wcstol reads a 32-bit long: leading
// white space, an optional sign, for base 16 an optional "0x", then digits up
// to the first unit that is not one; out-of-range values saturate.
long ReadNumber(std::u16string_view digits, int base) {
    std::size_t i = 0;
    while (i < digits.size() && IsCSpace(digits[i])) {
        ++i;
    }
    bool negative = false;
    if (i < digits.size() && (digits[i] == u'+' || digits[i] == u'-')) {
        negative = digits[i] == u'-';
        ++i;
    }
    // "0x" is skipped only when a hex digit follows, so "0xg" reads as 0.
    if (base == 16 && i + 2 < digits.size() && digits[i] == u'0' &&
        (digits[i + 1] == u'x' || digits[i + 1] == u'X') && DigitValue(digits[i + 2]) < base) {
        i += 2;
    }
    long long value = 0;
    for (; i < digits.size() && DigitValue(digits[i]) < base; ++i) {
        value = value * base + DigitValue(digits[i]);
        // Clamped to INT_MAX + 1 while accumulating, so long inputs cannot overflow. That one
        // extra value lets "-2147483648" yield INT_MIN while positives cap at INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) {
        return static_cast<long>(std::max(-value, static_cast<long long>(INT_MIN)));
    }
    return static_cast<long>(std::min(value, static_cast<long long>(INT_MAX)));
}

// Name "#x41" reads "41" in base 16, giving 65, and "#65" gives the same in base 10. A name with
// no digits reads 0, which the caller treats as unresolved.
char32_t ReferenceValue(std::u16string_view name) {
    if (!name.empty() && name[0] == u'#') {
        if (name.size() > 1 && (name[1] == u'x' || name[1] == u'X')) {
            return static_cast<char32_t>(
                static_cast<std::uint32_t>(ReadNumber(name.substr(2), 16)));
        }
        return static_cast<char32_t>(static_cast<std::uint32_t>(ReadNumber(name.substr(1), 10)));
    }
    return LookupEntity(name);
}

// Example: 0x1F600 less 0x10000 is 0xF600. Its high ten bits, 0x3D, give 0xD83D; its low ten bits,
// 0x200, give 0xDE00.
void AppendCodePoint(std::u16string& out, char32_t value) {
    if (value < 0x10000) {
        out.push_back(static_cast<char16_t>(value));
        return;
    }
    out.push_back(static_cast<char16_t>(0xD800 | (((value - 0x10000) >> 10) & 0x3FF)));
    out.push_back(static_cast<char16_t>(0xDC00 | (value & 0x3FF)));
}

// An empty view means the unit is copied as it is; quotes are escaped only in attribute values.
std::u16string_view Escape(char16_t unit, EscapeMode mode) {
    switch (unit) {
        case u'&':
            return u"&amp;";
        case u'<':
            return u"&lt;";
        case u'>':
            return u"&gt;";
        case u'"':
            return mode == EscapeMode::kAttributeValue ? u"&quot;" : std::u16string_view{};
        case u'\'':
            return mode == EscapeMode::kAttributeValue ? u"&apos;" : std::u16string_view{};
        default:
            return {};
    }
}

}  // namespace

char32_t LookupEntity(std::u16string_view name) {
    const auto& table = SortedEntityNames();
    // The comparator takes the key directly; a hit still needs an exact name match.
    const auto found = std::lower_bound(
        table.begin(), table.end(), name,
        [](const EntityName& entry, std::u16string_view key) { return entry.name < key; });
    return (found != table.end() && found->name == name) ? found->codePoint : 0;
}

std::u16string EscapeText(std::u16string_view text, EscapeMode mode) {
    std::u16string out;
    out.reserve(text.size() + text.size() / 10 + 7);
    for (const char16_t unit : text) {
        const std::u16string_view escape = Escape(unit, mode);
        // No escape is longer than 6 units ("&quot;"), so 6 free units are ensured before each
        // unit is written, with capacity growing fourfold when short.
        if (out.capacity() - out.size() < 6) {
            out.reserve(out.capacity() * 4);
        }
        if (escape.empty()) {
            out.push_back(unit);
        } else {
            out.append(escape);
        }
    }
    return out;
}

std::u16string UnescapeText(const char16_t* units, int count) {
    std::u16string out;
    if (units == nullptr || count <= 0) {
        return out;
    }
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const char16_t unit = units[i];
        if (unit != u'&') {
            out.push_back(unit);
            continue;
        }
        // The name runs to ';', a non-ASCII unit, the end of the input, or 9 units. Without a ';'
        // right there, the '&' is kept and scanning goes on with the next unit.
        int nameLength = 0;
        while (nameLength < kMaxReferenceName && i + 1 + nameLength < count &&
               units[i + 1 + nameLength] != u';' && units[i + 1 + nameLength] < 128) {
            ++nameLength;
        }
        const int semicolon = i + 1 + nameLength;
        if (semicolon >= count || units[semicolon] != u';') {
            out.push_back(unit);
            continue;
        }
        const char32_t value = ReferenceValue(std::u16string_view(units + i + 1, nameLength));
        if (value == 0) {
            out.push_back(unit);
            continue;
        }
        AppendCodePoint(out, value);
        // The loop's increment then steps past the ';'.
        i = semicolon;
    }
    return out;
}

}  // namespace tovrelo
