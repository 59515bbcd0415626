/*
 * Edits initialisation files as a list of lines split at LF. A lookup finds the first section
 * whose name matches, then the first key line inside it, up to the next section line. A read takes
 * the value from that key line. A write replaces that line, adds one after the section's last
 * non-blank line, or appends a new section at the end. It then rejoins every line with CR LF and
 * replaces the file while holding a lock.
 */
#include "app/profile_file.h"

#include <string>
#include <vector>

#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "platform/unicode.h"
#include "text/text_functions.h"

namespace tovrelo {
namespace {

// Room of the value buffer that readers of this format have always used.
constexpr std::size_t kMaximumValueLength = 254;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Strips spaces, tabs and CRs at both ends, so a line such as "  key = v\r\r" compares as "key =
// v".
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (IsBlank(text.front()) || text.front() == '\r')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// A final LF makes no empty last line: "a\nb\n" gives two lines, while "a\n\nb" gives three,
// keeping the blank one.
std::vector<std::string> SplitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    }
    return lines;
}

bool NamesEqual(std::string_view bytes, std::u16string_view name) {
    return EqualsIgnoringAsciiCase(platform::FromUtf8(Trim(bytes)), name);
}

// The section name of a "[name]" line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line, bool firstLine) {
    // A UTF-8 byte order mark is skipped only when the first line is tested; it stays in the
    // line's text and is written back unchanged.
    if (firstLine && line.substr(0, 3) == "\xEF\xBB\xBF") {
        line.remove_prefix(3);
    }
    line = Trim(line);
    if (line.empty() || line.front() != '[') {
        return std::nullopt;
    }
    const std::size_t close = line.find(']');
    // A line with no "]" names the rest after "[", and text after "]" is ignored: "[Main" and
    // "[Main] x" both give "Main".
    return line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
}

struct Location {
    std::optional<std::size_t> sectionLine;
    std::optional<std::size_t> keyLine;
    std::size_t sectionEnd = 0;  // one past the last non-blank line of the section
};

// A second section of the same name is never searched: the loop stops at the first section line
// after the match.
Location Find(const std::vector<std::string>& lines, std::u16string_view section,
              std::u16string_view key) {
    Location where;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionName(lines[i], i == 0);
        if (where.sectionLine) {
            if (name) {
                break;
            }
            // Only lines holding "=" can be keys; the part before the first "=" is trimmed and
            // compared.
            const std::size_t equals = lines[i].find('=');
            if (!where.keyLine && equals != std::string::npos &&
                NamesEqual(std::string_view(lines[i]).substr(0, equals), key)) {
                where.keyLine = i;
            }
            // Blank lines at the section's end are left out of sectionEnd, so a new key goes
            // before the gap that separates it from the next section.
            if (!Trim(lines[i]).empty()) {
                where.sectionEnd = i + 1;
            }
        } else if (name && NamesEqual(*name, section)) {
            where.sectionLine = i;
            where.sectionEnd = i + 1;
        }
    }
    return where;
}

std::string ValueOf(std::string_view line) {
    // Find only gives key lines that hold "=", so the find never fails here.
    std::string_view value = Trim(line.substr(line.find('=') + 1));
    // Quotes go only when both ends carry the same one: "'a'" gives a, "\"a'" stays as it is, and
    // a lone quote is kept.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

std::vector<std::string> ReadFileLines(std::u16string_view path) {
    const auto bytes = platform::ReadFileBytes(path);
    return bytes ? SplitLines(*bytes) : std::vector<std::string>();
}

}  // namespace

std::optional<std::u16string> ReadProfileString(std::u16string_view path,
                                                std::u16string_view section,
                                                std::u16string_view key) {
    const auto lines = ReadFileLines(path);
    const Location where = Find(lines, section, key);
    if (!where.keyLine) {
        return std::nullopt;
    }
    std::u16string value = platform::FromUtf8(ValueOf(lines[*where.keyLine]));
    // The cut counts UTF-16 units after conversion from UTF-8, not bytes.
    if (value.size() > kMaximumValueLength) {
        value.resize(kMaximumValueLength);
    }
    return value;
}

bool WriteProfileString(std::u16string_view path, std::u16string_view section,
                        std::u16string_view key, std::u16string_view value) {
    if (path.empty()) {
        return false;
    }
    // Held from the read to the replace: another instance writing its own key
    // meanwhile would otherwise be undone by this one's older copy.
    const platform::FileLock lock(platform::LockPathFor(path));
    const auto bytes = platform::ReadFileBytes(path);
    // A file that is missing reads as empty and is created; one that exists but cannot be read is
    // left alone.
    if (!bytes && platform::PathExists(path)) {
        return false;  // an unreadable file is not ours to overwrite
    }
    auto lines = bytes ? SplitLines(*bytes) : std::vector<std::string>();
    const Location where = Find(lines, section, key);
    // The value is written bare, without quotes; the read trims it, so spaces at its ends do not
    // survive a round trip.
    std::string entry = platform::ToUtf8(key) + "=" + platform::ToUtf8(value);
    if (where.keyLine) {
        // The whole line is replaced, so its former spacing and quotes are lost; the other lines
        // keep their bytes.
        lines[*where.keyLine] = std::move(entry);
    } else if (where.sectionLine) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(where.sectionEnd),
                     std::move(entry));
    } else {
        // A missing section, or a missing file, gets the section line and the key appended at the
        // end.
        lines.push_back("[" + platform::ToUtf8(section) + "]");
        lines.push_back(std::move(entry));
    }
    std::string content;
    // Every line, the last one too, ends in CR LF, so a file with LF-only ends is rewritten with
    // CR LF.
    for (const auto& line : lines) {
        content += line;
        content += "\r\n";
    }
    return platform::ReplaceFileContents(path, content);
}

}  // namespace tovrelo
