#pragma once
// Splits markup text into nodes (tags, text, white space, comments, ...), one
// forward pass per node, without building anything.

#include <string>
#include <string_view>

namespace tovrelo {

enum NodeKind : int {
    kEndOfText = -2,
    kIllFormed = -1,
    kEndTag = 0,
    kStartTag = 1,
    kText = 2,
    kWhitespace = 4,
    kCdata = 8,
    kProcessingInstruction = 16,
    kComment = 32,
    kDocumentType = 64,
};

struct NodeInfo {
    int kind = kEndOfText;
    int start = 0;
    int length = 0;
    // Set for a start tag written with "/>".
    bool emptyTag = false;
    // Records of syntax errors met while scanning, in result-record form.
    // NextNode only appends to it, so records of several nodes collect here
    // until the caller takes them and clears it.
    std::u16string syntaxRecords;
};

class NodeScanner {
  public:
    explicit NodeScanner(std::u16string_view text, int position = 0)
        : text_(text), position_(position) {}

    // Scans the node at the current position, fills node and moves the
    // position past it. Returns node.kind.
    int NextNode(NodeInfo& node);

    int Position() const { return position_; }
    void SetPosition(int position) { position_ = position; }

    // Name of the last start tag, end tag or processing instruction scanned:
    // from the unit after "<", "</" or "<?" up to the first white space, '/'
    // or '>'. Offsets count units of the scanned text.
    int TagNameStart() const { return nameStart_; }
    int TagNameLength() const { return nameLength_; }
    std::u16string_view TagName() const { return text_.substr(nameStart_, nameLength_); }

    std::u16string_view Text() const { return text_; }

  private:
    std::u16string_view text_;
    int position_ = 0;
    int nameStart_ = 0;
    int nameLength_ = 0;
};

}  // namespace tovrelo
