#include "text/text_file_writer.h"

#include "platform/file_system.h"
#include "platform/unicode.h"

namespace tovrelo {

bool WriteTextFile(std::u16string_view path, std::u16string_view text, bool /*utf8*/) {
    if (path.empty()) {
        return false;
    }
    return platform::ReplaceFileContents(path, platform::ToUtf8(text));
}

bool IsLocalPath(std::u16string_view path) {
    if (path.size() >= 2 && path[0] == u'\\' && path[1] == u'\\') {
        return false;
    }
    return path.size() > 2;
}

bool IsDirectory(std::u16string_view path) {
    // Local or not, POSIX answers both ways with the same status query.
    return platform::IsExistingDirectory(path);
}

}  // namespace tovrelo
