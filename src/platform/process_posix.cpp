#include "platform/process.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_system.h"
#include "platform/regular_files.h"
#include "platform/system_calls.h"

extern char** environ;

namespace tovrelo::platform {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kPollInterval{20};
// poll() takes an int of milliseconds; long limits are waited for in slices.
constexpr milliseconds kLongestSlice{1000};

class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    void Close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

  private:
    int fd_;
};

std::string CurrentDirectory() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

// The argument vector in the form exec wants: native strings and a
// null-terminated array of pointers into them.
class NativeArguments {
  public:
    explicit NativeArguments(const ArgumentVector& arguments) {
        for (const auto& argument : arguments) {
            if (argument.find(u'\0') != std::u16string::npos) {
                return;  // it would be cut short, and mean something else
            }
            strings_.push_back(NativePath(argument));
        }
        if (strings_.empty() || strings_.front().empty()) {
            return;
        }
        // The child changes directory before exec, which must not move the
        // program a relative path names.
        program_ = strings_.front();
        if (program_.front() != '/') {
            program_ = CurrentDirectory() + "/" + program_;
        }
        for (auto& text : strings_) {
            pointers_.push_back(text.data());
        }
        pointers_.push_back(nullptr);
    }

    bool IsValid() const { return !pointers_.empty(); }
    const char* Program() const { return program_.c_str(); }
    char* const* Argv() const { return pointers_.data(); }

  private:
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
    std::string program_;
};

class SpawnSetup {
  public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// A process group of its own lets a kill reach whatever the child started;
// signal masks and ignored signals of this program are not passed on.
bool PrepareAttributes(posix_spawnattr_t& attributes) {
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    return posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                                     POSIX_SPAWN_SETSIGDEF) == 0 &&
           posix_spawnattr_setpgroup(&attributes, 0) == 0 &&
           posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
           posix_spawnattr_setsigdefault(&attributes, &all) == 0;
}

// stdout goes first so that an output descriptor numbered 0 or 2 is taken
// before those numbers are reused.
bool PrepareActions(posix_spawn_file_actions_t& actions, int outputFd,
                    const std::string& workingDirectory) {
    const bool output = outputFd >= 0 ? posix_spawn_file_actions_adddup2(&actions, outputFd, 1) == 0
                                      : posix_spawn_file_actions_addopen(&actions, 1, "/dev/null",
                                                                         O_WRONLY, 0) == 0;
    return output && posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
           posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0) == 0 &&
           posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0 &&
           (workingDirectory.empty() ||
            posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str()) == 0);
}

// The child's id, or -1 when it could not be started.
pid_t Spawn(const ArgumentVector& arguments, std::u16string_view workingDirectory, int outputFd) {
    const NativeArguments native(arguments);
    SpawnSetup setup;
    if (!native.IsValid() || !PrepareAttributes(setup.attributes) ||
        !PrepareActions(setup.actions, outputFd, NativePath(workingDirectory))) {
        return -1;
    }
    pid_t pid = -1;
    if (Calls().spawn(&pid, native.Program(), &setup.actions, &setup.attributes, native.Argv(),
                      environ) != 0) {
        return -1;
    }
    return pid;
}

// Reaps the child when it has ended, leaving its wait status in status when
// asked for (-1 when someone else reaped it).
bool HasEnded(pid_t pid, int* status = nullptr) {
    for (;;) {
        const pid_t result = waitpid(pid, status, WNOHANG);
        if (result == pid) {
            return true;
        }
        if (result == 0) {
            return false;
        }
        if (errno != EINTR) {
            if (status != nullptr) {
                *status = -1;
            }
            return true;  // no such child any more: someone else reaped it
        }
    }
}

milliseconds SliceUntil(Clock::time_point deadline, milliseconds longest) {
    const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
    return std::clamp(left, milliseconds{0}, longest);
}

// Sleeps for up to the slice; true when the child ended meanwhile. A process
// descriptor wakes it at once, so short runs are not stretched to the next
// slice.
bool SleepWatching(int processFd, milliseconds slice) {
    if (processFd >= 0) {
        pollfd watched{processFd, POLLIN, 0};
        return ::poll(&watched, 1, static_cast<int>(slice.count())) > 0;
    }
    const timespec pause{0, static_cast<long>(slice.count()) * 1000000L};
    nanosleep(&pause, nullptr);
    return false;
}

// Through syscall(): some C libraries declare the wrapper without C linkage.
int OpenProcessDescriptor(pid_t pid) {
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

// True when the child ended (and was reaped) before the deadline; its wait
// status goes to status when asked for.
bool WaitForEnd(pid_t pid, Clock::time_point deadline, const std::function<void()>& poll,
                int* status = nullptr) {
    const Descriptor processFd(OpenProcessDescriptor(pid));
    for (;;) {
        if (HasEnded(pid, status)) {
            return true;
        }
        const milliseconds slice = SliceUntil(deadline, kPollInterval);
        if (slice.count() == 0) {
            return false;
        }
        if (!SleepWatching(processFd.Get(), slice) && poll) {
            poll();
        }
    }
}

void KillAndReap(pid_t pid) {
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// True at the end of the stream; false when the deadline came first or the
// read failed.
bool ReadToEnd(int fd, Clock::time_point deadline, std::string& output) {
    char buffer[4096];
    for (;;) {
        const milliseconds slice = SliceUntil(deadline, kLongestSlice);
        if (slice.count() == 0) {
            return false;
        }
        pollfd watched{fd, POLLIN, 0};
        if (::poll(&watched, 1, static_cast<int>(slice.count())) <= 0) {
            continue;  // timeout or signal: the deadline is checked above
        }
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            return true;
        }
        const std::size_t room = kReadOutputLimit - output.size();
        output.append(buffer, std::min(static_cast<std::size_t>(n), room));
    }
}

constexpr milliseconds kStopCheckInterval{100};
constexpr std::size_t kPipePieceSize = 64 * 1024;

enum class Streamed { kEnd, kStopped, kDeadline };

// Hands every piece read from fd to consume until the end of the stream,
// the deadline, a failed read or a stop.
Streamed StreamToEnd(int fd, Clock::time_point deadline, const OutputConsumer& consume,
                     const std::function<bool()>& keepGoing) {
    std::string buffer(kPipePieceSize, '\0');
    for (;;) {
        if (keepGoing && !keepGoing()) {
            return Streamed::kStopped;
        }
        const milliseconds slice = SliceUntil(deadline, kStopCheckInterval);
        if (slice.count() == 0) {
            return Streamed::kDeadline;
        }
        pollfd watched{fd, POLLIN, 0};
        if (::poll(&watched, 1, static_cast<int>(slice.count())) <= 0) {
            continue;  // timeout or signal: the deadline and the stop are checked above
        }
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (n <= 0) {
            return Streamed::kEnd;
        }
        if (!consume(std::string_view(buffer.data(), static_cast<std::size_t>(n)))) {
            return Streamed::kStopped;
        }
    }
}

// Waits for the child after its output has ended, still heeding the stop.
bool WaitForEndOrStop(pid_t pid, Clock::time_point deadline, const std::function<bool()>& keepGoing,
                      int& status) {
    for (;;) {
        const auto slice = std::min(deadline, Clock::now() + kStopCheckInterval);
        if (WaitForEnd(pid, slice, {}, &status)) {
            return true;
        }
        if (Clock::now() >= deadline || (keepGoing && !keepGoing())) {
            return false;
        }
    }
}

// From here on the child of a fork in a program that may have other threads:
// only calls that are safe after fork are allowed.
[[noreturn]] void ReportAndExit(int reportFd, int error) {
    [[maybe_unused]] const ssize_t written = write(reportFd, &error, sizeof error);
    _exit(127);
}

void ResetSignals() {
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        sigaction(signal, &defaults, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

void UseNullDevice() {
    const int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2 && null >= 0; ++fd) {
        dup2(null, fd);
    }
    if (null > 2) {
        close(null);
    }
}

[[noreturn]] void ExecDetached(const NativeArguments& native, const std::string& workingDirectory,
                               int reportFd) {
    setsid();
    const pid_t grandchild = fork();
    if (grandchild < 0) {
        ReportAndExit(reportFd, errno);
    }
    if (grandchild > 0) {
        _exit(0);  // the grandchild is adopted by init, which reaps it
    }
    ResetSignals();
    UseNullDevice();
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) {
        ReportAndExit(reportFd, errno);
    }
    execve(native.Program(), native.Argv(), environ);
    ReportAndExit(reportFd, errno);
}

}  // namespace

ProcessOutcome RunWithOutputToFile(const ArgumentVector& arguments,
                                   std::u16string_view workingDirectory,
                                   std::u16string_view outputFilePath, milliseconds timeLimit,
                                   const std::function<void()>& poll) {
    const auto deadline = Clock::now() + timeLimit;
    Descriptor output(CreateFreshFile(outputFilePath));
    if (!output.IsOpen()) {
        return ProcessOutcome::kNotStarted;
    }
    const pid_t pid = Spawn(arguments, workingDirectory, output.Get());
    output.Close();
    if (pid < 0) {
        return ProcessOutcome::kNotStarted;
    }
    if (WaitForEnd(pid, deadline, poll)) {
        return ProcessOutcome::kExited;
    }
    KillAndReap(pid);
    return ProcessOutcome::kKilled;
}

std::optional<std::string> RunAndReadOutput(const ArgumentVector& arguments,
                                            std::u16string_view workingDirectory,
                                            milliseconds timeLimit) {
    const auto deadline = Clock::now() + timeLimit;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    Descriptor readEnd(ends[0]);
    Descriptor writeEnd(ends[1]);
    const pid_t pid = Spawn(arguments, workingDirectory, writeEnd.Get());
    writeEnd.Close();
    if (pid < 0) {
        return std::nullopt;
    }
    std::string output;
    if (ReadToEnd(readEnd.Get(), deadline, output) && WaitForEnd(pid, deadline, {})) {
        return output;
    }
    KillAndReap(pid);
    return std::nullopt;
}

PipedRun RunWithOutputToPipe(const ArgumentVector& arguments, std::u16string_view workingDirectory,
                             milliseconds timeLimit, const OutputConsumer& consume,
                             const std::function<bool()>& keepGoing) {
    const auto deadline = Clock::now() + timeLimit;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return {};
    }
    Descriptor readEnd(ends[0]);
    Descriptor writeEnd(ends[1]);
    const pid_t pid = Spawn(arguments, workingDirectory, writeEnd.Get());
    writeEnd.Close();
    if (pid < 0) {
        return {};
    }
    int status = -1;
    if (StreamToEnd(readEnd.Get(), deadline, consume, keepGoing) == Streamed::kEnd &&
        WaitForEndOrStop(pid, deadline, keepGoing, status)) {
        return {ProcessOutcome::kExited, WIFEXITED(status) && WEXITSTATUS(status) == 0};
    }
    KillAndReap(pid);
    return {ProcessOutcome::kKilled, false};
}

bool StartDetached(const ArgumentVector& arguments, std::u16string_view workingDirectory) {
    const NativeArguments native(arguments);
    const std::string directory = NativePath(workingDirectory);
    int ends[2];
    if (!native.IsValid() || pipe2(ends, O_CLOEXEC) != 0) {
        return false;
    }
    Descriptor reportRead(ends[0]);
    // Above the standard descriptors, which the child replaces.
    Descriptor reportWrite(fcntl(ends[1], F_DUPFD_CLOEXEC, 3));
    ::close(ends[1]);
    if (!reportWrite.IsOpen()) {
        return false;
    }
    const pid_t middle = fork();
    if (middle == 0) {
        ExecDetached(native, directory, reportWrite.Get());
    }
    reportWrite.Close();
    if (middle < 0) {
        return false;
    }
    // The report pipe closes unread when exec succeeds (close-on-exec).
    int error = 0;
    ssize_t n;
    while ((n = read(reportRead.Get(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    return n == 0;
}

bool OpenProgram(std::u16string_view program, std::u16string_view workingDirectory) {
    return StartDetached({std::u16string(program)}, workingDirectory);
}

}  // namespace tovrelo::platform
