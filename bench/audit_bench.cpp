// The audit of a whole ROM folder, one zip per machine, each in a process of
// its own. One line of figures per run.
//
//   audit_bench fixture LISTING FACTS_FILE ROM_FOLDER
//   audit_bench facts LISTING FACTS_FILE EXECUTABLE
//   audit_bench audit FACTS_FILE ROM_FOLDER [KEPT_FILE]
//
// fixture: reads MAME's -listxml into a facts file (named for the
// executable /usr/games/mame) and writes, for every machine, a stored zip
// holding one byte under each of its ROM names (an empty zip for a machine
// without ROMs). facts: the facts file alone, for another executable (the
// main window's timing with an audit under way). audit: reads the
// facts, lists the folder's sets, and judges every set in listing order;
// "seconds" is the audit alone (listing included), "facts_seconds" the
// reading of the facts before it. With KEPT_FILE, the directories kept
// there are read (within "seconds") and used, and the file is replaced
// afterwards, as the program does between starts.

#include <minizip/zip.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/machine_facts_file.h"
#include "app/set_directories_file.h"
#include "games/audit_worker.h"
#include "games/listxml_stream.h"
#include "games/on_two_cores.h"
#include "games/rom_audit.h"
#include "platform/directory_files.h"
#include "platform/file_stamp.h"
#include "platform/unicode.h"

namespace {

using Clock = std::chrono::steady_clock;
using tovrelo::platform::FromUtf8;
using tovrelo::platform::ToUtf8;

constexpr const char16_t* kExecutable = u"/usr/games/mame";

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long PeakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool WriteZip(const std::string& path, const tovrelo::MachineFact& machine) {
    if (machine.roms.empty()) {
        // The end record alone.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write("PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22);
        return static_cast<bool>(out);
    }
    zipFile archive = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (archive == nullptr) {
        return false;
    }
    static const char kByte = 'x';
    bool ok = true;
    for (const auto& rom : machine.roms) {
        const zip_fileinfo info{};
        // Stored: the audit reads the directory alone.
        ok = ok &&
             zipOpenNewFileInZip64(archive, ToUtf8(rom.name).c_str(), &info, nullptr, 0, nullptr, 0,
                                   nullptr, 0, 0, 0) == ZIP_OK &&
             zipWriteInFileInZip(archive, &kByte, 1) == ZIP_OK &&
             zipCloseFileInZip(archive) == ZIP_OK;
    }
    return zipClose(archive, nullptr) == ZIP_OK && ok;
}

int Fixture(const char* listing, const char* factsPath, const std::string& folder,
            const std::u16string& executable = kExecutable) {
    const auto stamp = tovrelo::platform::StampOfFile(executable);
    tovrelo::MachineFactsWriter writer(FromUtf8(factsPath),
                                       stamp.value_or(tovrelo::platform::FileStamp{}), executable);
    long zips = 0;
    tovrelo::ListXmlStream stream([&](tovrelo::MachineFact&& machine) {
        if (!folder.empty() && WriteZip(folder + "/" + ToUtf8(machine.name) + ".zip", machine)) {
            ++zips;
        }
        writer.Add(machine);
    });
    std::ifstream in(listing, std::ios::binary);
    std::vector<char> buffer(1 << 20);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        stream.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
    }
    stream.Finish();
    const bool ok = writer.Commit(stream.Build(), stream.BytesRead());
    std::printf("mode=fixture ok=%d zips=%ld machines=%llu\n", ok, zips,
                static_cast<unsigned long long>(stream.MachinesRead()));
    return ok ? 0 : 1;
}

int Audit(const char* factsPath, const char* folder, const char* keptPath) {
    auto start = Clock::now();
    tovrelo::MachineTable machines;
    const bool read = tovrelo::ReadMachineFacts(FromUtf8(factsPath), kExecutable,
                                                [&](tovrelo::MachineFact&& machine) {
                                                    const std::u16string name = machine.name;
                                                    machines.emplace(name, std::move(machine));
                                                });
    const double factsSeconds = SecondsSince(start);
    start = Clock::now();
    tovrelo::KeptDirectories kept;
    if (keptPath != nullptr) {
        kept = tovrelo::ReadSetDirectories(FromUtf8(keptPath));
    }
    std::vector<tovrelo::platform::ListedEntry> entries;
    // Names alone, as the catalogue lists its sets for the audit (their sizes
    // wait until their rows are shown).
    tovrelo::platform::ListFilesAndFolders(FromUtf8(folder), {".zip"}, entries,
                                           tovrelo::platform::ListedSizes::kLater);
    // As the program's audit does it: the listed sets in two halves, each
    // judged on a core of its own with what it read kept apart.
    std::vector<std::u16string> names;
    names.reserve(entries.size());
    for (const auto& entry : entries) {
        std::u16string name = entry.path.substr(entry.path.rfind(u'/') + 1);
        name.resize(name.size() - 4);
        names.push_back(std::move(name));
    }
    struct Half {
        std::unique_ptr<tovrelo::RomSetContents> sets;
        tovrelo::AuditMemo memo;
        long counts[4] = {};
    };
    Half halves[2];
    tovrelo::OnTwoCores(
        names.size(), tovrelo::kAuditedOnTwoCores, [&](std::size_t from, std::size_t to) {
            Half& half = halves[from == 0 ? 0 : 1];
            half.sets = std::make_unique<tovrelo::RomSetContents>(
                std::vector<std::u16string>{FromUtf8(folder)}, std::function<bool()>{},
                keptPath != nullptr ? &kept : nullptr);
            for (std::size_t i = from; i < to; ++i) {
                ++half.counts[static_cast<int>(
                    tovrelo::AuditMachine(machines, names[i], *half.sets, &half.memo).state)];
            }
        });
    long counts[4] = {};
    for (const Half& half : halves) {
        for (int k = 0; k < 4; ++k) {
            counts[k] += half.counts[k];
        }
    }
    const double seconds = SecondsSince(start);
    if (keptPath != nullptr) {
        tovrelo::KeptDirectories lookedAt;
        for (const Half& half : halves) {
            if (half.sets) {
                lookedAt.merge(half.sets->LookedAt());
            }
        }
        tovrelo::WriteSetDirectories(FromUtf8(keptPath), lookedAt);
    }
    std::printf(
        "mode=audit ok=%d sets=%zu unknown=%ld complete=%ld incomplete=%ld needs=%ld "
        "facts_seconds=%.3f seconds=%.3f peak_rss_kb=%ld\n",
        read, entries.size(), counts[0], counts[1], counts[2], counts[3], factsSeconds, seconds,
        PeakResidentKilobytes());
    return read ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "fixture" && argc == 5) {
        return Fixture(argv[2], argv[3], argv[4]);
    }
    if (mode == "facts" && argc == 5) {
        return Fixture(argv[2], argv[3], "", FromUtf8(argv[4]));
    }
    if (mode == "audit" && (argc == 4 || argc == 5)) {
        return Audit(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
    }
    std::fprintf(stderr,
                 "usage: audit_bench fixture LISTING FACTS ROMS | audit FACTS ROMS [KEPT]\n");
    return 2;
}
