// Runs one scale scenario and prints its summary line: wall time of each
// step, peak resident memory and its ratio to the input. Exits non-zero on a
// wrong result; times and memory are reported, never judged.
//
// Usage: tovrelo_scale_run SCENARIO SCRATCH_FOLDER

#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>

#include "scale/scale_scenarios.h"
#include "scale/scale_support.h"

namespace {

using tovrelo::scale::Scenario;

struct NamedScenario {
    std::string_view name;
    Scenario run;
};

constexpr std::array<NamedScenario, 4> kScenarios = {{
    {"catalogue_200000_zips", tovrelo::scale::RunCatalogue},
    {"listfull_100_mb", tovrelo::scale::RunListFull},
    {"garbage_output", tovrelo::scale::RunGarbageOutput},
    {"registry_50_mb", tovrelo::scale::RunRegistry},
}};

int Usage() {
    std::fprintf(stderr, "usage: tovrelo_scale_run SCENARIO SCRATCH_FOLDER\nscenarios:");
    for (const auto& scenario : kScenarios) {
        std::fprintf(stderr, " %.*s", static_cast<int>(scenario.name.size()), scenario.name.data());
    }
    std::fprintf(stderr, "\n");
    return 2;
}

int Run(const NamedScenario& scenario, const std::filesystem::path& folder) {
    const std::string name(scenario.name);
    tovrelo::scale::ScaleReport report(name);
    try {
        const std::filesystem::path scratch = tovrelo::scale::PrepareScratch(folder);
        scenario.run(scratch, report);
        // A passed run leaves nothing behind; a failed one keeps its files to look at.
        std::filesystem::remove_all(scratch);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: FAILED: %s (files kept in %s)\n", name.c_str(), error.what(),
                     folder.string().c_str());
        return 1;
    }
    std::printf("%s\n", report.SummaryLine().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return Usage();
    }
    for (const auto& scenario : kScenarios) {
        if (scenario.name == argv[1]) {
            return Run(scenario, argv[2]);
        }
    }
    return Usage();
}
