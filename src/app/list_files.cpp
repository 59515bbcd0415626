#include "app/list_files.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_set>

#include "app/file_helpers.h"
#include "platform/file_system.h"
#include "platform/regular_files.h"
#include "platform/unicode.h"
#include "text/text_file_writer.h"
#include "text/text_functions.h"

namespace tovrelo {
namespace {

// The line buffer of the C runtime reader this format was made with.
constexpr std::size_t kLineBufferSize = 1024;

bool IsLineEndWhitespace(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n' || unit == u'\v' ||
           unit == u'\f';
}

bool IsReadableFilePath(std::u16string_view path) {
    return path.size() > 3 && !IsDirectory(path) && FileExists(path);
}

std::u16string Decode(std::string_view bytes, LineText lineText) {
    return lineText == LineText::kPaths ? platform::FromNativeBytes(bytes)
                                        : platform::FromUtf8(bytes);
}

std::string Encode(std::u16string_view text, LineText lineText) {
    return lineText == LineText::kPaths ? platform::ToNativeBytes(text) : platform::ToUtf8(text);
}

}  // namespace

bool ForEachLine(std::u16string_view path, bool lowerCase,
                 const std::function<bool(std::u16string&&)>& visit, LineText lineText) {
    std::unique_ptr<FILE, decltype(&std::fclose)> file(platform::OpenRegularFileStream(path),
                                                       std::fclose);
    if (!file) {
        return false;
    }
    char buffer[kLineBufferSize];
    while (std::fgets(buffer, sizeof buffer, file.get()) != nullptr) {
        std::u16string line = Decode(std::string_view(buffer, std::strlen(buffer)), lineText);
        while (!line.empty() && IsLineEndWhitespace(line.back())) {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        if (lowerCase) {
            line = LowerAsciiCase(line);
        }
        if (!visit(std::move(line))) {
            break;
        }
    }
    return true;
}

void ReadLines(std::u16string_view path, TextList& list, bool dropDuplicates, bool lowerCase,
               int maximumCount, LineText lineText) {
    if (!IsReadableFilePath(path)) {
        return;
    }
    list.clear();
    std::unordered_set<std::u16string> seen;
    ForEachLine(
        path, lowerCase,
        [&](std::u16string&& line) {
            if (dropDuplicates && !seen.insert(line).second) {
                return true;
            }
            list.push_back(std::move(line));
            return maximumCount < 0 || list.size() < static_cast<std::size_t>(maximumCount);
        },
        lineText);
}

bool WriteLines(const TextList& list, std::u16string_view path, LineText lineText) {
    std::string bytes;
    for (const auto& item : list) {
        if (!item.empty()) {
            bytes += Encode(item, lineText);
            bytes += "\r\n";
        }
    }
    return platform::ReplaceFileContents(path, bytes);
}

void ReadKeyValues(std::u16string_view path, TextMap& map, std::u16string_view separator,
                   bool lowerCase) {
    if (separator.size() != 1 || !FileExists(path)) {
        return;
    }
    ForEachLine(path, lowerCase, [&](std::u16string&& line) {
        std::size_t split = line.find(u'\t');
        if (split == std::u16string::npos) {
            split = line.find(separator[0]);
        }
        if (split != std::u16string::npos) {
            map.insert_or_assign(line.substr(0, split), line.substr(split + 1));
        }
        return true;
    });
}

}  // namespace tovrelo
