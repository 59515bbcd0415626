/*
 * Tests for GameListModel, which keeps a catalogue set by SetCatalogue and turns it into shown
 * rows on RebuildShownEntries, read back through ShownCount and ShownEntry. The filter, case and
 * system-driver settings are public members that must be set before the rebuild that should use
 * them. The tests expect rows in ASCII-folded description order whatever the catalogue order. They
 * also expect a filter match to fall inside one entry's description or short name alone. Shown
 * rows change only on a rebuild, while Catalogue and CountAvailable follow the last SetCatalogue
 * at once.
 */
#include "games/game_list_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace tovrelo {
namespace {

// Only description, short name and the flag are chosen; the ROM path is built from the short name,
// so "pacman" gives "/roms/pacman.zip", and every other field keeps its default.
GameEntry Entry(std::u16string description, std::u16string shortName, bool systemDriver = false) {
    GameEntry entry;
    entry.description = std::move(description);
    entry.shortName = std::move(shortName);
    entry.romPath = u"/roms/" + entry.shortName + u".zip";
    entry.isSystemDriver = systemDriver;
    return entry;
}

// Rows are read in row order, so comparing the result checks both which entries are shown and
// their order.
std::vector<std::u16string> ShownNames(const GameListModel& model) {
    std::vector<std::u16string> names;
    for (std::size_t i = 0; i < model.ShownCount(); ++i) {
        names.push_back(model.ShownEntry(i).shortName);
    }
    return names;
}

// Catalogue order is deliberately not description order.
std::vector<GameEntry> Arcade() {
    // Neo-Geo is the only entry flagged as a system driver, so the tests that hide system drivers
    // expect one row fewer.
    return {Entry(u"Space Panic", u"panic"),    Entry(u"Pac-Man (Midway)", u"pacman"),
            Entry(u"Galaxian", u"galaxian"),    Entry(u"Neo-Geo", u"neogeo", true),
            Entry(u"Ms. Pac-Man", u"mspacman"), Entry(u"Donkey Kong", u"dkong")};
}

// A rebuild over an empty catalogue is expected to give zero rows and a zero available count, not
// to fail.
TEST(GameListModel, StartsEmptyWithTheDocumentedDefaults) {
    GameListModel model;
    EXPECT_TRUE(model.Catalogue().empty());
    EXPECT_EQ(model.caseSensitiveFilter, 0);
    EXPECT_EQ(model.sortKey, 0);
    EXPECT_EQ(model.sortOrder, 0);
    EXPECT_TRUE(model.filterText.empty());
    model.RebuildShownEntries();
    EXPECT_EQ(model.ShownCount(), 0u);
    EXPECT_EQ(model.CountAvailable(), 0);
}

TEST(GameListModel, EmptyFilterShowsEverythingSortedAfterARefresh) {
    GameListModel model;
    model.SetCatalogue(Arcade());
    // Folded, the descriptions order as "donkey kong" < "galaxian" < "ms. pac-man" < "neo-geo" <
    // "pac-man (midway)" < "space panic". With default settings the neogeo driver is among the
    // rows.
    model.RebuildShownEntries();
    const std::vector<std::u16string> sorted = {u"dkong",  u"galaxian", u"mspacman",
                                                u"neogeo", u"pacman",   u"panic"};
    EXPECT_EQ(ShownNames(model), sorted);
    // A rebuild without sorting keeps the description order, not the order in
    // which the refresh found the zips.
    model.RebuildShownEntries();
    EXPECT_EQ(ShownNames(model), sorted);
}

// Every way of narrowing the rows, sorted or not, shows them in description
// order: the filter (folded and case-sensitive searches) and hidden system
// drivers, alone and together.
TEST(GameListModel, NarrowedRowsKeepTheDescriptionOrderWithAndWithoutSorting) {
    struct Case {
        std::u16string filter;
        std::int32_t caseSensitive;
        std::int32_t showSystemDrivers;
        std::vector<std::u16string> shown;
    };
    const Case cases[] = {
        {u"", 0, 0, {u"dkong", u"galaxian", u"mspacman", u"pacman", u"panic"}},
        {u"E", 0, 1, {u"dkong", u"neogeo", u"panic"}},
        {u"E", 0, 0, {u"dkong", u"panic"}},
        {u"a", 0, 0, {u"galaxian", u"mspacman", u"pacman", u"panic"}},
        {u"an", 1, 0, {u"galaxian", u"mspacman", u"pacman", u"panic"}},
        {u"o", 1, 1, {u"dkong", u"neogeo"}},
        {u"o", 1, 0, {u"dkong"}},
    };
    for (const auto& c : cases) {
        GameListModel model;
        model.SetCatalogue(Arcade());
        // The settings are plain members read by RebuildShownEntries, so each is set before the
        // rebuild.
        model.caseSensitiveFilter = c.caseSensitive;
        model.showSystemDrivers = c.showSystemDrivers;
        model.filterText = c.filter;
        model.RebuildShownEntries();
        // Each char16_t of the filter is narrowed to char for the failure message, which reads
        // correctly only for ASCII filters like these.
        EXPECT_EQ(ShownNames(model), c.shown)
            << std::string(c.filter.begin(), c.filter.end()) << " case " << c.caseSensitive
            << " system " << c.showSystemDrivers;
    }
}

TEST(GameListModel, FilterIsASubstringOfDescriptionOrShortNameIgnoringAsciiCase) {
    struct Case {
        std::u16string filter;
        std::vector<std::u16string> shown;  // in description order
    };
    const Case cases[] = {
        {u"PAC", {u"mspacman", u"pacman", u"panic"}},  // Ms. Pac-Man, Pac-Man, Space Panic
        {u"mspac", {u"mspacman"}},                     // only the short name matches
        {u"e p", {u"panic"}},                          // white space counts
        {u"n (m", {u"pacman"}},                        // so do punctuation and brackets
        {u"*", {}},                                    // no wildcards
        {u"DKONG", {u"dkong"}},
        {u"zzz", {}},
    };
    for (const auto& c : cases) {
        GameListModel model;
        model.SetCatalogue(Arcade());
        model.filterText = c.filter;
        model.RebuildShownEntries();
        EXPECT_EQ(ShownNames(model), c.shown) << std::string(c.filter.begin(), c.filter.end());
    }
}

// Catalogue order is not what is tested here. Each filter below would match only if an entry's
// description ran on into its short name, or one entry ran into the next. For example, "cman"
// needs "Pac" then "man", "dEF" needs "cd" then "ef", and "jkl" and "lmn" need the empty texts to
// be skipped over.
TEST(GameListModel, AMatchNeverRunsFromOneTextIntoTheNext) {
    GameListModel model;
    model.SetCatalogue({Entry(u"Pac", u"man"), Entry(u"ab", u"cd"), Entry(u"ef", u"gh"),
                        Entry(u"", u"ij"), Entry(u"kl", u""), Entry(u"mn", u"op")});
    for (const char16_t* filter : {u"cman", u"cm", u"dEF", u"de", u"hi", u"ghij", u"jkl", u"lmn"}) {
        model.filterText = filter;
        model.RebuildShownEntries();
        // The streamed value is the filter's length, which is enough to tell which filter failed.
        EXPECT_EQ(model.ShownCount(), 0u) << std::u16string(filter).size();
    }
    // A single unit still matches inside one short name, so the empty results above come from the
    // joins, not from a broken search.
    model.filterText = u"j";
    model.RebuildShownEntries();
    EXPECT_EQ(ShownNames(model), (std::vector<std::u16string>{u"ij"}));
}

// "aaa aaa" matches "a" many times in both its texts and must still give one row. "x" is found
// through its short name only, and the hidden "Neo" driver must not appear even though it matches.
TEST(GameListModel, EachMatchingEntryIsShownOnceWhateverFollowsIt) {
    GameListModel model;
    model.SetCatalogue({Entry(u"aaa aaa", u"aa"), Entry(u"Neo", u"neo", true),
                        Entry(u"neo neo", u"neo2"), Entry(u"x", u"aaa")});
    model.showSystemDrivers = 0;
    model.filterText = u"a";
    model.RebuildShownEntries();
    EXPECT_EQ(ShownNames(model), (std::vector<std::u16string>{u"aa", u"aaa"}));
    model.filterText = u"neo";
    model.RebuildShownEntries();
    EXPECT_EQ(ShownNames(model), (std::vector<std::u16string>{u"neo2"}));
}

TEST(GameListModel, TheFilterMemberIsFoldedOnlyWhenCaseIsIgnored) {
    GameListModel model;
    model.SetCatalogue(Arcade());
    model.filterText = u"Pac\u00C9";
    model.RebuildShownEntries();
    EXPECT_EQ(model.filterText, u"pac\u00C9");

    // Case-sensitive "Pac" finds "Ms. Pac-Man" and "Pac-Man (Midway)". It skips "Space Panic",
    // whose "pac" is lower case, and all short names.
    model.caseSensitiveFilter = 1;
    model.filterText = u"Pac";
    model.RebuildShownEntries();
    EXPECT_EQ(model.filterText, u"Pac");
    EXPECT_EQ(ShownNames(model), (std::vector<std::u16string>{u"mspacman", u"pacman"}));
}

// U+00C9 and U+00E9 stay distinct in both directions, so each filter finds only the entry with the
// same units.
TEST(GameListModel, LettersBeyondAsciiAreNotFolded) {
    GameListModel model;
    model.SetCatalogue({Entry(u"\u00C9t\u00E9", u"ete"), Entry(u"\u00E9t\u00E9", u"ete2")});
    model.filterText = u"\u00E9t";
    model.RebuildShownEntries();
    EXPECT_EQ(ShownNames(model), (std::vector<std::u16string>{u"ete2"}));
    model.filterText = u"\u00C9T";
    model.RebuildShownEntries();
    EXPECT_EQ(ShownNames(model), (std::vector<std::u16string>{u"ete"}));
}

TEST(GameListModel, HiddenSystemDriversStayHiddenEvenWhenTheyMatch) {
    GameListModel model;
    model.SetCatalogue(Arcade());
    model.showSystemDrivers = 0;
    model.filterText = u"neo";
    model.RebuildShownEntries();
    EXPECT_EQ(model.ShownCount(), 0u);
    model.showSystemDrivers = 1;
    model.RebuildShownEntries();
    EXPECT_EQ(ShownNames(model), (std::vector<std::u16string>{u"neogeo"}));
}

// Expected count is two: entries a and c are unflagged.
TEST(GameListModel, CountAvailableCountsTheUnflaggedEntriesWhenSystemDriversAreHidden) {
    // The system-driver list may name more paths than the catalogue flags (a
    // zip removed from disk); only the flagged entries lower the count.
    GameListModel model;
    model.SetCatalogue({Entry(u"A", u"a"), Entry(u"B", u"b", true), Entry(u"C", u"c")});
    model.showSystemDrivers = 0;
    model.RebuildShownEntries();
    EXPECT_EQ(model.CountAvailable(), 1 + 1);
    EXPECT_EQ(model.ShownCount(), 2u);
    model.showSystemDrivers = 1;
    model.RebuildShownEntries();
    EXPECT_EQ(model.CountAvailable(), 3);
    EXPECT_EQ(model.ShownCount(), 3u);

    // No rebuild follows, yet the count is already zero. CountAvailable is expected to follow the
    // current catalogue, not the rows of the last rebuild.
    model.SetCatalogue({Entry(u"A", u"a", true), Entry(u"B", u"b", true)});
    model.showSystemDrivers = 0;
    EXPECT_EQ(model.CountAvailable(), 0);
}

TEST(GameListModel, SortComparesDescriptionsWithAsciiFoldedAndOtherUnitsByValue) {
    GameListModel model;
    model.SetCatalogue({Entry(u"b", u"1"), Entry(u"\u00C0", u"2"), Entry(u"_x", u"3"),
                        Entry(u"A", u"4"), Entry(u"Z", u"5"), Entry(u"[", u"6"), Entry(u"", u"7")});
    // With no filter every entry is shown, including the one with an empty description.
    model.RebuildShownEntries();
    // "" < "[" (0x5B) < "_x" (0x5F) < "a" < "b" < "z" < U+00C0; folded, '[' and
    // '_' sort before letters although they follow 'Z' in the code table.
    EXPECT_EQ(ShownNames(model),
              (std::vector<std::u16string>{u"7", u"6", u"3", u"4", u"1", u"5", u"2"}));
}

// Descriptions that share long prefixes, or differ only in case, come out in
// the folded order, each entry once (the many equal ones too).
TEST(GameListModel, ALargeCatalogueIsSortedInTheFoldedOrderEachEntryOnce) {
    // A linear congruential sequence from a fixed seed makes the catalogue the same on every run.
    std::vector<GameEntry> entries;
    std::uint32_t seed = 12345;
    for (int i = 0; i < 20001; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Bit 8 of the seed picks one of two prefixes, so many descriptions share a long start or
        // equal "street".
        std::u16string description = (seed >> 8) % 2 ? u"Street Fighter II: The World " : u"street";
        for (int k = 0; k < 3; ++k) {
            // Three 4-bit slices of the seed each pick one of the seven units, mixing case pairs,
            // '_' and a non-ASCII letter.
            description.push_back(static_cast<char16_t>(u"aAbB_z\u00E9"[(seed >> (4 * k)) % 7]));
        }
        // Short names "set0" to "set20000" are all distinct, so counting distinct short names
        // below shows each entry appears once.
        std::u16string shortName = u"set";
        for (const char digit : std::to_string(i)) {
            shortName.push_back(static_cast<char16_t>(digit));
        }
        entries.push_back(Entry(std::move(description), std::move(shortName)));
    }
    GameListModel model;
    model.SetCatalogue(entries);
    model.RebuildShownEntries();
    ASSERT_EQ(model.ShownCount(), entries.size());
    // Only 'A' to 'Z' are moved up by 32 (0x41 becomes 0x61), the same folding the model is
    // expected to sort by.
    const auto folded = [](std::u16string text) {
        for (auto& unit : text) {
            unit = unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
        }
        return text;
    };
    std::vector<std::u16string> expected, shown;
    for (const auto& entry : entries) {
        expected.push_back(folded(entry.description));
    }
    // Descriptions that differ only in case are equal once folded, so this check fixes the order
    // up to case and no further.
    std::sort(expected.begin(), expected.end());
    std::set<std::u16string> shownNames;
    for (std::size_t row = 0; row < model.ShownCount(); ++row) {
        shown.push_back(folded(model.ShownEntry(row).description));
        shownNames.insert(model.ShownEntry(row).shortName);
    }
    EXPECT_EQ(shown, expected);
    // Together with the row count asserted above, equal sizes mean no entry was dropped or shown
    // twice.
    EXPECT_EQ(shownNames.size(), entries.size());
}

// The folded texts of a large catalogue lie side by side: a filter finds each
// entry's own texts, never a neighbour's.
TEST(GameListModel, ALargeCatalogueIsFilteredByEachEntrysOwnTexts) {
    std::vector<GameEntry> entries;
    for (int i = 0; i < 20000; ++i) {
        // The digit is (i * 7) % 10; i = 1 gives "Game 7" with short name "set7y", and i = 0 gives
        // "Game 0 Deluxe" with "set0x".
        const std::u16string number(1, static_cast<char16_t>(u'0' + (i * 7) % 10));
        entries.push_back(Entry(u"Game " + number + (i % 3 == 0 ? u" Deluxe" : u""),
                                u"set" + number + std::u16string(1, u"xyz"[i % 3])));
    }
    const auto folded = [](std::u16string text) {
        for (auto& unit : text) {
            unit = unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
        }
        return text;
    };
    // "3set" could match only by joining a description's end to its short name, and "xgame" only
    // by joining a short name to the next description, so both should find nothing.
    for (const std::u16string filter : {u"SET7Z", u"game 3 deluxe", u"e 4", u"3set", u"xgame"}) {
        GameListModel model;
        model.SetCatalogue(entries);
        model.filterText = filter;
        model.RebuildShownEntries();
        // Multisets keep count, since the same description and short name pair occurs for many
        // entries.
        std::multiset<std::u16string> expected, shown;
        for (const auto& entry : entries) {
            if (folded(entry.description).find(folded(filter)) != std::u16string::npos ||
                folded(entry.shortName).find(folded(filter)) != std::u16string::npos) {
                expected.insert(entry.description + u"|" + entry.shortName);
            }
        }
        for (std::size_t row = 0; row < model.ShownCount(); ++row) {
            shown.insert(model.ShownEntry(row).description + u"|" +
                         model.ShownEntry(row).shortName);
        }
        // Sizes are compared first so a missing or extra row shows as a readable count.
        EXPECT_EQ(shown.size(), expected.size()) << std::string(filter.begin(), filter.end());
        EXPECT_TRUE(shown == expected) << std::string(filter.begin(), filter.end());
    }
}

TEST(GameListModel, EqualDescriptionsFromTwoExecutablesAreBothShown) {
    GameListModel model;
    auto first = Entry(u"Pac-Man", u"pacman"), second = Entry(u"PAC-MAN", u"pacman");
    first.executablePath = u"/mame1/mame";
    second.executablePath = u"/mame2/mame";
    model.SetCatalogue({Entry(u"Zzz", u"z"), first, second, Entry(u"Aaa", u"a")});
    model.RebuildShownEntries();
    // Both Pac-Man entries fold to the same description; neither may be dropped as a duplicate.
    ASSERT_EQ(model.ShownCount(), 4u);
    EXPECT_EQ(model.ShownEntry(0).shortName, u"a");
    EXPECT_EQ(model.ShownEntry(3).shortName, u"z");
    std::vector<std::u16string> middle = {model.ShownEntry(1).executablePath,
                                          model.ShownEntry(2).executablePath};
    // Their order between themselves is not asserted, so the two paths are sorted before the
    // comparison.
    std::sort(middle.begin(), middle.end());
    EXPECT_EQ(middle, (std::vector<std::u16string>{u"/mame1/mame", u"/mame2/mame"}));
}

TEST(GameListModel, RowsShowThePreviousCatalogueUntilTheNextRebuild) {
    GameListModel model;
    model.SetCatalogue(Arcade());
    model.RebuildShownEntries();
    // Without a rebuild the rows still show the six Arcade entries, while Catalogue already
    // returns the new single entry.
    model.SetCatalogue({Entry(u"Only", u"only")});
    ASSERT_EQ(model.ShownCount(), 6u);
    EXPECT_EQ(model.ShownEntry(5).shortName, u"panic");
    EXPECT_EQ(model.Catalogue().size(), 1u);
    model.RebuildShownEntries();
    EXPECT_EQ(ShownNames(model), (std::vector<std::u16string>{u"only"}));
}

TEST(GameListModel, ShownEntriesCarryEveryFieldOfTheirCatalogueEntry) {
    GameEntry entry = Entry(u"Pac-Man", u"pacman");
    entry.iconPath = u"/art/pacman.ico";
    entry.executablePath = u"/m/mame";
    entry.workingDirectory = u"/m";
    entry.sizeText = u"16.2 KB";
    GameListModel model;
    model.SetCatalogue({entry});
    // "man" matches both the description and the short name, yet one row is expected.
    model.filterText = u"man";
    model.RebuildShownEntries();
    ASSERT_EQ(model.ShownCount(), 1u);
    const GameEntry& shown = model.ShownEntry(0);
    EXPECT_EQ(shown.description, entry.description);
    EXPECT_EQ(shown.iconPath, entry.iconPath);
    EXPECT_EQ(shown.executablePath, entry.executablePath);
    EXPECT_EQ(shown.workingDirectory, entry.workingDirectory);
    EXPECT_EQ(shown.romPath, entry.romPath);
    EXPECT_EQ(shown.sizeText, entry.sizeText);
    // Entry leaves the flag false, and the row must keep that.
    EXPECT_FALSE(shown.isSystemDriver);
}

}  // namespace
}  // namespace tovrelo
