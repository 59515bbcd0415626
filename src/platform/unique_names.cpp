#include "platform/unique_names.h"

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

#include <atomic>
#include <string>

#include "platform/unicode.h"

namespace tovrelo::platform {

std::u16string UniqueNameSuffix() {
    static std::atomic<unsigned> counter{0};
    return FromUtf8("-" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1)));
}

namespace {

// The decimal number that ends text, with start set to its first digit; -1
// when text does not end in a digit or the number has more than nine.
long long TrailingNumber(std::u16string_view text, std::size_t& start) {
    start = text.size();
    while (start > 0 && text[start - 1] >= u'0' && text[start - 1] <= u'9') {
        --start;
    }
    const std::size_t digits = text.size() - start;
    if (digits == 0 || digits > 9) {
        return -1;
    }
    long long value = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        value = value * 10 + (text[i] - u'0');
    }
    return value;
}

}  // namespace

bool EndsInSuffixOfEndedProcess(std::u16string_view name) {
    std::size_t start = 0;
    if (TrailingNumber(name, start) < 0 || start == 0 || name[start - 1] != u'-') {
        return false;
    }
    const long long pid = TrailingNumber(name.substr(0, start - 1), start);
    if (pid <= 0 || start == 0 || name[start - 1] != u'-') {
        return false;
    }
    // EPERM: the process runs under another user, so it still runs.
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace tovrelo::platform
