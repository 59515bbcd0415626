#include "app/driver_descriptions.h"

#include <string>

#include "app/list_files.h"
#include "platform/file_system.h"
#include "platform/unicode.h"

namespace tovrelo {

void LoadDriverDescriptions(std::u16string_view path, DriverDescriptions& descriptions) {
    if (descriptions.empty()) {
        // Its lines take some 46 bytes each.
        descriptions.reserve(LinesInFileAtMost(path, 40));
    }
    ReadKeyValues(path, descriptions, u"=", false);
}

bool SystemDriverSet::Contains(std::u16string_view path) const {
    return index_.count(std::u16string(path)) != 0;
}

bool SystemDriverSet::Add(std::u16string_view path) {
    if (path.empty() || !index_.emplace(path).second) {
        return false;
    }
    items_.emplace_back(path);
    return true;
}

bool SystemDriverSet::Remove(std::u16string_view path) {
    if (index_.erase(std::u16string(path)) == 0) {
        return false;
    }
    items_.erase(std::find(items_.begin(), items_.end(), path));
    return true;
}

void SystemDriverSet::Clear() {
    items_.clear();
    index_.clear();
}

void SystemDriverSet::Load(std::u16string_view path) {
    TextList lines;
    ReadLines(path, lines, true, false, -1, LineText::kPaths);
    Clear();
    for (auto& line : lines) {
        Add(line);
    }
}

bool SystemDriverSet::Save(std::u16string_view path) const {
    return WriteLines(items_, path, LineText::kPaths);
}

}  // namespace tovrelo
