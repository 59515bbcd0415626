/*
 * Lists the regular files of one directory whose names match a wildcard mask, and splits a stored
 * path into a title and an extension. CollectFiles asks the platform layer for the directory's
 * entries and passes each name through MatchesFileMask. That function runs MatchWildcards, then
 * retries without a trailing ".*" for names that have no dot. Each match is appended to the array
 * itself as a full path with its size.
 */
#include "text/file_info_array.h"

#include "platform/file_system.h"
#include "text/text_functions.h"

namespace tovrelo {
namespace {

// Everything after the last separator, or the whole path when there is none, so a dot in a
// directory name never counts as the extension's dot.
std::u16string_view NamePart(std::u16string_view path) {
    const std::size_t slash = path.rfind(platform::kPathSeparator);
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

// Iterative wildcard match with one backtracking point per '*'.
bool MatchWildcards(std::u16string_view name, std::u16string_view mask) {
    std::size_t n = 0, m = 0;
    // starMask remembers the last '*' seen and starName the name position it currently covers; on
    // a mismatch the star absorbs one more unit and matching resumes after it. For "ab.c" against
    // "*.c", the star grows over 'a' and 'b' before '.' and 'c' match.
    std::size_t starMask = std::u16string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() &&
            (mask[m] == u'?' || FoldAsciiCase(mask[m]) == FoldAsciiCase(name[n]))) {
            ++n, ++m;
        } else if (m < mask.size() && mask[m] == u'*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::u16string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Stars left at the end match the empty rest of the name, so "abc" matches "abc*".
    while (m < mask.size() && mask[m] == u'*') {
        ++m;
    }
    return m == mask.size();
}

}  // namespace

std::u16string CFileInfo::GetTitle() const {
    const std::u16string_view name = NamePart(filePath);
    // With no dot rfind gives npos and substr keeps the whole name; "a.tar.gz" gives "a.tar",
    // ".profile" gives "".
    return std::u16string(name.substr(0, name.rfind(u'.')));
}

std::u16string CFileInfo::GetExtension() const {
    const std::u16string_view name = NamePart(filePath);
    const std::size_t dot = name.rfind(u'.');
    return dot == std::u16string_view::npos ? std::u16string() : std::u16string(name.substr(dot));
}

bool MatchesFileMask(std::u16string_view name, std::u16string_view mask) {
    if (MatchWildcards(name, mask)) {
        return true;
    }
    // The second try applies only to dotless names: "README" fails "*.*" but matches the shortened
    // mask "*".
    return mask.size() >= 2 && mask.substr(mask.size() - 2) == u".*" &&
           name.find(u'.') == std::u16string_view::npos &&
           MatchWildcards(name, mask.substr(0, mask.size() - 2));
}

int CFileInfoArray::CollectFiles(std::u16string_view directory, std::u16string_view mask) {
    if (directory.empty()) {
        return -1;
    }
    // The separator is added once so prefix + entry.name forms the stored path; elements already
    // in the array are kept and new ones appended after them.
    std::u16string prefix(directory);
    if (prefix.back() != platform::kPathSeparator) {
        prefix.push_back(platform::kPathSeparator);
    }
    int added = 0;
    platform::ListDirectory(prefix, [&](const platform::DirectoryEntry& entry) {
        if (entry.isDirectory || !MatchesFileMask(entry.name, mask)) {
            return;
        }
        push_back(CFileInfo{prefix + entry.name, entry.size});
        ++added;
    });
    return added;
}

}  // namespace tovrelo
