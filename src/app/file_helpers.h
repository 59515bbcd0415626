#pragma once
// Path splitting, existence tests and size formatting shared by the windows
// and the catalogue.

#include <string>
#include <string_view>
#include <utility>

namespace tovrelo {

// False for paths of three units or fewer and for directories.
bool FileExists(std::u16string_view path);

std::u16string GetFileName(std::u16string_view path, bool keepExtension);
// The text after the last '.' of the whole path, without the dot.
std::u16string GetFileExtension(std::u16string_view path);
std::u16string GetParentDirectory(std::u16string_view path, bool withSeparator);
// The name in the folder: a '/' between them unless the folder is empty or
// ends in a separator already.
std::u16string JoinPath(std::u16string_view folder, std::u16string_view name);

// The running executable's full path and its directory (ending in the path
// separator); both empty when the system does not tell.
std::pair<std::u16string, std::u16string> GetModulePaths();

// True when the file exists (left untouched unless truncate is set) or could
// be created.
bool EnsureFileExists(std::u16string_view path, bool truncate);

// "0 Bytes", "1 Byte", "1.5 KB", "2 MB", with " [N bytes]" when exactCount.
std::u16string FormatSize(double size, bool exactCount);

}  // namespace tovrelo
