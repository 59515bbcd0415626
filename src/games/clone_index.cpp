#include "games/clone_index.h"

#include <algorithm>

namespace tovrelo {

CloneIndex::CloneIndex(const DriverClones& driverClones) {
    for (const auto& [clone, parent] : driverClones) {
        byParent_[parent].push_back(&clone);
    }
    count_ = driverClones.size();
    for (auto& [parent, clones] : byParent_) {
        std::sort(clones.begin(), clones.end(),
                  [](const std::u16string* a, const std::u16string* b) { return *a < *b; });
    }
}

CloneIndex::Clones CloneIndex::Of(std::u16string_view parent) const {
    const auto found = byParent_.find(parent);
    return found != byParent_.end() ? Clones(found->second) : Clones();
}

}  // namespace tovrelo
