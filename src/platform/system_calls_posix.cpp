/*
 * Keeps the one table of system calls that file and process code goes through. It starts out
 * holding the real calls, and ResetSystemCalls copies them back over any that tests replaced.
 */
#include "platform/system_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace tovrelo::platform {
namespace {

// open is variadic, so this wrapper gives it the fixed signature that the table's pointer needs.
int RealOpen(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

int RealStat(const char* path, struct stat* info) {
    return ::stat(path, info);
}

SystemCalls RealCalls() {
    return SystemCalls{RealOpen, ::read,    ::write,   ::fsync,    ::close,       ::rename,
                       ::unlink, ::opendir, ::readdir, ::closedir, ::posix_spawn, RealStat};
}

SystemCalls& Table() {
    static SystemCalls table = RealCalls();
    return table;
}

}  // namespace

SystemCalls& Calls() {
    return Table();
}

void ResetSystemCalls() {
    Table() = RealCalls();
}

}  // namespace tovrelo::platform
