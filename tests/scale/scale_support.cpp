/*
 * Helpers shared by the scale runs: checks that throw ScaleFailure, a scratch folder emptied
 * before each run, and fixtures made in a forked child. The child's memory never enters the
 * parent's RUSAGE_SELF peak. The file also provides stub MAME links, seeded random files and file
 * comparison one piece at a time. A failure anywhere reaches the caller as an exception.
 */
#include "scale/scale_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

#include "platform/unicode.h"
#include "support/stub_mame.h"
#include "support/temporary_directory.h"

namespace tovrelo::scale {

namespace fs = std::filesystem;

void Require(bool condition, std::string_view what) {
    if (!condition) {
        throw ScaleFailure(std::string(what));
    }
}

fs::path PrepareScratch(const fs::path& folder) {
    const fs::path absolute = fs::absolute(folder);
    fs::remove_all(absolute);
    fs::create_directories(absolute);
    return absolute;
}

void RunInChild(const std::function<void()>& work) {
    // Buffered output is flushed before the fork; otherwise both processes would hold a copy of it
    // and write it twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    Require(child >= 0, "cannot start the fixture maker");
    if (child == 0) {
        int code = 0;
        try {
            work();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "fixture: %s\n", error.what());
            code = 1;
        }
        std::fflush(nullptr);
        // The parent's exit handlers are not the child's to run.
        _exit(code);
    }
    int status = 0;
    // The wait is retried while a signal interrupts it.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal, or one whose work threw, fails the run here; the child has
    // already printed its own message to stderr.
    Require(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the fixture could not be made");
}

fs::path InstallStubMame(const fs::path& folder, std::string_view name) {
    const fs::path stub = test::StubMameBinary();
    Require(!stub.empty() && fs::exists(stub), "the stub MAME was not built");
    fs::create_directories(folder);
    const fs::path executable = folder / name;
    // The stub is linked rather than copied, because the stub looks for its steering files beside
    // the path it was started by.
    fs::create_symlink(stub, executable);
    return executable;
}

void WriteRandomBytes(const fs::path& path, std::uint64_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Bytes are filled and written 1 MiB at a time, so a size of 2.5 MiB is written as pieces of
    // 1, 1 and 0.5 MiB. Only the low byte of each draw is kept, so one seed always yields the same
    // bytes.
    std::vector<char> piece(1 << 20);
    for (std::uint64_t written = 0; written < size;) {
        const std::size_t count =
            static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), size - written));
        for (std::size_t i = 0; i < count; ++i) {
            piece[i] = static_cast<char>(generator() & 0xFF);
        }
        out.write(piece.data(), static_cast<std::streamsize>(count));
        written += count;
    }
    Require(out.good(), "cannot write " + path.string());
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    test::WriteBytes(path, bytes);
    Require(fs::exists(path) && fs::file_size(path) == bytes.size(),
            "cannot write " + path.string());
}

bool SameContents(const fs::path& a, const fs::path& b) {
    std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
    // Files of different sizes are reported as different before any byte is read.
    if (!first || !second || fs::file_size(a) != fs::file_size(b)) {
        return false;
    }
    std::vector<char> pieceA(1 << 20), pieceB(1 << 20);
    // The loop stops when the first file is exhausted. Because the sizes are equal, the second
    // file runs out in the same round with the same short gcount.
    while (first) {
        first.read(pieceA.data(), static_cast<std::streamsize>(pieceA.size()));
        second.read(pieceB.data(), static_cast<std::streamsize>(pieceB.size()));
        if (first.gcount() != second.gcount() ||
            !std::equal(pieceA.begin(), pieceA.begin() + first.gcount(), pieceB.begin())) {
            return false;
        }
    }
    return true;
}

std::u16string PathText(const fs::path& path) {
    return platform::FromUtf8(path.string());
}

std::u16string CoreText(std::string_view utf8) {
    return platform::FromUtf8(utf8);
}

}  // namespace tovrelo::scale
