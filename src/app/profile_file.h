#pragma once
// The classic initialisation-file format: "[Section]" lines followed by
// "key=value" lines. Section and key names match ignoring the case of A-Z;
// every line the program does not change is kept as it was. Files are UTF-8
// with CR LF line ends and are replaced atomically on every write.

#include <optional>
#include <string>
#include <string_view>

namespace tovrelo {

// The value of the key, trimmed and without enclosing quotes, cut to 254
// units; nothing when the file, section or key is absent.
std::optional<std::u16string> ReadProfileString(std::u16string_view path,
                                                std::u16string_view section,
                                                std::u16string_view key);

// Sets the key, creating the file and the section as needed. False when the
// file could not be written; it is then left as it was.
bool WriteProfileString(std::u16string_view path, std::u16string_view section,
                        std::u16string_view key, std::u16string_view value);

}  // namespace tovrelo
