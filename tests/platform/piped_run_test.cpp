/*
 * Checks RunWithOutputToPipe against a stub MAME. Output must reach the consumer callback in order
 * and in bounded pieces. Success means the child exited by itself with code zero. A run is killed
 * at its time limit, or as soon as keepGoing or the consumer returns false. Stream wraps one run
 * and tallies the text, piece count and largest piece into a Streamed for the checks. Each test
 * builds its own temporary directory and stub and sets stub switches before running.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/process.h"
#include "support/stub_mame.h"
#include "support/temporary_directory.h"

namespace tovrelo::platform {
namespace {

using namespace std::chrono_literals;
using test::StubMame;
using test::StubSwitch;
using test::TemporaryDirectory;

// Holds one run's result together with everything its consumer received.
struct Streamed {
    PipedRun run;
    std::string output;
    std::size_t pieces = 0;
    std::size_t largestPiece = 0;
};

// Runs the stub with one argument in the stub's own directory. The consumer always returns true,
// so only the limit or keepGoing can end the run early. An empty keepGoing is passed on as it is.
Streamed Stream(const StubMame& stub, std::u16string_view argument,
                std::chrono::milliseconds limit = 60s,
                const std::function<bool()>& keepGoing = {}) {
    Streamed streamed;
    streamed.run = RunWithOutputToPipe(
        {stub.ExecutableText(), std::u16string(argument)}, stub.DirectoryText(), limit,
        [&](std::string_view bytes) {
            streamed.output.append(bytes);
            ++streamed.pieces;
            streamed.largestPiece = std::max(streamed.largestPiece, bytes.size());
            return true;
        },
        keepGoing);
    return streamed;
}

TEST(RunWithOutputToPipe, HandsOverEveryByteInOrderPieceByPiece) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    stub.Set(StubSwitch::kHuge, "3");
    const Streamed streamed = Stream(stub, u"-listfull");
    EXPECT_EQ(streamed.run.outcome, ProcessOutcome::kExited);
    EXPECT_TRUE(streamed.run.succeeded);
    ASSERT_GE(streamed.output.size(), 3u * 1024 * 1024);
    // As the stub prints it: a heading, then numbered lines.
    EXPECT_TRUE(streamed.output.starts_with("Name:             Description:\nhuge0000000 "));
    std::size_t line = 0;
    for (std::size_t at = streamed.output.find('\n') + 1; at < streamed.output.size(); ++line) {
        const std::string expected =
            "huge" + std::string(7 - std::to_string(line).size(), '0') + std::to_string(line);
        ASSERT_EQ(streamed.output.compare(at, expected.size(), expected), 0) << "line " << line;
        at = streamed.output.find('\n', at) + 1;
    }
    // Never held whole: it came in pieces no larger than the pipe's reads.
    EXPECT_GT(streamed.pieces, 1u);
    EXPECT_LE(streamed.largestPiece, 64u * 1024);
}

TEST(RunWithOutputToPipe, SucceedsOnlyWhenTheChildEndsByItselfWithExitCodeZero) {
    struct Case {
        const char* name;
        StubSwitch stubSwitch;
        const char* value;
        bool succeeded;
    };
    // A crash caused from outside still reports kExited, and the version line printed before the
    // crash is still delivered. Only the exit code 0 case succeeds.
    const Case cases[] = {
        {"exit code 0", StubSwitch::kExitCode, "0", true},
        {"exit code 3", StubSwitch::kExitCode, "3", false},
        {"killed by someone else", StubSwitch::kCrash, "1", false},
    };
    for (const auto& each : cases) {
        TemporaryDirectory dir;
        const StubMame stub(dir);
        stub.Set(each.stubSwitch, each.value);
        const Streamed streamed = Stream(stub, u"-version");
        EXPECT_EQ(streamed.run.outcome, ProcessOutcome::kExited) << each.name;
        EXPECT_EQ(streamed.run.succeeded, each.succeeded) << each.name;
        EXPECT_EQ(streamed.output, "0.251 (stub)\n") << each.name;
    }
}

TEST(RunWithOutputToPipe, AChildStillRunningAtTheLimitIsKilled) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    stub.Set(StubSwitch::kHang);
    // Long enough for the child to start and answer: under Wine, on a busy
    // machine, a process start alone can take longer than 300 ms.
#ifdef _WIN32
    const auto limit = 3s;
#else
    // Even at this limit the stub prints its version line before the kill, as the last check
    // requires.
    const auto limit = 300ms;
#endif
    const Streamed streamed = Stream(stub, u"-version", limit);
    EXPECT_EQ(streamed.run.outcome, ProcessOutcome::kKilled);
    EXPECT_FALSE(streamed.run.succeeded);
    EXPECT_EQ(streamed.output, "0.251 (stub)\n");
}

// Stopped by the caller: the child is ended long before its time limit,
// which would outlast the test's own.
TEST(RunWithOutputToPipe, TheCallerStopsTheChild) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    stub.Set(StubSwitch::kHang);
    int asked = 0;
    // keepGoing returns false on its third call, which kills the child long before the 30-minute
    // limit. asked staying at 3 shows keepGoing is not asked again after a false.
    const Streamed whileWaiting = Stream(stub, u"-version", 30min, [&] { return ++asked < 3; });
    EXPECT_EQ(whileWaiting.run.outcome, ProcessOutcome::kKilled);
    EXPECT_EQ(asked, 3);

    // Reuses the same stub, switching from hanging to huge output. The consumer returns false on
    // the second piece, and pieces ending at 2 shows nothing more is delivered after that false.
    stub.Clear(StubSwitch::kHang);
    stub.Set(StubSwitch::kHuge, "4");
    std::size_t pieces = 0;
    const PipedRun byConsumer =
        RunWithOutputToPipe({stub.ExecutableText(), u"-listfull"}, stub.DirectoryText(), 30min,
                            [&](std::string_view) { return ++pieces < 2; });
    EXPECT_EQ(byConsumer.outcome, ProcessOutcome::kKilled);
    EXPECT_FALSE(byConsumer.succeeded);
    EXPECT_EQ(pieces, 2u);
}

TEST(RunWithOutputToPipe, AProgramThatCannotStartGivesNothing) {
    TemporaryDirectory dir;
    bool called = false;
    // The missing program gives kNotStarted, and the consumer must never be called.
    const PipedRun run =
        RunWithOutputToPipe({dir.Text("missing")}, u"", 10s, [&](std::string_view) {
            called = true;
            return true;
        });
    EXPECT_EQ(run.outcome, ProcessOutcome::kNotStarted);
    EXPECT_FALSE(run.succeeded);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace tovrelo::platform
