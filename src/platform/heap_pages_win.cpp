#include "platform/heap_pages.h"

namespace tovrelo::platform {

// Large pages on Windows need a privilege a desktop user does not hold.
void UseLargePagesForTheHeap() {}

}  // namespace tovrelo::platform
