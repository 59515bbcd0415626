// The directories of a search path that a MAME is looked for in: only
// absolute ones, never an empty or relative entry, which would name whatever
// the current directory holds.

#include "platform/search_path_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/unicode.h"

namespace tovrelo::platform {
namespace {

// name labels a failure, searchPath is the raw text, and directories holds the expected entries in
// their order.
struct Case {
    const char* name;
    std::u16string searchPath;
    std::vector<std::u16string> directories;
};

// Each entry is put in brackets, so entry boundaries and an empty entry show in a failure; for
// example {"/a", ""} gives "[/a][]".
std::string Joined(const std::vector<std::u16string>& directories) {
    std::string text;
    for (const auto& directory : directories) {
        text += "[" + ToUtf8(directory) + "]";
    }
    return text;
}

#ifdef _WIN32
// Entries split at ';' except inside quotes, which are dropped; trailing separators are trimmed
// except a drive root's "C:\"; drive-relative "C:bin" and root-relative "\bin" count as relative
// and are left out.
const Case kCases[] = {
    {"drives and a share",
     u"C:\\MAME;d:/Games;\\\\server\\share\\MAME",
     {u"C:\\MAME", u"d:/Games", u"\\\\server\\share\\MAME"}},
    {"trailing separators, a root kept",
     u"C:\\MAME\\\\;C:\\;C:/MAME/",
     {u"C:\\MAME", u"C:\\", u"C:/MAME"}},
    {"a quoted entry holding ';'", u"\"C:\\a;b\";C:\\c", {u"C:\\a;b", u"C:\\c"}},
    {"relative, drive-relative and root-relative entries",
     u"bin;.;C:bin;\\bin;C:\\good",
     {u"C:\\good"}},
    {"empty entries", u";;C:\\good;", {u"C:\\good"}},
    {"nothing", u"", {}},
};
#else
// ':' separates and "/" is kept whole; a quote is an ordinary character, so "\"/a\"" does not
// start with '/' and is dropped as relative.
const Case kCases[] = {
    {"absolute directories", u"/usr/bin:/usr/games", {u"/usr/bin", u"/usr/games"}},
    {"trailing slashes, the root kept", u"/usr/games//:/", {u"/usr/games", u"/"}},
    {"relative entries", u"bin:.:/good", {u"/good"}},
    {"empty entries", u"::/good:", {u"/good"}},
    {"quotes are part of a name", u"\"/a\":/b", {u"/b"}},
    {"nothing", u"", {}},
};
#endif

TEST(SearchPathEntries, OnlyAbsoluteDirectoriesInTheirOrder) {
    for (const Case& each : kCases) {
        EXPECT_EQ(Joined(AbsoluteSearchPathEntries(each.searchPath)), Joined(each.directories))
            << each.name;
    }
}

}  // namespace
}  // namespace tovrelo::platform
