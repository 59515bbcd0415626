/*
 * Makes non-regular files for tests, reports what a path holds, and runs test work in a forked
 * child that reports through a pipe. Each maker in kSpecialFiles returns false, rather than
 * failing, when it cannot make its kind. Describe reads a path without following links, so a test
 * can compare descriptions taken before and after the program touched the path. RunInChild gathers
 * what Report wrote until the child ends or the deadline passes.
 */
#include "support/special_files.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tovrelo::test {
namespace {

bool MakeFifo(const std::filesystem::path& path) {
    return mkfifo(path.c_str(), 0644) == 0;
}

bool MakeDirectory(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::create_directory(path, error)) {
        return false;
    }
    // The file inside lets Describe tell this directory from a new empty one: it shows as
    // "directory [kept ]".
    std::ofstream(path / "kept") << "kept";
    return true;
}

bool MakeSocket(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    // sun_path must also hold the terminating null, so a path that fills it is refused.
    if (text.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 &&
                       bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                       listen(fd, 1) == 0;
    if (fd >= 0) {
        close(fd);  // the socket's file stays
    }
    return bound;
}

bool MakeLinkToDevZero(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_symlink("/dev/zero", path, error);
    return !error;
}

// A device node of its own, so that a save gone wrong could only ever
// replace the test's node and never the system's /dev/zero.
bool MakeZeroDevice(const std::filesystem::path& path) {
    // Creating a character device usually needs privilege; a refused mknod falls back to the link.
    return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0 || MakeLinkToDevZero(path);
}

}  // namespace

const SpecialFile kSpecialFiles[5] = {
    {"a named pipe", MakeFifo},
    {"a directory", MakeDirectory},
    {"a socket", MakeSocket},
    {"a zero device", MakeZeroDevice},
    {"a link to /dev/zero", MakeLinkToDevZero},
};

std::string Describe(const std::filesystem::path& path) {
    struct stat info {};
    // Uses lstat, not stat, so a link is described as a link and never by its target.
    if (lstat(path.c_str(), &info) != 0) {
        return "";
    }
    if (S_ISLNK(info.st_mode)) {
        std::error_code error;
        return "link -> " + std::filesystem::read_symlink(path, error).string();
    }
    if (S_ISFIFO(info.st_mode)) {
        return "fifo";
    }
    if (S_ISSOCK(info.st_mode)) {
        return "socket";
    }
    if (S_ISCHR(info.st_mode)) {
        return "device " + std::to_string(major(info.st_rdev)) + "," +
               std::to_string(minor(info.st_rdev));
    }
    if (S_ISDIR(info.st_mode)) {
        std::string text = "directory [";
        // Each entry name is followed by a space, in the directory iterator's order.
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            text += entry.path().filename().string() + " ";
        }
        return text + "]";
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return "file " + bytes.str();
}

void Report(int reportFd, const std::string& line) {
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t written = write(reportFd, text.data(), text.size());
}

std::string RunInChild(const std::function<void(int reportFd)>& work, int seconds) {
    int ends[2];
    // O_CLOEXEC keeps the pipe out of any program the work executes, so only this child's copy can
    // hold the write end open.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return "no pipe";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        work(ends[1]);
        // _exit leaves at once, without running atexit handlers or static destructors in the
        // child.
        _exit(0);
    }
    // The parent drops its own write end, so read returns 0 once the child's end is closed.
    close(ends[1]);
    std::string report;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool ended = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd watched{ends[0], POLLIN, 0};
        // A timeout or an interrupted poll loops back to the deadline check.
        if (poll(&watched, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t n = read(ends[0], buffer, sizeof buffer);
        if (n <= 0) {
            ended = true;  // the child closed its end: it has finished
            break;
        }
        report.append(buffer, static_cast<std::size_t>(n));
    }
    close(ends[0]);
    // The child is killed only when no end of file was seen; waitpid then reaps it in either case.
    if (!ended) {
        kill(child, SIGKILL);
        report += "still running after " + std::to_string(seconds) + " s\n";
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that closed the pipe but exited non-zero, or by a signal, adds a line, so a crash is
    // not read as an empty, passing report.
    if (ended && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        report += "the child failed\n";
    }
    return report;
}

bool BecomeNobody() {
    // Supplementary groups and the group id are dropped before the user id, while the process
    // still has the right to change them.
    return setgroups(0, nullptr) == 0 && setresgid(kNobody, kNobody, kNobody) == 0 &&
           setresuid(kNobody, kNobody, kNobody) == 0;
}

}  // namespace tovrelo::test
