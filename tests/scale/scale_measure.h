#pragma once
// Wall time and peak resident memory of one scale run, and the summary line
// it prints: the steps with their times, the peak, the input and their ratio.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tovrelo::scale {

// The most memory this process has had resident so far, in bytes. Children
// (the stub MAME, fixture makers) are not counted.
std::uint64_t PeakResidentBytes();

class ScaleReport {
  public:
    explicit ScaleReport(std::string scenario)
        : scenario_(std::move(scenario)), start_(std::chrono::steady_clock::now()) {}

    // Runs the step and notes its wall time and the peak reached by its end.
    void Step(std::string name, const std::function<void()>& step);
    // What the run produced, e.g. "200000 games".
    void SetResult(std::string result) { result_ = std::move(result); }
    void SetInput(std::uint64_t bytes, std::string what);

    // "<scenario>: <result> | <step> <time> (<peak so far>), ... | peak ... |
    // input ... | peak/input ... | total <wall time since the report began>"
    std::string SummaryLine() const;

  private:
    struct StepRecord {
        std::string name;
        double seconds = 0;
        std::uint64_t peakBytes = 0;
    };

    std::string scenario_;
    std::chrono::steady_clock::time_point start_;
    std::string result_;
    std::vector<StepRecord> steps_;
    std::uint64_t inputBytes_ = 0;
    std::string inputWhat_;
};

// "812 ms" below ten seconds, else "12.3 s".
std::string FormatSeconds(double seconds);
// "143 MB", "9.4 MB" below ten.
std::string FormatMegabytes(std::uint64_t bytes);

}  // namespace tovrelo::scale
