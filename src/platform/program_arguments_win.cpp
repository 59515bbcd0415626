#include "platform/program_arguments.h"

#include <windows.h>

// After windows.h, which it builds on.
#include <shellapi.h>

#include "platform/file_system.h"
#include "platform/unicode.h"

namespace tovrelo::platform {

std::vector<std::u16string> ProgramArguments(int argc, const char* const* argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::u16string> arguments;
    if (wide == nullptr) {
        // No memory for the split: what main was given is the next best.
        for (int i = 0; i < argc; ++i) {
            arguments.push_back(FromUtf8(argv[i]));
        }
        return arguments;
    }
    for (int i = 0; i < count; ++i) {
        arguments.push_back(FromWidePath(wide[i]));
    }
    LocalFree(wide);
    return arguments;
}

}  // namespace tovrelo::platform
