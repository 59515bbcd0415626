#pragma once
// Child processes started straight from an argument vector. No shell or
// script ever sees the arguments, so a path or name cannot change what a
// command does, whatever characters it holds.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovrelo::platform {

// arguments[0] is the program: a path used as it is (the system's search
// path is not consulted; a relative path counts from the current directory,
// not from the working directory). The child gets the program's own
// environment, stdin from the null device and, unless said otherwise, stdout
// and stderr into the null device. An empty working directory keeps the
// current one.
using ArgumentVector = std::vector<std::u16string>;

enum class ProcessOutcome {
    kNotStarted,  // no such program, not executable, bad working directory...
    kExited,      // ended by itself, whatever its exit code
    kKilled,      // still running at the time limit, so killed and reaped
};

// The output file is made anew before the start (see CreateFreshFile), even
// when the start then fails, so it never holds an earlier run's output and
// the output never goes through a link to another file. Waits for the
// child's end, calling poll about every 20 ms while it runs; at the time
// limit the child and everything it started in its process group is killed.
ProcessOutcome RunWithOutputToFile(const ArgumentVector& arguments,
                                   std::u16string_view workingDirectory,
                                   std::u16string_view outputFilePath,
                                   std::chrono::milliseconds timeLimit,
                                   const std::function<void()>& poll = {});

// A short answer is all that is wanted here; more is read and thrown away so
// that the child does not block on a full pipe.
inline constexpr std::size_t kReadOutputLimit = 64 * 1024;

// What the child wrote to stdout (at most kReadOutputLimit bytes), or nothing
// when it could not be started or did not end within the time limit.
std::optional<std::string> RunAndReadOutput(const ArgumentVector& arguments,
                                            std::u16string_view workingDirectory,
                                            std::chrono::milliseconds timeLimit);

// How a child whose output was read through a pipe ended.
struct PipedRun {
    ProcessOutcome outcome = ProcessOutcome::kNotStarted;
    // kExited with exit code 0: not killed by anyone, not crashed, no error
    // reported. Only such a child's output is known to be whole.
    bool succeeded = false;
};

// Called with each piece of the child's output as it comes, in order; false
// stops the child.
using OutputConsumer = std::function<bool(std::string_view bytes)>;

// Runs the program with its stdout into a pipe and hands the output to
// consume as it comes, so that an answer of any size is never held whole.
// keepGoing (if given) is asked at least every 100 ms while the child runs;
// false stops it. A child that is stopped, or still running at the time
// limit, is killed with everything it started, reaped, and reported as
// kKilled. After the end of its output the child is still waited for, within
// the same time limit.
PipedRun RunWithOutputToPipe(const ArgumentVector& arguments, std::u16string_view workingDirectory,
                             std::chrono::milliseconds timeLimit, const OutputConsumer& consume,
                             const std::function<bool()>& keepGoing = {});

// Starts the program in a session of its own and does not wait for it; no
// zombie is left behind. False when it could not be started.
//
// Windows: the child gets one command line, made of the program path in
// double quotes and each further argument after one blank, quoted only when
// it holds a blank, a tab or a double quote; a program path holding a double
// quote is refused. A relative program path counts from the current directory
// and the search path is never used.
bool StartDetached(const ArgumentVector& arguments, std::u16string_view workingDirectory);

// Starts the program with no arguments the way the desktop opens it
// (Windows: the shell's "open" verb) in the working directory, without
// waiting. POSIX: the same as StartDetached.
bool OpenProgram(std::u16string_view program, std::u16string_view workingDirectory);

}  // namespace tovrelo::platform
