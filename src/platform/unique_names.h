#pragma once
// Names for files a process writes for a moment only, which must not meet
// those of another process doing the same at the same time.

#include <string>

namespace tovrelo::platform {

// "-<process id>-<count>", different on every call and in every process
// running at the same time.
std::u16string UniqueNameSuffix();

}  // namespace tovrelo::platform
