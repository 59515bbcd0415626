/*
 * Checks on Linux that LowerCallingThreadPriority sets nice 10 on the calling thread alone: a
 * worker thread lowers itself and then forks a child, and both read 10, while the main thread and
 * a child it forks keep the value from before. A thread's own value is read with getpriority given
 * the thread id from SYS_gettid.
 */
#include "platform/thread_priority.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace tovrelo::platform {
namespace {

int NiceOfThisThread() {
    // errno is cleared because getpriority can return -1 as a real nice value.
    errno = 0;
    return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}

// A child reports its nice value as its exit code.
int NiceOfAChild() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(getpriority(PRIO_PROCESS, 0));
    }
    int status = 0;
    waitpid(child, &status, 0);
    // -100 lies outside the nice range, so a child that did not exit normally is never read as a
    // nice value.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -100;
}

#ifdef __linux__
TEST(LowerCallingThreadPriority, LowersTheThreadAndItsChildrenOnly) {
    const int before = NiceOfThisThread();
    // At nice 10 or more, a lowering to 10 could not be seen, so the test is skipped.
    if (before >= 10) {
        GTEST_SKIP() << "the tests already run at nice " << before;
    }
    int lowered = 0, child = 0;
    std::thread worker([&] {
        LowerCallingThreadPriority();
        lowered = NiceOfThisThread();
        child = NiceOfAChild();
    });
    worker.join();
    EXPECT_EQ(lowered, 10);
    EXPECT_EQ(child, 10);
    EXPECT_EQ(NiceOfThisThread(), before);
    EXPECT_EQ(NiceOfAChild(), before);
}
#endif

}  // namespace
}  // namespace tovrelo::platform
