/*
 * Saves and loads the audit's per-set member lists as tagged lines. Writing emits one A line per
 * set, in path order, each followed by one F line per member, then the End line. Reading hands the
 * bytes to facts::CheckedBody with the head and parses what it returns line by line. Any line that
 * does not read discards the whole file.
 */
#include "app/set_directories_file.h"

#include <algorithm>

#include "app/facts_lines.h"
#include "app/file_helpers.h"
#include "platform/file_system.h"

namespace tovrelo {
namespace {

// The version follows the TAB; the head is handed to CheckedBody as the text the file must begin
// with.
constexpr std::string_view kHead = "Tovrelo set directories\t2\r\n";
constexpr std::string_view kLineEnd = "\r\n";

void AppendDirectory(std::string& out, const std::u16string& path, const KeptDirectory& kept) {
    out += 'A';
    facts::AppendField(out, std::u16string_view(path));
    facts::AppendNumber(out, kept.stamp.size);
    // The time goes out as its unsigned bit pattern and is cast back at 329, so a negative time
    // survives the round trip.
    facts::AppendNumber(out, static_cast<std::uint64_t>(kept.stamp.modified));
    facts::AppendField(out, std::string_view(kept.damaged ? "d" : "r"));
    out += kLineEnd;
    for (const auto& member : kept.members) {
        out += 'F';
        facts::AppendField(out, std::u16string_view(member.name));
        facts::AppendNumber(out, member.size);
        if (member.crc) {
            facts::AppendHex(out, *member.crc, 8);
        } else {
            // Every field begins with a TAB, so a bare TAB writes an empty CRC field, which
            // ReadMemberLine takes as none.
            out += '\t';
        }
        out += kLineEnd;
    }
}

bool ReadDirectoryLine(const std::vector<std::string_view>& fields, std::u16string& path,
                       KeptDirectory& kept) {
    // Five fields means the tag plus the four the writer puts out; any other flag than r or d is
    // refused.
    if (fields.size() != 5 || (fields[4] != "r" && fields[4] != "d")) {
        return false;
    }
    const auto text = facts::FieldText(fields[1]);
    const auto size = facts::ParseNumber(fields[2]);
    const auto modified = facts::ParseNumber(fields[3]);
    if (!text || !size || !modified) {
        return false;
    }
    path = *text;
    kept = {{*size, static_cast<std::int64_t>(*modified)}, fields[4] == "d", {}};
    return true;
}

bool ReadMemberLine(const std::vector<std::string_view>& fields, KeptDirectory& kept) {
    if (fields.size() != 4) {
        return false;
    }
    const auto name = facts::FieldText(fields[1]);
    const auto size = facts::ParseNumber(fields[2]);
    // An empty field is parsed as 0 only to pass the check below; the member keeps no CRC.
    const auto crc =
        fields[3].empty() ? std::optional<std::uint64_t>(0) : facts::ParseHex(fields[3]);
    // A CRC must be exactly 8 hex digits, so a shorter or longer one fails the whole file.
    if (!name || !size || !crc || (!fields[3].empty() && fields[3].size() != 8)) {
        return false;
    }
    platform::ArchiveMember member{*name, *size, std::nullopt};
    if (!fields[3].empty()) {
        member.crc = static_cast<std::uint32_t>(*crc);
    }
    kept.members.push_back(std::move(member));
    return true;
}

// The lines between the head and the End line; false at the first that
// does not read.
bool ReadBody(std::string_view body, KeptDirectories& directories) {
    // An F line before any A line has no set to belong to and fails the read.
    KeptDirectory* current = nullptr;
    while (!body.empty()) {
        // A last line without CR LF, as in a cut-off file, fails the read.
        const std::size_t end = body.find(kLineEnd);
        if (end == std::string_view::npos) {
            return false;
        }
        const auto fields = facts::SplitFields(body.substr(0, end));
        body.remove_prefix(end + kLineEnd.size());
        if (fields[0] == "A") {
            std::u16string path;
            KeptDirectory kept;
            if (!ReadDirectoryLine(fields, path, kept)) {
                return false;
            }
            // A repeated path replaces the earlier entry, and the F lines after it go to the new
            // one; the pointer stays valid because unordered_map elements never move on rehash.
            current = &(directories[path] = std::move(kept));
        } else if (fields[0] != "F" || current == nullptr || !ReadMemberLine(fields, *current)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::u16string SetDirectoriesPath(std::u16string_view dataDirectory) {
    return JoinPath(dataDirectory, u"SetDirectories.lst");
}

KeptDirectories ReadSetDirectories(std::u16string_view path) {
    const auto bytes = platform::ReadFileBytes(path);
    const auto body = bytes ? facts::CheckedBody(*bytes, kHead) : std::nullopt;
    KeptDirectories directories;
    // Nothing is kept from a file that fails part way.
    if (!body || !ReadBody(*body, directories)) {
        return {};
    }
    return directories;
}

bool WriteSetDirectories(std::u16string_view path, const KeptDirectories& directories) {
    std::vector<const KeptDirectories::value_type*> sorted;
    for (const auto& entry : directories) {
        sorted.push_back(&entry);
    }
    // Sorted by path code unit by code unit, so the bytes written depend only on the contents, not
    // on the map's hash order.
    std::sort(sorted.begin(), sorted.end(), [](auto a, auto b) { return a->first < b->first; });
    std::string out(kHead);
    for (const auto* entry : sorted) {
        AppendDirectory(out, entry->first, entry->second);
    }
    facts::AppendEndLine(out);
    return platform::ReplaceFileContents(path, out);
}

}  // namespace tovrelo
