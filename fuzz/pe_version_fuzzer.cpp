// Feeds arbitrary bytes to the version-resource reader as a whole executable
// and asks every question a caller can ask.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/file_version_info.h"

namespace {

constexpr const char16_t* kKeys[] = {
    u"ProductName",    u"ProductVersion", u"FileVersion", u"FileDescription",
    u"LegalCopyright", u"CompanyName",    u"Comments",    u"",
    u"Missing"};

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tovrelo::FileVersionInfo info;
    const bool opened =
        info.OpenVersionInfoFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    Check(opened || info.Translation() == 0);
    for (const char16_t* key : kKeys) {
        const std::u16string found = info.QueryVersionString(key);
        Check(opened || found.empty());
        Check(found.size() < 0x8000);
        if (info.Translation() != 0) {
            Check(found == info.QueryVersionString(key, info.Translation()));
        }
        info.QueryVersionString(key, 0x040904b0);
    }
    info.GetProductName();
    info.GetProductVersion();
    info.GetFileDescription();
    info.GetLegalNotice();
    info.GetComments();
    info.CloseVersionInfo();
    Check(info.Translation() == 0 && info.GetProductName().empty());
    return 0;
}
