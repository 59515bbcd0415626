/*
 * Reads and writes integer settings as decimal text through the profile-file functions, with
 * spaces removed from every key before it reaches the file.
 */
#include "app/settings_store.h"

#include <algorithm>

#include "app/profile_file.h"
#include "text/text_functions.h"

namespace tovrelo {
namespace {

// Only U+0020 is removed: "Max Width" and "MaxWidth" name the same key.
std::u16string WithoutSpaces(std::u16string_view key) {
    std::u16string name(key);
    name.erase(std::remove(name.begin(), name.end(), u' '), name.end());
    return name;
}

}  // namespace

std::int32_t SettingsStore::ReadInt(std::u16string_view section, std::u16string_view key,
                                    std::int32_t defaultValue) const {
    const auto text = ReadProfileString(settingsFilePath, section, WithoutSpaces(key));
    // A key that exists is always converted, so a present but empty value gives TextToInt's
    // answer, not the default.
    return text ? TextToInt(*text, false) : defaultValue;
}

// "%d", "%hi" and "%ld" of a value in range all give the same decimal text.
void SettingsStore::Write(std::u16string_view section, std::u16string_view key,
                          std::int32_t value) {
    // The result of the write is not checked; a failed write leaves the file as it was and reports
    // nothing.
    WriteProfileString(settingsFilePath, section, WithoutSpaces(key), IntegerToText(value));
}

void SettingsStore::WriteInt(std::u16string_view section, std::u16string_view key,
                             std::int32_t value) {
    Write(section, key, value);
}

// The 16-bit value widens to 32 bits unchanged, so -5 is written as "-5".
void SettingsStore::WriteShort(std::u16string_view section, std::u16string_view key,
                               std::int16_t value) {
    Write(section, key, value);
}

void SettingsStore::WriteLong(std::u16string_view section, std::u16string_view key,
                              std::int32_t value) {
    Write(section, key, value);
}

}  // namespace tovrelo
