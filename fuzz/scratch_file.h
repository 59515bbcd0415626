#pragma once
// One file in a folder of the fuzz run's own in memory (/dev/shm), rewritten
// for every input and removed with the folder when the run ends.

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace fuzz {

namespace detail {
// Plain arrays, so that they outlive every destructor run at exit.
inline char folder[] = "/dev/shm/tovrelo_fuzz_XXXXXX";
inline char file[sizeof folder + 64] = "";

inline void Remove() {
    std::remove(file);
    std::remove(folder);
}
}  // namespace detail

// The path of the scratch file named name (the first call's name counts).
inline std::string ScratchFilePath(const char* name) {
    static const bool made = [name] {
        if (mkdtemp(detail::folder) == nullptr) {
            std::strcpy(detail::folder, "/tmp");
        }
        std::snprintf(detail::file, sizeof detail::file, "%s/%s", detail::folder, name);
        std::atexit(detail::Remove);
        return true;
    }();
    (void)made;
    return detail::file;
}

inline void WriteWhole(const std::string& path, std::string_view bytes) {
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
}

}  // namespace fuzz
