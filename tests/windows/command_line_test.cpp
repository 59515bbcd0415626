/*
 * Each test turns an argument vector into what main would receive, passes it through
 * ArgumentsFromNative and ReadCommandLine, and checks the CommandLine that comes back: its action,
 * its output text and its data directory. One table covers help, version, Qt's own options and
 * every kind of refusal. The help text is checked for the options it names and the ones it hides.
 * The data-directory tests check that a name keeps its non-UTF-8 bytes under every spelling of the
 * option, and that an unusable folder is refused with the system's reason while nothing gets
 * created.
 */
#include "windows/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "support/prerequisites.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using Action = CommandLine::Action;
using test::TemporaryDirectory;

// The arguments as the system hands them over, bytes and all.
CommandLine Read(const std::vector<std::string>& arguments) {
    // The pointers point into the caller's strings, which stay alive until ReadCommandLine
    // returns, so argv never dangles during the call.
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    return ReadCommandLine(ArgumentsFromNative(static_cast<int>(argv.size()), argv.data()));
}

// The refusal always begins with "tovrelo: ", even when argv[0] is "/usr/games/tovrelo", and ends
// with the help hint line. For reason "Unknown option 'y'." the text is "tovrelo: Unknown option
// 'y'.\nTry 'tovrelo --help' for more information.\n".
std::string Refusal(const std::string& reason) {
    return "tovrelo: " + reason + "\nTry 'tovrelo --help' for more information.\n";
}

// The table pins the precedence rules. With both --version and --help the result is kShowHelp. An
// unknown option refuses even after --help. A value glued to --version is refused. After "--",
// "--help" counts as a stray argument. Control and non-UTF-8 bytes come back as \x escapes in the
// refusal.
TEST(CommandLine, AnswersHelpVersionAndMistakesWithoutRunning) {
    const struct {
        std::vector<std::string> arguments;
        Action action;
        std::string refusal;
    } cases[] = {
        {{"tovrelo"}, Action::kRun, ""},
        {{"tovrelo", "--help"}, Action::kShowHelp, ""},
        {{"tovrelo", "-h"}, Action::kShowHelp, ""},
        {{"tovrelo", "--version"}, Action::kShowVersion, ""},
        {{"tovrelo", "-v"}, Action::kShowVersion, ""},
        {{"tovrelo", "--version", "--help"}, Action::kShowHelp, ""},
        {{"tovrelo", "--frobnicate"}, Action::kRefuse, "Unknown option 'frobnicate'."},
        {{"tovrelo", "-x"}, Action::kRefuse, "Unknown option 'x'."},
        {{"tovrelo", "--help", "--frobnicate"}, Action::kRefuse, "Unknown option 'frobnicate'."},
        {{"tovrelo", "--data-dir"}, Action::kRefuse, "Missing value after '--data-dir'."},
        {{"tovrelo", "--version=1"}, Action::kRefuse, "Unexpected value after '--version'."},
        {{"tovrelo", "pong.zip"}, Action::kRefuse, "Unexpected argument 'pong.zip'."},
        {{"tovrelo", "--", "--help"}, Action::kRefuse, "Unexpected argument '--help'."},
        {{"/usr/games/tovrelo", "-y"}, Action::kRefuse, "Unknown option 'y'."},
        {{"tovrelo", "bad\x1b[2J"}, Action::kRefuse, "Unexpected argument 'bad\\x1b[2J'."},
        {{"tovrelo", "--\x1b]0;x\x07"}, Action::kRefuse, "Unknown option '\\x1b]0;x\\x07'."},
        {{"tovrelo", "\xc2\x9b\xff"}, Action::kRefuse, "Unexpected argument '\\x9b\\xff'."},
        // Qt's own options go on to the application object.
        {{"tovrelo", "-platform", "offscreen", "-style=fusion", "--reverse"}, Action::kRun, ""},
    };
    // The last argument labels any failing case in the trace output.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.arguments.back());
        const CommandLine commandLine = Read(each.arguments);
        EXPECT_EQ(commandLine.action, each.action);
        // No case passes --data-dir with a value, so the directory stays empty in every one, the
        // refusals included.
        EXPECT_EQ(commandLine.dataDirectory, u"");
        if (each.action == Action::kRefuse) {
            // The output is compared only for refusals and plain runs. The help text is checked in
            // the next test.
            EXPECT_EQ(commandLine.output, Refusal(each.refusal));
        }
        if (each.action == Action::kRun) {
            EXPECT_EQ(commandLine.output, "");
        }
    }
}

TEST(CommandLine, TheHelpNamesEveryOptionButQtsOwn) {
    const std::string help = Read({"/usr/bin/tovrelo", "--help"}).output;
    // An rfind starting at position 0 can only match at the start, so this checks that the help
    // begins with the usage line. That line names "tovrelo" even though argv[0] is a full path.
    EXPECT_EQ(help.rfind("Usage: tovrelo [options]\n", 0), 0u) << help;
    for (const char* shown : {"-h, --help", "-v, --version", "--data-dir <directory>",
                              "MAME arcade emulator", "Tovrelo.ini"}) {
        EXPECT_NE(help.find(shown), std::string::npos) << shown << " in\n" << help;
    }
    // These words belong to Qt's own options; finding any of them would mean Qt's help leaked into
    // the program's own.
    for (const char* hidden : {"platform", "style", "reverse", "help-all"}) {
        EXPECT_EQ(help.find(hidden), std::string::npos) << hidden << " in\n" << help;
    }
    EXPECT_EQ(help.back(), '\n');
}

TEST(CommandLine, TheDataDirectoryKeepsEveryByteOfItsName) {
    TOVRELO_POSIX_ONLY(
        "names of bytes that are not UTF-8; the Windows program's wide command "
        "line is tried by command_line_win_test.sh");
    TemporaryDirectory dir;
    // The folder name holds the bytes \xff and \xfe, which are not valid UTF-8, so a conversion
    // that loses bytes would turn up as a different path.
    const std::string name = (dir.Path() / "USB stick \xff\xfe" / "tovrelo").string();
    fs::create_directory(dir.Path() / "USB stick \xff\xfe");
    // The four spellings are a separate value, the "=" form, a single dash, and a repeated option,
    // where the last value wins over "elsewhere".
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"tovrelo", "--data-dir", name},
             {"tovrelo", "--data-dir=" + name},
             {"tovrelo", "-data-dir", name},
             {"tovrelo", "--data-dir", "elsewhere", "--data-dir", name},
         }) {
        const CommandLine commandLine = Read(arguments);
        EXPECT_EQ(commandLine.action, Action::kRun);
        // The stored directory gains a trailing "/", so name + "/" is expected.
        EXPECT_EQ(platform::NativePath(commandLine.dataDirectory), name + "/");
    }
    EXPECT_TRUE(fs::is_directory(name));
    // Reading the options creates no folder, not even for the value that was overridden.
    EXPECT_FALSE(fs::exists("elsewhere"));
}

TEST(CommandLine, AnUnusableDataDirectoryIsRefusedWithItsReason) {
    TOVRELO_POSIX_ONLY(
        "names of bytes that are not UTF-8; the Windows program's wide command "
        "line is tried by command_line_win_test.sh");
    TemporaryDirectory dir;
    test::WriteBytes(dir.Path() / "a file \xff", "");
    const std::string file = (dir.Path() / "a file \xff").string();
    // The refusal shows the byte \xff as the four characters "\xff", so the expected text is built
    // from the escaped spelling.
    const std::string shownFile = (dir.Path() / "a file \\xff").string();
    const std::string missing = (dir.Path() / "missing" / "tovrelo").string();
    const std::string control = (dir.Path() / "missing" / "\x1b[2J\n").string();
    // The newline in the name shows as \x0a, as do the other control bytes.
    const std::string shown = (dir.Path() / "missing" / "\\x1b[2J\\x0a").string();
    const struct {
        std::string name;
        std::string refusal;
    } cases[] = {
        {file, "Cannot keep the files in '" + shownFile + "': Not a directory."},
        {missing, "Cannot keep the files in '" + missing + "': No such file or directory."},
        {"", "Cannot keep the files in '': No such file or directory."},
        {control, "Cannot keep the files in '" + shown + "': No such file or directory."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const CommandLine commandLine = Read({"tovrelo", "--data-dir", each.name});
        EXPECT_EQ(commandLine.action, Action::kRefuse);
        EXPECT_EQ(commandLine.output, Refusal(each.refusal));
        // A refused directory is not kept, so dataDirectory stays empty.
        EXPECT_EQ(commandLine.dataDirectory, u"");
    }
    // The refusal makes nothing on disk, not even the missing parent folder.
    EXPECT_FALSE(fs::exists(dir.Path() / "missing"));
}

}  // namespace
}  // namespace tovrelo
