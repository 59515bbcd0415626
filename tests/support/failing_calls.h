#pragma once
// Makes chosen system calls fail for the life of the object, with the error
// a real system gives, and puts the real calls back afterwards. On Windows
// the Win32 calls that stand in their place fail (a rename is the replace
// and the move), with the Win32 error that maps back to the errno value
// where there is one (EACCES, ENOSPC, ENOENT; any other gives EIO).

#include <cerrno>

#include "platform/system_calls.h"

namespace tovrelo::test {

enum class FailingCall { kOpen, kWrite, kShortWrite, kFsync, kClose, kRename, kOpendir };

class FailingCalls {
  public:
    // Every call of the given kind fails with errorNumber; kShortWrite writes
    // half of what it is given and then fails with errorNumber.
    FailingCalls(FailingCall call, int errorNumber);
    ~FailingCalls();
    FailingCalls(const FailingCalls&) = delete;
    FailingCalls& operator=(const FailingCalls&) = delete;
};

}  // namespace tovrelo::test
