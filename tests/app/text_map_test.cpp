/*
 * Tests TextMap, a map from UTF-16 keys to UTF-16 values with an unordered_map-style interface
 * plus FindEach, a batched lookup. The keys are chosen to catch hashing or comparison that would
 * confuse case, embedded NULs, prefixes, units above 0x7F or lone surrogates. Other tests check
 * which calls overwrite a value, that pairs keep their addresses while the map grows, that
 * equality ignores insertion order, and how copy, move, swap and clear behave. Erasure tests check
 * that the remaining keys stay findable.
 */
#include "app/text_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tovrelo {
namespace {

// Appends the decimal digits of number to prefix, widening each ASCII digit to char16_t; for
// example, (u"d", 42) gives u"d42".
std::u16string Numbered(std::u16string_view prefix, int number) {
    std::u16string text(prefix);
    for (const char digit : std::to_string(number)) {
        text += static_cast<char16_t>(digit);
    }
    return text;
}

// Keys that a careless hash or compare would mix up: case, a NUL inside or at
// the end, prefixes, units above 0x7F, lone surrogates, the empty key.
const std::vector<std::u16string>& TrickyKeys() {
    // The vector is static, so it is built once and shared by all tests; its entries are all
    // distinct, so each insert in a test must add a new pair.
    static const std::vector<std::u16string> keys = {
        u"pacman",
        u"PACMAN",
        u"Pacman",
        u"",
        std::u16string(u"ab\0", 3),
        u"ab",
        std::u16string(u"a\0b", 3),
        u"caf\u00E9",
        u"caf\u00C9",
        u"\u65E5\u672C\u8A9E",
        std::u16string(1, char16_t{0xD800}),
        std::u16string(1, char16_t{0xDFFF}),
        std::u16string{u'a', char16_t{0xDC00}, u'b'},
        u"\U0001F47E",
        u"a fairly long driver description, longer than a few words",
        u"a fairly long driver description, longer than a few word",
        std::u16string(1, char16_t{0xFFFF}),
    };
    return keys;
}

TEST(TextMap, FindsEachKeyExactlyAndNothingElse) {
    TextMap map;
    const auto& keys = TrickyKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // insert_or_assign returns the iterator of the pair and whether it was newly added.
        const auto [where, added] = map.insert_or_assign(keys[i], Numbered(u"value ", int(i)));
        EXPECT_TRUE(added) << i;
        EXPECT_EQ(where->first, keys[i]);
    }
    ASSERT_EQ(map.size(), keys.size());
    const TextMap& constant = map;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Looking up through a u16string_view exercises find, at, contains and count without
        // building a std::u16string key.
        const std::u16string_view key = keys[i];
        SCOPED_TRACE(i);
        const auto found = constant.find(key);
        ASSERT_NE(found, constant.end());
        EXPECT_EQ(found->first, keys[i]);
        EXPECT_EQ(found->second, Numbered(u"value ", int(i)));
        EXPECT_EQ(constant.at(key), found->second);
        EXPECT_EQ(map[keys[i]], found->second);
        EXPECT_TRUE(constant.contains(key));
        EXPECT_EQ(constant.count(key), 1u);
    }
    // Each missing key differs from a stored key by one unit, a case change, an extra or lone NUL,
    // or a neighbouring surrogate value.
    const std::vector<std::u16string> missing = {u"pacma",
                                                 u"pacmanx",
                                                 u"pAcman",
                                                 std::u16string(u"ab\0\0", 4),
                                                 std::u16string(u"\0", 1),
                                                 u"cafe",
                                                 u"a",
                                                 u"b",
                                                 std::u16string(1, char16_t{0xD801}),
                                                 std::u16string{u'a', char16_t{0xDC01}, u'b'}};
    for (const auto& key : missing) {
        EXPECT_EQ(constant.find(key), constant.end());
        EXPECT_FALSE(constant.contains(key));
        EXPECT_EQ(constant.count(key), 0u);
        // at on a missing key must throw std::out_of_range rather than insert.
        EXPECT_THROW((void)constant.at(key), std::out_of_range);
    }
    // The size is unchanged, so operator[] on existing keys added nothing.
    EXPECT_EQ(map.size(), keys.size());
}

// A run of lookups is begun some lookups ahead: runs shorter and longer than
// that, keys found and not, each must come back once, in order, as find has it.
TEST(TextMap, FindEachAnswersEveryKeyOnceInOrderAsFindDoes) {
    TextMap map;
    std::vector<std::u16string> keys = TrickyKeys();
    // The 3000 extra keys alternate between long names (even i) and short "d" names (odd i).
    for (int i = 0; i < 3000; ++i) {
        keys.push_back(Numbered(i % 2 ? u"d" : u"a much longer driver name ", i));
    }
    // Only even indices are stored, so among the first count keys, (count + 1) / 2 are found;
    // count 7 asks indices 0 to 6, and 0, 2, 4 and 6 are present.
    for (std::size_t i = 0; i < keys.size(); i += 2) {
        map.insert_or_assign(keys[i], Numbered(u"value ", int(i)));
    }
    // The runs range from none, through one and several small sizes, up to every key.
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{8},
                                    std::size_t{16}, std::size_t{25}, keys.size()}) {
        SCOPED_TRACE(count);
        const std::span<const std::u16string> asked(keys.data(), count);
        std::vector<std::size_t> order;
        std::size_t answered = 0;
        // The callback receives an index into asked and a pointer to the stored pair or nullptr;
        // that pointer must match what find returns for the same key.
        map.FindEach(asked, [&](std::size_t i, const TextMap::value_type* pair) {
            order.push_back(i);
            const auto found = map.find(asked[i]);
            EXPECT_EQ(pair, found == map.end() ? nullptr : &*found) << i;
            answered += pair != nullptr ? 1 : 0;
        });
        ASSERT_EQ(order.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_EQ(order[i], i);
        }
        EXPECT_EQ(answered, (count + 1) / 2);
    }
    std::size_t calls = 0;
    // An empty map must still call back once per key, each time with nullptr.
    TextMap().FindEach(keys, [&](std::size_t, const TextMap::value_type* pair) {
        EXPECT_EQ(pair, nullptr);
        ++calls;
    });
    EXPECT_EQ(calls, keys.size());
}

TEST(TextMap, AnEmptyMapFindsNothing) {
    const TextMap map;
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.begin(), map.end());
    EXPECT_EQ(map.find(u""), map.end());
    EXPECT_THROW((void)map.at(u"x"), std::out_of_range);
    TextMap reserved;
    // reserve, even with 0, must leave an empty map empty and searchable.
    reserved.reserve(0);
    reserved.reserve(100);
    EXPECT_EQ(reserved.find(u"x"), reserved.end());
    EXPECT_TRUE(reserved.empty());
}

TEST(TextMap, OnlyInsertOrAssignAndIndexingReplaceAValue) {
    TextMap map;
    // Each later call tries "sf2" again: try_emplace, emplace and insert keep "first" and report
    // false; insert_or_assign also reports false but replaces the value.
    EXPECT_TRUE(map.try_emplace(u"sf2", u"first").second);
    struct Case {
        const char* how;
        bool added;
        const char16_t* after;
    };
    // Each result must also point at "sf2" and leave exactly one pair in the map.
    const auto check = [&](const Case& c, std::pair<TextMap::iterator, bool> result) {
        SCOPED_TRACE(c.how);
        EXPECT_EQ(result.second, c.added);
        EXPECT_EQ(result.first->first, u"sf2");
        EXPECT_EQ(map.at(u"sf2"), c.after);
        EXPECT_EQ(map.size(), 1u);
    };
    check({"try_emplace", false, u"first"}, map.try_emplace(u"sf2", u"second"));
    check({"emplace", false, u"first"}, map.emplace(std::u16string(u"sf2"), u"second"));
    check({"insert", false, u"first"}, map.insert({u"sf2", u"second"}));
    check({"insert_or_assign", false, u"third"}, map.insert_or_assign(u"sf2", u"third"));
    map[u"sf2"] = u"fourth";
    EXPECT_EQ(map.at(u"sf2"), u"fourth");
    map.at(u"sf2") = u"fifth";
    EXPECT_EQ(map.find(u"sf2")->second, u"fifth");
    // operator[] on a missing key inserts an empty value, so the size becomes 2.
    EXPECT_EQ(map[u"new"], u"");
    EXPECT_EQ(map.size(), 2u);
}

// The catalogue keeps pointers to keys while the map goes on growing.
TEST(TextMap, GrowsThroughManyRehashesKeepingEveryPairInPlace) {
    // 50,000 inserts force many rehashes; the key and value addresses taken at insert must still
    // be the ones find returns, so growth never moves a pair.
    constexpr int kCount = 50'000;
    TextMap map;
    std::vector<const std::u16string*> keys, values;
    for (int i = 0; i < kCount; ++i) {
        const auto [where, added] = map.try_emplace(Numbered(u"set", i), Numbered(u"Game ", i));
        ASSERT_TRUE(added);
        keys.push_back(&where->first);
        values.push_back(&where->second);
    }
    ASSERT_EQ(map.size(), std::size_t{kCount});
    for (int i = 0; i < kCount; ++i) {
        const auto found = map.find(Numbered(u"set", i));
        ASSERT_NE(found, map.end()) << i;
        ASSERT_EQ(&found->first, keys[std::size_t(i)]) << i;
        ASSERT_EQ(&found->second, values[std::size_t(i)]) << i;
        ASSERT_EQ(found->second, Numbered(u"Game ", i)) << i;
    }
    EXPECT_EQ(map.find(Numbered(u"set", kCount)), map.end());
    std::set<std::u16string> seen;
    for (const auto& [key, value] : map) {
        // Every value is "Game " plus the key without its three-letter "set" prefix, and iteration
        // must visit each key exactly once.
        EXPECT_EQ(value, u"Game " + key.substr(3));
        EXPECT_TRUE(seen.insert(key).second) << "twice";
    }
    EXPECT_EQ(seen.size(), std::size_t{kCount});
}

TEST(TextMap, EqualityIgnoresOrderButNotKeysOrValues) {
    const auto& keys = TrickyKeys();
    TextMap forward, backward;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // forward and backward get the same pairs inserted in opposite orders; each key maps to
        // the key at the mirrored index.
        forward.insert_or_assign(keys[i], keys[keys.size() - 1 - i]);
    }
    for (std::size_t i = keys.size(); i-- > 0;) {
        backward.insert_or_assign(keys[i], keys[keys.size() - 1 - i]);
    }
    EXPECT_EQ(forward, backward);
    TextMap otherValue = backward;
    otherValue[u"pacman"] = u"Pac-Man";
    // otherKey replaces "PACMAN" with "pacmAn" under the same value and keeps the same size, so
    // only the key comparison tells the maps apart.
    TextMap otherKey = backward;
    otherKey.erase(u"PACMAN");
    otherKey.insert_or_assign(u"pacmAn", backward.at(u"PACMAN"));
    TextMap smaller = backward;
    smaller.erase(u"");
    for (const TextMap* other : {&otherValue, &otherKey, &smaller}) {
        // Inequality is checked from both sides, so a comparison that only checks one map's keys
        // against the other would fail.
        EXPECT_FALSE(forward == *other);
        EXPECT_FALSE(*other == forward);
    }
    EXPECT_EQ(TextMap{}, TextMap{});
    // Maps built from initializer lists in different orders must compare equal.
    EXPECT_EQ((TextMap{{u"a", u"1"}, {u"b", u"2"}}), (TextMap{{u"b", u"2"}, {u"a", u"1"}}));
}

TEST(TextMap, CopiesAreIndependentAndMovesLeaveAnEmptyMap) {
    TextMap original = {{u"pacman", u"Pac-Man"}, {u"mspacman", u"Ms. Pac-Man"}};
    // The copy is separate storage: changing or extending it leaves original untouched.
    TextMap copy = original;
    copy[u"pacman"] = u"changed";
    copy.insert_or_assign(u"galaga", u"Galaga");
    EXPECT_EQ(original.at(u"pacman"), u"Pac-Man");
    EXPECT_FALSE(original.contains(u"galaga"));
    EXPECT_EQ(copy.size(), 3u);

    const std::u16string* key = &copy.find(u"galaga")->first;
    TextMap moved = std::move(copy);
    // Moving hands over the pair storage, so the key keeps its address in the new map; the
    // moved-from map must be empty and still accept inserts.
    EXPECT_EQ(&moved.find(u"galaga")->first, key);
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from map stays usable
    copy.insert_or_assign(u"x", u"y");
    EXPECT_EQ(copy.at(u"x"), u"y");

    original = moved;
    EXPECT_EQ(original, moved);
    original = TextMap{};
    EXPECT_TRUE(original.empty());
    // swap, found by argument-dependent lookup, exchanges the contents of the two maps.
    swap(original, moved);
    EXPECT_EQ(original.size(), 3u);
    EXPECT_TRUE(moved.empty());
}

TEST(TextMap, ClearedMapTakesNewPairs) {
    TextMap map;
    for (int i = 0; i < 100; ++i) {
        map.insert_or_assign(Numbered(u"k", i), u"v");
    }
    // After clear, the map has no pairs, begin equals end, and new inserts work.
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.find(u"k1"), map.end());
    EXPECT_EQ(map.begin(), map.end());
    map.insert_or_assign(u"k1", u"again");
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at(u"k1"), u"again");
}

// Erasing must leave every other key findable (a probe must not stop at the
// hole) and move only the last pair.
TEST(TextMap, ErasingKeepsTheOtherPairsFindableAndInPlace) {
    constexpr int kCount = 3000;
    TextMap map;
    for (int i = 0; i < kCount; ++i) {
        map.insert_or_assign(Numbered(u"d", i), Numbered(u"p", i));
    }
    // lastKey is the key of the last pair in iteration order. After erasing "d5", "d0" must keep
    // its address, while "d2999" must no longer be at lastKey's address.
    const std::u16string* lastKey = &std::next(map.begin(), kCount - 1)->first;
    const std::u16string* firstKey = &map.find(u"d0")->first;
    EXPECT_EQ(map.erase(u"d5"), 1u);
    // A second erase of the same key, and an erase of a key never stored, both return 0.
    EXPECT_EQ(map.erase(u"d5"), 0u);
    EXPECT_EQ(map.erase(u"nothing"), 0u);
    EXPECT_EQ(&map.find(u"d0")->first, firstKey);
    EXPECT_NE(&map.find(Numbered(u"d", kCount - 1))->first, lastKey);

    // Erasing by iterator returns an iterator to a following pair, which here must still hold one
    // of the "d" keys.
    const auto next = map.erase(map.find(u"d7"));
    ASSERT_NE(next, map.end());
    EXPECT_TRUE(next->first.starts_with(u"d"));

    // erase_if returns how many pairs it removed: those with an even key length ("d10" to "d99"
    // and "d1000" to "d2999") or a key ending in 3.
    const std::size_t removed = erase_if(map, [](const TextMap::value_type& item) {
        return item.first.size() % 2 == 0 || item.first.ends_with(u"3");
    });
    std::size_t kept = 0;
    for (int i = 0; i < kCount; ++i) {
        const std::u16string key = Numbered(u"d", i);
        // The expected removals are the same predicate plus the two keys erased directly.
        const bool gone = i == 5 || i == 7 || key.size() % 2 == 0 || key.ends_with(u"3");
        const auto found = map.find(key);
        if (gone) {
            EXPECT_EQ(found, map.end()) << i;
        } else {
            kept++;
            ASSERT_NE(found, map.end()) << i;
            EXPECT_EQ(found->second, Numbered(u"p", i));
        }
    }
    EXPECT_EQ(map.size(), kept);
    // The two direct erases, the erase_if removals and the kept pairs must add up to all 3000
    // keys.
    EXPECT_EQ(removed + kept + 2, std::size_t{kCount});
    EXPECT_EQ(std::size_t(std::distance(map.begin(), map.end())), kept);

    // A key erased earlier can be added again, and try_emplace reports it as new.
    EXPECT_TRUE(map.try_emplace(u"d5", u"back").second);
    EXPECT_EQ(map.at(u"d5"), u"back");
    erase_if(map, [](const auto&) { return true; });
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.find(u"d0"), map.end());
}

}  // namespace
}  // namespace tovrelo
