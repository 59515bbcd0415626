/*
 * Walks the element table with three cursors: parentPos, currentPos and childPos, where 0 means
 * none and element 0's firstChild is where the top level starts. FindElement steps currentPos
 * among the parent's children and FindChildElement steps childPos among currentPos's children.
 * IntoElement and OutOfElement shift all three cursors down or up one level. Names, attributes and
 * data are read back from the document text through each element's start and start tag length.
 */
#include "markup/markup_document.h"
#include "markup/markup_escape.h"
#include "markup/name_argument.h"
#include "markup/node_scanner.h"
#include "markup/tag_tokenizer.h"

namespace tovrelo {
namespace {

constexpr std::u16string_view kCdataOpen = u"<![CDATA[";
constexpr std::u16string_view kCdataClose = u"]]>";

}  // namespace

bool MarkupDocument::ResetPosition() {
    parentPos = currentPos = childPos = 0;
    return true;
}

// An empty name returns the candidate itself, so any next sibling is taken. A malformed or
// absolute argument matches nothing. Otherwise the candidate's sibling chain is walked until
// NamesMatch accepts its tag name against the whole argument, giving 0 when the chain ends.
ElementIndexValue MarkupDocument::MatchSibling(ElementIndexValue candidate,
                                               std::u16string_view name) const {
    switch (CheckNameArgument(name)) {
        case NameArgument::kAny:
            return candidate;
        case NameArgument::kNothing:
            return 0;
        case NameArgument::kFirstStep:
            break;
    }
    while (candidate != 0 && !NamesMatch(TagNameView(candidate), name)) {
        candidate = elements[candidate].nextSibling;
    }
    return candidate;
}

bool MarkupDocument::FindElement(std::u16string_view name) {
    // With no current element the search starts at the parent's first child. Otherwise it starts
    // after the current element, so repeated calls visit matching siblings in order.
    const ElementIndexValue candidate =
        currentPos != 0 ? elements[currentPos].nextSibling : elements[parentPos].firstChild;
    const ElementIndexValue found = MatchSibling(candidate, name);
    if (found == 0) {
        return false;
    }
    currentPos = found;
    parentPos = elements[found].parent;
    // Clearing childPos makes a later FindChildElement start from this element's first child.
    childPos = 0;
    return true;
}

bool MarkupDocument::FindChildElement(std::u16string_view name) {
    // With no current element, the parent's first element of any name is taken first, and the
    // child search runs under it.
    if (currentPos == 0) {
        FindElement();
        if (currentPos == 0) {
            return false;
        }
    }
    const ElementIndexValue candidate =
        childPos != 0 ? elements[childPos].nextSibling : elements[currentPos].firstChild;
    const ElementIndexValue found = MatchSibling(candidate, name);
    if (found == 0) {
        return false;
    }
    childPos = found;
    currentPos = elements[found].parent;
    parentPos = elements[currentPos].parent;
    return true;
}

bool MarkupDocument::IntoElement() {
    if (currentPos == 0) {
        return false;
    }
    // The last found child, possibly 0, becomes current, so FindElement then continues after that
    // child or from the first one.
    parentPos = currentPos;
    currentPos = childPos;
    childPos = 0;
    return true;
}

bool MarkupDocument::OutOfElement() {
    if (parentPos == 0) {
        return false;
    }
    // The element left becomes childPos, so FindChildElement continues after it.
    childPos = currentPos;
    currentPos = parentPos;
    parentPos = elements[parentPos].parent;
    return true;
}

std::u16string_view MarkupDocument::TagNameView(ElementIndexValue element) const {
    // Index 0 and indexes not yet handed out give an empty name.
    if (element <= 0 || element >= nextFreeIndex) {
        return {};
    }
    const std::u16string_view all(text);
    // White space after '<' is skipped before the name token, unlike in ScannedTagName.
    const int position = SkipWhitespace(all, elements[element].start + 1);
    const NameToken token = NextName(all, position);
    return all.substr(static_cast<std::size_t>(token.start),
                      static_cast<std::size_t>(token.length));
}

// The name as the parse reads it (up to white space, '/' or '>'), which is
// what an end tag must repeat to close the element.
std::u16string_view MarkupDocument::ScannedTagName(ElementIndexValue element) const {
    const ElementRecord& record = elements[element];
    const int begin = record.start + 1;
    const int tagEnd = record.start + static_cast<int>(record.startTagLength);
    int end = begin;
    while (end < tagEnd && !IsMarkupWhitespace(text[end]) && text[end] != u'/' &&
           text[end] != u'>') {
        ++end;
    }
    return std::u16string_view(text).substr(static_cast<std::size_t>(begin),
                                            static_cast<std::size_t>(end - begin));
}

std::u16string MarkupDocument::GetTagName(ElementIndexValue element) const {
    return std::u16string(TagNameView(element));
}

std::u16string MarkupDocument::GetAttribute(std::u16string_view name) const {
    if (currentPos == 0) {
        return {};
    }
    const ElementRecord& record = elements[currentPos];
    const AttributeMatch match =
        FindAttribute(text, record.start, static_cast<int>(record.startTagLength), name);
    if (!match.found) {
        return {};
    }
    if (match.hasValue) {
        return UnescapeText(text.data() + match.valueStart, match.valueLength);
    }
    // An attribute written without a value yields its own name. An absent attribute gives the same
    // empty result as an empty value.
    return UnescapeText(text.data() + match.nameStart, match.nameLength);
}

std::u16string MarkupDocument::GetData() const {
    if (currentPos == 0) {
        return {};
    }
    const ElementRecord& record = elements[currentPos];
    // Only a leaf element with content yields data. One with child elements, or an empty one,
    // gives empty text.
    if (record.firstChild != 0 || record.IsEmpty()) {
        return {};
    }
    const int begin = record.ContentStart();
    const int end = record.ContentEnd();
    if (begin < 0 || end <= begin || end > static_cast<int>(text.size())) {
        return {};
    }
    const std::u16string_view content = std::u16string_view(text).substr(
        static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
    if (content.find(u'<') == std::u16string_view::npos) {
        return UnescapeText(content);
    }
    std::u16string data;
    NodeScanner scanner(content);
    NodeInfo node;
    // Text nodes are unescaped and joined, and CDATA contents are added as they stand. Comments,
    // processing instructions and white space runs ending at '<' are left out.
    while (scanner.NextNode(node) != kEndOfText) {
        if (node.kind == kText) {
            data += UnescapeText(content.substr(static_cast<std::size_t>(node.start),
                                                static_cast<std::size_t>(node.length)));
        } else if (node.kind == kCdata) {
            const int inner = static_cast<int>(kCdataOpen.size());
            // For "<![CDATA[ab]]>" the length is 14, so innerLength is 14 - 9 - 3 = 2, giving
            // "ab".
            const int innerLength = node.length - inner - static_cast<int>(kCdataClose.size());
            if (innerLength > 0) {
                data.append(content.substr(static_cast<std::size_t>(node.start + inner),
                                           static_cast<std::size_t>(innerLength)));
            }
        }
    }
    return data;
}

}  // namespace tovrelo
