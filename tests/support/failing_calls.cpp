#include "support/failing_calls.h"

#include <unistd.h>

namespace tovrelo::test {
namespace {

int failWith = 0;
bool wroteHalf = false;

int FailOpen(const char*, int, mode_t) {
    // The comma operator sets errno first and then yields -1, which is the failure result of the
    // real call.
    return errno = failWith, -1;
}
ssize_t FailWrite(int, const void*, size_t) {
    return errno = failWith, -1;
}
ssize_t ShortWrite(int fd, const void* buffer, size_t count) {
    // Only the first write of more than one byte reaches the file, with half its count: asking for
    // 10 bytes writes 5. Every later write fails.
    if (!wroteHalf && count > 1) {
        wroteHalf = true;
        return ::write(fd, buffer, count / 2);
    }
    return errno = failWith, -1;
}
int FailFsync(int) {
    return errno = failWith, -1;
}
int FailClose(int fd) {
    ::close(fd);
    return errno = failWith, -1;
}
int FailRename(const char*, const char*) {
    return errno = failWith, -1;
}
DIR* FailOpendir(const char*) {
    return errno = failWith, nullptr;
}

}  // namespace

FailingCalls::FailingCalls(FailingCall call, int errorNumber) {
    failWith = errorNumber;
    wroteHalf = false;
    auto& calls = platform::Calls();
    switch (call) {
        case FailingCall::kOpen:
            calls.open = FailOpen;
            break;
        case FailingCall::kWrite:
            calls.write = FailWrite;
            break;
        case FailingCall::kShortWrite:
            calls.write = ShortWrite;
            break;
        case FailingCall::kFsync:
            calls.fsync = FailFsync;
            break;
        case FailingCall::kClose:
            calls.close = FailClose;
            break;
        case FailingCall::kRename:
            calls.rename = FailRename;
            break;
        case FailingCall::kOpendir:
            calls.opendir = FailOpendir;
            break;
    }
}

FailingCalls::~FailingCalls() {
    platform::ResetSystemCalls();
}

}  // namespace tovrelo::test
