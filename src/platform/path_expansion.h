#pragma once
// How MAME reads a directory named in its settings on this system, so that the
// catalogue looks where MAME itself looks.

#include <string>
#include <string_view>

namespace tovrelo::platform {

// POSIX: a leading "~" (alone or before a separator) becomes $HOME, and every
// $NAME or ${NAME} the value of that environment variable, "" when it is not
// set. A "$" that starts no name, and "${" without its "}", stay as they are.
// Windows: the text as it is.
std::u16string ExpandPathVariables(std::u16string_view path);

// POSIX: the text begins with the separator. Windows: it holds ":\" anywhere.
bool IsAbsolutePathText(std::u16string_view path);

}  // namespace tovrelo::platform
