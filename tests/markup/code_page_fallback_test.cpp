#include <iconv.h>

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "markup/code_pages.h"
#include "platform/code_page_conversion.h"

namespace tovrelo {
namespace {

// UTF-16 is read and written by the markup files themselves; like the Windows
// byte conversion, the code page converter takes neither of these.
bool IsUtf16CodePage(int codePage) {
    return codePage == kUtf16CodePage || codePage == kUtf16BigEndianCodePage;
}

bool IconvConverts(const std::string& name) {
    const iconv_t decoder = iconv_open("UTF-16LE", name.c_str());
    const iconv_t encoder = iconv_open(name.c_str(), "UTF-16LE");
    const iconv_t failed = reinterpret_cast<iconv_t>(-1);
    if (decoder != failed) {
        iconv_close(decoder);
    }
    if (encoder != failed) {
        iconv_close(encoder);
    }
    return decoder != failed && encoder != failed;
}

std::string Upper(std::u16string_view name) {
    std::string out;
    for (const char16_t unit : name) {
        out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(unit))));
    }
    return out;
}

struct SystemName {
    int codePage;
    const char* name;
};

// Code pages glibc knows only under names of its own.
constexpr SystemName kSystemNames[] = {
    {10017, "MACUKRAINIAN"}, {10029, "MAC-CENTRALEUROPE"}, {10079, "MAC-IS"},
    {20106, "ISO646-DE"},    {20107, "ISO646-SE"},         {20108, "ISO646-NO"},
    {20261, "T.61-8BIT"},    {20269, "ISO_6937"},          {20936, "GB2312"},
    {20949, "EUC-KR"},       {38598, "ISO-8859-8"},        {50222, "ISO-2022-JP"},
    {50227, "ISO-2022-CN"},  {51932, "EUC-JP-MS"},
};

// Every name the system's iconv might know a code page by: the names markup
// files give it (except those the table gives a code page they do not
// denote), the numbered names and the system's own names.
std::vector<std::string> CandidateNames(int codePage) {
    std::vector<std::string> names;
    for (const auto& entry : kSystemNames) {
        if (entry.codePage == codePage) {
            names.push_back(entry.name);
        }
    }
    for (const auto& entry : CodePageNames()) {
        if (entry.codePage == codePage && entry.name.find(u"500") == std::u16string_view::npos &&
            entry.name.find(u"ebcdic") == std::u16string_view::npos) {
            names.push_back(Upper(entry.name));
        }
    }
    const std::string number = std::to_string(codePage);
    for (const char* prefix : {"CP", "IBM", "WINDOWS-", "MS", "ISO-"}) {
        names.push_back(prefix + number);
    }
    return names;
}

std::set<int> TableCodePages() {
    std::set<int> codePages;
    for (const auto& entry : CodePageNames()) {
        if (!IsUtf16CodePage(entry.codePage)) {
            codePages.insert(entry.codePage);
        }
    }
    return codePages;
}

TEST(CodePageFallback, EveryCodePageIconvConvertsIsConverted) {
    for (const int codePage : TableCodePages()) {
        bool converts = codePage == kUtf8CodePage;
        std::string opened;
        for (const auto& name : CandidateNames(codePage)) {
            if (IconvConverts(name)) {
                converts = true;
                opened = name;
                break;
            }
        }
        EXPECT_EQ(platform::IsConvertibleCodePage(codePage), converts)
            << "code page " << codePage << " (iconv knows it as \"" << opened << "\")";
    }
}

TEST(CodePageFallback, TheFallbacksOnGlibcAreThoseItLacks) {
#ifndef __GLIBC__
    GTEST_SKIP() << "the list is that of the GNU C library";
#endif
    const std::set<int> expected = {720,   853,   10001, 10002, 10003, 10004, 10005, 10006,
                                    10008, 10010, 10021, 10081, 10082, 20000, 20001, 20002,
                                    20003, 20004, 20005, 20105, 29001, 52936, 57002, 57003,
                                    57004, 57005, 57006, 57007, 57008, 57009, 57010, 57011};
    std::set<int> fallbacks;
    for (const int codePage : TableCodePages()) {
        if (!platform::IsConvertibleCodePage(codePage)) {
            fallbacks.insert(codePage);
        }
    }
    EXPECT_EQ(fallbacks, expected);
}

TEST(CodePageFallback, Asmo708DecodesArabic) {
    // 0xC7 is ALEF in ASMO 708, and A WITH GRAVE in the ANSI code page.
    const std::string bytes = "\xC7";
    char16_t unit = 0;
    ASSERT_EQ(platform::CodePageToUtf16(708, bytes, &unit, 1), 1u);
    EXPECT_EQ(unit, u'\u0627');
}

}  // namespace
}  // namespace tovrelo
