#pragma once
// What every scale run needs around the core: its scratch folder, fixtures
// made in a child process (so their memory is not the run's), stub MAME
// installations, seeded random files and the checks of the results.

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tovrelo::scale {

// A wrong result: the run prints it and fails.
class ScaleFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

void Require(bool condition, std::string_view what);

// For checks made once per item of millions: the message is only made for a
// failure.
template <typename Describe>
requires std::invocable<Describe>
void Require(bool condition, Describe describe) {
    if (!condition) {
        throw ScaleFailure(describe());
    }
}

// Empties the folder, creating it when missing; returns its absolute path.
std::filesystem::path PrepareScratch(const std::filesystem::path& folder);

// Runs work in a forked child and waits for it; a throw there fails the run.
void RunInChild(const std::function<void()>& work);

// Makes folder/name start the built stub MAME (a link to it: the stub finds
// its steering files beside the path it was started by).
std::filesystem::path InstallStubMame(const std::filesystem::path& folder,
                                      std::string_view name = "mame");

// Seeded bytes, the same on every run.
void WriteRandomBytes(const std::filesystem::path& path, std::uint64_t size, unsigned seed);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// Compares two files piece by piece, without holding either whole.
bool SameContents(const std::filesystem::path& a, const std::filesystem::path& b);

std::u16string PathText(const std::filesystem::path& path);
std::u16string CoreText(std::string_view utf8);

}  // namespace tovrelo::scale
