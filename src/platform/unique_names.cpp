#include "platform/unique_names.h"

#include <unistd.h>

#include <atomic>
#include <string>

#include "platform/unicode.h"

namespace tovrelo::platform {

std::u16string UniqueNameSuffix() {
    static std::atomic<unsigned> counter{0};
    return FromUtf8("-" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1)));
}

}  // namespace tovrelo::platform
