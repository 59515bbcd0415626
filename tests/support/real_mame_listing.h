#pragma once
// Debian's MAME's whole machine list (-listxml, some 270 MB that take MAME
// half a minute), asked for once per build folder and kept there for every
// later test run: never in the repository.

#include <filesystem>
#include <optional>

namespace tovrelo::test {

inline constexpr const char* kDebianMame = "/usr/games/mame";

// The kept listing of the MAME at kDebianMame, made now when there is none
// for this build of it yet (two test processes asking at once make it
// once); nothing when that MAME is missing or did not answer.
std::optional<std::filesystem::path> RealMameListing();

}  // namespace tovrelo::test
