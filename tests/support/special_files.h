#pragma once
// Things other than regular files put where the program expects a file: a
// named pipe (whose reader waits for a writer), a directory, a socket, a
// character device that never ends, and a link to one. Each is described by
// what it is, so a test can tell whether it was left alone.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

namespace tovrelo::test {

struct SpecialFile {
    const char* name;
    // Puts one at the path; false when this system or user cannot.
    bool (*make)(const std::filesystem::path& path);
};

// A named pipe, a directory holding a file, a socket, a zero device of its
// own (made only when the process may create devices; otherwise a link to
// /dev/zero stands in) and a link to /dev/zero.
extern const SpecialFile kSpecialFiles[5];

// What the path holds, as "fifo", "directory [entries]", "socket",
// "device 1,5", "link -> target" or "file <bytes>"; "" when nothing.
std::string Describe(const std::filesystem::path& path);

// Runs the work in a forked child and waits for its end. Returns what the
// child wrote to its report descriptor, or "still running" when the child had
// not ended after the given seconds (it is then killed). The report text is
// "" when all went well.
std::string RunInChild(const std::function<void(int reportFd)>& work, int seconds = 30);

// Appends a line to the report from the child.
void Report(int reportFd, const std::string& line);

// Switches a forked child to the unprivileged user "nobody"; false when that
// fails.
bool BecomeNobody();

inline constexpr uid_t kNobody = 65534;

}  // namespace tovrelo::test
