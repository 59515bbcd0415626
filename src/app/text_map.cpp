/*
 * Keeps each pair at a fixed number in blocks of growing size, each pair's hash at the same number
 * in hashes_, and an open-addressed table of slots, probed linearly, that points at those numbers.
 * Adding appends a pair and then writes its slot where Find stopped; growing rebuilds slots_ from
 * hashes_ alone. Erasing fills the hole with the last pair and closes the gap in the probe run.
 * The numbers therefore stay 0 to size()-1, and size() is hashes_.size().
 */
#include "app/text_map.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace tovrelo {
namespace {

// Odd, with their bits spread evenly: each multiplication carries every bit
// of a word into the upper half of the product.
constexpr std::uint64_t kWordMultiplier = 0x9E3779B97F4A7C15;
constexpr std::uint64_t kLastMultiplier = 0xD6E8FEB86659FD93;

// The smallest table of 8 slots takes 4 pairs before it doubles.
constexpr std::size_t kFewestSlots = 8;
// A slot keeps the pair's number below the table's size, so the table stays
// within what 32 bits can count.
constexpr std::size_t kMostSlots = std::size_t{1} << 31;

}  // namespace

// Reads four UTF-16 units at a time as one 64-bit word; memcpy allows any alignment. For "abc" the
// loop is skipped, the hash starts at 4 times the multiplier, and the last word packs the three
// units low first.
std::uint32_t TextMap::Hash(std::u16string_view key) noexcept {
    const char16_t* units = key.data();
    std::size_t left = key.size();
    // The length first: keys that differ only by trailing NULs differ here.
    std::uint64_t hash = (left + 1) * kWordMultiplier;
    while (left >= 4) {
        std::uint64_t word;
        std::memcpy(&word, units, sizeof word);
        hash = (hash ^ word) * kWordMultiplier;
        // The upper half is folded into the lower one before the next word is mixed in.
        hash ^= hash >> 32;
        units += 4;
        left -= 4;
    }
    std::uint64_t word = 0;
    for (std::size_t unit = 0; unit < left; ++unit) {
        word |= std::uint64_t{units[unit]} << (16 * unit);
    }
    hash = (hash ^ word) * kLastMultiplier;
    // The upper half is the well mixed one; the table takes the lower bits.
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

// Block 0 holds 8 pairs, block 9 holds 4096, and every later block stays at 4096.
std::size_t TextMap::BlockCapacity(std::size_t block) noexcept {
    return std::size_t{1} << std::min<std::size_t>(kFirstBlockBits + block, kLargestBlockBits);
}

// With 3 blocks, 7 << 3 = 56 = 8 + 16 + 32; the ten growing blocks hold 8184 together, so 12
// blocks hold 8184 + 2 * 4096.
std::size_t TextMap::CapacityOf(std::size_t blocks) noexcept {
    if (blocks <= kGrowingBlocks) {
        return ((std::size_t{1} << blocks) - 1) << kFirstBlockBits;
    }
    return kInGrowingBlocks + ((blocks - kGrowingBlocks) << kLargestBlockBits);
}

// The table is sized once, up front; a key repeated in the list keeps its first value.
TextMap::TextMap(std::initializer_list<value_type> items) : TextMap() {
    reserve(items.size());
    for (const auto& item : items) {
        insert(item);
    }
}

// Delegating makes the destructor run if a copy throws, and since hashes_ grows only after each
// pair is built, only the built pairs are destroyed.
TextMap::TextMap(const TextMap& other) : TextMap() {
    // The same numbers for the same pairs, so the table is copied as it is.
    hashes_.reserve(other.size());
    for (std::size_t index = 0; index < other.size(); ++index) {
        ReserveElement();
        std::construct_at(Element(index), *other.Element(index));
        hashes_.push_back(other.hashes_[index]);
    }
    slots_ = other.slots_;
}

// The source is left with no blocks, hashes or slots: an empty map that can be used again.
TextMap::TextMap(TextMap&& other) noexcept
    : blocks_(std::exchange(other.blocks_, {})),
      hashes_(std::exchange(other.hashes_, {})),
      slots_(std::exchange(other.slots_, {})) {}

// A copy that throws leaves this map unchanged.
TextMap& TextMap::operator=(const TextMap& other) {
    if (this != &other) {
        TextMap copy(other);
        swap(copy);
    }
    return *this;
}

TextMap& TextMap::operator=(TextMap&& other) noexcept {
    if (this != &other) {
        TextMap taken(std::move(other));
        swap(taken);
    }
    return *this;
}

// Each block is freed with the capacity its position gave it when it was allocated.
TextMap::~TextMap() {
    DestroyAll();
    std::allocator<value_type> allocator;
    for (std::size_t block = 0; block < blocks_.size(); ++block) {
        allocator.deallocate(blocks_[block], BlockCapacity(block));
    }
}

// For a count of 5 in an empty map, 8 / 2 < 5 doubles the table to 16.
void TextMap::reserve(std::size_t count) {
    if (count <= slots_.size() / 2) {
        hashes_.reserve(count);
        return;
    }
    std::size_t slotCount = std::max(slots_.size(), kFewestSlots);
    while (slotCount / 2 < count) {
        if (slotCount >= kMostSlots) {
            throw std::length_error("TextMap: too many pairs");
        }
        slotCount *= 2;
    }
    hashes_.reserve(count);
    Rehash(slotCount);
}

// Blocks and table size are kept; the zeroed slots mark every place free.
void TextMap::clear() noexcept {
    DestroyAll();
    std::fill(slots_.begin(), slots_.end(), 0);
}

void TextMap::swap(TextMap& other) noexcept {
    blocks_.swap(other.blocks_);
    hashes_.swap(other.hashes_);
    slots_.swap(other.slots_);
}

std::u16string& TextMap::at(std::u16string_view key) {
    const std::size_t index = IndexOf(key);
    if (index == size()) {
        throw std::out_of_range("TextMap::at: no such key");
    }
    return Element(index)->second;
}

const std::u16string& TextMap::at(std::u16string_view key) const {
    return const_cast<TextMap*>(this)->at(key);
}

// The same number now names the pair moved in, or is end() when the last pair was erased.
TextMap::iterator TextMap::erase(const_iterator position) {
    EraseAt(position.index_);
    return {this, position.index_};
}

std::size_t TextMap::erase(std::u16string_view key) {
    const Place place = Find(key);
    if (place.index == kMissing) {
        return 0;
    }
    EraseAt(place.index);
    return 1;
}

// Keys are unique, so equal sizes and every pair of a found in b with the same value mean the same
// set of pairs.
bool operator==(const TextMap& a, const TextMap& b) {
    if (a.size() != b.size()) {
        return false;
    }
    return std::all_of(a.begin(), a.end(), [&b](const TextMap::value_type& item) {
        const auto found = b.find(item.first);
        return found != b.end() && found->second == item.second;
    });
}

std::size_t TextMap::IndexOf(std::u16string_view key) const noexcept {
    const std::size_t index = Find(key).index;
    return index == kMissing ? size() : index;
}

// A map that never grew has no table; this returns kMissing without hashing.
TextMap::Place TextMap::Find(std::u16string_view key) const noexcept {
    if (slots_.empty()) {
        return Place{};
    }
    return Find(key, Hash(key));
}

TextMap::Place TextMap::Find(std::u16string_view key, std::uint32_t hash) const noexcept {
    Place place;
    place.hash = hash;
    const std::uint32_t mask = SlotMask();
    // The loop always ends, because at most half the slots are taken and a 0 is met.
    for (place.slot = place.hash & mask;; place.slot = (place.slot + 1) & mask) {
        const std::uint32_t slot = slots_[place.slot];
        if (slot == 0) {
            return place;
        }
        // The upper bits of the hash are in the slot: most other keys are
        // passed over without reading them.
        if (((slot ^ place.hash) & ~mask) == 0) {
            const std::size_t index = (slot & mask) - 1;
            if (Element(index)->first == key) {
                place.index = index;
                return place;
            }
        }
    }
}

// Find runs after the reserve, because Rehash moves every slot.
TextMap::Place TextMap::PlaceFor(std::u16string_view key) {
    if (size() + 1 > slots_.size() / 2) {
        reserve(size() + 1);
    }
    return Find(key);
}

// The pair's slot must exist; the probe starts at its home slot and stops at the slot whose lower
// bits name it.
std::size_t TextMap::SlotOfIndex(std::size_t index) const noexcept {
    const std::uint32_t mask = SlotMask();
    const std::uint32_t wanted = static_cast<std::uint32_t>(index + 1);
    std::size_t slot = hashes_[index] & mask;
    while ((slots_[slot] & mask) != wanted) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

// Keys are distinct, so pairs are placed from hashes_ alone, and no key is read or compared.
void TextMap::Rehash(std::size_t slotCount) {
    std::vector<std::uint32_t> slots(slotCount, 0);
    const std::uint32_t mask = static_cast<std::uint32_t>(slotCount - 1);
    for (std::size_t index = 0; index < size(); ++index) {
        const std::uint32_t hash = hashes_[index];
        std::size_t slot = hash & mask;
        while (slots[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        slots[slot] = (hash & ~mask) | static_cast<std::uint32_t>(index + 1);
    }
    slots_.swap(slots);
}

// Room for the hash is made first, so the push_back in Append cannot throw after a pair is built.
void TextMap::ReserveElement() {
    if (hashes_.size() == hashes_.capacity()) {
        hashes_.reserve(std::max(kFewestSlots, 2 * hashes_.capacity()));
    }
    if (size() < CapacityOf(blocks_.size())) {
        return;
    }
    // Reserving first means the push_back below cannot throw and lose the block just allocated.
    blocks_.reserve(blocks_.size() + 1);
    blocks_.push_back(std::allocator<value_type>().allocate(BlockCapacity(blocks_.size())));
}

void TextMap::EraseAt(std::size_t index) {
    const std::size_t last = size() - 1;
    if (index == last) {
        RemoveSlot(SlotOfIndex(index));
        std::destroy_at(Element(index));
        hashes_.pop_back();
        return;
    }
    // A key in place is const, so the last pair's is copied before anything
    // changes; the rest cannot fail.
    std::u16string key(Element(last)->first);
    RemoveSlot(SlotOfIndex(index));
    // RemoveSlot may have moved the last pair's slot back, so its slot is looked up again, by the
    // hash still in hashes_[last].
    slots_[SlotOfIndex(last)] = Slot(hashes_[last], index);
    value_type* const moved = Element(last);
    value_type* const place = Element(index);
    std::destroy_at(place);
    std::construct_at(place, std::piecewise_construct, std::forward_as_tuple(std::move(key)),
                      std::forward_as_tuple(std::move(moved->second)));
    std::destroy_at(moved);
    hashes_[index] = hashes_[last];
    hashes_.pop_back();
}

// With mask 7 and a hole at 2, an entry at 3 whose home is 1 moves, since 2 >= 1; one whose home
// is 3 stays, since 0 < 1.
void TextMap::RemoveSlot(std::size_t slot) noexcept {
    // Later slots of the same run move back into the hole when it lies on
    // their way from their home slot, so that no probe stops early.
    const std::uint32_t mask = SlotMask();
    std::size_t hole = slot;
    for (std::size_t next = (hole + 1) & mask; slots_[next] != 0; next = (next + 1) & mask) {
        // Homes come from hashes_, which EraseAt changes only after the slots are settled.
        const std::size_t home = hashes_[(slots_[next] & mask) - 1] & mask;
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            slots_[hole] = slots_[next];
            hole = next;
        }
    }
    slots_[hole] = 0;
}

// Clearing hashes_ sets size to 0; the blocks stay allocated.
void TextMap::DestroyAll() noexcept {
    for (std::size_t index = 0; index < size(); ++index) {
        std::destroy_at(Element(index));
    }
    hashes_.clear();
}

}  // namespace tovrelo
