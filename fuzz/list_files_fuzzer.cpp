// A list file of any content, read with every combination of the flags and a
// maximum count taken from the first byte: every item is a non-empty,
// end-trimmed piece of at most 1023 bytes' worth, the flags and the count are
// honoured, and the key-value reading splits where it should. Read as a
// machine facts file (of the executable "/mame"), a file whose machines are
// taken has a summary that is taken too, and every machine has a name.

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>

#include "app/list_files.h"
#include "app/machine_facts_file.h"
#include "platform/unicode.h"
#include "scratch_file.h"

namespace {

using fuzz::WriteWhole;

bool EndsInWhitespace(std::u16string_view text) {
    return !text.empty() &&
           std::u16string_view(u" \t\r\n\v\f").find(text.back()) != std::u16string_view::npos;
}

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void CheckItem(std::u16string_view item, bool lowerCase) {
    Require(!item.empty() && item.size() <= 1023 && !EndsInWhitespace(item));
    if (lowerCase) {
        Require(std::none_of(item.begin(), item.end(),
                             [](char16_t unit) { return unit >= u'A' && unit <= u'Z'; }));
    }
}

void CheckLines(const std::u16string& path, bool dropDuplicates, bool lowerCase, int maximum,
                const tovrelo::TextList& all) {
    tovrelo::TextList list = {u"stale"};
    tovrelo::ReadLines(path, list, dropDuplicates, lowerCase, maximum);
    Require(maximum < 0 || list.size() <= static_cast<std::size_t>(std::max(maximum, 1)));
    Require(list.size() <= all.size());
    std::unordered_set<std::u16string> seen;
    for (const auto& item : list) {
        CheckItem(item, lowerCase);
        Require(!dropDuplicates || seen.insert(item).second);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const int maximum = static_cast<int>(data[0] % 8) - 1;
    const std::string path = fuzz::ScratchFilePath("List.lst");
    const std::u16string pathText = tovrelo::platform::FromUtf8(path);
    WriteWhole(path, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

    tovrelo::TextList all;
    tovrelo::ReadLines(pathText, all, false, false, -1);
    for (const auto& item : all) {
        CheckItem(item, false);
    }
    for (const bool dropDuplicates : {false, true}) {
        for (const bool lowerCase : {false, true}) {
            CheckLines(pathText, dropDuplicates, lowerCase, maximum, all);
        }
    }

    for (const bool lowerCase : {false, true}) {
        tovrelo::TextMap map = {{u"kept", u"yes"}};
        tovrelo::ReadKeyValues(pathText, map, u"=", lowerCase);
        Require(map.size() <= all.size() + 1);
        for (const auto& [key, value] : map) {
            Require(key.find(u'\t') == std::u16string::npos && !EndsInWhitespace(value));
            Require(key.size() + value.size() < 1023);
        }
    }

    const bool facts = tovrelo::ReadMachineFacts(
        pathText, u"/mame", [](tovrelo::MachineFact&& machine) { Require(!machine.name.empty()); });
    const auto summary = tovrelo::ReadMachineFactsSummary(pathText, u"/mame");
    Require(!facts || summary.has_value());
    return 0;
}
