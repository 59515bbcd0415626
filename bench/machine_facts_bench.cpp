// Reading MAME's whole -listxml output into machine facts, against our own
// markup walk of the same file loaded whole, each in a process of its own so
// that its peak memory is its own. One line of figures per run.
//
//   machine_facts_bench idle
//   machine_facts_bench walk LISTING
//   machine_facts_bench facts LISTING FACTS_FILE
//   machine_facts_bench capture MAME FACTS_FILE
//   machine_facts_bench summary FACTS_FILE EXECUTABLE
//   machine_facts_bench read FACTS_FILE EXECUTABLE
//
// walk: the listing loaded whole as one markup document, then every machine
// read with every child visited (the same reading of a machine element as
// the facts'). facts: the listing read piece by piece from the file, as the
// capture reads MAME's output from its pipe, into a facts file, keeping what
// the program's worker keeps of each machine for the windows. capture: the
// same from a MAME run through the pipe. summary and read: the facts file
// read back, the summary alone or every machine.

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/machine_facts_file.h"
#include "games/listxml_machine.h"
#include "games/listxml_stream.h"
#include "games/machine_facts_capture.h"
#include "markup/markup_document.h"
#include "platform/file_stamp.h"
#include "platform/unicode.h"

namespace {

using Clock = std::chrono::steady_clock;
using tovrelo::platform::FromUtf8;

struct Tally {
    long machines = 0;
    long roms = 0;
    long systemMachines = 0;

    void Add(const tovrelo::MachineFact& machine) {
        ++machines;
        roms += static_cast<long>(machine.roms.size());
        systemMachines += tovrelo::IsSystemMachine(machine) ? 1 : 0;
    }
};

long PeakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Report(const char* mode, bool ok, Clock::time_point start, const Tally& tally) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("mode=%s ok=%s machines=%ld roms=%ld system=%ld seconds=%.3f peak_rss_kb=%ld\n",
                mode, ok ? "yes" : "no", tally.machines, tally.roms, tally.systemMachines, seconds,
                PeakResidentKilobytes());
}

bool Walk(const char* listing, Tally& tally) {
    tovrelo::MarkupDocument document;
    if (!document.LoadFile(FromUtf8(listing)) || !document.FindElement(u"mame")) {
        return false;
    }
    document.IntoElement();
    while (document.FindElement(u"machine")) {
        tovrelo::MachineFact machine;
        if (tovrelo::ReadMachineElement(document, machine)) {
            tally.Add(machine);
        }
    }
    return true;
}

bool Facts(const char* listing, const char* factsPath, Tally& tally) {
    const int fd = open(listing, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    tovrelo::MachineFactsWriter writer(FromUtf8(factsPath), {1, 2}, FromUtf8(listing));
    // What the program's worker keeps of each machine meanwhile, for the windows.
    tovrelo::MachineSummaries summaries;
    tovrelo::ListXmlStream stream([&](tovrelo::MachineFact&& machine) {
        tally.Add(machine);
        summaries.insert_or_assign(
            machine.name,
            tovrelo::MachineSummary{tovrelo::MachineFlagsOf(machine), machine.driverStatus});
        writer.Add(machine);
    });
    std::string piece(64 * 1024, '\0');
    for (ssize_t n; (n = read(fd, piece.data(), piece.size())) > 0;) {
        stream.Feed(std::string_view(piece.data(), static_cast<std::size_t>(n)));
    }
    close(fd);
    stream.Finish();
    return writer.Commit(stream.Build(), stream.BytesRead());
}

bool Capture(const char* mame, const char* factsPath, Tally& tally) {
    tovrelo::FactsCaptureOptions options;
    options.visit = [&](const tovrelo::MachineFact& machine) { tally.Add(machine); };
    return tovrelo::CaptureMachineFacts(FromUtf8(mame), FromUtf8(factsPath), options) ==
           tovrelo::FactsCapture::kCaptured;
}

bool Summary(const char* factsPath, const char* executable, Tally& tally) {
    const auto summary =
        tovrelo::ReadMachineFactsSummary(FromUtf8(factsPath), FromUtf8(executable));
    tally.systemMachines = summary ? static_cast<long>(summary->systemMachines.size()) : 0;
    return summary.has_value();
}

bool ReadBack(const char* factsPath, const char* executable, Tally& tally) {
    return tovrelo::ReadMachineFacts(FromUtf8(factsPath), FromUtf8(executable),
                                     [&](tovrelo::MachineFact&& machine) { tally.Add(machine); });
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    const auto start = Clock::now();
    Tally tally;
    bool ok = false;
    if (mode == "idle" && argc == 2) {
        ok = true;
    } else if (mode == "walk" && argc == 3) {
        ok = Walk(argv[2], tally);
    } else if (mode == "facts" && argc == 4) {
        ok = Facts(argv[2], argv[3], tally);
    } else if (mode == "capture" && argc == 4) {
        ok = Capture(argv[2], argv[3], tally);
    } else if (mode == "summary" && argc == 4) {
        ok = Summary(argv[2], argv[3], tally);
    } else if (mode == "read" && argc == 4) {
        ok = ReadBack(argv[2], argv[3], tally);
    } else {
        std::fprintf(stderr, "usage: see the head of machine_facts_bench.cpp\n");
        return 2;
    }
    Report(argv[1], ok, start, tally);
    return ok ? 0 : 1;
}
