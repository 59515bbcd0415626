#pragma once
// An advisory lock that every instance of the program takes around reading,
// changing and replacing a file they share, so that their changes follow one
// another instead of one instance writing back a copy that misses the other's.

#include <chrono>
#include <string>
#include <string_view>

namespace tovrelo::platform {

// How long a writer waits for another instance before it writes anyway: an
// instance that hangs while holding the lock must not cost this one its save,
// and the replace stays atomic, so the file is whole either way.
inline constexpr std::chrono::milliseconds kFileLockWait{5000};

class FileLock {
  public:
    // Takes the lock that lockPath names, waiting up to the time limit. The
    // lock file is made when missing and removed again on release; one left by
    // an instance that ended is simply taken over. When the lock cannot be had
    // (a read-only folder, something other than a file at the path, the time
    // limit) Held() is false and the caller goes on without it.
    FileLock(std::u16string_view lockPath, std::chrono::milliseconds timeLimit = kFileLockWait);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return descriptor_ >= 0; }

  private:
    std::string path_;
    int descriptor_ = -1;
};

// The lock file used for the file at the path: ".<name>.lock" beside it.
std::u16string LockPathFor(std::u16string_view path);

}  // namespace tovrelo::platform
