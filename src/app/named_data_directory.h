#pragma once
// A data directory that the user names when starting the program (a portable
// installation on a USB stick, say), in place of the usual one.

#include <string>
#include <string_view>

namespace tovrelo {

struct NamedDataDirectory {
    std::u16string directory;  // absolute, ending in the separator; "" when refused
    int errorNumber = 0;       // why it was refused
};

// A relative name counts from the current directory. A missing directory is
// created when its parent exists; one that cannot be read and written is
// refused, so that no save can fail unseen later.
NamedDataDirectory UseNamedDataDirectory(std::u16string_view name);

}  // namespace tovrelo
