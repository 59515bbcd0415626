/*
 * Opens a version resource from a file or from bytes in memory and answers string queries from it.
 * Both open paths close first, then hand a PeByteSource to OpenFrom. OpenFrom pulls the raw
 * resource out of the PE image and reads its translation. String lookups turn a translation into
 * its table name and search that table for the key.
 */
#include "text/file_version_info.h"

#include "text/pe_byte_source.h"
#include "text/pe_version_blocks.h"
#include "text/pe_version_resource.h"

namespace tovrelo {
namespace {

// "%08lx" of the translation: the name of its string table.
std::u16string TableName(std::uint32_t translation) {
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    std::u16string name(8, u'0');
    // Fills from the last digit backwards, four bits per step: 0x040904B0 gives "040904b0".
    for (std::size_t i = name.size(); i-- > 0; translation >>= 4) {
        name[i] = kDigits[translation & 0xF];
    }
    return name;
}

}  // namespace

bool IsPeImageFile(std::u16string_view filePath) {
    PeFileSource source;
    return source.Open(filePath) && IsPeImage(source);
}

bool FileVersionInfo::OpenVersionInfo(std::u16string_view filePath) {
    CloseVersionInfo();
    PeFileSource source;
    return source.Open(filePath) && OpenFrom(source);
}

bool FileVersionInfo::OpenVersionInfoFromBytes(std::string_view fileBytes) {
    CloseVersionInfo();
    // The temporary memory source lives until the end of this full expression, long enough for
    // OpenFrom; the resource it yields is an owned string, so fileBytes need not outlive the call.
    return OpenFrom(PeMemorySource(fileBytes));
}

bool FileVersionInfo::OpenFrom(const PeByteSource& source) {
    auto resource = ReadPeVersionResource(source);
    const auto found = resource ? FindVersionTranslation(*resource) : std::nullopt;
    // Nothing is stored unless both a resource and a translation were found, and since both
    // callers close first, a failed open leaves the object closed.
    if (!found) {
        return false;
    }
    versionData = std::move(resource);
    translation = *found;
    return true;
}

std::u16string FileVersionInfo::QueryVersionString(std::u16string_view key,
                                                   std::uint32_t translation) const {
    if (!versionData) {
        return {};
    }
    const std::uint32_t chosen = translation != 0 ? translation : this->translation;
    return FindVersionString(*versionData, TableName(chosen), key).value_or(std::u16string());
}

void FileVersionInfo::CloseVersionInfo() {
    versionData.reset();
    translation = 0;
}

}  // namespace tovrelo
