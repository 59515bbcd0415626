// Any bytes as MAME's "-listxml" output: the details read from them are whole
// lines, and nothing reads outside its buffers.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "games/game_details.h"
#include "platform/unicode.h"

namespace {

// A plain array, so that it outlives every destructor run at exit.
char folder[] = "/tmp/tovrelo_details_fuzz_XXXXXX";

void RemoveFolder() {
    std::remove((std::string(folder) + "/Output.tmp").c_str());
    std::remove(folder);
}

std::string CapturePath() {
    static const bool made = [] {
        if (mkdtemp(folder) == nullptr) {
            return false;
        }
        std::atexit(RemoveFolder);
        return true;
    }();
    return std::string(made ? folder : "/tmp") + "/Output.tmp";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = CapturePath();
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    const std::u16string text = tovrelo::ReadCaptureDetails(tovrelo::platform::FromUtf8(path));
    if (!text.empty() && (text.size() < 2 || text.compare(text.size() - 2, 2, u"\r\n") != 0)) {
        __builtin_trap();
    }
    return 0;
}
