#pragma once
// One element of a markup document: offsets and links into the document text,
// nothing else. Index 0 of a document's ElementIndex is the document entry.

#include <cstdint>

namespace tovrelo {

using ElementIndexValue = std::int32_t;

// Widths of the two tag lengths that share one 32-bit word.
inline constexpr std::uint32_t kMaxStartTagLength = (1u << 22) - 1;
inline constexpr std::uint32_t kMaxEndTagLength = (1u << 10) - 1;

struct ElementRecord {
    // Offset of the '<' of the start tag.
    std::int32_t start = 0;
    // Units from start through the end tag, or through the start tag when
    // there is no end tag.
    std::int32_t length = 0;
    std::uint32_t startTagLength : 22 = 0;
    std::uint32_t endTagLength : 10 = 0;  // 0 when there is no end tag
    // The end tag never came; the parse closed the element after its start tag.
    bool noEndTag = false;
    ElementIndexValue parent = 0;
    ElementIndexValue firstChild = 0;
    ElementIndexValue nextSibling = 0;  // 0 for the last child
    // For the first child this names the last child, so appending is cheap.
    ElementIndexValue prevSibling = 0;

    bool IsEmpty() const { return startTagLength == static_cast<std::uint32_t>(length); }
    int ContentStart() const { return start + static_cast<int>(startTagLength); }
    int ContentEnd() const { return start + length - static_cast<int>(endTagLength); }
};

}  // namespace tovrelo
