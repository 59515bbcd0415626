/*
 * Produces the -listxml output of the installed Debian MAME once per executable stamp, keeps it in
 * the test cache, and returns its path. It returns nothing when MAME is absent or its run fails. A
 * lock file makes test processes take turns, so one runs MAME while the others wait and then find
 * the finished listing.
 */
#include "support/real_mame_listing.h"

#include <chrono>
#include <string>
#include <system_error>

#include "platform/file_lock.h"
#include "platform/file_stamp.h"
#include "platform/process.h"
#include "support/temporary_directory.h"

namespace tovrelo::test {
namespace {

namespace fs = std::filesystem;

// MAME answers in half a minute; a loaded machine takes longer.
constexpr std::chrono::minutes kListingTimeLimit{10};

}  // namespace

std::optional<fs::path> RealMameListing() {
    const auto stamp = platform::StampOfFile(PathText(kDebianMame));
    if (!stamp) {
        return std::nullopt;
    }
    const fs::path folder = fs::path(TOVRELO_TEST_CACHE_DIR) / "real-mame";
    std::error_code error;
    fs::create_directories(folder, error);
    // Named after the executable's stamp: another MAME build makes another.
    const fs::path listing = folder / ("listxml-" + std::to_string(stamp->size) + "-" +
                                       std::to_string(stamp->modified) + ".xml");
    const platform::FileLock lock(PathText(folder / "listxml.lock"), kListingTimeLimit);
    // The check happens under the lock, so a process that waited finds the listing another one has
    // just finished.
    if (fs::exists(listing, error)) {
        return listing;
    }
    // Output goes to a .part file that is renamed only after a clean exit with some output. A
    // killed, timed-out or empty run therefore leaves no listing for later calls to reuse.
    const fs::path part = fs::path(listing).concat(".part");
    const auto outcome = platform::RunWithOutputToFile(
        {PathText(kDebianMame), u"-listxml"}, u"/usr/games", PathText(part), kListingTimeLimit);
    if (outcome != platform::ProcessOutcome::kExited || fs::file_size(part, error) == 0) {
        fs::remove(part, error);
        return std::nullopt;
    }
    fs::rename(part, listing, error);
    return error ? std::nullopt : std::optional<fs::path>(listing);
}

}  // namespace tovrelo::test
