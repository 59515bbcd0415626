#include "app/facts_lines.h"

#include <charconv>

#include "platform/little_endian.h"
#include "platform/unicode.h"

namespace tovrelo::facts {
namespace {

constexpr std::uint64_t kHashPrime = 0x100000001b3ULL;

void AppendEscaped(std::string& line, std::string_view bytes) {
    for (const char byte : bytes) {
        switch (byte) {
            case '\t':
                line += "\\t";
                break;
            case '\r':
                line += "\\r";
                break;
            case '\n':
                line += "\\n";
                break;
            case '\\':
                line += "\\\\";
                break;
            default:
                line += byte;
        }
    }
}

std::optional<std::uint64_t> ParseBase(std::string_view field, int base) {
    std::uint64_t value = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value, base);
    if (field.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::uint64_t HashBytes(std::uint64_t hash, std::string_view bytes) {
    for (const char byte : bytes) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * kHashPrime;
    }
    return hash;
}

std::uint64_t HashWords(std::uint64_t hash, std::string_view bytes) {
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        const auto* word = reinterpret_cast<const unsigned char*>(bytes.data() + i);
        hash = (hash ^ platform::LittleEndian(word, 8)) * kHashPrime;
    }
    return HashBytes(hash, bytes.substr(i));
}

void AppendField(std::string& line, std::u16string_view text) {
    line += '\t';
    AppendEscaped(line, platform::ToUtf8(text));
}

void AppendField(std::string& line, std::string_view ascii) {
    line += '\t';
    AppendEscaped(line, ascii);
}

void AppendNumber(std::string& line, std::uint64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    line += '\t';
    line.append(digits, result.ptr);
}

void AppendHex(std::string& line, std::uint64_t value, int digits) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    line += '\t';
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        line += kHexDigits[(value >> shift) & 0xF];
    }
}

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

std::optional<std::u16string> FieldText(std::string_view field) {
    if (field.find('\\') == std::string_view::npos) {
        return platform::FromUtf8(field);
    }
    const auto bytes = FieldBytes(field);
    return bytes ? std::optional<std::u16string>(platform::FromUtf8(*bytes)) : std::nullopt;
}

std::optional<std::string> FieldBytes(std::string_view field) {
    std::string bytes;
    bytes.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            bytes += field[i];
            continue;
        }
        if (++i == field.size()) {
            return std::nullopt;
        }
        switch (field[i]) {
            case 't':
                bytes += '\t';
                break;
            case 'r':
                bytes += '\r';
                break;
            case 'n':
                bytes += '\n';
                break;
            case '\\':
                bytes += '\\';
                break;
            default:
                return std::nullopt;
        }
    }
    return bytes;
}

std::optional<std::uint64_t> ParseNumber(std::string_view field) {
    return ParseBase(field, 10);
}

std::optional<std::uint64_t> ParseHex(std::string_view field) {
    // Lower case only, as written: another spelling is another file.
    for (const char digit : field) {
        if (digit >= 'A' && digit <= 'F') {
            return std::nullopt;
        }
    }
    return ParseBase(field, 16);
}

std::optional<std::string_view> CheckedBody(std::string_view file, std::string_view head) {
    constexpr std::string_view kLineEnd = "\r\n";
    const std::size_t lineBefore = file.rfind("\r\nEnd\t");
    if (!file.starts_with(head) || lineBefore == std::string_view::npos ||
        lineBefore + kLineEnd.size() < head.size() || !file.ends_with(kLineEnd)) {
        return std::nullopt;
    }
    const std::size_t endLine = lineBefore + kLineEnd.size();
    const std::string_view last = file.substr(endLine, file.size() - endLine - kLineEnd.size());
    const auto endFields = SplitFields(last);
    const auto hash =
        endFields.size() == 2 && endFields[1].size() == 16 ? ParseHex(endFields[1]) : std::nullopt;
    if (!hash || *hash != HashWords(kHashStart, file.substr(0, endLine)) ||
        last.find(kLineEnd) != std::string_view::npos) {
        return std::nullopt;
    }
    return file.substr(head.size(), endLine - head.size());
}

void AppendEndLine(std::string& file) {
    const std::uint64_t hash = HashWords(kHashStart, file);
    file += "End";
    AppendHex(file, hash, 16);
    file += "\r\n";
}

}  // namespace tovrelo::facts
