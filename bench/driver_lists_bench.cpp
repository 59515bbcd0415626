// Reads a data folder's Drivers.lst and Clones.lst as a start does, then looks
// every driver up in both, as the catalogue scan does for each listed set, and
// prints the times in milliseconds on one line. One run per process: the
// heap is as fresh as at a start.
//
//   driver_lists_bench DATA_DIRECTORY

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/driver_clones.h"
#include "app/driver_descriptions.h"
#include "platform/unicode.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace tovrelo;
    if (argc != 2) {
        std::fprintf(stderr, "usage: driver_lists_bench DATA_DIRECTORY\n");
        return 1;
    }
    const std::u16string folder = platform::FromUtf8(argv[1]) + u"/";
    const auto start = Clock::now();
    DriverDescriptions descriptions;
    LoadDriverDescriptions(folder + u"Drivers.lst", descriptions);
    const auto driversRead = Clock::now();
    DriverClones clones;
    LoadDriverClones(folder + u"Clones.lst", clones);
    const auto clonesRead = Clock::now();

    // In name order, as a ROM folder lists.
    std::vector<std::u16string> names;
    names.reserve(descriptions.size());
    for (const auto& [name, description] : descriptions) {
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    const auto lookupsStart = Clock::now();
    std::size_t found = 0, clonesFound = 0;
    for (const auto& name : names) {
        found += descriptions.find(name) != descriptions.end() ? 1 : 0;
        clonesFound += clones.find(name) != clones.end() ? 1 : 0;
    }
    const auto lookupsDone = Clock::now();
    if (found != names.size()) {
        std::fprintf(stderr, "driver_lists_bench: a driver read was not found\n");
        return 1;
    }
    std::printf("drivers %.3f clones %.3f lookups %.3f (%zu drivers, %zu clones, %zu found)\n",
                Milliseconds(start, driversRead), Milliseconds(driversRead, clonesRead),
                Milliseconds(lookupsStart, lookupsDone), descriptions.size(), clones.size(),
                clonesFound);
    return 0;
}
