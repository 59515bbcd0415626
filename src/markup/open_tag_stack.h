#pragma once
// The open start tags of a parse, innermost last, and the search that
// matches an end tag against them.

#include <string_view>
#include <unordered_map>
#include <vector>

#include "markup/element_record.h"

namespace tovrelo {

struct OpenTag {
    int nameStart;  // the name as a range of the text being parsed
    int nameLength;
    ElementIndexValue element;
};

class OpenTagStack {
  public:
    explicit OpenTagStack(std::u16string_view text);

    bool Empty() const { return open_.empty(); }
    int Size() const { return static_cast<int>(open_.size()); }
    const OpenTag* Data() const { return open_.data(); }
    const OpenTag& operator[](int position) const { return open_[position]; }
    std::u16string_view Name(int position) const {
        return text_.substr(static_cast<std::size_t>(open_[position].nameStart),
                            static_cast<std::size_t>(open_[position].nameLength));
    }

    void Push(const OpenTag& tag);
    // Keeps the outermost `size` entries.
    void Truncate(int size);

    // Position of the innermost entry that the end tag named endName
    // closes (NamesMatch of endName and the entry's name), or -1.
    int FindMatch(std::u16string_view endName);

  private:
    void BuildIndex();
    void DropIndex();

    std::u16string_view text_;
    std::vector<OpenTag> open_;
    // A name matches an entry only if both have the same part before any
    // '=', '[' or ']'; in deep stacks the positions of the entries with each
    // such part make a failed search cheap. Built on the first deep search.
    std::unordered_map<std::u16string_view, std::vector<int>> byBase_;
    bool indexed_ = false;
};

}  // namespace tovrelo
