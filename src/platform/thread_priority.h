#pragma once
// Background work that can wait for the rest of the program.

namespace tovrelo::platform {

// Lowers the priority of the calling thread and of every program it starts
// from now on, so that they take a processor core only when the rest of the
// program leaves it. Where priorities belong to whole processes, nothing
// changes.
void LowerCallingThreadPriority();

}  // namespace tovrelo::platform
