#pragma once
// The string table of an executable's version resource: product name,
// version, description and the like, read from the file without running it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovrelo {

class PeByteSource;

// True when the file is a Windows executable (a PE image), with or without a
// version resource.
bool IsPeImageFile(std::u16string_view filePath);

class FileVersionInfo {
  public:
    // True when the file has a version resource with a translation table.
    bool OpenVersionInfo(std::u16string_view filePath);
    // The same for the bytes of a whole file already in memory.
    bool OpenVersionInfoFromBytes(std::string_view fileBytes);

    // The value of "\StringFileInfo\<translation as %08lx>\<key>" up to its
    // first null; translation 0 means the one found on opening. Empty when
    // closed or absent.
    std::u16string QueryVersionString(std::u16string_view key, std::uint32_t translation = 0) const;

    std::u16string GetProductName() const { return QueryVersionString(u"ProductName"); }
    std::u16string GetProductVersion() const { return QueryVersionString(u"ProductVersion"); }
    std::u16string GetFileDescription() const { return QueryVersionString(u"FileDescription"); }
    std::u16string GetLegalNotice() const { return QueryVersionString(u"LegalCopyright"); }
    std::u16string GetComments() const { return QueryVersionString(u"Comments"); }

    void CloseVersionInfo();

    // Language in the high 16 bits, code page in the low ones; 0 when closed.
    std::uint32_t Translation() const { return translation; }

  private:
    bool OpenFrom(const PeByteSource& source);

    std::optional<std::string> versionData;
    std::uint32_t translation = 0;
};

}  // namespace tovrelo
