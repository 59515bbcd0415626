#pragma once
// A map from text to text, made for the driver lists: tens of thousands of
// short names read at every start and each looked up a few times.
//
// The pairs live in blocks that never move, so a reference or pointer to a
// pair, its key or its value stays valid while more are added, and while the
// table grows. The table holds one 32-bit slot per place: the pair's number
// plus the upper bits of its key's hash, so that most probes that do not match
// are told apart without reading the key. At most half the places are taken.
//
// An iterator holds its pair's number, so every iterator but end() stays
// valid while more pairs are added; a new pair comes after all earlier ones.
// Keys compare exactly, each key is there once; no other order is promised.
//
// Erasing a pair moves the last pair into its place: references to that last
// pair become invalid, and an iterator to the erased pair then names the one
// moved in. References to all other pairs stay valid.
//
// What it buys: with Debian's MAME registered over one zip per driver (45,294),
// the whole start to the first painted list took 137 ms with this map and
// 147 ms with std::unordered_map (heterogeneous lookup, reserved, the same
// plain loops), the empty start 43 ms (bench/run-startup, 30 runs each in
// turns, medians). The difference is the lookups of every listed set
// (FindEach) and a node allocated per pair.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/fetch_ahead.h"

namespace tovrelo {

class TextMap {
  public:
    using key_type = std::u16string;
    using mapped_type = std::u16string;
    using value_type = std::pair<const std::u16string, std::u16string>;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = value_type&;
    using const_reference = const value_type&;

    template <bool kConst>
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TextMap::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<kConst, const value_type*, value_type*>;
        using reference = std::conditional_t<kConst, const value_type&, value_type&>;

        Iterator() = default;
        // An iterator converts to a const one, as the standard maps' do.
        template <bool kOtherConst>
        requires(kConst && !kOtherConst) Iterator(const Iterator<kOtherConst>& other)
            : map_(other.map_), index_(other.index_) {}

        reference operator*() const { return *map_->Element(index_); }
        pointer operator->() const { return map_->Element(index_); }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        template <bool kOtherConst>
        bool operator==(const Iterator<kOtherConst>& other) const {
            return index_ == other.index_ && map_ == other.map_;
        }

      private:
        friend class TextMap;
        friend class Iterator<!kConst>;
        Iterator(const TextMap* map, std::size_t index) : map_(map), index_(index) {}

        const TextMap* map_ = nullptr;
        std::size_t index_ = 0;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    TextMap() noexcept = default;
    TextMap(std::initializer_list<value_type> items);
    TextMap(const TextMap& other);
    TextMap(TextMap&& other) noexcept;
    TextMap& operator=(const TextMap& other);
    TextMap& operator=(TextMap&& other) noexcept;
    ~TextMap();

    iterator begin() noexcept { return {this, 0}; }
    iterator end() noexcept { return {this, size()}; }
    const_iterator begin() const noexcept { return {this, 0}; }
    const_iterator end() const noexcept { return {this, size()}; }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }

    bool empty() const noexcept { return hashes_.empty(); }
    std::size_t size() const noexcept { return hashes_.size(); }

    // Room for count pairs without the table growing.
    void reserve(std::size_t count);
    // Removes every pair; the room already taken is kept for the next ones.
    void clear() noexcept;
    void swap(TextMap& other) noexcept;

    iterator find(std::u16string_view key) { return {this, IndexOf(key)}; }
    const_iterator find(std::u16string_view key) const { return {this, IndexOf(key)}; }
    bool contains(std::u16string_view key) const { return IndexOf(key) != size(); }
    std::size_t count(std::u16string_view key) const { return contains(key) ? 1 : 0; }
    // Throws std::out_of_range for a key that is not there.
    std::u16string& at(std::u16string_view key);
    const std::u16string& at(std::u16string_view key) const;

    // Adds the pair unless the key is there already; the bool tells which.
    template <typename Key, typename... Value>
    std::pair<iterator, bool> try_emplace(Key&& key, Value&&... value) {
        const Place place = PlaceFor(key);
        if (place.index != kMissing) {
            return {{this, place.index}, false};
        }
        return {{this, Append(place, std::forward<Key>(key), std::forward<Value>(value)...)}, true};
    }
    template <typename Key, typename Value>
    std::pair<iterator, bool> emplace(Key&& key, Value&& value) {
        return try_emplace(std::forward<Key>(key), std::forward<Value>(value));
    }
    std::pair<iterator, bool> insert(const value_type& item) {
        return try_emplace(item.first, item.second);
    }
    std::pair<iterator, bool> insert(value_type&& item) {
        return try_emplace(item.first, std::move(item.second));
    }
    // Adds the pair, or gives an existing key the new value.
    template <typename Key, typename Value>
    std::pair<iterator, bool> insert_or_assign(Key&& key, Value&& value) {
        const Place place = PlaceFor(key);
        if (place.index != kMissing) {
            Element(place.index)->second = std::forward<Value>(value);
            return {{this, place.index}, false};
        }
        return {{this, Append(place, std::forward<Key>(key), std::forward<Value>(value))}, true};
    }
    template <typename Key>
    std::u16string& operator[](Key&& key) {
        return try_emplace(std::forward<Key>(key)).first->second;
    }

    // See the top of this file for what erasing does to other pairs. The
    // iterator returned names the pair now in the erased one's place.
    iterator erase(const_iterator position);
    std::size_t erase(std::u16string_view key);
    template <typename Predicate>
    friend std::size_t erase_if(TextMap& map, Predicate predicate) {
        const std::size_t before = map.size();
        for (std::size_t index = 0; index < map.size();) {
            if (predicate(std::as_const(*map.Element(index)))) {
                map.EraseAt(index);
            } else {
                ++index;
            }
        }
        return before - map.size();
    }

    // Looks each key up as find does, and calls found(i, pair) with the pair
    // of keys[i], or nullptr, in the keys' order. A long run of lookups is
    // mostly waits for memory: each is begun some lookups ahead (its slot, its
    // pair, its pair's key fetched a step apart), so that the waits overlap.
    template <typename Found>
    void FindEach(std::span<const std::u16string> keys, Found found) const {
        if (slots_.empty()) {
            for (std::size_t i = 0; i < keys.size(); ++i) {
                found(i, static_cast<const value_type*>(nullptr));
            }
            return;
        }
        LookUpAhead(
            keys.size(),
            [&](std::size_t i) {
                const std::uint32_t hash = Hash(keys[i]);
                FetchAhead(&slots_[hash & SlotMask()]);
                return hash;
            },
            [&](std::size_t i, std::uint32_t hash) {
                const std::size_t index = Find(keys[i], hash).index;
                found(i,
                      static_cast<const value_type*>(index == kMissing ? nullptr : Element(index)));
            },
            [this](std::uint32_t hash) { FetchAhead(FirstCandidate(hash)); },
            [this](std::uint32_t hash) {
                if (const value_type* pair = FirstCandidate(hash)) {
                    FetchAhead(pair->first.data());
                }
            });
    }

    // The hash the table is laid out by; its lower bits are as well mixed as
    // its upper ones, so other tables of texts may use it too.
    static std::uint32_t Hash(std::u16string_view key) noexcept;

    // Equal when both hold the same pairs, in whatever order.
    friend bool operator==(const TextMap& a, const TextMap& b);
    friend void swap(TextMap& a, TextMap& b) noexcept { a.swap(b); }

  private:
    static constexpr std::size_t kMissing = ~std::size_t{0};
    // Blocks grow from 8 to 4096 pairs, then stay at 4096: a small map takes
    // little room, a large one takes its room a few hundred kilobytes at once.
    static constexpr unsigned kFirstBlockBits = 3;
    static constexpr unsigned kLargestBlockBits = 12;
    static constexpr std::size_t kGrowingBlocks = kLargestBlockBits - kFirstBlockBits + 1;
    static constexpr std::size_t kInGrowingBlocks =
        (std::size_t{1} << (kLargestBlockBits + 1)) - (std::size_t{1} << kFirstBlockBits);

    // Where a key is, or where it would go.
    struct Place {
        std::uint32_t hash = 0;
        std::size_t slot = 0;
        std::size_t index = kMissing;
    };

    static std::size_t BlockCapacity(std::size_t block) noexcept;
    // How many pairs the first blocks hold together.
    static std::size_t CapacityOf(std::size_t blocks) noexcept;

    value_type* Element(std::size_t index) const noexcept {
        if (index < kInGrowingBlocks) {
            const std::size_t shifted = index + (std::size_t{1} << kFirstBlockBits);
            const unsigned bits = static_cast<unsigned>(std::bit_width(shifted)) - 1;
            return blocks_[bits - kFirstBlockBits] + (shifted - (std::size_t{1} << bits));
        }
        const std::size_t beyond = index - kInGrowingBlocks;
        return blocks_[kGrowingBlocks + (beyond >> kLargestBlockBits)] +
               (beyond & ((std::size_t{1} << kLargestBlockBits) - 1));
    }

    std::size_t IndexOf(std::u16string_view key) const noexcept;
    Place Find(std::u16string_view key) const noexcept;
    Place Find(std::u16string_view key, std::uint32_t hash) const noexcept;

    // The pair the key's first slot names, when the hash bits there match.
    const value_type* FirstCandidate(std::uint32_t hash) const noexcept {
        const std::uint32_t slot = slots_[hash & SlotMask()];
        return slot != 0 && ((slot ^ hash) & ~SlotMask()) == 0 ? Element((slot & SlotMask()) - 1)
                                                               : nullptr;
    }
    // Find, after making room for one more pair.
    Place PlaceFor(std::u16string_view key);
    std::size_t SlotOfIndex(std::size_t index) const noexcept;
    void Rehash(std::size_t slotCount);
    void ReserveElement();
    void EraseAt(std::size_t index);
    void RemoveSlot(std::size_t slot) noexcept;
    void DestroyAll() noexcept;

    template <typename Key, typename... Value>
    std::size_t Append(const Place& place, Key&& key, Value&&... value) {
        ReserveElement();
        const std::size_t index = size();
        std::construct_at(Element(index), std::piecewise_construct,
                          std::forward_as_tuple(std::forward<Key>(key)),
                          std::forward_as_tuple(std::forward<Value>(value)...));
        // Cannot throw: ReserveElement made room for the hash too.
        hashes_.push_back(place.hash);
        slots_[place.slot] = Slot(place.hash, index);
        return index;
    }

    std::uint32_t Slot(std::uint32_t hash, std::size_t index) const noexcept {
        return (hash & ~SlotMask()) | static_cast<std::uint32_t>(index + 1);
    }
    std::uint32_t SlotMask() const noexcept {
        return static_cast<std::uint32_t>(slots_.size() - 1);
    }

    std::vector<value_type*> blocks_;
    // The hash of each pair's key, by number: the table grows without
    // reading a key.
    std::vector<std::uint32_t> hashes_;
    // A power of two of them, or none; 0 is a free place.
    std::vector<std::uint32_t> slots_;
};

}  // namespace tovrelo
