#pragma once
// An XML document held as one UTF-16 string plus an index of element records
// (offsets and links into that string) and a three-level navigation position:
// parent, current element among the parent's children, child of the current
// element. Nothing is turned into node objects; queries read the text in place.

#include <cstddef>
#include <string>
#include <string_view>

#include "markup/element_index.h"
#include "markup/element_record.h"

namespace tovrelo {

class NodeScanner;
class OpenTagStack;

// AddElement options.
inline constexpr unsigned kAddNoLineBreaks = 0x0002;
inline constexpr unsigned kAddAsChild = 0x4000;

class MarkupDocument {
  public:
    MarkupDocument();
    explicit MarkupDocument(std::u16string_view initialText);
    MarkupDocument(const MarkupDocument&) = delete;
    MarkupDocument& operator=(const MarkupDocument&) = delete;
    // A moved-from document may only be assigned to or destroyed.
    MarkupDocument(MarkupDocument&&) noexcept = default;
    MarkupDocument& operator=(MarkupDocument&&) noexcept = default;
    ~MarkupDocument() = default;

    // Replaces the text, clears the result text and parses; returns
    // IsWellFormed. Positions are all 0 afterwards.
    bool SetDocumentText(std::u16string_view text);
    // Empties the text and also releases the index storage.
    bool SetDocumentText(std::nullptr_t);
    const std::u16string& GetDocumentText() const { return text; }
    const std::u16string& GetResult() const { return resultText; }

    // Read, decode and parse / encode and write the document's file.
    bool LoadFile(std::u16string_view path);
    bool SaveFile(std::u16string_view path);

    // Navigation: each returns false and changes nothing when it fails.
    bool ResetPosition();
    bool FindElement(std::u16string_view name = {});
    bool FindChildElement(std::u16string_view name = {});
    bool IntoElement();
    bool OutOfElement();

    // Queries: a failed query gives "".
    std::u16string GetTagName(ElementIndexValue element) const;
    std::u16string GetAttribute(std::u16string_view name) const;
    std::u16string GetData() const;

    // Editing: writes straight into the text and shifts the records.
    bool AddElement(std::u16string_view name, std::u16string_view data = {}, unsigned options = 0);
    bool AddChildElement(std::u16string_view name, std::u16string_view data = {});
    bool SetAttribute(std::u16string_view name, std::u16string_view value);
    bool SetAttribute(std::u16string_view name, long long value);

    // One top-level element and no problem met by the last parse.
    bool IsWellFormed() const;

    // Read access to the model, for tests and diagnostics.
    ElementIndexValue ParentPos() const { return parentPos; }
    ElementIndexValue CurrentPos() const { return currentPos; }
    ElementIndexValue ChildPos() const { return childPos; }
    ElementIndexValue NextFreeIndex() const { return nextFreeIndex; }
    int IndexCapacity() const { return elements.Capacity(); }
    unsigned EncodingFlags() const { return encodingFlags; }
    // Valid for 0 <= index < NextFreeIndex().
    const ElementRecord& Element(ElementIndexValue index) const { return elements[index]; }

  private:
    // Rebuilds the index from text, appends its records to resultText (which
    // it does not clear), resets the positions and returns IsWellFormed.
    bool ParseDocument();
    // Empty text, only the document entry in the index, positions 0;
    // resultText and encodingFlags are kept. What a failed LoadFile leaves.
    void ResetToEmptyDocument();

    // Parsing.
    ElementIndexValue ParseElements(NodeScanner& scanner);
    ElementIndexValue NewRecord();
    void AppendChild(ElementIndexValue parent, ElementIndexValue element);
    void CloseEndTag(ElementIndexValue element, int endTagStart, int endTagLength);
    void CloseUnended(const OpenTagStack& stack, int from, int offset2);
    void AppendRecords(std::u16string& records);

    // Navigation and queries.
    ElementIndexValue MatchSibling(ElementIndexValue candidate, std::u16string_view name) const;
    bool IsValidIndex(ElementIndexValue element) const {
        return element >= 0 && element < nextFreeIndex;
    }
    std::u16string_view TagNameView(ElementIndexValue element) const;
    std::u16string_view ScannedTagName(ElementIndexValue element) const;

    // Editing.
    void ReplaceText(int offset, int count, std::u16string_view units);
    void LinkElement(ElementIndexValue parent, ElementIndexValue after, ElementIndexValue element);
    void AdjustOffsets(ElementIndexValue element, int delta);
    struct Placement;
    Placement InsertPlacement(ElementIndexValue parent, ElementIndexValue after,
                              std::u16string_view elementText, bool noLineBreaks);
    bool SetAttributeText(std::u16string_view name, std::u16string_view escapedValue);

    std::u16string text;
    std::u16string resultText;
    unsigned encodingFlags = 0;
    ElementIndexValue parentPos = 0;
    ElementIndexValue currentPos = 0;
    ElementIndexValue childPos = 0;
    bool illFormed = false;
    ElementIndexValue nextFreeIndex = 1;
    ElementIndex elements;
};

}  // namespace tovrelo
