/*
 * Turns main's arguments, argv[0] first, into core text one at a time through FromNativeBytes,
 * keeping their order.
 */
#include "platform/program_arguments.h"

#include "platform/unicode.h"

namespace tovrelo::platform {

std::vector<std::u16string> ProgramArguments(int argc, const char* const* argv) {
    std::vector<std::u16string> arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.push_back(FromNativeBytes(argv[i]));
    }
    return arguments;
}

}  // namespace tovrelo::platform
