#include "platform/heap_pages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#if __GLIBC_PREREQ(2, 33) && defined(MADV_HUGEPAGE)
#define TOVRELO_LARGE_HEAP_PAGES 1
#endif
#endif

namespace tovrelo::platform {

#if defined(TOVRELO_LARGE_HEAP_PAGES)

namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
// Room for the largest catalogue several times over; what is never written
// costs nothing.
constexpr int kRoom = 256 << 20;
constexpr int kDefaultTopPad = 128 << 10;

}  // namespace

void UseLargePagesForTheHeap() {
    // One heap for every thread: the lists are read on other threads, whose
    // own heaps would grow a small page at a time.
    mallopt(M_ARENA_MAX, 1);
    // Large blocks come from the heap too, and it is never given back in
    // part: a heap cut and grown again would be in small pages.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 2 * kRoom);
    // The heap grows once by the whole room, which is then opened to large
    // pages; a block just larger than the heap's free end, freed at once, is
    // enough to make it grow.
    mallopt(M_TOP_PAD, kRoom);
    auto* const before = static_cast<char*>(sbrk(0));
    void* volatile grow = std::malloc(mallinfo2().keepcost + 64);
    std::free(grow);
    mallopt(M_TOP_PAD, kDefaultTopPad);
    auto* const after = static_cast<char*>(sbrk(0));
    // That block wrote to the first page of the room alone. The large pages
    // begin after it: where a small page has been written, the rest of its
    // large page stays in small pages too, a fault each.
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(before) +
                                  static_cast<std::uintptr_t>(getpagesize()) + kLargePage - 1) &
                                 ~(kLargePage - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(after);
    if (before == reinterpret_cast<char*>(-1) || end < start + kLargePage) {
        return;  // no heap of the program break, as under a memory checker
    }
    madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

#else

void UseLargePagesForTheHeap() {}

#endif

}  // namespace tovrelo::platform
