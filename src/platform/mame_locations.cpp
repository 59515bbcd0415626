/*
 * Lists the mame.ini files read after the one beside MAME: none on Windows; on POSIX the user's
 * file under a set, non-empty HOME, then the one in /etc/mame.
 */
#include "platform/mame_locations.h"

#include "platform/file_system.h"

namespace tovrelo::platform {

#ifdef _WIN32

std::vector<std::u16string> MameIniFallbackPaths() {
    return {};
}

#else

std::vector<std::u16string> MameIniFallbackPaths() {
    std::vector<std::u16string> paths;
    if (const auto home = EnvironmentVariable("HOME"); home && !home->empty()) {
        paths.push_back(*home + u"/.mame/mame.ini");
    }
    paths.push_back(u"/etc/mame/mame.ini");
    return paths;
}

#endif

}  // namespace tovrelo::platform
