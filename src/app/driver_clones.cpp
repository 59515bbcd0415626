#include "app/driver_clones.h"

#include <algorithm>
#include <string>

#include "app/list_files.h"
#include "platform/file_system.h"
#include "platform/unicode.h"

namespace tovrelo {

void LoadDriverClones(std::u16string_view path, DriverClones& clones) {
    DriverClones read;
    // Its lines take some 20 bytes each.
    read.reserve(LinesInFileAtMost(path, 16));
    ReadKeyValues(path, read, u"=", false);
    // A line without a parent names no set to look in.
    erase_if(read, [](const auto& item) {
        return item.first.empty() || item.second.empty() || item.first == item.second;
    });
    if (clones.empty()) {
        clones.swap(read);
        return;
    }
    for (auto& [clone, parent] : read) {
        clones.insert_or_assign(clone, std::move(parent));
    }
}

}  // namespace tovrelo
