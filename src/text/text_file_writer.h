#pragma once
// Whole-text file writing and the directory test.

#include <string_view>

namespace tovrelo {

// Writes the text as UTF-8 without a byte-order mark. The file is replaced
// atomically, so a failure leaves the previous file as it was. Every caller
// asks for UTF-8; the flag is kept for their sake.
bool WriteTextFile(std::u16string_view path, std::u16string_view text, bool utf8 = true);

// False for UNC paths ("\\server\share") and paths of two units or fewer.
// There are no drive types on POSIX: anything else is local.
bool IsLocalPath(std::u16string_view path);

bool IsDirectory(std::u16string_view path);

}  // namespace tovrelo
