/*
 * Walks the nodes of a markup text from its start to find the encoding the text declares for
 * itself. FindDeclaredEncoding takes an XML declaration only when it is a processing instruction
 * at offset 0. Otherwise the first start tag must be html. Then each meta start tag before the end
 * of head goes to CharsetOfMeta, which reads its attributes raw through RawAttribute.
 * CharsetOfContent picks the charset token out of the content value.
 */
#include "markup/declared_encoding.h"

#include <optional>

#include "markup/node_scanner.h"
#include "markup/tag_tokenizer.h"

namespace tovrelo {
namespace {

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && NamesMatch(a, b, true);
}

// The attribute's raw value as GetAttribute finds it: an attribute written
// without a value gives its own name.
std::optional<std::u16string_view> RawAttribute(std::u16string_view text, const NodeInfo& node,
                                                std::u16string_view name) {
    const AttributeMatch match = FindAttribute(text, node.start, node.length, name, true);
    if (!match.found) {
        return std::nullopt;
    }
    if (!match.hasValue) {
        return text.substr(match.nameStart, match.nameLength);
    }
    return text.substr(match.valueStart, match.valueLength);
}

// The token after "charset" "=" among the name tokens of a content value.
std::u16string CharsetOfContent(std::u16string_view content) {
    // The two tokens before the current one. A token is returned when they are "charset" (any A-Z
    // case) and "=". Both start empty, so neither of the first two tokens can be returned.
    std::u16string_view previous[2];
    int position = SkipWhitespace(content, 0);
    for (;;) {
        const NameToken token = NextName(content, position);
        // Running out of tokens means the content names no charset, which gives an empty string.
        if (token.length == 0) {
            return {};
        }
        const std::u16string_view name = content.substr(token.start, token.length);
        if (EqualsIgnoringAsciiCase(previous[0], u"charset") && previous[1] == u"=") {
            return std::u16string(name);
        }
        previous[0] = previous[1];
        previous[1] = name;
        position = SkipWhitespace(content, token.start + token.length);
    }
}

// The charset of a meta element, or nothing when the element is not a
// Content-Type declaration and the walk goes on.
std::optional<std::u16string> CharsetOfMeta(std::u16string_view text, const NodeInfo& node) {
    const auto equiv = RawAttribute(text, node, u"http-equiv");
    if (!equiv || !EqualsIgnoringAsciiCase(*equiv, u"Content-Type")) {
        return std::nullopt;
    }
    const auto content = RawAttribute(text, node, u"content");
    // A Content-Type meta with no content, or with no charset in it, gives an empty string. That
    // ends the walk, so a later meta element is never asked.
    return content ? CharsetOfContent(*content) : std::u16string();
}

}  // namespace

std::u16string FindDeclaredEncoding(std::u16string_view text) {
    NodeScanner scanner(text);
    NodeInfo node;
    bool seenStartTag = false;
    for (;;) {
        // Syntax records from the previous node are never read here, so they are dropped before
        // each node.
        node.syntaxRecords.clear();
        const int kind = scanner.NextNode(node);
        // Ill-formed markup ends the search with no encoding.
        if (kind == kEndOfText || kind == kIllFormed) {
            return {};
        }
        const std::u16string_view name = scanner.TagName();
        // Only a declaration at offset 0 counts. One without an encoding attribute gives "".
        if (kind == kProcessingInstruction && node.start == 0 &&
            EqualsIgnoringAsciiCase(name, u"xml")) {
            return std::u16string(RawAttribute(text, node, u"encoding").value_or(u""));
        }
        // The first start tag decides the document kind: anything but html ends the search, so
        // meta elements count only inside html.
        if (kind == kStartTag && !seenStartTag) {
            seenStartTag = true;
            if (!EqualsIgnoringAsciiCase(name, u"html")) {
                return {};
            }
        } else if (kind == kStartTag && EqualsIgnoringAsciiCase(name, u"meta")) {
            if (auto charset = CharsetOfMeta(text, node)) {
                return *std::move(charset);
            }
        } else if (kind == kEndTag && EqualsIgnoringAsciiCase(name, u"head")) {
            return {};
        }
    }
}

}  // namespace tovrelo
