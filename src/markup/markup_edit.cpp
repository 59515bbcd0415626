/*
 * Edits the document text in place and keeps the element index in step with it. AddElement builds
 * the new element's markup. InsertPlacement picks where it goes and what surrounding text is
 * written, giving an empty parent an end tag when needed. ReplaceText writes it, LinkElement
 * threads the record into the parent's child list, and AdjustOffsets shifts every later start and
 * every enclosing length by the change in size. SetAttributeText rewrites one attribute of the
 * current start tag, first checking on a copy that the tag still scans as the same tag. Child
 * lists are circular one way: a parent's first child holds the last child as its prevSibling, and
 * the last child's nextSibling is 0.
 */
#include <array>
#include <charconv>
#include <limits>
#include <string>

#include "markup/markup_document.h"
#include "markup/markup_escape.h"
#include "markup/node_scanner.h"
#include "markup/tag_tokenizer.h"

namespace tovrelo {

// Where and what AddElement writes.
struct MarkupDocument::Placement {
    int offset = 0;    // O: where the text goes
    int replaced = 0;  // R: units it replaces
    std::u16string text;
    // Absolute offset of the new element's '<' once the text is written; for an empty parent it
    // lies after a leading '>' and line break.
    int elementStart = 0;  // the new element's '<'
};

namespace {

constexpr std::u16string_view kLineBreak = u"\r\n";

// Sums the part sizes first, so the result is allocated once.
std::u16string Concat(std::initializer_list<std::u16string_view> parts) {
    std::size_t size = 0;
    for (const auto part : parts) {
        size += part.size();
    }
    std::u16string joined;
    joined.reserve(size);
    for (const auto part : parts) {
        joined.append(part);
    }
    return joined;
}

// digits10 for long long is 18, so the buffer holds 21 chars: the 19 digits of the largest
// magnitude plus a sign, with room to spare. Each ASCII char widens to one UTF-16 unit, so -42
// gives u"-42".
std::u16string DecimalText(long long value) {
    std::array<char, std::numeric_limits<long long>::digits10 + 3> digits;
    char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return std::u16string(digits.data(), end);
}

struct TagShape {
    int kind;
    int length;
    bool emptyTag;
    std::u16string_view name;
};

// Scans only the first node of a standalone tag string, so a start tag's kind, extent, emptiness
// and name can be checked apart from the document.
TagShape ScanTag(std::u16string_view tag) {
    NodeScanner scanner(tag);
    NodeInfo node;
    scanner.NextNode(node);
    return {node.kind, node.length, node.emptyTag, scanner.TagName()};
}

}  // namespace

// When an edit would not fit, capacity grows to the new length plus half of it plus 128, so
// repeated small insertions do not reallocate each time. For example, 1000 units needing 1010
// reserves 1643.
void MarkupDocument::ReplaceText(int offset, int count, std::u16string_view units) {
    const std::size_t newLength = text.size() - static_cast<std::size_t>(count) + units.size();
    if (newLength > text.capacity()) {
        text.reserve(newLength + newLength / 2 + 128);
    }
    text.replace(static_cast<std::size_t>(offset), static_cast<std::size_t>(count), units);
}

// Links element under parent right after `after`, or as the first child when `after` is 0. A first
// child added to an empty list points back to itself.
void MarkupDocument::LinkElement(ElementIndexValue parent, ElementIndexValue after,
                                 ElementIndexValue element) {
    ElementRecord& record = elements[element];
    record.parent = parent;
    ElementRecord& parentRecord = elements[parent];
    if (after != 0) {
        ElementRecord& afterRecord = elements[after];
        const ElementIndexValue next = afterRecord.nextSibling;
        record.nextSibling = next;
        // When `after` was the last child, the first child's back link must now name the new last
        // child.
        elements[next != 0 ? next : parentRecord.firstChild].prevSibling = element;
        afterRecord.nextSibling = element;
        record.prevSibling = after;
        return;
    }
    const ElementIndexValue oldFirst = parentRecord.firstChild;
    record.nextSibling = oldFirst;
    if (oldFirst != 0) {
        record.prevSibling = elements[oldFirst].prevSibling;
        elements[oldFirst].prevSibling = element;
    } else {
        record.prevSibling = element;
    }
    parentRecord.firstChild = element;
}

// Walks the elements in document order from element on: its descendants and
// every following element get start += delta, every ancestor reached by
// climbing gets length += delta, the document entry last. Iterative, as
// documents may nest far deeper than any call stack.
void MarkupDocument::AdjustOffsets(ElementIndexValue element, int delta) {
    // element's own start and length are left to the caller; only its descendants, what follows
    // it, and its ancestors move.
    ElementIndexValue node = element;
    int depth = 0;  // levels below the line of element and its ancestors
    bool descend = true;
    while (true) {
        // After climbing, descend is false, so the subtree just left is not walked again.
        const ElementIndexValue child = descend ? elements[node].firstChild : 0;
        if (child != 0) {
            node = child;
            ++depth;
            elements[node].start += delta;
            continue;
        }
        const ElementIndexValue sibling = elements[node].nextSibling;
        if (sibling != 0) {
            node = sibling;
            elements[node].start += delta;
            descend = true;
            continue;
        }
        // Inside the walked part, climbing only lowers the depth. On the line of element and its
        // ancestors, the parent's length grows, since its extent contains the change.
        node = elements[node].parent;
        descend = false;
        if (depth > 0) {
            --depth;
            continue;
        }
        elements[node].length += delta;
        if (node == 0) {
            return;
        }
    }
}

MarkupDocument::Placement MarkupDocument::InsertPlacement(ElementIndexValue parent,
                                                          ElementIndexValue after,
                                                          std::u16string_view elementText,
                                                          bool noLineBreaks) {
    // The placement depends on the parent's shape. An empty parent is one case, a parent with an
    // end tag but no content is another. Otherwise the element goes after `after`'s end, or at the
    // end of the parent's content (of the whole text at document level) when `after` is 0.
    const std::u16string_view lineBreak = noLineBreaks ? std::u16string_view{} : kLineBreak;
    Placement placement;
    ElementRecord& record = elements[parent];
    if (parent != 0 && record.IsEmpty()) {
        // The parent gets content and an end tag; its own '>' ends the new
        // end tag.
        const std::u16string_view name = ScannedTagName(parent);
        // Example: for parent "<p/>" at 10 and child "<b/>", offset 12 replaces the '/'. This
        // gives "<p>\r\n<b/>\r\n</p>" with a start tag of 3 units and an end tag of 4, and the new
        // element at 15.
        placement.text = Concat({u">", lineBreak, elementText, lineBreak, u"</", name});
        // Without an end tag, the insert goes before the record's last unit, which then closes the
        // new end tag; the start tag keeps its length.
        if (record.noEndTag) {
            placement.offset = record.start + record.length - 1;
            record.noEndTag = false;
        } else {
            // Every '/' of the closing run goes: with one left ("<p a//>"
            // less one '/'), a parse would still read an empty tag.
            const int close = record.start + record.length - 1;
            int slashes = 1;
            while (close - slashes - 1 > record.start && text[close - slashes - 1] == u'/') {
                ++slashes;
            }
            placement.offset = close - slashes;
            placement.replaced = slashes;
            record.startTagLength = record.startTagLength - slashes;
        }
        // '<', '/', the name, and the '>' the parent already had.
        record.endTagLength = static_cast<std::uint32_t>(name.size() + 3);
        placement.elementStart = placement.offset + 1 + static_cast<int>(lineBreak.size());
        return placement;
    }
    // Start and end tags with nothing between them, as in "<p></p>": the element goes inside with
    // a line break on each side.
    if (parent != 0 && record.length - static_cast<int>(record.endTagLength) ==
                           static_cast<int>(record.startTagLength)) {
        placement.offset = record.ContentStart();
        placement.text = Concat({lineBreak, elementText, lineBreak});
        placement.elementStart = placement.offset + static_cast<int>(lineBreak.size());
        return placement;
    }
    int offset = 0;
    if (after != 0) {
        offset = elements[after].start + elements[after].length;
    } else {
        offset = parent != 0 ? record.ContentEnd() : static_cast<int>(text.size());
    }
    // Written in front of the next tag, after the line break that already
    // follows, so that lines stay one element each.
    const int next = SkipWhitespace(text, offset);
    // If anything but white space comes before the next tag, the offset stays right after the
    // preceding element.
    if (next >= static_cast<int>(text.size()) || text[next] == u'<') {
        offset = next;
    }
    placement.offset = offset;
    placement.text = Concat({elementText, lineBreak});
    placement.elementStart = offset;
    return placement;
}

bool MarkupDocument::AddElement(std::u16string_view name, std::u16string_view data,
                                unsigned options) {
    // With kAddAsChild, the element goes under the current element after childPos; otherwise under
    // parentPos after currentPos. An `after` of 0 appends at the end of the parent's content.
    const bool asChild = (options & kAddAsChild) != 0;
    if (asChild && currentPos == 0) {
        return false;
    }
    const ElementIndexValue parent = asChild ? currentPos : parentPos;
    ElementIndexValue after = asChild ? childPos : currentPos;
    // The end tags written must fit their 10-bit length field.
    if (name.size() + 3 > kMaxEndTagLength ||
        (parent != 0 && elements[parent].IsEmpty() &&
         ScannedTagName(parent).size() + 3 > kMaxEndTagLength)) {
        return false;
    }
    // Every check that can fail comes before the record is taken, so a rejected call leaves the
    // index and text unchanged.
    const ElementIndexValue element = NewRecord();
    std::u16string elementText;
    std::uint32_t startTagLength = 0;
    std::uint32_t endTagLength = 0;
    // No data makes the empty tag "<name/>". Data is escaped and framed by "<name>" (name+2 units)
    // and "</name>" (name+3 units). The name itself is written as given.
    if (data.empty()) {
        elementText = Concat({u"<", name, u"/>"});
        startTagLength = static_cast<std::uint32_t>(elementText.size());
    } else {
        elementText = Concat(
            {u"<", name, u">", EscapeText(data, EscapeMode::kElementData), u"</", name, u">"});
        startTagLength = static_cast<std::uint32_t>(name.size() + 2);
        endTagLength = static_cast<std::uint32_t>(name.size() + 3);
    }
    const Placement placement =
        InsertPlacement(parent, after, elementText, (options & kAddNoLineBreaks) != 0);
    // InsertPlacement has already read `after` 0 as the end of the content. For linking, the first
    // child's prevSibling names the last child, so the new record goes after it.
    if (after == 0 && elements[parent].firstChild != 0) {
        after = elements[elements[parent].firstChild].prevSibling;
    }
    ReplaceText(placement.offset, placement.replaced, placement.text);
    ElementRecord& record = elements[element];
    record.start = placement.elementStart;
    record.length = static_cast<std::int32_t>(elementText.size());
    record.startTagLength = startTagLength;
    record.endTagLength = endTagLength;
    record.firstChild = 0;
    record.noEndTag = false;
    LinkElement(parent, after, element);
    // The shift is the net change: units written less units replaced.
    AdjustOffsets(element, static_cast<int>(placement.text.size()) - placement.replaced);
    // The new element becomes the position it was added at; adding a sibling also clears the child
    // position.
    if (asChild) {
        childPos = element;
    } else {
        currentPos = element;
        childPos = 0;
    }
    return true;
}

bool MarkupDocument::AddChildElement(std::u16string_view name, std::u16string_view data) {
    return AddElement(name, data, kAddAsChild);
}

bool MarkupDocument::SetAttribute(std::u16string_view name, std::u16string_view value) {
    return SetAttributeText(name, EscapeText(value, EscapeMode::kAttributeValue));
}

bool MarkupDocument::SetAttribute(std::u16string_view name, long long value) {
    // Digits and a sign need no escaping.
    return SetAttributeText(name, DecimalText(value));
}

// Edits only the current element's start tag, in one of three ways: a value replaced together with
// its quotes, a bare name turned into name="value", or a new attribute inserted at the match's
// insertOffset.
bool MarkupDocument::SetAttributeText(std::u16string_view name, std::u16string_view escapedValue) {
    if (currentPos == 0) {
        return false;
    }
    ElementRecord& record = elements[currentPos];
    const int tagStart = record.start;
    const int tagLength = static_cast<int>(record.startTagLength);
    const AttributeMatch match = FindAttribute(text, tagStart, tagLength, name);
    const std::u16string quoted = Concat({u"\"", escapedValue, u"\""});
    int offset = match.insertOffset;
    int count = 0;
    std::u16string written;
    if (match.found && match.hasValue) {
        offset = match.valueStart;
        count = match.valueLength;
        // The opening quote sits at valueStart - 1. The closing quote counts only if the unit
        // after the value is still inside the tag and matches it. Example: <a x="1"> gives offset
        // 3 and count 3, so "1" with its quotes is replaced.
        if (match.quoted) {
            --offset;
            const int close = match.valueStart + match.valueLength;
            count += (close < tagStart + tagLength && text[close] == text[offset]) ? 2 : 1;
        }
        written = quoted;
    } else if (match.found) {
        offset = match.nameStart;
        count = match.nameLength;
        written = Concat({name, u"=", quoted});
    } else {
        written = Concat({u" ", name, u"=", quoted});
    }
    const int delta = static_cast<int>(written.size()) - count;
    // Summed in 64 bits, so a negative delta cannot wrap the unsigned field.
    if (record.startTagLength + static_cast<long long>(delta) > kMaxStartTagLength) {
        return false;
    }
    // The edit must leave the start tag reading as the same tag: same extent,
    // name and emptiness. Only odd tags (quotes where no value opens, '='
    // with nothing after it) or names with markup characters could fail.
    const std::u16string_view oldTag = std::u16string_view(text).substr(
        static_cast<std::size_t>(tagStart), static_cast<std::size_t>(tagLength));
    std::u16string newTag(oldTag);
    newTag.replace(static_cast<std::size_t>(offset - tagStart), static_cast<std::size_t>(count),
                   written);
    const TagShape before = ScanTag(oldTag);
    const TagShape after = ScanTag(newTag);
    if (after.kind != kStartTag || after.length != static_cast<int>(newTag.size()) ||
        after.emptyTag != before.emptyTag || after.name != before.name) {
        return false;
    }
    // The document text is touched only after every check passes. The record's own lengths grow by
    // delta, and later starts and enclosing lengths move with it.
    ReplaceText(offset, count, written);
    record.startTagLength = record.startTagLength + static_cast<std::uint32_t>(delta);
    record.length += delta;
    AdjustOffsets(currentPos, delta);
    return true;
}

}  // namespace tovrelo
