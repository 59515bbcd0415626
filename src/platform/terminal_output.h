#pragma once
// Answers for the terminal the program was started from (--help, --version,
// a refused command line), given before any window exists.

#include <string_view>

namespace tovrelo::platform {

// Writes the bytes (the system's: UTF-8 on Windows) to standard output, or to
// standard error. Windows: a program of the desktop, started from a console,
// has no standard handles of its own; it writes into that console, in UTF-16
// so that every name shows whatever the console's code page. Started without
// a console and without redirection, nothing is written.
void WriteToTerminal(std::string_view bytes, bool toError);

}  // namespace tovrelo::platform
