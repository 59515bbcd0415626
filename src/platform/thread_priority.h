#pragma once
// Background work that can wait for the rest of the program: only work that
// the window never waits for (the capture of MAME's whole machine list), so
// that the window is never held up by a thread behind it.

namespace tovrelo::platform {

// Lowers the priority of the calling thread and of every program it starts
// from now on, so that they take a processor core only when the rest of the
// program leaves it. Where priorities belong to whole processes, nothing
// changes.
void LowerCallingThreadPriority();

}  // namespace tovrelo::platform
