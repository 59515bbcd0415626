#pragma once
// Integer settings kept in Tovrelo.ini. Nothing is cached: every read and
// every write goes to the file.

#include <cstdint>
#include <string>
#include <string_view>

namespace tovrelo {

class SettingsStore {
  public:
    std::u16string settingsFilePath;

    // The key's number, the default when the key is absent, 0 when its text
    // is not a number.
    std::int32_t ReadInt(std::u16string_view section, std::u16string_view key,
                         std::int32_t defaultValue) const;
    void WriteInt(std::u16string_view section, std::u16string_view key, std::int32_t value);
    void WriteShort(std::u16string_view section, std::u16string_view key, std::int16_t value);
    void WriteLong(std::u16string_view section, std::u16string_view key, std::int32_t value);

  private:
    void Write(std::u16string_view section, std::u16string_view key, std::int32_t value);
};

}  // namespace tovrelo
