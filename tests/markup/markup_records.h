#pragma once
// Test helpers: a markup document's element records in document order with
// links as positions in that order, so that two documents can be compared
// record numbers aside, and every element's query answers.

#include <string>
#include <tuple>
#include <vector>

#include "markup/markup_document.h"

namespace tovrelo::test {

struct FlatRecord {
    int start;
    int length;
    unsigned startTagLength;
    unsigned endTagLength;
    bool noEndTag;
    int parent;  // positions in document order; -1 for the document entry
    int firstChild;
    int nextSibling;
    int prevSibling;

    auto Tie() const {
        return std::tie(start, length, startTagLength, endTagLength, noEndTag, parent, firstChild,
                        nextSibling, prevSibling);
    }
    bool operator==(const FlatRecord& other) const { return Tie() == other.Tie(); }
};

// The document entry first, then every element in document order. Walks
// without recursion; stops at elements already seen, so that a broken link
// cycle shows as a difference rather than a hang.
std::vector<FlatRecord> FlattenRecords(const MarkupDocument& document);

struct ElementAnswers {
    std::u16string tagName;
    std::u16string data;
    std::vector<std::u16string> attributes;
    bool operator==(const ElementAnswers&) const = default;
};

// Visits every element through the navigation operations, in document order,
// and asks GetTagName, GetData and GetAttribute for each of attributeNames.
// Leaves the position reset.
std::vector<ElementAnswers> CollectAnswers(MarkupDocument& document,
                                           const std::vector<std::u16string>& attributeNames);

// Every element's start points at a '<' and its tag lengths fit in its
// length; a failure message, or "" when all hold.
std::string CheckRecordOffsets(const MarkupDocument& document);

std::string Narrow(std::u16string_view text);

}  // namespace tovrelo::test
