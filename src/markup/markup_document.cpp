#include "markup/markup_document.h"

#include <climits>

#include "markup/node_scanner.h"
#include "markup/open_tag_stack.h"
#include "markup/result_records.h"
#include "markup/tag_tokenizer.h"

namespace tovrelo {

namespace {

// Records, like elements, are estimated at one per 64 units of text.
constexpr int kUnitsPerRecordEstimate = 64;
constexpr int kMinimumCapacity = 8;

}  // namespace

MarkupDocument::MarkupDocument() {
    SetDocumentText(std::u16string_view{});
}

MarkupDocument::MarkupDocument(std::u16string_view initialText) {
    SetDocumentText(initialText);
}

bool MarkupDocument::SetDocumentText(std::u16string_view newText) {
    // Copied first: the new text may be a view of the current one.
    std::u16string copy(newText);
    text.swap(copy);
    resultText.clear();
    return ParseDocument();
}

bool MarkupDocument::SetDocumentText(std::nullptr_t) {
    text.clear();
    text.shrink_to_fit();
    elements.Release();
    resultText.clear();
    return ParseDocument();
}

void MarkupDocument::ResetToEmptyDocument() {
    text.clear();
    ParseDocument();
}

bool MarkupDocument::IsWellFormed() const {
    if (illFormed || elements.Capacity() == 0) {
        return false;
    }
    const ElementIndexValue root = elements[0].firstChild;
    return root != 0 && elements[root].nextSibling == 0;
}

bool MarkupDocument::ParseDocument() {
    parentPos = currentPos = childPos = 0;
    illFormed = false;
    nextFreeIndex = 1;
    // Offsets are 32-bit: a longer text is kept but not indexed.
    const bool indexable = text.size() <= static_cast<std::size_t>(INT_MAX);
    const int length = indexable ? static_cast<int>(text.size()) : 0;
    elements.Reserve(length / kUnitsPerRecordEstimate + kMinimumCapacity);
    elements[0] = ElementRecord{};
    if (text.empty() || !indexable) {
        illFormed = !indexable;
        return false;
    }
    NodeScanner scanner(text);
    const ElementIndexValue first = ParseElements(scanner);
    elements[0].length = length;
    elements[0].firstChild = first;
    if (first == 0) {
        AddResultRecord(resultText, u"no_root_element", std::nullopt, 0);
    } else if (elements[first].nextSibling != 0) {
        AddResultRecord(resultText, u"root_has_sibling", std::nullopt, 0);
    }
    parentPos = currentPos = childPos = 0;
    return IsWellFormed();
}

ElementIndexValue MarkupDocument::NewRecord() {
    if (nextFreeIndex == elements.Capacity()) {
        elements.GrowStep(nextFreeIndex + nextFreeIndex / 2);
    }
    const ElementIndexValue index = nextFreeIndex++;
    elements[index] = ElementRecord{};
    return index;
}

// Appends element as the last child of parent; the first child's prevSibling
// names the last child, so this needs no walk.
void MarkupDocument::AppendChild(ElementIndexValue parent, ElementIndexValue element) {
    ElementRecord& record = elements[element];
    record.parent = parent;
    ElementRecord& parentRecord = elements[parent];
    if (parentRecord.firstChild == 0) {
        parentRecord.firstChild = element;
        record.prevSibling = element;
        return;
    }
    ElementRecord& first = elements[parentRecord.firstChild];
    const ElementIndexValue last = first.prevSibling;
    elements[last].nextSibling = element;
    record.prevSibling = last;
    first.prevSibling = element;
}

void MarkupDocument::CloseEndTag(ElementIndexValue element, int endTagStart, int endTagLength) {
    ElementRecord& record = elements[element];
    record.length = endTagStart + endTagLength - record.start;
    record.endTagLength = static_cast<std::uint32_t>(endTagLength);
}

// Closes the open tags from position `from` inwards as start tags whose end
// tag never came, innermost first. The children of each become the siblings
// that follow it, so all of them end up under the parent of the outermost.
// Done in one pass over the moved children: moving them level by level would
// cost depth squared.
void MarkupDocument::CloseUnended(const OpenTagStack& stack, int from, int offset2) {
    const OpenTag* open = stack.Data() + from;
    const int count = stack.Size() - from;
    illFormed = true;
    for (int i = count - 1; i >= 0; --i) {
        ElementRecord& record = elements[open[i].element];
        const std::u16string_view name(text.data() + open[i].nameStart,
                                       static_cast<std::size_t>(open[i].nameLength));
        AddResultRecord(resultText, u"unended_start_tag", name, 0, record.start, offset2);
        record.noEndTag = true;
        record.endTagLength = 0;
        record.length = static_cast<std::int32_t>(record.startTagLength);
    }
    const ElementIndexValue keeper = elements[open[0].element].parent;
    ElementIndexValue last = open[count - 1].element;
    for (int i = 0; i < count; ++i) {
        const ElementIndexValue element = open[i].element;
        const ElementIndexValue first = elements[element].firstChild;
        if (first == 0) {
            continue;  // only the innermost can be childless
        }
        if (i == count - 1) {
            last = elements[first].prevSibling;
        }
        for (ElementIndexValue child = first; child != 0; child = elements[child].nextSibling) {
            elements[child].parent = keeper;
        }
        elements[element].firstChild = 0;
        elements[element].nextSibling = first;
        elements[first].prevSibling = element;
    }
    elements[elements[keeper].firstChild].prevSibling = last;
}

// Moves syntax records into the result text one by one, so that the result
// text limit holds for them as for any other record.
void MarkupDocument::AppendRecords(std::u16string& records) {
    std::size_t begin = 0;
    while (begin < records.size() && resultText.size() < kResultTextLimit) {
        std::size_t end = records.find(u'<', begin + 1);
        if (end == std::u16string::npos) {
            end = records.size();
        }
        resultText.append(records, begin, end - begin);
        begin = end;
    }
    records.clear();
}

ElementIndexValue MarkupDocument::ParseElements(NodeScanner& scanner) {
    OpenTagStack open(text);
    ElementIndexValue parent = 0;
    ElementIndexValue first = 0;
    NodeInfo node;
    while (true) {
        switch (scanner.NextNode(node)) {
            case kStartTag: {
                if (static_cast<std::uint32_t>(node.length) > kMaxStartTagLength) {
                    illFormed = true;  // too long for its record; left out of the index
                    break;
                }
                const ElementIndexValue element = NewRecord();
                ElementRecord& record = elements[element];
                record.start = node.start;
                record.startTagLength = static_cast<std::uint32_t>(node.length);
                AppendChild(parent, element);
                if (first == 0) {
                    first = element;
                }
                if (node.emptyTag) {
                    record.length = node.length;
                } else {
                    open.Push({scanner.TagNameStart(), scanner.TagNameLength(), element});
                    parent = element;
                }
                break;
            }
            case kEndTag: {
                const std::u16string_view name = scanner.TagName();
                // An end tag too long for its record closes nothing.
                const int match = static_cast<std::uint32_t>(node.length) > kMaxEndTagLength
                                      ? -1
                                      : open.FindMatch(name);
                if (match < 0) {
                    illFormed = true;
                    AddResultRecord(resultText, u"lone_end_tag", name, 0, node.start);
                    break;
                }
                const int inner = match + 1;
                if (inner < open.Size()) {
                    CloseUnended(open, inner, node.start + 1);
                }
                const ElementIndexValue element = open[match].element;
                CloseEndTag(element, node.start, node.length);
                open.Truncate(match);
                parent = elements[element].parent;
                break;
            }
            case kIllFormed:
                illFormed = true;
                AppendRecords(node.syntaxRecords);
                break;
            case kEndOfText:
                if (!open.Empty()) {
                    CloseUnended(open, 0, static_cast<int>(text.size()));
                }
                return first;
            default:
                break;
        }
    }
}

}  // namespace tovrelo
