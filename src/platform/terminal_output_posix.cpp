/*
 * Writes the bytes unchanged to stdout or stderr and flushes at once, so they show up before any
 * output that follows.
 */
#include "platform/terminal_output.h"

#include <cstdio>

namespace tovrelo::platform {

void WriteToTerminal(std::string_view bytes, bool toError) {
    std::FILE* stream = toError ? stderr : stdout;
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

}  // namespace tovrelo::platform
