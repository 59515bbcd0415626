#include "platform/freed_memory.h"

#include <cstdlib>  // defines __GLIBC__ with the GNU C library

#if defined(_WIN32) || defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tovrelo::platform {

void ReturnFreedMemory() {
#ifdef _WIN32
    _heapmin();
#elif defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace tovrelo::platform
