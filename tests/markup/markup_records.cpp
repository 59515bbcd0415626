/*
 * Helpers that make a MarkupDocument comparable in tests. FlattenRecords lists the element records
 * in preorder and rewrites their links as positions in that list. CollectAnswers drives the
 * document's navigation calls and keeps each element's query answers. CheckRecordOffsets tests
 * each record against the document text, and Narrow maps UTF-16 to ASCII. FlattenRecords and
 * CheckRecordOffsets only read the document; CollectAnswers moves its current position, resetting
 * it before and after.
 */
#include "markup_records.h"

#include <unordered_map>

namespace tovrelo::test {

std::vector<FlatRecord> FlattenRecords(const MarkupDocument& document) {
    std::vector<ElementIndexValue> order;
    std::unordered_map<ElementIndexValue, int> position;
    // Record 0 is the document entry. It takes position 0 before the walk starts, and reaching
    // index 0 again ends the walk.
    order.push_back(0);
    position[0] = 0;
    // Iterative preorder over firstChild / nextSibling / parent links.
    ElementIndexValue node = document.Element(0).firstChild;
    // The walk stops at a zero link, at an element already placed (a link cycle) or at an index at
    // or past NextFreeIndex. Any of these leaves later records unlisted, so a broken document
    // shows up as a difference.
    while (node != 0 && !position.count(node) && node < document.NextFreeIndex()) {
        position[node] = static_cast<int>(order.size());
        order.push_back(node);
        const ElementRecord& record = document.Element(node);
        if (record.firstChild != 0) {
            node = record.firstChild;
            continue;
        }
        // With no child, climb through parents until one has a next sibling; reaching 0 means the
        // tree is done. Example <r><a/></r>: after a (no child, no sibling) climb to r, which also
        // has no sibling, then to 0, so node becomes 0.
        ElementIndexValue climb = node;
        while (climb != 0 && document.Element(climb).nextSibling == 0) {
            climb = document.Element(climb).parent;
        }
        node = climb == 0 ? 0 : document.Element(climb).nextSibling;
    }
    // -2 marks a link to an element the walk never reached; it differs from -1 and from every real
    // position.
    auto at = [&](ElementIndexValue index) {
        const auto found = position.find(index);
        return found == position.end() ? -2 : found->second;
    };
    std::vector<FlatRecord> flat;
    for (const ElementIndexValue index : order) {
        const ElementRecord& record = document.Element(index);
        // A zero firstChild or nextSibling stays 0 instead of being looked up. The entry gets
        // parent -1 and prevSibling 0.
        flat.push_back({record.start, record.length, record.startTagLength, record.endTagLength,
                        record.noEndTag, index == 0 ? -1 : at(record.parent),
                        record.firstChild == 0 ? 0 : at(record.firstChild),
                        record.nextSibling == 0 ? 0 : at(record.nextSibling),
                        index == 0 ? 0 : at(record.prevSibling)});
    }
    return flat;
}

std::vector<ElementAnswers> CollectAnswers(MarkupDocument& document,
                                           const std::vector<std::u16string>& attributeNames) {
    std::vector<ElementAnswers> answers;
    // Starts from the top, so earlier navigation on the document cannot make the walk skip
    // elements.
    document.ResetPosition();
    while (true) {
        // A found element is recorded, then entered, so the next FindElement looks among its
        // children. A failed search steps out with OutOfElement, and the loop ends only when that
        // also fails.
        if (document.FindElement()) {
            ElementAnswers element{
                document.GetTagName(document.CurrentPos()), document.GetData(), {}};
            for (const auto& name : attributeNames) {
                // One answer per requested name, in the order of attributeNames, so answers from
                // two documents line up slot by slot.
                element.attributes.push_back(document.GetAttribute(name));
            }
            answers.push_back(std::move(element));
            document.IntoElement();
        } else if (!document.OutOfElement()) {
            break;
        }
    }
    document.ResetPosition();
    return answers;
}

std::string CheckRecordOffsets(const MarkupDocument& document) {
    const std::u16string& text = document.GetDocumentText();
    // Record 0 is skipped here; only its length is checked below, against the whole text.
    for (ElementIndexValue i = 1; i < document.NextFreeIndex(); ++i) {
        const ElementRecord& record = document.Element(i);
        // Bounds are tested before text is indexed, so a bad start gives a message instead of
        // reading out of range.
        if (record.start < 0 || record.start >= static_cast<int>(text.size()) ||
            text[record.start] != u'<') {
            return "element " + std::to_string(i) + " does not start at a '<'";
        }
        // Widened to long long so two large unsigned tag lengths cannot wrap before the
        // comparison. A start tag of 3 and an end tag of 4 fit a length of 7 but fail at 6.
        if (static_cast<long long>(record.startTagLength) + record.endTagLength > record.length ||
            record.start + record.length > static_cast<int>(text.size())) {
            return "element " + std::to_string(i) + " has lengths beyond its end";
        }
    }
    if (document.Element(0).length != static_cast<int>(text.size())) {
        return "document entry length differs from the text length";
    }
    return {};
}

std::string Narrow(std::u16string_view text) {
    std::string narrow;
    for (const char16_t unit : text) {
        // Units below 128 pass through unchanged. Each other unit, including each half of a
        // surrogate pair, becomes one '?'.
        narrow.push_back(unit < 128 ? static_cast<char>(unit) : '?');
    }
    return narrow;
}

}  // namespace tovrelo::test
