#pragma once
// Directories for the program's own files.

#include <string>
#include <string_view>

namespace tovrelo::platform {

// True when the directory exists and this process may create files in it.
bool IsWritableDirectory(std::u16string_view directory);

// Creates the directory and every missing parent; true when it exists
// afterwards.
bool CreateDirectories(std::u16string_view directory);

// The per-user place for an application's files, ending in the separator:
// $XDG_DATA_HOME/<name>/ when that variable holds an absolute path, else
// $HOME/.local/share/<name>/; "" when neither is known. Not created here.
std::u16string UserDataDirectory(std::u16string_view applicationName);

}  // namespace tovrelo::platform
