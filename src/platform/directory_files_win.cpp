#include "platform/directory_files.h"

#include <windows.h>

#include "platform/file_system.h"
#include "platform/system_calls.h"

namespace tovrelo::platform {
namespace {

char16_t FoldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool EndsWithIgnoringAsciiCase(std::wstring_view name, std::string_view extension) {
    if (name.size() < extension.size()) {
        return false;
    }
    const std::wstring_view tail = name.substr(name.size() - extension.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        if (FoldAscii(static_cast<char16_t>(tail[i])) !=
            FoldAscii(static_cast<unsigned char>(extension[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ListFilesByExtension(std::u16string_view directory, std::string_view extension,
                          std::vector<FileRecord>& files) {
    if (directory.empty()) {
        return false;
    }
    std::u16string prefix(directory);
    if (prefix.back() != kPathSeparator && prefix.back() != u'/') {
        prefix.push_back(kPathSeparator);
    }
    // The system lists the whole folder with each entry's size and kind in
    // one pass; the names are filtered here, as a pattern would also match
    // the short 8.3 names.
    WIN32_FIND_DATAW data{};
    const HANDLE find =
        Calls().findFirstFileEx(WidePath(prefix + u"*").c_str(), FindExInfoBasic, &data,
                                FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_FILE_NOT_FOUND;  // an empty drive root
    }
    do {
        const std::wstring_view name = data.cFileName;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
            !EndsWithIgnoringAsciiCase(name, extension)) {
            continue;
        }
        const std::uint64_t size =
            (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        files.push_back({prefix + FromWidePath(name), size});
    } while (Calls().findNextFile(find, &data));
    Calls().findClose(find);
    return true;
}

}  // namespace tovrelo::platform
