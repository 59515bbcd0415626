#include "platform/unique_names.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>
#endif

#include <cerrno>

#include <atomic>
#include <string>

#include "platform/unicode.h"

namespace tovrelo::platform {

namespace {

#ifdef _WIN32

long long CurrentProcessId() {
    return static_cast<long long>(GetCurrentProcessId());
}

// A process id that no running process has: the system refuses to open it.
bool HasEnded(long long pid) {
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) {
        return GetLastError() == ERROR_INVALID_PARAMETER;
    }
    DWORD code = 0;
    const bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    CloseHandle(process);
    return ended;
}

#else

long long CurrentProcessId() {
    return static_cast<long long>(getpid());
}

// EPERM: the process runs under another user, so it still runs.
bool HasEnded(long long pid) {
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

#endif

}  // namespace

std::u16string UniqueNameSuffix() {
    static std::atomic<unsigned> counter{0};
    return FromUtf8("-" + std::to_string(CurrentProcessId()) + "-" +
                    std::to_string(counter.fetch_add(1)));
}

namespace {

// The decimal number that ends text, with start set to its first digit; -1
// when text does not end in a digit or the number has more than nine.
long long TrailingNumber(std::u16string_view text, std::size_t& start) {
    start = text.size();
    while (start > 0 && text[start - 1] >= u'0' && text[start - 1] <= u'9') {
        --start;
    }
    const std::size_t digits = text.size() - start;
    if (digits == 0 || digits > 9) {
        return -1;
    }
    long long value = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        value = value * 10 + (text[i] - u'0');
    }
    return value;
}

}  // namespace

bool EndsInSuffixOfEndedProcess(std::u16string_view name) {
    std::size_t start = 0;
    if (TrailingNumber(name, start) < 0 || start == 0 || name[start - 1] != u'-') {
        return false;
    }
    const long long pid = TrailingNumber(name.substr(0, start - 1), start);
    if (pid <= 0 || start == 0 || name[start - 1] != u'-') {
        return false;
    }
    return HasEnded(pid);
}

}  // namespace tovrelo::platform
