#include "app/driver_clones.h"

#include <string>

#include "app/list_files.h"
#include "platform/file_system.h"
#include "platform/unicode.h"

namespace tovrelo {

void LoadDriverClones(std::u16string_view path, DriverClones& clones) {
    DriverClones read;
    ReadKeyValues(path, read, u"=", false);
    // A line without a parent names no set to look in.
    for (auto& [clone, parent] : read) {
        if (!clone.empty() && !parent.empty() && clone != parent) {
            clones.insert_or_assign(clone, std::move(parent));
        }
    }
}

bool SaveDriverClones(const DriverClones& clones, std::u16string_view path) {
    std::string bytes;
    for (const auto& [clone, parent] : clones) {
        bytes += platform::ToUtf8(clone);
        bytes += '=';
        bytes += platform::ToUtf8(parent);
        bytes += "\r\n";
    }
    return !path.empty() && platform::ReplaceFileContents(path, bytes);
}

}  // namespace tovrelo
