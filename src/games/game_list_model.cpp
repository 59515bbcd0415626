#include "games/game_list_model.h"

#include <algorithm>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "games/catalogue_refresh.h"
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

}  // namespace

// Folded texts compare unit by unit exactly as the descriptions do with A-Z
// taken as a-z; std::sort makes no promise for equal ones.
void GameListModel::SortByDescription(CatalogueData& data) {
    std::vector<std::uint32_t>& order = data.descriptionOrder;
    order.resize(data.entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<std::uint32_t>(i);
    }
    std::sort(order.begin(), order.end(), [&data](std::uint32_t a, std::uint32_t b) {
        return FoldedLess(data.entries[a].description, data.entries[b].description);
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
        if (!hideSystemDrivers || !data.entries[entry].isSystemDriver) {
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
            if (hideSystemDrivers && data.entries[entry].isSystemDriver) {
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
