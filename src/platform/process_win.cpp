#include "platform/process.h"

#include <windows.h>

// After windows.h, which it builds on.
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <memory>

#include "platform/file_system.h"
#include "platform/regular_files.h"
#include "platform/system_calls.h"

namespace tovrelo::platform {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr DWORD kPollMilliseconds = 20;
constexpr DWORD kPipePauseMilliseconds = 5;
// How long a killed child is waited for, so that the files it held are
// free again. A process that does not end even then must not keep the
// caller (a window) waiting for ever.
constexpr DWORD kEndAfterKillMilliseconds = 10000;

class Handle {
  public:
    explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE Get() const { return handle_; }
    bool IsOpen() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    void Close() { Reset(nullptr); }
    void Reset(HANDLE handle) {
        if (IsOpen()) {
            CloseHandle(handle_);
        }
        handle_ = handle;
    }

  private:
    HANDLE handle_;
};

// A switch or short name goes as it is; anything a child's argument parser
// would split or unquote is quoted the way that parser reads it back.
void AppendArgument(std::wstring& line, std::u16string_view argument) {
    line.push_back(L' ');
    if (!argument.empty() && argument.find_first_of(u" \t\"") == std::u16string_view::npos) {
        line.append(argument.begin(), argument.end());
        return;
    }
    line.push_back(L'"');
    std::size_t backslashes = 0;
    for (const char16_t unit : argument) {
        if (unit == u'\\') {
            ++backslashes;
            continue;
        }
        const std::size_t doubled = unit == u'"' ? backslashes * 2 + 1 : backslashes;
        line.append(doubled, L'\\');
        backslashes = 0;
        line.push_back(static_cast<wchar_t>(unit));
    }
    line.append(backslashes * 2, L'\\');
    line.push_back(L'"');
}

// The quoted program path, then each argument after one blank; nothing when
// the program path could not be quoted (a double quote has no form inside
// one) or a text would be cut short.
std::wstring CommandLine(const ArgumentVector& arguments) {
    if (arguments.empty() || arguments.front().empty()) {
        return {};
    }
    for (const auto& argument : arguments) {
        if (argument.find(u'\0') != std::u16string::npos) {
            return {};
        }
    }
    const std::u16string& program = arguments.front();
    if (program.find(u'"') != std::u16string::npos) {
        return {};
    }
    std::wstring line = L"\"" + WideText(program) + L"\"";
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        AppendArgument(line, arguments[i]);
    }
    return line;
}

HANDLE OpenNullDevice(DWORD access) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    return CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                       OPEN_EXISTING, 0, nullptr);
}

HANDLE InheritableCopy(HANDLE handle) {
    HANDLE copy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS)) {
        return nullptr;
    }
    return copy;
}

// The handles the child gets as its standard ones; only these are passed on,
// not whatever else this program holds that is inheritable.
class StandardHandles {
  public:
    explicit StandardHandles(HANDLE output)
        : input_(OpenNullDevice(GENERIC_READ)),
          output_(output != nullptr ? InheritableCopy(output) : OpenNullDevice(GENERIC_WRITE)),
          error_(OpenNullDevice(GENERIC_WRITE)) {}

    bool IsValid() const { return input_.IsOpen() && output_.IsOpen() && error_.IsOpen(); }
    void Fill(STARTUPINFOW& startup) const {
        startup.dwFlags |= STARTF_USESTDHANDLES;
        startup.hStdInput = input_.Get();
        startup.hStdOutput = output_.Get();
        startup.hStdError = error_.Get();
    }
    HANDLE* List() {
        list_[0] = input_.Get();
        list_[1] = output_.Get();
        list_[2] = error_.Get();
        return list_;
    }
    static constexpr std::size_t kCount = 3;

  private:
    Handle input_;
    Handle output_;
    Handle error_;
    HANDLE list_[kCount] = {};
};

class AttributeList {
  public:
    explicit AttributeList(StandardHandles& handles) {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_ = std::make_unique<char[]>(size);
        list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.get());
        valid_ =
            InitializeProcThreadAttributeList(list_, 1, 0, &size) &&
            UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles.List(),
                                      StandardHandles::kCount * sizeof(HANDLE), nullptr, nullptr);
    }
    ~AttributeList() {
        if (valid_) {
            DeleteProcThreadAttributeList(list_);
        }
    }
    AttributeList(const AttributeList&) = delete;
    AttributeList& operator=(const AttributeList&) = delete;

    bool IsValid() const { return valid_; }
    LPPROC_THREAD_ATTRIBUTE_LIST Get() const { return list_; }

  private:
    std::unique_ptr<char[]> storage_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
    bool valid_ = false;
};

struct Child {
    Handle process;
    Handle thread;
};

// Starts the program with the given standard output (the null device when
// none); flags go to CreateProcessW as they are.
bool Start(const ArgumentVector& arguments, std::u16string_view workingDirectory, HANDLE output,
           DWORD flags, Child& child) {
    std::wstring line = CommandLine(arguments);
    StandardHandles handles(output);
    if (line.empty() || !handles.IsValid()) {
        return false;
    }
    AttributeList attributes(handles);
    if (!attributes.IsValid()) {
        return false;
    }
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    handles.Fill(startup.StartupInfo);
    startup.lpAttributeList = attributes.Get();
    const std::wstring program = WideText(arguments.front());
    const std::wstring directory = WideText(workingDirectory);
    PROCESS_INFORMATION information{};
    if (!Calls().createProcess(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                               flags | EXTENDED_STARTUPINFO_PRESENT | CREATE_UNICODE_ENVIRONMENT,
                               nullptr, directory.empty() ? nullptr : directory.c_str(),
                               &startup.StartupInfo, &information)) {
        return false;
    }
    child.process.Reset(information.hProcess);
    child.thread.Reset(information.hThread);
    return true;
}

// A child that runs in a job of its own, so that whatever it starts can be
// ended with it at the time limit.
class JobChild {
  public:
    bool Start(const ArgumentVector& arguments, std::u16string_view workingDirectory,
               HANDLE output) {
        job_.Reset(CreateJobObjectW(nullptr, nullptr));
        if (!job_.IsOpen() || !platform::Start(arguments, workingDirectory, output,
                                               CREATE_SUSPENDED | CREATE_NO_WINDOW, child_)) {
            return false;
        }
        if (!AssignProcessToJobObject(job_.Get(), child_.process.Get())) {
            // Without the job only the child itself can be ended.
            job_.Close();
        }
        ResumeThread(child_.thread.Get());
        child_.thread.Close();
        return true;
    }

    HANDLE Process() const { return child_.process.Get(); }

    bool HasEnded() const { return WaitForSingleObject(child_.process.Get(), 0) == WAIT_OBJECT_0; }

    void Kill() {
        if (job_.IsOpen()) {
            TerminateJobObject(job_.Get(), 1);
        }
        TerminateProcess(child_.process.Get(), 1);
        WaitForSingleObject(child_.process.Get(), kEndAfterKillMilliseconds);
    }

  private:
    Handle job_;
    Child child_;
};

DWORD SliceUntil(Clock::time_point deadline, DWORD longest) {
    const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now()).count();
    return static_cast<DWORD>(std::clamp<long long>(left, 0, longest));
}

// True when the child ended before the deadline.
bool WaitForEnd(const JobChild& child, Clock::time_point deadline,
                const std::function<void()>& poll) {
    for (;;) {
        if (child.HasEnded()) {
            return true;
        }
        const DWORD slice = SliceUntil(deadline, kPollMilliseconds);
        if (slice == 0) {
            return false;
        }
        if (WaitForSingleObject(child.Process(), slice) == WAIT_OBJECT_0) {
            return true;
        }
        if (poll) {
            poll();
        }
    }
}

void Keep(std::string& output, const char* bytes, DWORD count) {
    const std::size_t room = kReadOutputLimit - output.size();
    output.append(bytes, std::min(static_cast<std::size_t>(count), room));
}

bool ReadRest(HANDLE pipe, std::string& output) {
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) {
        Keep(output, buffer, n);
    }
    return GetLastError() == ERROR_BROKEN_PIPE || n == 0;
}

// True at the end of the stream (every writer gone); false when the deadline
// came first or the read failed. Anonymous pipes cannot be waited on, so the
// pipe is looked at in short pauses.
bool ReadToEnd(HANDLE pipe, Clock::time_point deadline, std::string& output) {
    char buffer[4096];
    for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
            // Every writer is gone, so reading what is left cannot block.
            return GetLastError() == ERROR_BROKEN_PIPE && ReadRest(pipe, output);
        }
        if (available == 0) {
            const DWORD slice = SliceUntil(deadline, kPipePauseMilliseconds);
            if (slice == 0) {
                return false;
            }
            Sleep(slice);
            continue;
        }
        DWORD n = 0;
        if (!ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &n, nullptr)) {
            return GetLastError() == ERROR_BROKEN_PIPE;
        }
        Keep(output, buffer, n);
    }
}

constexpr DWORD kStopCheckMilliseconds = 100;
constexpr DWORD kPipePieceSize = 64 * 1024;

enum class Streamed { kEnd, kStopped, kDeadline };

// Hands every piece read from the pipe to consume until every writer is
// gone, the deadline, a failed read or a stop. Anonymous pipes cannot be
// waited on, so the pipe is looked at in short pauses.
Streamed StreamToEnd(HANDLE pipe, Clock::time_point deadline, const OutputConsumer& consume,
                     const std::function<bool()>& keepGoing) {
    std::string buffer(kPipePieceSize, '\0');
    auto nextCheck = Clock::now();
    for (;;) {
        if (Clock::now() >= nextCheck) {
            if (keepGoing && !keepGoing()) {
                return Streamed::kStopped;
            }
            nextCheck = Clock::now() + milliseconds(kStopCheckMilliseconds);
        }
        DWORD available = 0;
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
            return Streamed::kEnd;  // every writer is gone and nothing is left
        }
        if (available == 0) {
            const DWORD slice = SliceUntil(deadline, kPipePauseMilliseconds);
            if (slice == 0) {
                return Streamed::kDeadline;
            }
            Sleep(slice);
            continue;
        }
        DWORD n = 0;
        if (!ReadFile(pipe, buffer.data(), std::min(available, kPipePieceSize), &n, nullptr) ||
            n == 0) {
            return Streamed::kEnd;
        }
        if (!consume(std::string_view(buffer.data(), n))) {
            return Streamed::kStopped;
        }
    }
}

// Waits for the child after its output has ended, still heeding the stop.
bool WaitForEndOrStop(const JobChild& child, Clock::time_point deadline,
                      const std::function<bool()>& keepGoing) {
    for (;;) {
        const auto slice = std::min(deadline, Clock::now() + milliseconds(kStopCheckMilliseconds));
        if (WaitForEnd(child, slice, {})) {
            return true;
        }
        if (Clock::now() >= deadline || (keepGoing && !keepGoing())) {
            return false;
        }
    }
}

}  // namespace

PipedRun RunWithOutputToPipe(const ArgumentVector& arguments, std::u16string_view workingDirectory,
                             milliseconds timeLimit, const OutputConsumer& consume,
                             const std::function<bool()>& keepGoing) {
    const auto deadline = Clock::now() + timeLimit;
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, nullptr, 0)) {
        return {};
    }
    Handle reader(readEnd);
    Handle writer(writeEnd);
    JobChild child;
    const bool started = child.Start(arguments, workingDirectory, writer.Get());
    writer.Close();
    if (!started) {
        return {};
    }
    if (StreamToEnd(reader.Get(), deadline, consume, keepGoing) == Streamed::kEnd &&
        WaitForEndOrStop(child, deadline, keepGoing)) {
        DWORD code = 1;
        GetExitCodeProcess(child.Process(), &code);
        return {ProcessOutcome::kExited, code == 0};
    }
    child.Kill();
    return {ProcessOutcome::kKilled, false};
}

ProcessOutcome RunWithOutputToFile(const ArgumentVector& arguments,
                                   std::u16string_view workingDirectory,
                                   std::u16string_view outputFilePath, milliseconds timeLimit,
                                   const std::function<void()>& poll) {
    const auto deadline = Clock::now() + timeLimit;
    const int fd = CreateFreshFile(outputFilePath);
    if (fd < 0) {
        return ProcessOutcome::kNotStarted;
    }
    JobChild child;
    const bool started =
        child.Start(arguments, workingDirectory, reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
    CloseFile(fd);
    if (!started) {
        return ProcessOutcome::kNotStarted;
    }
    if (WaitForEnd(child, deadline, poll)) {
        return ProcessOutcome::kExited;
    }
    child.Kill();
    return ProcessOutcome::kKilled;
}

std::optional<std::string> RunAndReadOutput(const ArgumentVector& arguments,
                                            std::u16string_view workingDirectory,
                                            milliseconds timeLimit) {
    const auto deadline = Clock::now() + timeLimit;
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, nullptr, 0)) {
        return std::nullopt;
    }
    Handle reader(readEnd);
    Handle writer(writeEnd);
    JobChild child;
    const bool started = child.Start(arguments, workingDirectory, writer.Get());
    writer.Close();
    if (!started) {
        return std::nullopt;
    }
    std::string output;
    if (ReadToEnd(reader.Get(), deadline, output) && WaitForEnd(child, deadline, {})) {
        return output;
    }
    child.Kill();
    return std::nullopt;
}

bool StartDetached(const ArgumentVector& arguments, std::u16string_view workingDirectory) {
    Child child;
    return Start(arguments, workingDirectory, nullptr, DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP,
                 child);
}

bool OpenProgram(std::u16string_view program, std::u16string_view workingDirectory) {
    if (program.empty()) {
        return false;
    }
    const std::wstring file = WideText(program);
    const std::wstring directory = WideText(workingDirectory);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", file.c_str(), nullptr,
                      directory.empty() ? nullptr : directory.c_str(), SW_SHOWNORMAL));
    return result > 32;
}

}  // namespace tovrelo::platform
