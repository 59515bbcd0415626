#include "app/executable_choice.h"

#include "app/file_helpers.h"
#include "text/text_functions.h"

namespace tovrelo {

std::u16string ExecutablePathForChoice(std::u16string_view chosenPath) {
    std::u16string path(chosenPath);
#ifdef _WIN32
    if (!path.empty() && !EqualsIgnoringAsciiCase(GetFileExtension(path), u"exe")) {
        path += u".exe";
    }
#endif
    return path;
}

}  // namespace tovrelo
