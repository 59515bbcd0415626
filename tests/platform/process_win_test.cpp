// Starting programs on Windows: the one command line a start hands the child
// (from which the child's own parser takes its arguments back), the job that
// a time limit ends with everything in it, and the detached start. The stub
// logs GetCommandLineW(), its working directory and its process id.

#ifdef _WIN32

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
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

// Arguments that a command interpreter or the C runtime's parser would take
// apart, unquote or expand, and the backslash runs its quoting rule is about.
const std::vector<std::string> kAwkwardArguments = {
    "plain",
    "with space",
    "\"quoted\"",
    "it's",
    "a;b",
    "a&b",
    "a|b",
    "x > y",
    "%PATH%",
    "^caret",
    "!bang!",
    "",
    "-listfull extra",
    "Café ünïcødé",
    "日本語",
    "back\\slash",
    "ends\\",
    "ends \\",
    "\\\"mid",
    "\\\\server\\share\\",
    "tab\there",
    "\"",
    "\\\\\"",
    "*",
    "(x)",
};

std::string Utf8(const std::filesystem::path& path) {
    return ToUtf8(path.u16string());
}

ArgumentVector Command(const StubMame& stub, const std::vector<std::string>& arguments) {
    ArgumentVector command = {stub.ExecutableText()};
    for (const auto& argument : arguments) {
        command.push_back(FromUtf8(argument));
    }
    return command;
}

std::string PlayLine(const std::vector<std::string>& arguments, const std::string& directory) {
    std::string line;
    for (const auto& argument : arguments) {
        line += argument + "\t";
    }
    return (line.empty() ? "\t" : line) + directory;
}

// Waits up to about ten seconds for a sign; true when it came.
template <typename Sign>
bool WaitFor(Sign sign) {
    for (int i = 0; i < 1000; ++i) {
        if (sign()) {
            return true;
        }
        Sleep(10);
    }
    return sign();
}

// True once the process has ended (or is no longer there to be opened).
bool HasEnded(unsigned long id) {
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (process == nullptr) {
        return true;
    }
    const bool ended = WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

void Terminate(unsigned long id) {
    const HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id);
    if (process != nullptr) {
        TerminateProcess(process, 0);
        WaitForSingleObject(process, 10000);
        CloseHandle(process);
    }
}

TEST(WindowsCommandLine, IsTheQuotedProgramAndEachArgumentAfterOneBlank) {
    TemporaryDirectory dir;
    const StubMame stub(dir, "Tom & Jerry ^ %PATH% (1) é 日本");
    const std::string program = "\"" + Utf8(stub.Executable()) + "\"";
    const std::string folder = Utf8(stub.Folder());
    EXPECT_EQ(RunWithOutputToFile(Command(stub, {"-listfull"}), stub.DirectoryText(),
                                  dir.Text("out"), 30s),
              ProcessOutcome::kExited);
    EXPECT_EQ(RunWithOutputToFile(Command(stub, {"-listxml", "pacman"}), stub.DirectoryText(),
                                  dir.Text("out"), 30s),
              ProcessOutcome::kExited);
    EXPECT_EQ(RunWithOutputToFile(Command(stub, {"a b", "", "q\"", "x\\"}), stub.DirectoryText(),
                                  dir.Text("out"), 30s),
              ProcessOutcome::kExited);
    const std::vector<std::string> expected = {
        program + " -listfull\t" + folder,
        program + " -listxml pacman\t" + folder,
        // Quoted only where the child's parser would split or unquote.
        program + " \"a b\" \"\" \"q\\\"\" x\\\t" + folder,
    };
    EXPECT_EQ(stub.CommandLog(), expected);
}

TEST(WindowsCommandLine, ArgumentsArriveUnchangedOneByOne) {
    TemporaryDirectory dir;
    const StubMame stub(dir, "dir with space & ^ %PATH% !x! 'é' 日本");
    const auto workingDirectory = dir.Path() / u8"work %TEMP% & ^ ; é 日本";
    std::filesystem::create_directories(workingDirectory);
    EXPECT_EQ(RunWithOutputToFile(Command(stub, kAwkwardArguments), workingDirectory.u16string(),
                                  dir.Text("out"), 30s),
              ProcessOutcome::kExited);
    ASSERT_EQ(stub.PlayLog().size(), 1u);
    EXPECT_EQ(stub.PlayLog()[0], PlayLine(kAwkwardArguments, Utf8(workingDirectory)));

    ASSERT_TRUE(StartDetached(Command(stub, kAwkwardArguments), stub.DirectoryText()));
    ASSERT_TRUE(WaitFor([&] { return stub.PlayLog().size() == 2; }));
    EXPECT_EQ(stub.PlayLog()[1], PlayLine(kAwkwardArguments, Utf8(stub.Folder())));
}

TEST(WindowsCommandLine, AProgramPathThatCannotBeQuotedIsNotStarted) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    // No Windows name holds a double quote, and none could be passed on.
    const std::u16string quoted = stub.DirectoryText() + u"\\\"mame.exe";
    EXPECT_EQ(RunWithOutputToFile({quoted, u"-listfull"}, u"", dir.Text("out"), 30s),
              ProcessOutcome::kNotStarted);
    EXPECT_FALSE(StartDetached({quoted, u"pacman"}, u""));
    EXPECT_FALSE(StartDetached({stub.ExecutableText() + u"\" \"x"}, u""));
    EXPECT_EQ(RunWithOutputToFile({stub.ExecutableText(), std::u16string(u"a\0b", 3)}, u"",
                                  dir.Text("out"), 30s),
              ProcessOutcome::kNotStarted);
    EXPECT_TRUE(stub.CommandLog().empty());
}

TEST(WindowsCommandLine, FailedStartsAreQuiet) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    EXPECT_EQ(RunWithOutputToFile({dir.Text("missing.exe")}, u"", dir.Text("out"), 30s),
              ProcessOutcome::kNotStarted);
    EXPECT_EQ(RunWithOutputToFile(Command(stub, {"-listfull"}), dir.Text("no such folder"),
                                  dir.Text("out"), 30s),
              ProcessOutcome::kNotStarted);
    EXPECT_EQ(ReadBytes(dir.Path() / "out"), "");
    EXPECT_FALSE(StartDetached({dir.Text("missing.exe")}, u""));
    EXPECT_FALSE(StartDetached({}, u""));
    EXPECT_FALSE(StartDetached({stub.ExecutableText()}, dir.Text("no such folder")));
    EXPECT_FALSE(OpenProgram(u"", u""));
    EXPECT_FALSE(OpenProgram(dir.Text("missing.exe"), dir.Text("")));
    EXPECT_TRUE(stub.CommandLog().empty());
}

// Without the job the grandchild would go on running after its parent was
// killed, holding the installation's files.
TEST(WindowsTimeLimit, EndsTheChildAndWhatItStarted) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    stub.Set(StubSwitch::kGrandchild);
    stub.Set(StubSwitch::kHang);
    int polls = 0;
    // Long enough for two starts under a busy Wine.
    EXPECT_EQ(RunWithOutputToFile(Command(stub, {"-version"}), stub.DirectoryText(),
                                  dir.Text("out"), 8s, [&] { ++polls; }),
              ProcessOutcome::kKilled);
    EXPECT_GE(polls, 1);
    const auto ids = stub.ProcessIds();
    ASSERT_EQ(ids.size(), 2u) << "the grandchild had not started by the time limit";
    for (const unsigned long id : ids) {
        EXPECT_TRUE(HasEnded(id)) << "process " << id << " is still running";
        Terminate(id);
    }
    // What it printed before it hung is all the output holds.
    EXPECT_EQ(ReadBytes(dir.Path() / "out"), "0.251 (stub)\n");
}

TEST(WindowsTimeLimit, RunAndReadOutputEndsTheChildToo) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    stub.Set(StubSwitch::kGrandchild);
    stub.Set(StubSwitch::kHang);
    EXPECT_EQ(RunAndReadOutput(Command(stub, {"-version"}), stub.DirectoryText(), 8s),
              std::nullopt);
    const auto ids = stub.ProcessIds();
    ASSERT_EQ(ids.size(), 2u) << "the grandchild had not started by the time limit";
    for (const unsigned long id : ids) {
        EXPECT_TRUE(HasEnded(id)) << "process " << id << " is still running";
        Terminate(id);
    }
}

// A game that runs for hours must neither keep the caller waiting nor be
// ended with anything of the caller's.
TEST(WindowsDetachedStart, ReturnsAtOnceAndLeavesTheGameRunning) {
    TemporaryDirectory dir;
    const StubMame stub(dir, "MAME 0.251 & co");
    stub.Set(StubSwitch::kHang);
    ASSERT_TRUE(StartDetached({stub.ExecutableText(), u"pacman"}, stub.DirectoryText()));
    ASSERT_TRUE(WaitFor([&] { return stub.ProcessIds().size() == 1; }));
    const unsigned long id = stub.ProcessIds()[0];
    const HANDLE game = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(WaitForSingleObject(game, 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the game did not keep running";
    EXPECT_EQ(stub.CommandLog(), std::vector<std::string>{"\"" + Utf8(stub.Executable()) +
                                                          "\" pacman\t" + Utf8(stub.Folder())});
    TerminateProcess(game, 0);
    WaitForSingleObject(game, 10000);
    CloseHandle(game);
}

TEST(WindowsOpenProgram, StartsTheProgramAloneInItsFolder) {
    TemporaryDirectory dir;
    const StubMame stub(dir, "MAME 0.251 & é");
    ASSERT_TRUE(OpenProgram(stub.ExecutableText(), stub.DirectoryText()));
    ASSERT_TRUE(WaitFor([&] { return stub.PlayLog().size() == 1; }));
    EXPECT_EQ(stub.PlayLog()[0], PlayLine({}, Utf8(stub.Folder())));
    ASSERT_EQ(stub.CommandLog().size(), 1u);
    const std::string line = stub.CommandLog()[0];
    EXPECT_EQ(line.substr(line.find('\t') + 1), Utf8(stub.Folder()));
}

}  // namespace
}  // namespace tovrelo::platform

#endif  // _WIN32
