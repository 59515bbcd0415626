#include "games/clone_index.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tovrelo {
namespace {

std::vector<std::u16string> NamesOf(CloneIndex::Clones clones) {
    std::vector<std::u16string> names;
    for (const auto& clone : clones) {
        names.push_back(*clone.shortName);
    }
    return names;
}

TEST(CloneIndex, GivesEachParentItsClonesInNameOrder) {
    const DriverClones clones = {{u"pacmanf", u"puckman"},
                                 {u"pacman", u"puckman"},
                                 {u"mspacmnf", u"mspacman"},
                                 {u"puckmanb", u"puckman"},
                                 {u"Pacman2", u"puckman"}};
    const CloneIndex index(clones);
    EXPECT_EQ(index.Count(), 5u);
    EXPECT_EQ(NamesOf(index.Of(u"puckman")),
              (std::vector<std::u16string>{u"Pacman2", u"pacman", u"pacmanf", u"puckmanb"}));
    EXPECT_EQ(NamesOf(index.Of(u"mspacman")), std::vector<std::u16string>{u"mspacmnf"});
    // Names compare exactly; a clone is no parent of its own.
    EXPECT_TRUE(index.Of(u"PUCKMAN").empty());
    EXPECT_TRUE(index.Of(u"pacman").empty());
    // The names are the map's own keys.
    EXPECT_EQ(index.Of(u"mspacman")[0].shortName, &clones.find(u"mspacmnf")->first);

    const CloneIndex none{DriverClones{}};
    EXPECT_TRUE(none.Empty());
    EXPECT_TRUE(none.Of(u"puckman").empty());
}

// The lookups of a run are begun ahead of each other; every parent, clone and
// stranger in a run longer than that is answered once, in order, as Of has it.
TEST(CloneIndex, OfEachAnswersEveryNameOnceInOrderAsOfDoes) {
    DriverClones clones;
    std::vector<std::u16string> names;
    for (int i = 0; i < 500; ++i) {
        const std::u16string parent = u"parent" + std::u16string(1, char16_t(u'a' + i % 26)) +
                                      std::u16string(1, char16_t(u'a' + i / 26));
        const std::u16string clone = u"clone of a parent, number " + parent;
        clones.insert_or_assign(clone, parent);
        names.insert(names.end(), {parent, clone, u"stranger" + parent});
    }
    const CloneIndex index(clones);
    for (const CloneIndex* asked : {&index, static_cast<const CloneIndex*>(nullptr)}) {
        const CloneIndex none;
        const CloneIndex& used = asked != nullptr ? *asked : none;
        std::size_t next = 0, parents = 0;
        used.OfEach(names, [&](std::size_t i, CloneIndex::Clones of) {
            ASSERT_EQ(i, next++);
            const CloneIndex::Clones expected = used.Of(names[i]);
            EXPECT_EQ(of.data(), expected.data()) << i;
            EXPECT_EQ(of.size(), expected.size()) << i;
            parents += of.empty() ? 0 : 1;
        });
        EXPECT_EQ(next, names.size());
        EXPECT_EQ(parents, asked != nullptr ? 500u : 0u);
    }
}

// Addresses in and out of the set, more of them than the slots reserved, so
// that probes run into each other, past the end of the slots, and the set
// grows with names in it.
TEST(CloneSet, KnowsExactlyTheNamesPutIn) {
    std::vector<std::unique_ptr<std::u16string>> names;
    for (int i = 0; i < 5000; ++i) {
        names.push_back(std::make_unique<std::u16string>(u"clone"));
    }
    EXPECT_FALSE(CloneSet().Contains(names[0].get()));
    for (const std::size_t reserved : {std::size_t{0}, std::size_t{7}, std::size_t{2500}}) {
        CloneSet set;
        set.Reserve(reserved);
        for (std::size_t i = 0; i < names.size(); i += 2) {
            set.Insert(names[i].get());
            set.Insert(names[i].get());  // twice is once
        }
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            wrong += set.Contains(names[i].get()) != (i % 2 == 0) ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0u) << "reserved " << reserved;
    }
}

}  // namespace
}  // namespace tovrelo
