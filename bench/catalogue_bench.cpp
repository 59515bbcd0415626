// The catalogue over a folder as large as a full ROM set: the refresh against a
// plain listing of the same folder, and the rebuild of the shown rows.
//
// TOVRELO_CATALOGUE_FIXTURE names a folder holding "listfull.txt" (MAME's
// driver list), "mame/roms/" with the sets (zips, 7z archives or folders) and,
// for a merged collection, "clones.txt" (MAME's -listclones); bench/run-catalogue
// makes them.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/driver_clones.h"
#include "app/list_files.h"
#include "games/catalogue_refresh.h"
#include "games/clone_list.h"
#include "games/driver_list.h"
#include "games/game_list_model.h"
#include "platform/unicode.h"

namespace tovrelo {
namespace {

std::string FixtureFolder() {
    const char* folder = getenv("TOVRELO_CATALOGUE_FIXTURE");
    return folder != nullptr ? folder : "";
}

struct Fixture {
    MameApplications applications;
    DriverDescriptions drivers;
    SystemDriverSet systemDrivers;
    DriverClones clones;
    std::string romFolder;

    Fixture() {
        const std::string folder = FixtureFolder();
        romFolder = folder + "/mame/roms";
        MameApplication application;
        application.productName = u"MAME";
        application.productVersion = u"0.251";
        application.fullPath = platform::FromUtf8(folder + "/mame/mame");
        applications.push_back(application);
        TextList lines;
        ReadLines(platform::FromUtf8(folder + "/listfull.txt"), lines, false, false, -1);
        for (const auto& line : lines) {
            if (auto pair = ParseDriverListLine(line)) {
                drivers.insert_or_assign(std::move(pair->first), std::move(pair->second));
            }
        }
        lines.clear();
        ReadLines(platform::FromUtf8(folder + "/clones.txt"), lines, false, false, -1);
        for (const auto& line : lines) {
            if (auto pair = ParseCloneListLine(line)) {
                clones.insert_or_assign(std::move(pair->first), std::move(pair->second));
            }
        }
    }

    CatalogueRefresh Refresh() const {
        TextMap iconFiles;
        return RefreshCatalogue(applications, drivers, systemDrivers, iconFiles, {}, clones);
    }
};

const Fixture& TheFixture() {
    static const Fixture fixture;
    return fixture;
}

bool Ready(benchmark::State& state) {
    if (FixtureFolder().empty()) {
        state.SkipWithError("TOVRELO_CATALOGUE_FIXTURE is not set (see bench/run-catalogue)");
        return false;
    }
    return true;
}

// The files directly in a folder, their sizes added up.
std::uint64_t SizeOfFolder(int parent, const char* name) {
    const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd < 0 ? nullptr : fdopendir(fd);
    if (dir == nullptr) {
        return 0;
    }
    std::uint64_t size = 0;
    while (const dirent* entry = readdir(dir)) {
        struct stat info {};
        if (fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode)) {
            size += static_cast<std::uint64_t>(info.st_size);
        }
    }
    closedir(dir);
    return size;
}

// What any program listing the folder has to do: every name with its size,
// a folder's being that of the files in it.
void PlainListingWithSizes(benchmark::State& state) {
    if (!Ready(state)) {
        return;
    }
    const std::string folder = TheFixture().romFolder;
    for (auto _ : state) {
        std::vector<std::pair<std::string, std::uint64_t>> files;
        DIR* dir = opendir(folder.c_str());
        while (const dirent* entry = readdir(dir)) {
            const std::string_view name = entry->d_name;
            struct stat info {};
            if (name == "." || name == ".." || fstatat(dirfd(dir), entry->d_name, &info, 0) != 0) {
                continue;
            }
            if (S_ISREG(info.st_mode)) {
                files.emplace_back(name, static_cast<std::uint64_t>(info.st_size));
            } else if (S_ISDIR(info.st_mode)) {
                files.emplace_back(name, SizeOfFolder(dirfd(dir), entry->d_name));
            }
        }
        closedir(dir);
        benchmark::DoNotOptimize(files.data());
        state.counters["files"] = static_cast<double>(files.size());
    }
}
BENCHMARK(PlainListingWithSizes)->Unit(benchmark::kMillisecond);

void Refresh(benchmark::State& state) {
    if (!Ready(state)) {
        return;
    }
    const Fixture& fixture = TheFixture();
    for (auto _ : state) {
        CatalogueRefresh refresh = fixture.Refresh();
        benchmark::DoNotOptimize(refresh.catalogue.data());
        state.counters["entries"] = static_cast<double>(refresh.catalogue.size());
    }
}
BENCHMARK(Refresh)->Unit(benchmark::kMillisecond);

// The refresh as the window sees it: with the folded texts the rebuilds use.
void RefreshIntoModel(benchmark::State& state) {
    if (!Ready(state)) {
        return;
    }
    const Fixture& fixture = TheFixture();
    GameListModel model;
    for (auto _ : state) {
        model.SetCatalogue(fixture.Refresh().catalogue);
    }
}
BENCHMARK(RefreshIntoModel)->Unit(benchmark::kMillisecond);

// What the model adds to a refresh on its own: the sort order and the folded
// texts of the rows, for the catalogue a refresh found.
void PrepareCatalogue(benchmark::State& state) {
    if (!Ready(state)) {
        return;
    }
    const std::vector<GameEntry> catalogue = TheFixture().Refresh().catalogue;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<GameEntry> entries = catalogue;
        state.ResumeTiming();
        GameListModel::PreparedCatalogue prepared = GameListModel::Prepare(std::move(entries));
        benchmark::DoNotOptimize(prepared);
        state.PauseTiming();
        prepared = {};
        state.ResumeTiming();
    }
    state.counters["entries"] = static_cast<double>(catalogue.size());
}
BENCHMARK(PrepareCatalogue)->Unit(benchmark::kMillisecond);

GameListModel& LoadedModel() {
    static GameListModel model = [] {
        GameListModel loaded;
        loaded.SetCatalogue(TheFixture().Refresh().catalogue);
        return loaded;
    }();
    return model;
}

void RebuildWithFilter(benchmark::State& state, const char16_t* filter) {
    if (!Ready(state)) {
        return;
    }
    GameListModel& model = LoadedModel();
    for (auto _ : state) {
        model.filterText = filter;
        model.RebuildShownEntries();
        benchmark::DoNotOptimize(model.ShownCount());
    }
    state.counters["catalogue"] = static_cast<double>(model.Catalogue().size());
    state.counters["shown"] = static_cast<double>(model.ShownCount());
}
BENCHMARK_CAPTURE(RebuildWithFilter, ThreeLetterFilter, u"Pac")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RebuildWithFilter, EmptyFilter, u"")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tovrelo

BENCHMARK_MAIN();
