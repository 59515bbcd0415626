#pragma once
// Which clones each parent driver has, worked out from Clones.lst's map once
// per scan (or on the thread that read the map, before the scan needs it).

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/driver_clones.h"

namespace tovrelo {

class CloneIndex {
  public:
    // Each clone is known by its name among the keys of the map: valid while
    // the map is unchanged.
    using Clones = std::span<const std::u16string* const>;

    CloneIndex() = default;
    explicit CloneIndex(const DriverClones& driverClones);

    // The parent's clones in name order, so that a refresh lists them the same
    // way every time; none for a driver that is no parent.
    Clones Of(std::u16string_view parent) const;
    bool Empty() const { return byParent_.empty(); }
    std::size_t Count() const { return count_; }

  private:
    std::unordered_map<std::u16string_view, std::vector<const std::u16string*>> byParent_;
    std::size_t count_ = 0;
};

// Clones by the address of their name in the map.
using CloneSet = std::unordered_set<const std::u16string*>;

}  // namespace tovrelo
