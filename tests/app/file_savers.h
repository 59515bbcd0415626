#pragma once
// The program's five saved files, each written through the call that writes
// it in the program, with two distinct contents (versions 0 and 1) so that a
// test can tell the old file from the new one.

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

}  // namespace tovrelo::test
