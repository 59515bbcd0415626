/*
 * Times each step of a scale run on the steady clock and samples the process's peak resident size
 * at the end of each step. SummaryLine then folds the steps, the overall peak, the input size and
 * the wall time since the report was made into one line. It reads whatever Step and SetInput have
 * recorded so far, so it is called last.
 */
#include "scale/scale_measure.h"

#include <sys/resource.h>

#include <cstdio>

namespace tovrelo::scale {

std::uint64_t PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux counts in kilobytes.
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
}

void ScaleReport::Step(std::string name, const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // ru_maxrss is a high-water mark, so each step records the peak reached by its end, not what
    // that step alone used.
    steps_.push_back({std::move(name), elapsed.count(), PeakResidentBytes()});
}

void ScaleReport::SetInput(std::uint64_t bytes, std::string what) {
    inputBytes_ = bytes;
    inputWhat_ = std::move(what);
}

std::string ScaleReport::SummaryLine() const {
    std::string line = scenario_ + ": " + result_ + " |";
    const char* separator = " ";
    for (const auto& step : steps_) {
        line += separator + step.name + " " + FormatSeconds(step.seconds) + " (" +
                FormatMegabytes(step.peakBytes) + ")";
        separator = ", ";
    }
    const std::uint64_t peak = PeakResidentBytes();
    line += " | peak " + FormatMegabytes(peak);
    line += " | input " + FormatMegabytes(inputBytes_) + " " + inputWhat_;
    // With no input set, the ratio is left out rather than divided by zero; a peak of 150 MB over
    // 50 MB of input prints "3.0".
    if (inputBytes_ != 0) {
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, "%.1f",
                      static_cast<double>(peak) / static_cast<double>(inputBytes_));
        line += std::string(" | peak/input ") + ratio;
    }
    const std::chrono::duration<double> total = std::chrono::steady_clock::now() - start_;
    return line + " | total " + FormatSeconds(total.count());
}

std::string FormatSeconds(double seconds) {
    char text[32];
    // 2.5 seconds prints "2500 ms", and 12.34 seconds prints "12.3 s".
    if (seconds < 10) {
        std::snprintf(text, sizeof text, "%.0f ms", seconds * 1000);
    } else {
        std::snprintf(text, sizeof text, "%.1f s", seconds);
    }
    return text;
}

std::string FormatMegabytes(std::uint64_t bytes) {
    const double megabytes = static_cast<double>(bytes) / (1024.0 * 1024.0);
    char text[32];
    // 9.44 MB prints "9.4 MB", while 143.6 MB prints "144 MB".
    std::snprintf(text, sizeof text, megabytes < 10 ? "%.1f MB" : "%.0f MB", megabytes);
    return text;
}

}  // namespace tovrelo::scale
