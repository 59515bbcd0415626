#include "games/clone_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovrelo {
namespace {

std::vector<std::u16string> NamesOf(CloneIndex::Clones clones) {
    std::vector<std::u16string> names;
    for (const std::u16string* clone : clones) {
        names.push_back(*clone);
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
    EXPECT_EQ(index.Of(u"mspacman")[0], &clones.find(u"mspacmnf")->first);

    const CloneIndex none{DriverClones{}};
    EXPECT_TRUE(none.Empty());
    EXPECT_TRUE(none.Of(u"puckman").empty());
}

}  // namespace
}  // namespace tovrelo
