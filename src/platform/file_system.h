#pragma once
// Files and directories, with paths given as UTF-16 text and converted to the
// native form here only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tovrelo::platform {

// The separator of path components on this system.
#ifdef _WIN32
inline constexpr char16_t kPathSeparator = u'\\';
#else
inline constexpr char16_t kPathSeparator = u'/';
#endif

// POSIX: without loss both ways, also for names that are not valid UTF-8 (see
// FromNativeBytes). Windows: UTF-8, for the C library's narrow calls; the
// system's own calls take the wide form (WidePath).
std::string NativePath(std::u16string_view path);
std::u16string FromNativePath(std::string_view path);

#ifdef _WIN32
// The path as the wide-character file API takes it: from MAX_PATH - 12 units
// on in its long form, "\\?\C:\..." or "\\?\UNC\server\share\..." (made
// full first, since the system then takes it as it is), so that folders
// nested past MAX_PATH can be made, written and listed.
std::wstring WidePath(std::u16string_view path);
// The system's full form of a path: "/" turned into "\", "." and ".."
// resolved, counted from the current directory (of its drive) when it is
// relative; "" when there is none. The long form needs it, since the system
// takes a long path as it is.
std::wstring FullWidePath(const std::wstring& path);
// The text as it is, for what is no file system path to the system: a
// command line, a working directory, a part of a name.
std::wstring WideText(std::u16string_view text);
std::u16string FromWidePath(std::wstring_view path);

// errno's value for what GetLastError() says, for callers that report errno.
int ErrnoFromLastError();
#endif

// True when the path names an existing directory (links followed).
bool IsExistingDirectory(std::u16string_view path);

// True when anything exists under the path.
bool PathExists(std::u16string_view path);

// The whole content of a regular file, or nothing when it cannot be read.
std::optional<std::string> ReadFileBytes(std::u16string_view path);

// Replaces the file with the given bytes so that readers and a crash at any
// moment see either the old or the new content: the bytes go to a temporary
// file in the same directory, are flushed to the medium, and the temporary
// file is renamed over the old one. On failure the old file is untouched and
// errno tells why.
bool ReplaceFileContents(std::u16string_view path, std::string_view bytes);

// Creates the file when it is missing, or empties it when truncate is set.
bool CreateOrTruncateFile(std::u16string_view path, bool truncate);

bool RemoveFile(std::u16string_view path);

struct DirectoryEntry {
    std::u16string name;
    bool isDirectory = false;
    std::uint64_t size = 0;
};

// Calls visit for every entry of the directory except "." and "..", in the
// order the system returns them. False when the directory cannot be read.
bool ListDirectory(std::u16string_view directory,
                   const std::function<void(const DirectoryEntry&)>& visit);

// Full path of the running executable, or "" when the system does not say.
std::u16string ExecutablePath();

// The value of an environment variable, or nothing when it is not set; its
// bytes are taken as a path's.
std::optional<std::u16string> EnvironmentVariable(std::string_view name);

// The system's message for an error number, on one line.
std::u16string ErrorMessage(int errorNumber);

}  // namespace tovrelo::platform
