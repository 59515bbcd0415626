#pragma once
// The program's five saved files, each written through the call that writes
// it in the program, with two distinct contents (versions 0 and 1) so that a
// test can tell the old file from the new one.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tovrelo::test {

struct FileSaver {
    const char* fileName;
    // Entries sets the size of the lists; Tovrelo.ini changes one key and
    // keeps whatever else the file holds.
    void (*save)(std::u16string_view path, int version, int entries);
};

// Tovrelo.ini, Apps.xml, Drivers.lst, Clones.lst and System.lst.
extern const FileSaver kFileSavers[5];

// Lines for Tovrelo.ini to keep around the key the saves change, so that its
// saves are as long as those of lists of the given number of entries.
std::string UnrelatedSettings(int entries);

// The file's bytes, or nothing when there is no file.
std::optional<std::string> FileBytes(const std::filesystem::path& path);

// How many entries the directory holds: a save leaves its file and nothing
// else.
std::size_t EntryCount(const std::filesystem::path& directory);

// The file a save of version 1 makes over the given previous file.
std::string NewContent(const FileSaver& saver, const std::optional<std::string>& previous,
                       int entries);

// The saver's own file of version 0, made over lines kept by hand (which
// only Tovrelo.ini keeps).
std::string OlderFile(const FileSaver& saver, int entries);

}  // namespace tovrelo::test
