// mame.ini of any content: the directories read from it are all absolute and
// end in the separator, and nothing reads outside its buffers.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "games/mame_ini.h"
#include "platform/unicode.h"

namespace {

// A plain array, so that it outlives every destructor run at exit.
char folder[] = "/tmp/tovrelo_mame_ini_fuzz_XXXXXX";

void RemoveFolder() {
    std::remove((std::string(folder) + "/mame.ini").c_str());
    std::remove(folder);
}

const char* Folder() {
    static const bool made = [] {
        setenv("TOVRELO_FUZZ_ROOT", "/fuzz", 1);
        if (mkdtemp(folder) == nullptr) {
            return false;
        }
        std::atexit(RemoveFolder);
        return true;
    }();
    return made ? folder : "/tmp";
}

void WriteWhole(const std::string& path, const std::uint8_t* data, std::size_t size) {
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

void Check(const tovrelo::TextList& directories) {
    for (const auto& directory : directories) {
        if (directory.empty() || directory.front() != u'/' || directory.back() != u'/') {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string folderText = Folder();
    WriteWhole(folderText + "/mame.ini", data, size);
    const tovrelo::MameDirectories directories =
        tovrelo::ReadMameDirectories(tovrelo::platform::FromUtf8(folderText), {});
    Check(directories.artworkDirectories);
    Check(directories.romDirectories);
    Check({directories.stateDirectory});
    Check(directories.snapshotDirectories);
    if (directories.snapshotDirectories.empty()) {
        __builtin_trap();  // MAME always has somewhere to put its snapshots
    }
    return 0;
}
