// Windows' own version API is the reference for the portable reader: every
// PE file of the system's folders (hundreds of images made by another
// toolchain) and every PE fixture is read both ways, and the translation and
// the strings must agree. Windows only; POSIX has no reference to ask.

#ifdef _WIN32

#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/unicode.h"
#include "support/prerequisites.h"
#include "text/file_version_info.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;

// The three texts the registry relies on, the others a version resource
// commonly holds, and one that none holds.
const wchar_t* const kKeys[] = {
    L"ProductName",    L"ProductVersion",   L"FileDescription", L"FileVersion", L"CompanyName",
    L"LegalCopyright", L"OriginalFilename", L"InternalName",    L"Comments",    L"NoSuchKey"};

struct Reading {
    bool opened = false;
    std::uint32_t translation = 0;
    std::vector<std::u16string> values;

    bool operator==(const Reading&) const = default;
};

std::u16string Text(std::wstring_view text) {
    return std::u16string(text.begin(), text.end());
}

std::string Utf8(const fs::path& path) {
    return platform::ToUtf8(path.u16string());
}

// GetFileVersionInfoW and VerQueryValueW, step by step as the reader's
// interface describes them.
Reading ReadWithWindows(const fs::path& file) {
    Reading reading;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) {
        return reading;
    }
    std::vector<char> data(size);
    void* value = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data()) ||
        !VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &value, &length) ||
        length < 4) {
        return reading;
    }
    const auto* words = static_cast<const WORD*>(value);
    reading.opened = true;
    reading.translation = static_cast<std::uint32_t>(words[0]) << 16 | words[1];
    for (const wchar_t* key : kKeys) {
        wchar_t query[128];
        std::swprintf(query, std::size(query), L"\\StringFileInfo\\%08lx\\%ls",
                      static_cast<unsigned long>(reading.translation), key);
        value = nullptr;
        length = 0;
        if (VerQueryValueW(data.data(), query, &value, &length) && value != nullptr) {
            const auto* text = static_cast<const wchar_t*>(value);
            reading.values.push_back(Text(std::wstring_view(text, wcsnlen(text, length))));
        } else {
            reading.values.emplace_back();
        }
    }
    return reading;
}

Reading ReadWithOurs(const fs::path& file) {
    Reading reading;
    FileVersionInfo info;
    if (!info.OpenVersionInfo(file.u16string())) {
        return reading;
    }
    reading.opened = true;
    reading.translation = info.Translation();
    for (const wchar_t* key : kKeys) {
        reading.values.push_back(info.QueryVersionString(Text(key)));
    }
    // The getters are the same queries under the found translation.
    EXPECT_EQ(info.GetProductName(), reading.values[0]) << Utf8(file);
    EXPECT_EQ(info.GetProductVersion(), reading.values[1]) << Utf8(file);
    EXPECT_EQ(info.GetFileDescription(), reading.values[2]) << Utf8(file);
    return reading;
}

std::string Describe(const Reading& reading) {
    std::string text = reading.opened ? "opened" : "not opened";
    char translation[16];
    std::snprintf(translation, sizeof translation, " %08x", reading.translation);
    text += translation;
    for (std::size_t i = 0; i < reading.values.size(); ++i) {
        text +=
            "\n  " + platform::ToUtf8(Text(kKeys[i])) + "=" + platform::ToUtf8(reading.values[i]);
    }
    return text;
}

fs::path SystemFolder(UINT (*query)(LPWSTR, UINT)) {
    wchar_t buffer[MAX_PATH];
    const UINT n = query(buffer, MAX_PATH);
    return n > 0 && n < MAX_PATH ? fs::path(std::wstring(buffer, n)) : fs::path();
}

// The .dll and .exe files directly in the folder.
std::vector<fs::path> ImagesIn(const fs::path& folder) {
    std::vector<fs::path> images;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::wstring extension = entry.path().extension().wstring();
        for (wchar_t& unit : extension) {
            unit = static_cast<wchar_t>(std::towlower(unit));
        }
        if ((extension == L".dll" || extension == L".exe") && entry.is_regular_file(error)) {
            images.push_back(entry.path());
        }
    }
    return images;
}

struct Tally {
    int compared = 0;
    int withResource = 0;
    int notPe = 0;
};

void CompareAll(const std::vector<fs::path>& files, Tally& tally) {
    for (const fs::path& file : files) {
        const Reading windows = ReadWithWindows(file);
        // Windows also reads the 16-bit formats, which are no MAME of today.
        if (!IsPeImageFile(file.u16string())) {
            ++tally.notPe;
            continue;
        }
        const Reading ours = ReadWithOurs(file);
        EXPECT_EQ(ours, windows) << Utf8(file) << "\nours: " << Describe(ours)
                                 << "\nWindows: " << Describe(windows);
        ++tally.compared;
        tally.withResource += windows.opened ? 1 : 0;
    }
}

TEST(SystemVersionInfo, AgreesWithWindowsOnEverySystemImage) {
    std::vector<fs::path> files;
    for (auto* query : {&GetSystemDirectoryW, &GetSystemWow64DirectoryW}) {
        const fs::path folder = SystemFolder(query);
        if (!folder.empty()) {
            const auto found = ImagesIn(folder);
            files.insert(files.end(), found.begin(), found.end());
        }
    }
    Tally tally;
    CompareAll(files, tally);
    std::printf("compared %d PE files of the system (%d with a version resource), %d not PE\n",
                tally.compared, tally.withResource, tally.notPe);
    RecordProperty("compared", tally.compared);
    RecordProperty("withResource", tally.withResource);
    // A prefix or installation has hundreds; a handful means the folder was
    // not found or not read.
    EXPECT_GT(tally.compared, 100);
    EXPECT_GT(tally.withResource, 100);
}

TEST(SystemVersionInfo, AgreesWithWindowsOnTheFixtures) {
#ifdef TOVRELO_PE_FIXTURES_DIR
    const auto files = ImagesIn(fs::path(TOVRELO_PE_FIXTURES_DIR));
    Tally tally;
    CompareAll(files, tally);
    EXPECT_EQ(tally.compared, 9);
    // english32, english64, german64, languages64 and translation_only32.
    EXPECT_EQ(tally.withResource, 5);
#else
    TOVRELO_MISSING_PREREQUISITE("MinGW-w64 binutils were missing; no PE fixtures made");
#endif
}

}  // namespace
}  // namespace tovrelo

#endif  // _WIN32
