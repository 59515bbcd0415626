#include "platform/file_tail.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tovrelo::platform {
namespace {

// Most zip sets' directories, end record included, fit in the first read;
// copying 64 KiB from the page cache for each set of a large collection
// costs several times the read itself.
constexpr std::uint64_t kFirstRead = 8 * 1024;
// A read before the held bytes takes at least this much more: the search for
// an end record behind a comment of up to 64 KiB then costs one read.
constexpr std::uint64_t kStepBack = 66 * 1024;
// A directory larger than this (or a damaged one that says so) is read where
// it is asked for, never held whole.
constexpr std::uint64_t kMostHeld = 16 * 1024 * 1024;

}  // namespace

bool FileTail::Read(std::uint64_t offset, void* destination, std::size_t count) {
    if (offset > size_ || count > size_ - offset) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    auto* bytes = static_cast<unsigned char*>(destination);
    if (offset < start_ && !HoldFrom(offset)) {
        return ReadAt(offset, bytes, count);
    }
    std::memcpy(bytes, held_.data() + (offset - start_), count);
    return true;
}

bool FileTail::HoldFrom(std::uint64_t offset) {
    const std::uint64_t step = held_.empty() ? kFirstRead : kStepBack;
    const std::uint64_t from = std::min(offset, start_ - std::min(start_, step));
    if (size_ - from > kMostHeld) {
        return false;
    }
    std::vector<unsigned char> held(static_cast<std::size_t>(size_ - from));
    if (!ReadAt(from, held.data(), static_cast<std::size_t>(start_ - from))) {
        return false;
    }
    std::copy(held_.begin(), held_.end(),
              held.begin() + static_cast<std::ptrdiff_t>(start_ - from));
    held_ = std::move(held);
    start_ = from;
    return true;
}

bool FileTail::ReadAt(std::uint64_t offset, unsigned char* destination, std::size_t count) const {
    while (count > 0) {
        const ssize_t got = pread(fd_, destination, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;  // cut since it was opened, or unreadable
        }
        destination += got;
        offset += static_cast<std::uint64_t>(got);
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace tovrelo::platform
