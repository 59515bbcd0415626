#pragma once
// The catalogue of the last refresh and the rows the game list shows from it:
// the system-driver rule, the text filter, the sort and the counts.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/background_lookups.h"
#include "games/game_entry.h"

namespace tovrelo {

class GameListModel {
    struct CatalogueData;

  public:
    // The text of the "Show:" box; folded to lower case by the rebuild when the
    // filter ignores case.
    std::u16string filterText;
    // 0: the filter ignores the case of A-Z.
    std::int32_t caseSensitiveFilter = 0;
    // 1: entries flagged as system drivers are shown; 0: hidden.
    std::int32_t showSystemDrivers = 1;
    // 0: by description, ascending; the only order there is.
    std::int16_t sortKey = 0;
    std::int16_t sortOrder = 0;
    // Entries it says yes to are left out of the rows (sets that will not
    // run, while they are hidden).
    std::function<bool(const GameEntry&)> hideEntry;

    GameListModel();
    ~GameListModel();

    // A catalogue with its sort order and folded texts worked out, ready to be
    // taken by SetCatalogue at no further cost.
    class PreparedCatalogue {
      public:
        bool Empty() const;
        // In the order they were taken; the catalogue may be read by any
        // thread while it lives.
        const std::vector<GameEntry>& Entries() const;
        // Their indices in description order.
        const std::vector<std::uint32_t>& DescriptionOrder() const;

      private:
        friend class GameListModel;
        std::shared_ptr<const CatalogueData> data;
    };

    // Takes the entries of a refresh, in the order it found them. The rows keep
    // showing the previous catalogue until the next rebuild.
    void SetCatalogue(std::vector<GameEntry> entries);
    void SetCatalogue(PreparedCatalogue prepared);
    // What SetCatalogue does with the entries before it takes them; touches no
    // model, so it may run on any thread.
    static PreparedCatalogue Prepare(std::vector<GameEntry> entries);
    const std::vector<GameEntry>& Catalogue() const;

    // Derives the shown rows from the catalogue in one pass, in description
    // order ignoring the case of A-Z (equal descriptions in no particular
    // order). The order is worked out once per catalogue, so every rebuild,
    // one per keystroke in the filter, keeps it instead of the order in which
    // the refresh found the zips.
    void RebuildShownEntries();

    // The catalogue's size, or with system drivers hidden the number of its
    // entries not flagged as system drivers.
    std::int32_t CountAvailable() const;

    std::size_t ShownCount() const { return shownEntries.size(); }
    // Every entry of Catalogue() by its index there, those of the rows shown
    // first and in their order, then the others in the catalogue's order.
    std::vector<std::uint32_t> CatalogueShownFirst() const;
    // Valid for row < ShownCount() until the next rebuild.
    const GameEntry& ShownEntry(std::size_t row) const;
    // The row's size text: its entry's, or for an entry scanned without it,
    // the size of its set worked out now when it is not known yet, and kept
    // with the catalogue.
    const std::u16string& ShownSizeText(std::size_t row) const;
    // The row's size text as far as it is known, without asking the disk:
    // empty for a set whose size is still to be worked out.
    std::u16string KnownSizeText(std::size_t row) const;
    // Has the sizes of the rows [firstRow, endRow) not known yet worked out on
    // another thread, in their order, instead of those asked for before;
    // sizesArrived is called on that thread after each.
    void LookUpSizes(std::size_t firstRow, std::size_t endRow) const;
    // Called, on the thread that worked it out, whenever a size asked for by
    // LookUpSizes has become known. Set it before the first LookUpSizes.
    std::function<void()> sizesArrived;
    // No size arrives after it returns.
    void StopSizeLookups();

  private:
    // Case-sensitive filtering of the entry at a position of the description
    // order.
    bool Matches(const CatalogueData& data, std::size_t position) const;
    // Appends the entries whose folded texts hold the filter.
    void CollectFolded(const CatalogueData& data, bool hideSystemDrivers);
    static void FoldTexts(CatalogueData& data);
    static void SortByDescription(CatalogueData& data);

    std::shared_ptr<const CatalogueData> catalogue;
    // The catalogue the rows were taken from, kept alive until the next rebuild.
    std::shared_ptr<const CatalogueData> shownSource;
    std::vector<std::uint32_t> shownEntries;
    // Declared after sizesArrived, which it calls: it stops first.
    std::unique_ptr<BackgroundLookups> sizeLookups;
};

}  // namespace tovrelo
