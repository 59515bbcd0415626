/*
 * Implements the code page conversions on Windows with MultiByteToWideChar and
 * WideCharToMultiByte. Each conversion calls the system twice, once for the needed size and once
 * into a vector of that size; CopyOut then copies what fits into the caller's buffer and returns
 * the full size. Code page 0, invalid numbers and unsupported pages fall back to the system ANSI
 * code page, or to 1252 if that cannot be converted, and 65001 goes to the shared UTF-8 routines.
 */
#include "platform/code_page_conversion.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/utf8_code_page.h"

namespace tovrelo::platform {
namespace {

// Code pages whose conversion refuses a default character and its report.
bool TakesNoDefaultCharacter(int codePage) {
    // For these pages, WideCharToMultiByte fails unless flags are 0 and the used-default pointer
    // is null.
    return codePage == 42 || (codePage >= 50220 && codePage <= 50229) || codePage == 52936 ||
           codePage == 54936 || (codePage >= 57002 && codePage <= 57011) || codePage == 65000;
}

int EffectiveCodePage(int codePage) {
    if (codePage > 0 && IsConvertibleCodePage(codePage)) {
        return codePage;
    }
    const int system = static_cast<int>(GetACP());
    return IsConvertibleCodePage(system) ? system : kAnsiCodePage;
}

// The system's calls take int lengths; longer input is cut there.
int LengthOf(std::size_t size) {
    return static_cast<int>(std::min<std::size_t>(size, INT_MAX));
}

template <typename Unit>
std::size_t CopyOut(const std::vector<Unit>& converted, Unit* output, std::size_t capacity) {
    if (output != nullptr) {
        // Returns the converted size even when only part of it fits, matching the measuring call
        // with a null output.
        std::memcpy(output, converted.data(), std::min(capacity, converted.size()) * sizeof(Unit));
    }
    return converted.size();
}

}  // namespace

bool IsConvertibleCodePage(int codePage) {
    return codePage == 65001 || (codePage > 0 && IsValidCodePage(static_cast<UINT>(codePage)));
}

std::size_t CodePageToUtf16(int codePage, std::string_view bytes, char16_t* output,
                            std::size_t capacity) {
    codePage = EffectiveCodePage(codePage);
    if (codePage == 65001) {
        return Utf8ToUtf16(bytes, output, capacity);
    }
    // An empty input returns 0 without calling the system, which rejects a zero length.
    if (bytes.empty()) {
        return 0;
    }
    const int length = LengthOf(bytes.size());
    const int needed =
        MultiByteToWideChar(static_cast<UINT>(codePage), 0, bytes.data(), length, nullptr, 0);
    // A failing conversion yields 0.
    if (needed <= 0) {
        return 0;
    }
    std::vector<char16_t> converted(static_cast<std::size_t>(needed));
    // Same input, same page and exactly the needed units, so this call fills the vector.
    MultiByteToWideChar(static_cast<UINT>(codePage), 0, bytes.data(), length,
                        reinterpret_cast<wchar_t*>(converted.data()), needed);
    return CopyOut(converted, output, capacity);
}

std::size_t Utf16ToCodePage(int codePage, std::u16string_view text, char* output,
                            std::size_t capacity, bool* usedDefault) {
    codePage = EffectiveCodePage(codePage);
    if (codePage == 65001) {
        return Utf16ToUtf8(text, output, capacity);
    }
    if (text.empty()) {
        return 0;
    }
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = LengthOf(text.size());
    BOOL defaulted = FALSE;
    const bool plain = TakesNoDefaultCharacter(codePage);
    // defaulted stays FALSE for the pages without a report, so usedDefault is never set for them.
    BOOL* report = plain ? nullptr : &defaulted;
    // A look-alike letter in place of one the code page lacks would change
    // what the text says (and can turn into a path separator), so such a
    // character becomes the default one.
    const DWORD flags = plain ? 0 : WC_NO_BEST_FIT_CHARS;
    const UINT page = static_cast<UINT>(codePage);
    // The measuring call passes no report; only the second call sets defaulted.
    const int needed = WideCharToMultiByte(page, flags, wide, length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) {
        return 0;
    }
    std::vector<char> converted(static_cast<std::size_t>(needed));
    WideCharToMultiByte(page, flags, wide, length, converted.data(), needed, nullptr, report);
    if (defaulted && usedDefault != nullptr) {
        *usedDefault = true;
    }
    return CopyOut(converted, output, capacity);
}

}  // namespace tovrelo::platform
