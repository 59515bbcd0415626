/*
 * Splits a search path into its absolute directories in a single scan. A list separator outside
 * quotes ends an entry, and AddIfAbsolute drops relative or empty entries and strips trailing
 * separators down to the root's length. The separator, the quoting and the root rules are chosen
 * per platform at compile time.
 */
#include "platform/search_path_entries.h"

namespace tovrelo::platform {
namespace {

bool IsNameSeparator(char16_t c) {
    return kNameSeparators.find(c) != std::u16string_view::npos;
}

#ifdef _WIN32

constexpr char16_t kListSeparator = u';';
constexpr bool kQuotedEntries = true;
// "C:\" is the shortest root that is a directory of its own.
constexpr std::size_t kShortestRoot = 3;

bool IsAbsoluteDirectory(std::u16string_view directory) {
    const bool drive = directory.size() >= 3 &&
                       ((directory[0] >= u'A' && directory[0] <= u'Z') ||
                        (directory[0] >= u'a' && directory[0] <= u'z')) &&
                       directory[1] == u':' && IsNameSeparator(directory[2]);
    const bool share =
        directory.size() > 2 && IsNameSeparator(directory[0]) && IsNameSeparator(directory[1]);
    return drive || share;
}

#else

constexpr char16_t kListSeparator = u':';
constexpr bool kQuotedEntries = false;
constexpr std::size_t kShortestRoot = 1;

bool IsAbsoluteDirectory(std::u16string_view directory) {
    return !directory.empty() && directory.front() == u'/';
}

#endif

void AddIfAbsolute(std::u16string directory, std::vector<std::u16string>& entries) {
    if (!IsAbsoluteDirectory(directory)) {
        return;
    }
    while (directory.size() > kShortestRoot && IsNameSeparator(directory.back())) {
        directory.pop_back();
    }
    entries.push_back(std::move(directory));
}

}  // namespace

std::vector<std::u16string> AbsoluteSearchPathEntries(std::u16string_view searchPath) {
    std::vector<std::u16string> entries;
    std::u16string entry;
    bool quoted = false;
    for (const char16_t c : searchPath) {
        // Quotes only flip the state and are never stored, so "C:\a;b" stays a single entry,
        // C:\a;b.
        if (kQuotedEntries && c == u'"') {
            quoted = !quoted;
        } else if (c == kListSeparator && !quoted) {
            AddIfAbsolute(std::move(entry), entries);
            entry.clear();
        } else {
            entry.push_back(c);
        }
    }
    // The last entry has no separator after it, so it is added here.
    AddIfAbsolute(std::move(entry), entries);
    return entries;
}

}  // namespace tovrelo::platform
