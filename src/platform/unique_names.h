#pragma once
// Names for files a process writes for a moment only, which must not meet
// those of another process doing the same at the same time.

#include <string>
#include <string_view>

namespace tovrelo::platform {

// "-<process id>-<count>", different on every call and in every process
// running at the same time.
std::u16string UniqueNameSuffix();

// Whether the name ends in such a suffix of a process that no longer runs,
// so that nothing will ever finish or remove the file it names.
bool EndsInSuffixOfEndedProcess(std::u16string_view name);

}  // namespace tovrelo::platform
