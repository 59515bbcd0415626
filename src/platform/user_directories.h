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

// POSIX: the path as it is when it begins with the separator, else counted
// from the current directory. Windows: the system's full form of the path
// (see FullWidePath): "D:data" counts from the current directory of drive
// D:, "\data" from the root of the current drive. "" when that is unknown,
// with errno set.
std::u16string AbsolutePath(std::u16string_view path);

// Makes a directory that a user named ready for the program's files: it is
// created (POSIX: mode 0777 less the umask) when it is missing and its parent
// exists, never a whole chain of parents, so that a mistyped name does not
// leave folders about. 0 when it exists afterwards and this process may read
// and create files in it, else the errno value that says why not (ENOTDIR
// for a file in its place or in its parent's).
int PrepareNamedDirectory(std::u16string_view directory);

// The per-user place for an application's files, ending in the separator.
// POSIX: $XDG_DATA_HOME/<name>/ when that variable holds an absolute path,
// else $HOME/.local/share/<name>/. Windows: %LOCALAPPDATA%\<name>\. "" when
// neither is known. Not created here.
std::u16string UserDataDirectory(std::u16string_view applicationName);

}  // namespace tovrelo::platform
