#include "games/game_list_model.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "games/catalogue_refresh.h"
#include "games/on_two_cores.h"
#include "games/unit_search.h"
#include "text/text_functions.h"

namespace tovrelo {

// The entries with their descriptions and short names folded once, so that a
// rebuild on every keystroke neither folds nor allocates per entry. The folded
// texts are laid out in description order: the entry at position p of that
// order has its folded description at folded[offsets[2p], offsets[2p+1]) and
// its folded short name at folded[offsets[2p+1], offsets[2p+2]). A pass over
// the positions therefore yields the rows already sorted.
struct GameListModel::CatalogueData {
    std::vector<GameEntry> entries;
    std::u16string folded;
    std::vector<std::size_t> offsets{0};
    // Entry indices by folded description, sorted once per catalogue.
    std::vector<std::uint32_t> descriptionOrder;
    std::int32_t unflaggedCount = 0;
    // By entry index: the size texts of entries scanned without theirs, once
    // their rows have been shown (a few screens of them, mostly). Filled by
    // the size lookups' thread too; a text once there never moves.
    mutable std::mutex sizeTextsMutex;
    mutable std::unordered_map<std::uint32_t, std::u16string> sizeTextsWhenShown;

    // The size text known for the entry, or nullptr.
    const std::u16string* KnownSizeText(std::uint32_t index) const {
        const GameEntry& entry = entries[index];
        if (!entry.sizeText.empty()) {
            return &entry.sizeText;
        }
        std::lock_guard lock(sizeTextsMutex);
        const auto known = sizeTextsWhenShown.find(index);
        return known != sizeTextsWhenShown.end() ? &known->second : nullptr;
    }

    const std::u16string& KeepSizeText(std::uint32_t index, std::u16string text) const {
        std::lock_guard lock(sizeTextsMutex);
        return sizeTextsWhenShown.try_emplace(index, std::move(text)).first->second;
    }
};

namespace {

char16_t* CopyFolded(char16_t* out, std::u16string_view text) {
    for (const char16_t unit : text) {
        *out++ = FoldAsciiCase(unit);
    }
    return out;
}

bool Contains(std::u16string_view text, std::u16string_view part) {
    return FindUnits(text, part, 0) != std::u16string_view::npos;
}

// Orders as the folded texts do: a shorter text is padded with zero units,
// and equal prefixes leave the decision to the whole texts. Many descriptions
// share their first words, so the prefix holds sixteen units.
constexpr std::size_t kPrefixUnits = 16;
using SortKey = std::array<std::uint64_t, kPrefixUnits / 4>;

SortKey SortPrefix(std::u16string_view text) {
    SortKey prefix{};
    for (std::size_t i = 0; i < kPrefixUnits; ++i) {
        prefix[i / 4] = (prefix[i / 4] << 16) | (i < text.size() ? FoldAsciiCase(text[i]) : 0u);
    }
    return prefix;
}

// As the folded texts compare, without folding them first.
bool FoldedLess(std::u16string_view x, std::u16string_view y) {
    const std::size_t common = std::min(x.size(), y.size());
    for (std::size_t k = 0; k < common; ++k) {
        const char16_t a = FoldAsciiCase(x[k]);
        const char16_t b = FoldAsciiCase(y[k]);
        if (a != b) {
            return a < b;
        }
    }
    return x.size() < y.size();
}

struct SortItem {
    SortKey prefix;
    std::uint32_t index;
};

// Catalogues this large are sorted on two cores.
constexpr std::size_t kSortedOnTwoCores = 8192;

// Places [from, to) of the merge of the sorted runs [0, half) and
// [half, size) of items: from the front when from is 0, otherwise from the
// back (to is then the end). Either way, of equal items the first run's come
// first, so that two calls meeting in the middle make the whole merge.
template <typename Less>
void MergePlaces(const std::vector<SortItem>& items, std::size_t half, std::size_t from,
                 std::size_t to, const Less& less, std::vector<std::uint32_t>& order) {
    const std::size_t size = items.size();
    if (from == 0) {
        std::size_t left = 0, right = half;
        for (std::size_t place = 0; place < to; ++place) {
            const bool takeRight =
                right < size && (left == half || less(items[right], items[left]));
            order[place] = items[takeRight ? right++ : left++].index;
        }
        return;
    }
    std::size_t left = half, right = size;  // one past the next to take
    for (std::size_t place = size; place > from; --place) {
        const bool takeRight =
            right > half && (left == 0 || !less(items[right - 1], items[left - 1]));
        order[place - 1] = items[takeRight ? --right : --left].index;
    }
}

}  // namespace

// Folded texts compare unit by unit exactly as the descriptions do with A-Z
// taken as a-z; std::sort makes no promise for equal ones.
void GameListModel::SortByDescription(CatalogueData& data) {
    const auto less = [&data](const SortItem& a, const SortItem& b) {
        for (std::size_t k = 0; k < a.prefix.size(); ++k) {
            if (a.prefix[k] != b.prefix[k]) {
                return a.prefix[k] < b.prefix[k];
            }
        }
        // Equal prefixes: texts of sixteen units or more agree on those.
        std::u16string_view x = data.entries[a.index].description;
        std::u16string_view y = data.entries[b.index].description;
        if (x.size() >= kPrefixUnits && y.size() >= kPrefixUnits) {
            x.remove_prefix(kPrefixUnits);
            y.remove_prefix(kPrefixUnits);
        }
        return FoldedLess(x, y);
    };
    // Entries that come sorted (a kept catalogue) keep their order; a pass
    // that stops at the first pair out of order costs next to nothing.
    std::vector<std::uint32_t>& order = data.descriptionOrder;
    const std::size_t size = data.entries.size();
    std::size_t sorted = 1;
    while (sorted < size &&
           !FoldedLess(data.entries[sorted].description, data.entries[sorted - 1].description)) {
        ++sorted;
    }
    if (sorted >= size) {
        order.resize(size);
        for (std::size_t i = 0; i < size; ++i) {
            order[i] = static_cast<std::uint32_t>(i);
        }
        return;
    }
    // Each half is keyed and sorted on its own core, then merged by both:
    // one takes the first half of the places from the front, the other the
    // rest from the back.
    std::vector<SortItem> items(data.entries.size());
    const auto at = [&items](std::size_t i) {
        return items.begin() + static_cast<std::ptrdiff_t>(i);
    };
    const bool halves =
        OnTwoCores(items.size(), kSortedOnTwoCores, [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i) {
                items[i] = {SortPrefix(data.entries[i].description), static_cast<std::uint32_t>(i)};
            }
            std::sort(at(from), at(to), less);
        });
    order.resize(items.size());
    if (!halves) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            order[i] = items[i].index;
        }
        return;
    }
    const std::size_t half = items.size() / 2;
    OnTwoCores(items.size(), kSortedOnTwoCores, [&](std::size_t from, std::size_t to) {
        MergePlaces(items, half, from, to, less, order);
    });
}

GameListModel::GameListModel()
    : catalogue(std::make_shared<CatalogueData>()),
      shownSource(catalogue),
      sizeLookups(std::make_unique<BackgroundLookups>()) {}

GameListModel::~GameListModel() = default;

// Folds every text, in description order.
void GameListModel::FoldTexts(CatalogueData& data) {
    std::size_t units = 0;
    for (const auto& entry : data.entries) {
        units += entry.description.size() + entry.shortName.size();
    }
    data.folded.assign(units, u'\0');
    data.offsets.assign(1, 0);
    data.offsets.reserve(2 * data.entries.size() + 1);
    char16_t* const start = data.folded.data();
    char16_t* next = start;
    for (std::size_t p = 0; p < data.entries.size(); ++p) {
        const GameEntry& entry = data.entries[data.descriptionOrder[p]];
        next = CopyFolded(next, entry.description);
        data.offsets.push_back(static_cast<std::size_t>(next - start));
        next = CopyFolded(next, entry.shortName);
        data.offsets.push_back(static_cast<std::size_t>(next - start));
    }
}

bool GameListModel::PreparedCatalogue::Empty() const {
    return data == nullptr || data->entries.empty();
}

const std::vector<GameEntry>& GameListModel::PreparedCatalogue::Entries() const {
    static const std::vector<GameEntry> none;
    return data ? data->entries : none;
}

const std::vector<std::uint32_t>& GameListModel::PreparedCatalogue::DescriptionOrder() const {
    static const std::vector<std::uint32_t> none;
    return data ? data->descriptionOrder : none;
}

GameListModel::PreparedCatalogue GameListModel::Prepare(std::vector<GameEntry> entries) {
    auto data = std::make_shared<CatalogueData>();
    data->entries = std::move(entries);
    for (const auto& entry : data->entries) {
        data->unflaggedCount += entry.isSystemDriver ? 0 : 1;
    }
    // Sorted once, then the folded texts laid out in the sorted order, so that
    // every rebuild, filtered or not, keeps it for free.
    SortByDescription(*data);
    FoldTexts(*data);
    PreparedCatalogue prepared;
    prepared.data = std::move(data);
    return prepared;
}

void GameListModel::SetCatalogue(std::vector<GameEntry> entries) {
    SetCatalogue(Prepare(std::move(entries)));
}

void GameListModel::SetCatalogue(PreparedCatalogue prepared) {
    catalogue = prepared.data ? std::move(prepared.data) : std::make_shared<CatalogueData>();
}

const std::vector<GameEntry>& GameListModel::Catalogue() const {
    return catalogue->entries;
}

bool GameListModel::Matches(const CatalogueData& data, std::size_t position) const {
    const GameEntry& entry = data.entries[data.descriptionOrder[position]];
    return Contains(entry.description, filterText) || Contains(entry.shortName, filterText);
}

void GameListModel::CollectFolded(const CatalogueData& data, bool hideSystemDrivers) {
    // One search through all folded texts at once; a hit that runs past the end
    // of its description or short name does not count.
    const std::u16string_view folded = data.folded;
    const std::size_t count = data.entries.size();
    std::size_t position = 0, from = 0;
    while (position < count) {
        const std::size_t hit = FindUnits(folded, filterText, from);
        if (hit == std::u16string_view::npos) {
            break;
        }
        while (data.offsets[2 * position + 2] <= hit) {
            ++position;
        }
        const std::size_t descriptionEnd = data.offsets[2 * position + 1];
        const std::size_t fieldEnd =
            hit < descriptionEnd ? descriptionEnd : data.offsets[2 * position + 2];
        if (hit + filterText.size() > fieldEnd) {
            from = hit + 1;
            continue;
        }
        const std::uint32_t entry = data.descriptionOrder[position];
        if ((!hideSystemDrivers || !data.entries[entry].isSystemDriver) &&
            !(hideEntry && hideEntry(data.entries[entry]))) {
            shownEntries.push_back(entry);
        }
        from = data.offsets[2 * position + 2];
        ++position;
    }
}

void GameListModel::RebuildShownEntries() {
    shownSource = catalogue;
    const CatalogueData& data = *shownSource;
    shownEntries.clear();
    shownEntries.reserve(data.entries.size());
    if (caseSensitiveFilter == 0) {
        filterText = LowerAsciiCase(filterText);
    }
    const bool hideSystemDrivers = showSystemDrivers == 0;
    if (!filterText.empty() && caseSensitiveFilter == 0) {
        CollectFolded(data, hideSystemDrivers);
    } else {
        for (std::size_t p = 0; p < data.entries.size(); ++p) {
            const std::uint32_t entry = data.descriptionOrder[p];
            if ((hideSystemDrivers && data.entries[entry].isSystemDriver) ||
                (hideEntry && hideEntry(data.entries[entry]))) {
                continue;
            }
            if (filterText.empty() || Matches(data, p)) {
                shownEntries.push_back(entry);
            }
        }
    }
    shownEntries.shrink_to_fit();
}

std::int32_t GameListModel::CountAvailable() const {
    if (showSystemDrivers != 0) {
        return static_cast<std::int32_t>(catalogue->entries.size());
    }
    return catalogue->unflaggedCount;
}

std::vector<std::uint32_t> GameListModel::CatalogueShownFirst() const {
    const std::size_t count = catalogue->entries.size();
    std::vector<std::uint32_t> order;
    order.reserve(count);
    std::vector<bool> taken(count);
    // Rows taken from an older catalogue name none of this one's entries.
    if (shownSource == catalogue) {
        for (const std::uint32_t entry : shownEntries) {
            order.push_back(entry);
            taken[entry] = true;
        }
    }
    for (std::uint32_t entry = 0; entry < count; ++entry) {
        if (!taken[entry]) {
            order.push_back(entry);
        }
    }
    return order;
}

const GameEntry& GameListModel::ShownEntry(std::size_t row) const {
    return shownSource->entries[shownEntries[row]];
}

const std::u16string& GameListModel::ShownSizeText(std::size_t row) const {
    const CatalogueData& data = *shownSource;
    const std::uint32_t index = shownEntries[row];
    if (const std::u16string* known = data.KnownSizeText(index)) {
        return *known;
    }
    return data.KeepSizeText(index, SizeTextOfSet(data.entries[index].romPath));
}

std::u16string GameListModel::KnownSizeText(std::size_t row) const {
    const std::u16string* known = shownSource->KnownSizeText(shownEntries[row]);
    return known != nullptr ? *known : std::u16string();
}

void GameListModel::LookUpSizes(std::size_t firstRow, std::size_t endRow) const {
    std::vector<BackgroundLookups::Lookup> lookups;
    const std::weak_ptr<const CatalogueData> source = shownSource;
    for (std::size_t row = firstRow; row < std::min(endRow, shownEntries.size()); ++row) {
        const std::uint32_t index = shownEntries[row];
        if (shownSource->KnownSizeText(index) != nullptr) {
            continue;
        }
        // Kept with its catalogue, or dropped when that is gone.
        lookups.push_back([source, index, path = shownSource->entries[index].romPath, this] {
            std::u16string text = SizeTextOfSet(path);
            if (const auto data = source.lock()) {
                data->KeepSizeText(index, std::move(text));
                if (sizesArrived) {
                    sizesArrived();
                }
            }
        });
    }
    if (!lookups.empty()) {
        sizeLookups->Replace(std::move(lookups));
    }
}

void GameListModel::StopSizeLookups() {
    sizeLookups->Stop();
}

}  // namespace tovrelo
