/*
 * Builds the lock file's path beside a file by wrapping its last component.
 */
#include "platform/file_lock.h"

#include "platform/file_system.h"

namespace tovrelo::platform {

std::u16string LockPathFor(std::u16string_view path) {
    const std::size_t slash = path.rfind(kPathSeparator);
    // With no separator the whole path is the name, so "a.txt" gives ".a.txt.lock".
    const std::size_t nameStart = slash == std::u16string_view::npos ? 0 : slash + 1;
    std::u16string lock(path.substr(0, nameStart));
    lock += u'.';
    lock += path.substr(nameStart);
    lock += u".lock";
    return lock;
}

}  // namespace tovrelo::platform
