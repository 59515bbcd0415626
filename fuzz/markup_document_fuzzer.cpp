// Parses the input as a markup document, then navigates, queries and edits it
// as the bytes after the first zero byte say. After the edits the records
// must be those of a fresh parse of the edited text, and every element must
// give the same answers.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "markup/markup_document.h"
#include "markup/node_scanner.h"
#include "platform/unicode.h"

namespace {

using tovrelo::ElementIndexValue;
using tovrelo::ElementRecord;
using tovrelo::MarkupDocument;

// Plain names: the editing operations do not check names, so others could
// write text that a parse reads differently.
const std::u16string_view kElementNames[] = {u"a", u"b", u"item", u"x:y", u"_z", u"app"};
// Any name: SetAttribute refuses what would change how the tag reads.
const std::u16string_view kAttributeNames[] = {u"a",   u"v", u"FullPath", u"b", u"v>", u"q=",
                                               u"a b", u"'", u"x\"y",     u"/", u"",   u"?"};
// These go to FindElement and FindChildElement. Besides plain names they include the empty name, a
// bracketed index, leading and trailing slashes, an attribute step and a space.
const std::u16string_view kFindNames[] = {u"",   u"a",    u"b",  u"item", u"a[1]",
                                          u"/a", u"a/@v", u"a/", u"a b",  u"app"};
// Values hold characters that are special in markup, entity text, the CDATA and comment closers, a
// line break and a valid surrogate pair.
const std::u16string_view kValues[] = {u"",  u"1",     u"a b",         u"<&>\"'", u"x =",
                                       u"=", u"\r\n",  u"&amp;",       u"]]>",    u"--",
                                       u"'", u"\"=\"", u"\xD83D\xDE00"};

// One element record whose links are rewritten from record indexes to positions in document order.
// A fresh parse may place the same tree at other indexes, and it still compares equal when the
// shape and offsets match.
struct Flat {
    int start, length;
    unsigned startTagLength, endTagLength;
    bool noEndTag;
    int parent, firstChild, nextSibling, prevSibling;
    bool operator==(const Flat&) const = default;
};

// The walk is depth-first in preorder from root 0: it goes to firstChild, otherwise climbs parents
// until one has a nextSibling. It stops on an index outside the used range or one already seen, so
// a broken link cannot loop it forever.
std::vector<Flat> Flatten(const MarkupDocument& document) {
    std::vector<ElementIndexValue> order{0};
    std::unordered_map<ElementIndexValue, int> position{{0, 0}};
    ElementIndexValue node = document.Element(0).firstChild;
    while (node > 0 && node < document.NextFreeIndex() && !position.count(node)) {
        position[node] = static_cast<int>(order.size());
        order.push_back(node);
        if (document.Element(node).firstChild != 0) {
            node = document.Element(node).firstChild;
            continue;
        }
        while (node != 0 && document.Element(node).nextSibling == 0) {
            node = document.Element(node).parent;
        }
        node = node == 0 ? 0 : document.Element(node).nextSibling;
    }
    // A missing link stays 0. A link to an element the walk never reached becomes -1, which
    // differs from every real position.
    auto at = [&](ElementIndexValue index) {
        if (index == 0) {
            return 0;
        }
        const auto found = position.find(index);
        return found == position.end() ? -1 : found->second;
    };
    std::vector<Flat> flat;
    for (const ElementIndexValue index : order) {
        const ElementRecord& r = document.Element(index);
        // The root's own parent and prevSibling are set to 0, so only its span and firstChild are
        // compared.
        flat.push_back({r.start, r.length, r.startTagLength, r.endTagLength, r.noEndTag,
                        index == 0 ? 0 : at(r.parent), at(r.firstChild), at(r.nextSibling),
                        index == 0 ? 0 : at(r.prevSibling)});
    }
    return flat;
}

// FindElement steps to each next element at the current level and records its tag name, data and
// every attribute in kAttributeNames before stepping in. When no element is left, OutOfElement
// climbs a level, and the loop ends when it cannot climb.
std::vector<std::u16string> Answers(MarkupDocument& document) {
    std::vector<std::u16string> answers;
    document.ResetPosition();
    while (true) {
        if (document.FindElement()) {
            answers.push_back(document.GetTagName(document.CurrentPos()));
            answers.push_back(document.GetData());
            for (const auto name : kAttributeNames) {
                answers.push_back(document.GetAttribute(name));
            }
            document.IntoElement();
        } else if (!document.OutOfElement()) {
            break;
        }
    }
    return answers;
}

// This prints which invariant broke before aborting, so the crash report names it.
void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// The root record must span the whole text. Every record from index 1 up to NextFreeIndex must
// start on a '<' inside the text and end at or before its end.
void CheckOffsets(const MarkupDocument& document) {
    const std::u16string& text = document.GetDocumentText();
    Require(document.Element(0).length == static_cast<int>(text.size()), "document length");
    for (ElementIndexValue i = 1; i < document.NextFreeIndex(); ++i) {
        const ElementRecord& r = document.Element(i);
        Require(r.start >= 0 && r.start < static_cast<int>(text.size()) && text[r.start] == u'<',
                "element start at '<'");
        Require(r.start + r.length <= static_cast<int>(text.size()), "element inside the text");
    }
}

// An append at the end of the text lands inside a node the text left
// unterminated, and a parse then reads it as part of that node; edits are
// only compared with a parse when that cannot happen.
bool EndsInsideANode(std::u16string_view text) {
    tovrelo::NodeScanner scanner(text);
    tovrelo::NodeInfo node;
    while (true) {
        // The records are cleared for each node, so the search below sees only those of the node
        // just scanned.
        node.syntaxRecords.clear();
        if (scanner.NextNode(node) == tovrelo::kEndOfText) {
            return false;
        }
        // The node that reaches exactly the end of the text is the last one.
        if (node.start + node.length == static_cast<int>(text.size())) {
            // The records of a long broken node are capped, so the record
            // that says "unterminated" may be missing: an ill-formed last
            // node counts as one that may be unterminated.
            return node.kind == tovrelo::kIllFormed ||
                   node.syntaxRecords.find(u"unterminated_tag_syntax") != std::u16string::npos;
        }
    }
}

// The byte wraps by the table size. For example, op 0xF6 gives op >> 4 = 15, which picks index 3
// of the 12 attribute names and index 5 of the 10 find names.
template <typename T, std::size_t N>
const T& Pick(const T (&table)[N], std::uint8_t byte) {
    return table[byte % N];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Without a zero byte the whole input is text and no operations run.
    const std::size_t split = input.find('\0');
    const std::u16string text = tovrelo::platform::FromUtf8(input.substr(0, split));
    const std::string_view operations =
        split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);

    MarkupDocument document;
    document.SetDocumentText(text);
    bool edited = false;
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const auto op = static_cast<std::uint8_t>(operations[i]);
        // Past the last byte the argument is 0. The editing cases consume it with ++i, so it is
        // not also read as an operation.
        const auto arg =
            static_cast<std::uint8_t>(i + 1 < operations.size() ? operations[i + 1] : 0);
        // The same byte chooses the operation by op % 13 and the name by its high nibble. For
        // example, op 0x21 = 33 gives case 7 (AddElement) with name index 2, "item".
        switch (op % 13) {
            case 0:
                document.FindElement(Pick(kFindNames, op >> 4));
                break;
            case 1:
                document.FindChildElement(Pick(kFindNames, op >> 4));
                break;
            case 2:
                document.IntoElement();
                break;
            case 3:
                document.OutOfElement();
                break;
            case 4:
                document.ResetPosition();
                break;
            case 5:
                document.GetData();
                document.GetTagName(document.CurrentPos());
                document.GetTagName(document.ChildPos());
                document.GetAttribute(Pick(kAttributeNames, op >> 4));
                break;
            case 6:
            case 7:
                // The argument's low two bits choose the flags, and the argument mod 13 chooses
                // the value. For example, arg 3 adds as a child without line breaks with the value
                // at index 3.
                edited |= document.AddElement(Pick(kElementNames, op >> 4), Pick(kValues, arg),
                                              (arg & 1 ? tovrelo::kAddNoLineBreaks : 0) |
                                                  (arg & 2 ? tovrelo::kAddAsChild : 0));
                ++i;
                break;
            case 8:
                edited |=
                    document.AddChildElement(Pick(kElementNames, op >> 4), Pick(kValues, arg));
                ++i;
                break;
            case 9:
            case 10:
                edited |= document.SetAttribute(Pick(kAttributeNames, op >> 4), Pick(kValues, arg));
                ++i;
                break;
            case 11:
                edited |= document.SetAttribute(Pick(kAttributeNames, op >> 4),
                                                static_cast<long long>(arg) - 128);
                ++i;
                break;
            default:
                // The document reparses its own current text, which rebuilds every record from the
                // text.
                document.SetDocumentText(document.GetDocumentText());
                break;
        }
    }
    // Offsets are checked whether or not any edit succeeded.
    CheckOffsets(document);
    // The comparison runs only when some edit reported success and the starting text did not end
    // inside a node. The records and answers must then equal those of a fresh parse of the edited
    // text.
    if (edited && !EndsInsideANode(text)) {
        MarkupDocument fresh(document.GetDocumentText());
        Require(Flatten(fresh) == Flatten(document), "records equal those of a fresh parse");
        Require(Answers(fresh) == Answers(document), "answers equal those of a fresh parse");
    }
    return 0;
}
