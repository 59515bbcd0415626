// The driver list capture against MAME writing its "-listfull" into a file on
// its own: what the capture adds (starting, waiting, reading and parsing the
// listing into the descriptions) on top of MAME's own work.
//
// MAME is /usr/games/mame or $MAME; bench/run-capture runs this and reports
// the medians and their ratio.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/list_files.h"
#include "games/mame_capture.h"
#include "platform/unicode.h"

extern char** environ;

namespace tovrelo {
namespace {

std::string MamePath() {
    const char* path = getenv("MAME");
    return path != nullptr ? path : "/usr/games/mame";
}

std::string CaptureFile() {
    char pattern[] = "/tmp/tovrelo-capture-bench-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd >= 0) {
        close(fd);
    }
    return pattern;
}

const std::string& TheCaptureFile() {
    static const std::string path = CaptureFile();
    return path;
}

// What a user would type: mame -listfull > file.
void RunMameIntoFileByShell(const std::string& mame, const std::string& file) {
    const char* argv[] = {"/bin/sh",    "-c",         "\"$0\" -listfull > \"$1\"",
                          mame.c_str(), file.c_str(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) == 0) {
        waitpid(pid, nullptr, 0);
    }
}

void MameListFullIntoFile(benchmark::State& state) {
    const std::string mame = MamePath();
    for (auto _ : state) {
        RunMameIntoFileByShell(mame, TheCaptureFile());
    }
}

void CaptureDriverDescriptionsOfMame(benchmark::State& state) {
    const std::u16string mame = platform::FromUtf8(MamePath());
    const std::u16string capture = platform::FromUtf8(TheCaptureFile());
    // Freeing the maps is no part of a capture; they go after the timing.
    std::vector<DriverDescriptions> results;
    for (auto _ : state) {
        CaptureDriverDescriptions(mame, capture, results.emplace_back());
    }
    state.SetLabel(std::to_string(results.back().size()) + " drivers");
}

// The part that is the capture's own: reading the listing MAME left behind.
void ReadCapturedListing(benchmark::State& state) {
    const std::u16string capture = platform::FromUtf8(TheCaptureFile());
    RunMameIntoFileByShell(MamePath(), TheCaptureFile());
    std::vector<DriverDescriptions> results;
    for (auto _ : state) {
        DriverDescriptions& descriptions = results.emplace_back();
        TextList lines;
        ReadLines(capture, lines, false, false, -1);
        descriptions.reserve(lines.size());
        for (const auto& line : lines) {
            if (auto driver = ParseDriverListLine(line)) {
                descriptions.insert_or_assign(std::move(driver->first), std::move(driver->second));
            }
        }
    }
}

BENCHMARK(MameListFullIntoFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(CaptureDriverDescriptionsOfMame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(ReadCapturedListing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace tovrelo

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    unlink(tovrelo::TheCaptureFile().c_str());
    return 0;
}
