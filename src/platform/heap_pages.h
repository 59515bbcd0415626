#pragma once
// How the memory of the whole program is taken from the system.

namespace tovrelo::platform {

// Lets the heap be backed by large pages where the system offers them. The
// start-up builds tables of tens of thousands of small strings at once, and
// each small page of fresh memory costs a fault of its own: on a virtual
// machine that is most of the start-up's time. Call it first in main, before
// any other thread starts; where the system or its C library has no such
// pages, nothing changes.
void UseLargePagesForTheHeap();

}  // namespace tovrelo::platform
