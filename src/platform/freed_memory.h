#pragma once
// Giving the system back the memory of a catalogue that was replaced.
//
// A refresh builds the new catalogue while the old one is still shown, so for
// a moment both are in memory. The C library keeps the old one's pages once
// they are freed, between the new catalogue's blocks where they cannot be
// handed back from the heap's end; the machine facts read on a thread of
// their own leave the same behind in that thread's heap. Measured with
// bench/run-memory (45,294 games, Debian's MAME, 15 refreshes with F5): the
// program grew from 91 MB shown to 136 MB; giving the pages back after each
// new catalogue and after the facts arrive, it shows the list in 75 MB and
// stays at 79 MB.

namespace tovrelo::platform {

// Hands the wholly free pages of the process's heap back to the system. It
// changes nothing in how the heap allocates; call it once a large structure
// has been freed, not on every small change (it walks the heap).
void ReturnFreedMemory();

}  // namespace tovrelo::platform
