#include "platform/thread_priority.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#elif defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace tovrelo::platform {

void LowerCallingThreadPriority() {
#ifdef _WIN32
    // Priorities of programs started later are their own here.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
#elif defined(__linux__)
    // On Linux the nice value is the thread's own, and a child process takes
    // that of the thread that started it.
    constexpr int kBackgroundNice = 10;
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, thread);
    if (errno == 0 && current < kBackgroundNice) {
        setpriority(PRIO_PROCESS, thread, kBackgroundNice);
    }
#endif
}

}  // namespace tovrelo::platform
