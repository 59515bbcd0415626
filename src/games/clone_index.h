#pragma once
// Which clones each parent driver has, worked out from Clones.lst's map once
// per scan (or on the thread that read the map, before the scan needs it).
//
// What its tables buy: with Debian's MAME registered over one zip per driver
// (45,294), the whole start to the first painted list took 147 ms with them
// and 163 ms with a std::unordered_map of parents to std::vectors of clones
// and a std::unordered_set of the clones with a set of their own
// (bench/run-startup, 30 runs each in turns, medians; the empty start 43 ms).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/driver_clones.h"
#include "app/fetch_ahead.h"

namespace tovrelo {

class CloneIndex {
  public:
    // A clone, known by its name among the keys of the map: the index is
    // valid while the map is unchanged.
    struct Clone {
        const std::u16string* shortName;
    };
    using Clones = std::span<const Clone>;

    CloneIndex() = default;
    explicit CloneIndex(const DriverClones& driverClones);

    // The parent's clones in name order, so that a refresh lists them the same
    // way every time; none for a driver that is no parent.
    Clones Of(std::u16string_view parent) const;
    // Of for each of the parents, as use(i, clones) in their order; the
    // lookups of a long run are begun some ahead, so that their waits for
    // memory overlap.
    template <typename Use>
    void OfEach(std::span<const std::u16string> parents, Use use) const {
        if (groups_.empty()) {
            for (std::size_t i = 0; i < parents.size(); ++i) {
                use(i, Clones());
            }
            return;
        }
        LookUpAhead(
            parents.size(),
            [&](std::size_t i) {
                const std::uint32_t hash = TextMap::Hash(parents[i]);
                FetchAhead(&groups_[hash & Mask()]);
                return hash;
            },
            [&](std::size_t i, std::uint32_t hash) {
                use(i, ClonesIn(groups_[SlotOf(parents[i], hash)]));
            },
            [this](std::uint32_t hash) {
                const Group& first = groups_[hash & Mask()];
                if (first.taken) {
                    FetchAhead(first.parent.data());
                }
            });
    }
    bool Empty() const { return clones_.empty(); }
    std::size_t Count() const { return clones_.size(); }

  private:
    // A parent and where its clones stand in the array; no parent in a free
    // slot.
    struct Group {
        std::u16string_view parent;
        std::uint32_t start = 0, count = 0;
        bool taken = false;
    };

    std::size_t Mask() const { return groups_.size() - 1; }
    Clones ClonesIn(const Group& group) const {
        return group.taken ? Clones(clones_.data() + group.start, group.count) : Clones();
    }

    // The slot of the parent's group, or the free slot where it would go.
    std::size_t SlotOf(std::u16string_view parent) const;
    std::size_t SlotOf(std::u16string_view parent, std::uint32_t hash) const;

    // All clones in one array, each parent's side by side.
    std::vector<Clone> clones_;
    // The groups by parent: open addressing over a power of two of slots, at
    // most half of them taken, so that a probe always ends.
    std::vector<Group> groups_;
};

// Clones by the address of their name in the map: as many as a whole MAME set
// has are put in and looked up without a node each.
class CloneSet {
  public:
    // Room for count names without growing.
    void Reserve(std::size_t count);
    void Insert(const std::u16string* name);
    bool Contains(const std::u16string* name) const;

  private:
    std::size_t SlotOf(const std::u16string* name) const;

    std::vector<const std::u16string*> slots_;
    std::size_t count_ = 0;
};

}  // namespace tovrelo
