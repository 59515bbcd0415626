#include "games/clone_index.h"

#include <algorithm>

namespace tovrelo {

CloneIndex::CloneIndex(const DriverClones& driverClones) {
    if (driverClones.empty()) {
        return;
    }
    // There are at most as many parents as clones.
    std::size_t size = 16;
    while (size < 2 * driverClones.size()) {
        size *= 2;
    }
    groups_.resize(size);
    // Counted first, then placed: one array instead of a list per parent.
    // Each clone's group is kept for the placing, which sees the map in the
    // same order.
    std::vector<std::uint32_t> groupOf;
    groupOf.reserve(driverClones.size());
    for (const auto& [clone, parent] : driverClones) {
        const std::size_t slot = SlotOf(parent);
        Group& group = groups_[slot];
        group.parent = parent;
        group.taken = true;
        ++group.count;
        groupOf.push_back(static_cast<std::uint32_t>(slot));
    }
    std::uint32_t placed = 0;
    for (Group& group : groups_) {
        group.start = placed;
        placed += group.count;
        group.count = 0;
    }
    clones_.resize(placed);
    std::size_t next = 0;
    for (const auto& entry : driverClones) {
        Group& group = groups_[groupOf[next++]];
        clones_[group.start + group.count++] = {&entry.first};
    }
    for (const Group& group : groups_) {
        if (group.count > 1) {
            const auto first = clones_.begin() + static_cast<std::ptrdiff_t>(group.start);
            std::sort(first, first + static_cast<std::ptrdiff_t>(group.count),
                      [](const Clone& a, const Clone& b) { return *a.shortName < *b.shortName; });
        }
    }
}

CloneIndex::Clones CloneIndex::Of(std::u16string_view parent) const {
    if (groups_.empty()) {
        return {};
    }
    return ClonesIn(groups_[SlotOf(parent)]);
}

std::size_t CloneIndex::SlotOf(std::u16string_view parent) const {
    return SlotOf(parent, TextMap::Hash(parent));
}

std::size_t CloneIndex::SlotOf(std::u16string_view parent, std::uint32_t hash) const {
    const std::size_t mask = Mask();
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        if (!groups_[i].taken || groups_[i].parent == parent) {
            return i;
        }
    }
}

void CloneSet::Reserve(std::size_t count) {
    std::size_t size = 16;
    while (size < 2 * count) {
        size *= 2;
    }
    if (size <= slots_.size()) {
        return;
    }
    // At most half the slots are taken, so a probe always ends at a free one.
    std::vector<const std::u16string*> old(size, nullptr);
    old.swap(slots_);
    count_ = 0;
    for (const std::u16string* name : old) {
        if (name != nullptr) {
            Insert(name);
        }
    }
}

void CloneSet::Insert(const std::u16string* name) {
    if (2 * (count_ + 1) > slots_.size()) {
        Reserve(count_ + 1);
    }
    for (std::size_t i = SlotOf(name);; i = (i + 1) & (slots_.size() - 1)) {
        if (slots_[i] == name) {
            return;
        }
        if (slots_[i] == nullptr) {
            slots_[i] = name;
            ++count_;
            return;
        }
    }
}

bool CloneSet::Contains(const std::u16string* name) const {
    if (slots_.empty()) {
        return false;
    }
    for (std::size_t i = SlotOf(name);; i = (i + 1) & (slots_.size() - 1)) {
        if (slots_[i] == name) {
            return true;
        }
        if (slots_[i] == nullptr) {
            return false;
        }
    }
}

std::size_t CloneSet::SlotOf(const std::u16string* name) const {
    // Names are allocated at least 16 bytes apart; the multiplication spreads
    // the rest of the address over the slots.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(name) >> 4);
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ULL) >> 7) & (slots_.size() - 1);
}

}  // namespace tovrelo
