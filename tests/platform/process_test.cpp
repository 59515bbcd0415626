/*
 * Checks the process runner. RunWithOutputToFile must send only standard output to a file and
 * report how the child ended, RunAndReadOutput must return what was printed, and StartDetached
 * must start without waiting. The stub MAME logs each start as a play line of its arguments and
 * working directory, which PlayLine rebuilds for comparison, and Command puts the stub's path in
 * front of the arguments. The tests check that shell syntax and non-UTF-8 bytes arrive untouched,
 * that no descriptor is inherited, that failed starts leave an empty output, that hanging children
 * and what they started are killed, and that no child is left unreaped.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "platform/unicode.h"
#include "support/stub_mame.h"
#include "support/temporary_directory.h"

namespace tovrelo::platform {
namespace {

using namespace std::chrono_literals;
using test::ReadBytes;
using test::StubMame;
using test::StubSwitch;
using test::TemporaryDirectory;
using test::WriteBytes;

std::u16string U(std::string_view utf8) {
    return FromUtf8(utf8);
}

// On Windows the path's UTF-16 form is used. Elsewhere its native bytes are read as UTF-8.
std::u16string P(const std::filesystem::path& path) {
#ifdef _WIN32
    return path.u16string();
#else
    return FromUtf8(path.string());
#endif
}

// Arguments that a shell or a command script would take apart or act on.
const std::vector<std::string> kAwkwardArguments = {
    "plain",          "with space",    "\"quoted\"",  "it's",  "a;b",
    "$(touch pwned)", "`touch pwned`", "$HOME",       "*",     "x > y",
    "a|b&c",          "%PATH%",        "^caret",      "",      "-listfull extra",
    "Café ünïcødé",   "日本語",        "back\\slash", "!bang", "'single'",
};

// Puts a tab after each argument, then appends the directory. With no arguments a lone tab is
// used, so ({}, "/d") gives "\t/d". ({"a","b"}, "/d") gives "a\tb\t/d", and ({""}, "/d") also
// gives "\t/d".
std::string PlayLine(const std::vector<std::string>& arguments, const std::string& directory) {
    std::string line;
    for (const auto& argument : arguments) {
        line += argument + "\t";
    }
    return (line.empty() ? "\t" : line) + directory;
}

ArgumentVector Command(const StubMame& stub, const std::vector<std::string>& arguments) {
    ArgumentVector command = {stub.ExecutableText()};
    for (const auto& argument : arguments) {
        command.push_back(U(argument));
    }
    return command;
}

// The second run calls /bin/sh with an empty working directory. Its "err" goes to standard error,
// so the file holds only "out\n".
TEST(RunWithOutputToFile, CapturesStdoutOnlyAndReportsTheEnd) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    const auto output = dir.Path() / "Output.tmp";
    EXPECT_EQ(
        RunWithOutputToFile(Command(stub, {"-version"}), stub.DirectoryText(), P(output), 10s),
        ProcessOutcome::kExited);
    EXPECT_EQ(ReadBytes(output), "0.251 (stub)\n");

    EXPECT_EQ(
        RunWithOutputToFile({u"/bin/sh", u"-c", u"echo out; echo err >&2"}, u"", P(output), 10s),
        ProcessOutcome::kExited);
    EXPECT_EQ(ReadBytes(output), "out\n");
}

// A nonzero exit code still reports kExited, and the printed output is kept.
TEST(RunWithOutputToFile, ExitCodesDoNotMatter) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    stub.SetListFull("abc \"Abc\"\n");
    stub.Set(StubSwitch::kExitCode, "3");
    const auto output = dir.Path() / "out";
    EXPECT_EQ(RunWithOutputToFile(Command(stub, {"-listfull"}), u"", P(output), 10s),
              ProcessOutcome::kExited);
    EXPECT_EQ(ReadBytes(output), "abc \"Abc\"\n");
}

// Both the stub's folder and the working directory contain shell syntax. If any argument or path
// passed through a shell, $(touch pwned) would create pwned in the working directory or the stub's
// folder, which the last two checks rule out.
TEST(RunWithOutputToFile, ArgumentsArriveUnchangedOneByOne) {
    TemporaryDirectory dir;
    const StubMame stub(dir, "dir with space;$(touch pwned) `x` \"q\" 'é'");
    const auto workingDirectory = dir.Path() / "work $(touch pwned) ; `id` \"q\" 日本";
    std::filesystem::create_directories(workingDirectory);
    EXPECT_EQ(RunWithOutputToFile(Command(stub, kAwkwardArguments), P(workingDirectory),
                                  P(dir.Path() / "out"), 10s),
              ProcessOutcome::kExited);
    // Exactly one start is logged, and its line must match all twenty arguments in order, the
    // empty one included.
    ASSERT_EQ(stub.PlayLog().size(), 1u);
    EXPECT_EQ(stub.PlayLog()[0], PlayLine(kAwkwardArguments, workingDirectory.string()));
    EXPECT_FALSE(std::filesystem::exists(workingDirectory / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(stub.Folder() / "pwned"));
}

// Names that are not UTF-8 reach the program byte for byte: its own path, its
// working directory and its arguments.
TEST(RunWithOutputToFile, NamesThatAreNotUtf8ArriveByteForByte) {
    TemporaryDirectory dir;
    const StubMame stub(dir, "caf\xE9/\xFF mame");
    const auto workingDirectory = dir.Path() / "w\xF6rk";
    std::filesystem::create_directories(workingDirectory);
    const std::vector<std::string> arguments = {"caf\xE9", "\xC0\xAF", "\xED\xA0\x80 x"};
    ArgumentVector command = {stub.ExecutableText()};
    for (const auto& argument : arguments) {
        // FromNativeBytes carries each raw byte into the core text, so the play line must equal
        // the original bytes.
        command.push_back(FromNativeBytes(argument));
    }
    EXPECT_EQ(RunWithOutputToFile(command, FromNativeBytes(workingDirectory.string()),
                                  FromNativeBytes((dir.Path() / "\xE9.tmp").string()), 10s),
              ProcessOutcome::kExited);
    ASSERT_EQ(stub.PlayLog().size(), 1u);
    EXPECT_EQ(stub.PlayLog()[0], PlayLine(arguments, workingDirectory.string()));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "\xE9.tmp"));

    // The same command is started detached. It runs in the stub's directory, and the loop waits up
    // to 500 × 10 ms = 5 s for the second log line, since StartDetached does not wait.
    ASSERT_TRUE(StartDetached(command, stub.DirectoryText()));
    for (int i = 0; i < 500 && stub.PlayLog().size() < 2; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_EQ(stub.PlayLog().size(), 2u);
    EXPECT_EQ(stub.PlayLog()[1], PlayLine(arguments, stub.Folder().string()));
}

TEST(RunWithOutputToFile, StdinIsEmptyAndNoDescriptorIsInherited) {
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / "open", "x");
    // Opened without close-on-exec, so it would reach the child unless the runner closes it. Only
    // descriptors up to 3 may appear: the standard three, plus the one ls holds while reading the
    // listing. cat on an empty stdin prints nothing and ends at once.
    const int leaked = ::open((dir.Path() / "open").c_str(), O_RDONLY);  // no close-on-exec
    ASSERT_GE(leaked, 3);
    const auto output = dir.Path() / "out";
    EXPECT_EQ(
        RunWithOutputToFile({u"/bin/sh", u"-c", u"cat; ls /proc/self/fd"}, u"", P(output), 10s),
        ProcessOutcome::kExited);
    ::close(leaked);
    std::istringstream lines(ReadBytes(output));
    for (std::string fd; std::getline(lines, fd);) {
        EXPECT_LE(std::stoi(fd), 3) << "descriptor " << fd << " was inherited";
    }
}

TEST(RunWithOutputToFile, FailedStartsAreQuietAndLeaveAnEmptyOutput) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    WriteBytes(dir.Path() / "script", "#!/bin/sh\necho hi\n");  // not executable
    const auto output = dir.Path() / "out";
    const std::vector<std::pair<const char*, ArgumentVector>> cases = {
        {"missing program", {dir.Text("missing"), u"-listfull"}},
        {"not executable", {dir.Text("script")}},
        {"a directory", {dir.Text()}},
        {"no program at all", {}},
        {"empty program", {u""}},
        {"null inside an argument", {stub.ExecutableText(), std::u16string(u"-version\0x", 10)}},
    };
    // Stale text is written first, so an empty file afterwards shows the output was truncated even
    // though the start failed. The null case keeps its embedded null by giving the length 10, and
    // such an argument cannot be passed to a program.
    for (const auto& [name, command] : cases) {
        WriteBytes(output, "stale output of an earlier run");
        EXPECT_EQ(RunWithOutputToFile(command, u"", P(output), 10s), ProcessOutcome::kNotStarted)
            << name;
        EXPECT_EQ(ReadBytes(output), "") << name;
    }
    // A missing working directory, or an output file in a missing folder, also means kNotStarted.
    EXPECT_EQ(RunWithOutputToFile(Command(stub, {"-version"}), dir.Text("no such directory"),
                                  P(output), 10s),
              ProcessOutcome::kNotStarted);
    EXPECT_EQ(RunWithOutputToFile(Command(stub, {"-version"}), u"", dir.Text("no/such/out"), 10s),
              ProcessOutcome::kNotStarted);
}

TEST(RunWithOutputToFile, RelativeProgramPathsCountFromTheCurrentDirectory) {
    TemporaryDirectory dir;
    // The stub lives at mame/mame. The relative program path must resolve from the current
    // directory, the temporary one, and not from the working directory elsewhere. The current
    // directory is restored straight after the run.
    const StubMame stub(dir, "mame");
    std::filesystem::create_directories(dir.Path() / "elsewhere");
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    const auto outcome = RunWithOutputToFile({u"mame/mame", u"-version"}, dir.Text("elsewhere"),
                                             dir.Text("out"), 10s);
    std::filesystem::current_path(saved);
    EXPECT_EQ(outcome, ProcessOutcome::kExited);
    EXPECT_EQ(ReadBytes(dir.Path() / "out"), "0.251 (stub)\n");
}

TEST(RunWithOutputToFile, AHangingChildIsKilledAtTheLimitWhilePollKeepsBeingCalled) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    stub.Set(StubSwitch::kHang);
    int polls = 0;
    // poll is called while waiting. At least one call within 300 ms and fewer than 100 show that
    // the wait pauses between polls. waitpid returning -1 with WNOHANG means no child of this
    // process remains, running or unreaped.
    EXPECT_EQ(RunWithOutputToFile(Command(stub, {"-version"}), u"", dir.Text("out"), 300ms,
                                  [&] { ++polls; }),
              ProcessOutcome::kKilled);
    EXPECT_GE(polls, 1);
    EXPECT_LT(polls, 100) << "a wait that polls without pause";
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child was left unreaped";
}

TEST(RunWithOutputToFile, TheKillReachesWhatTheChildStarted) {
    TemporaryDirectory dir;
    const auto output = dir.Path() / "out";
    // The shell starts sleep 60 in the background, prints its pid and waits. After the kill, that
    // grandchild must vanish too, which kill(pid, 0) checks for up to 200 × 10 ms = 2 s.
    EXPECT_EQ(RunWithOutputToFile({u"/bin/sh", u"-c", u"sleep 60 & echo $!; wait"}, u"", P(output),
                                  300ms),
              ProcessOutcome::kKilled);
    const pid_t grandchild = std::stoi(ReadBytes(output));
    bool gone = false;
    for (int i = 0; i < 200 && !gone; ++i) {
        gone = kill(grandchild, 0) != 0;
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(gone);
}

TEST(RunWithOutputToFile, AQuickChildIsNotKeptWaitingForThePollInterval) {
    TemporaryDirectory dir;
    // Waiting by sleeping out whole intervals polls at least once every run;
    // a wait woken by the end polls only when the child really took a whole
    // interval, which on a busy machine some runs may.
    bool ranWithoutAPoll = false;
    // Up to 50 runs of /bin/true. A single run that ends without any poll is enough to pass.
    for (int run = 0; run < 50 && !ranWithoutAPoll; ++run) {
        int polls = 0;
        RunWithOutputToFile({u"/bin/true"}, u"", dir.Text("out"), 10s, [&] { ++polls; });
        ranWithoutAPoll = polls == 0;
    }
    EXPECT_TRUE(ranWithoutAPoll);
}

TEST(RunAndReadOutput, ReturnsWhatTheChildPrinted) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    stub.SetVersion("0.139 (mame0139)\nsecond line");
    EXPECT_EQ(RunAndReadOutput(Command(stub, {"-version"}), stub.DirectoryText(), 10s),
              "0.139 (mame0139)\n");
    stub.Set(StubSwitch::kExitCode, "1");
    // An exit code of 1 does not stop the printed text from being returned.
    EXPECT_EQ(RunAndReadOutput(Command(stub, {"-version"}), u"", 10s), "0.139 (mame0139)\n");
}

TEST(RunAndReadOutput, KeepsOnlyTheLimitButLetsTheChildFinish) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    stub.Set(StubSwitch::kHuge, "2");
    // The output is larger than the limit. The result is cut to exactly kReadOutputLimit bytes and
    // still has a value, because the child was let finish.
    const auto output = RunAndReadOutput(Command(stub, {"-listfull"}), u"", 10s);
    ASSERT_TRUE(output.has_value());
    EXPECT_EQ(output->size(), kReadOutputLimit);
    EXPECT_EQ(output->substr(0, 6), "Name: ");
}

TEST(RunAndReadOutput, NothingWithoutAnEndOrAStart) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    stub.Set(StubSwitch::kHang);
    // A child killed at its limit, a missing program and an empty command all give nullopt, and
    // none leaves a child behind.
    EXPECT_EQ(RunAndReadOutput(Command(stub, {"-version"}), u"", 300ms), std::nullopt);
    EXPECT_EQ(RunAndReadOutput({dir.Text("missing"), u"-version"}, u"", 10s), std::nullopt);
    EXPECT_EQ(RunAndReadOutput({}, u"", 10s), std::nullopt);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child was left unreaped";
}

TEST(StartDetached, StartsInTheWorkingDirectoryWithoutWaitingOrLeavingAZombie) {
    TemporaryDirectory dir;
    // The stub's folder name holds a space, quotes and $(y), and the arguments hold shell syntax.
    // The play line must still match byte for byte, and no pwned file may appear.
    const StubMame stub(dir, "mame folder \"x\" $(y)");
    const std::vector<std::string> arguments = {"pacman", "with space", "$(touch pwned)"};
    ASSERT_TRUE(StartDetached(Command(stub, arguments), stub.DirectoryText()));
    // StartDetached returns without waiting, so this polls up to 5 s for the log line.
    for (int i = 0; i < 500 && stub.PlayLog().empty(); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_EQ(stub.PlayLog().size(), 1u);
    EXPECT_EQ(stub.PlayLog()[0], PlayLine(arguments, stub.Folder().string()));
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child was left unreaped";
    EXPECT_FALSE(std::filesystem::exists(stub.Folder() / "pwned"));
}

TEST(StartDetached, ANameWithoutArgumentsStartsTheProgramAlone) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    ASSERT_TRUE(StartDetached({stub.ExecutableText()}, stub.DirectoryText()));
    for (int i = 0; i < 500 && stub.PlayLog().empty(); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_EQ(stub.PlayLog().size(), 1u);
    // With no arguments, the play line is a lone tab followed by the stub's folder.
    EXPECT_EQ(stub.PlayLog()[0], PlayLine({}, stub.Folder().string()));
}

TEST(StartDetached, FailuresAreReported) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    // A missing program, an empty command and a missing working directory all return false. None
    // of them logs a play line or leaves a child.
    EXPECT_FALSE(StartDetached({dir.Text("missing")}, u""));
    EXPECT_FALSE(StartDetached({}, u""));
    EXPECT_FALSE(StartDetached({stub.ExecutableText()}, dir.Text("no such directory")));
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child was left unreaped";
    EXPECT_TRUE(stub.PlayLog().empty());
}

}  // namespace
}  // namespace tovrelo::platform
