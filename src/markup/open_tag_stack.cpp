/*
 * Keeps the open start tags as offsets into the parsed text and finds which one an end tag closes.
 * FindMatch tries the innermost entry first, then scans outward while the stack is shallow. The
 * first search on a stack of 64 or more entries builds byBase_, a map from each name's base to the
 * positions that hold it. Push and Truncate then keep that map in step with open_ until Truncate
 * cuts the stack below 32 entries, which drops the map.
 */
#include "markup/open_tag_stack.h"

#include "markup/tag_tokenizer.h"

namespace tovrelo {
namespace {

constexpr std::size_t kInitialOpenTags = 7;
// Searches this deep or deeper go through the index.
constexpr int kIndexedDepth = 64;

// Cuts a name at its first '=', '[' or ']'. For example, u"row[2]" gives u"row", and a name with
// none of these units is its own base.
std::u16string_view Base(std::u16string_view name) {
    const std::size_t end = name.find_first_of(u"=[]");
    return end == std::u16string_view::npos ? name : name.substr(0, end);
}

}  // namespace

OpenTagStack::OpenTagStack(std::u16string_view text) : text_(text) {
    open_.reserve(kInitialOpenTags);
}

void OpenTagStack::Push(const OpenTag& tag) {
    open_.push_back(tag);
    if (indexed_) {
        // Positions are appended in rising order, so each base's list stays sorted and its back is
        // the innermost entry with that base. Truncate relies on this.
        byBase_[Base(Name(Size() - 1))].push_back(Size() - 1);
    }
}

void OpenTagStack::Truncate(int size) {
    if (indexed_) {
        // Below 32 entries (half of kIndexedDepth) the index is discarded rather than trimmed. The
        // stack must then grow back to 64 before a search rebuilds it.
        if (size < kIndexedDepth / 2) {
            DropIndex();
        } else {
            // Walking from the innermost removed entry outward always pops the back of that
            // entry's list. A list left empty is erased, so a later lookup on that base fails at
            // once.
            for (int position = Size() - 1; position >= size; --position) {
                const auto found = byBase_.find(Base(Name(position)));
                found->second.pop_back();
                if (found->second.empty()) {
                    byBase_.erase(found);
                }
            }
        }
    }
    // This runs after the index update, because that loop still reads Name() of the entries being
    // removed.
    open_.resize(static_cast<std::size_t>(size));
}

int OpenTagStack::FindMatch(std::u16string_view endName) {
    const int innermost = Size() - 1;
    if (innermost < 0) {
        return -1;
    }
    // A well-nested end tag costs one comparison here and never builds the index.
    if (NamesMatch(endName, Name(innermost))) {
        return innermost;
    }
    // A shallow stack without an index is scanned linearly. For example, 10 entries cost at most 9
    // more comparisons.
    if (!indexed_ && Size() < kIndexedDepth) {
        for (int position = innermost - 1; position >= 0; --position) {
            if (NamesMatch(endName, Name(position))) {
                return position;
            }
        }
        return -1;
    }
    if (!indexed_) {
        BuildIndex();
    }
    const auto found = byBase_.find(Base(endName));
    if (found == byBase_.end()) {
        return -1;
    }
    const std::vector<int>& positions = found->second;
    // Reading the list from its back visits entries innermost first, so the first NamesMatch hit
    // is the innermost entry the end tag closes.
    for (auto position = positions.rbegin(); position != positions.rend(); ++position) {
        if (NamesMatch(endName, Name(*position))) {
            return *position;
        }
    }
    return -1;
}

void OpenTagStack::BuildIndex() {
    for (int position = 0; position < Size(); ++position) {
        byBase_[Base(Name(position))].push_back(position);
    }
    indexed_ = true;
}

void OpenTagStack::DropIndex() {
    byBase_.clear();
    indexed_ = false;
}

}  // namespace tovrelo
