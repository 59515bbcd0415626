#pragma once
// The program's command line: --help, --version and --data-dir, read before
// any window or display connection exists, so that the first two and every
// mistake are answered in a terminal without a display.

#include <QStringList>
#include <string>

namespace tovrelo {

struct CommandLine {
    enum class Action { kRun, kShowHelp, kShowVersion, kRefuse };
    Action action = Action::kRun;
    // For kRun: "" for the usual place, else absolute and ending in the
    // separator.
    std::u16string dataDirectory;
    // For the other actions: what goes to stdout (help, version) or stderr
    // (the reason for refusing), in the system's bytes, ending in a newline.
    std::string output;
};

// The arguments as given, argv[0] included; names that are not valid UTF-8
// keep every byte (see FromNativeBytes).
QStringList ArgumentsFromNative(int argc, const char* const* argv);

// The arguments the program was started with (see platform::ProgramArguments):
// on POSIX those of ArgumentsFromNative; on Windows the wide command line,
// whose names are whole whatever the ANSI code page, where main's are not.
QStringList ProgramArguments(int argc, const char* const* argv);

// Reads the arguments (argv[0] first). Qt's own options (-platform, -style,
// ...) are let through for the application object. A named data directory
// is prepared here (created when missing) or refused.
CommandLine ReadCommandLine(const QStringList& arguments);

// Prints the output of a command line that ends the run without a window and
// gives the process's exit code: 0 for help and version, 2 when refused.
int FinishWithoutWindow(const CommandLine& commandLine);

}  // namespace tovrelo
