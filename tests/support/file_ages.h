#pragma once
// Files made by a test look as if changed long ago, so that they vouch for
// what was kept from them (a catalogue is kept only from files that have not
// changed in the last few seconds).

#include <filesystem>

namespace tovrelo::test {

// Everything under the root changed in the last minute, and the root itself,
// as last changed an hour and the given seconds ago: each call with another
// number gives the files it ages a time of their own.
void AgeRecentChanges(const std::filesystem::path& root, int seconds = 0);

// Waits until the running test program is older than a kept catalogue asks
// (a program just built is a new program to it).
void WaitUntilTheProgramHasSettled();

}  // namespace tovrelo::test
