#include "markup/node_scanner.h"

#include <array>

#include "markup/result_records.h"
#include "markup/tag_tokenizer.h"
#include "markup/unit_search.h"

namespace tovrelo {
namespace {

constexpr int kUnterminated = -1;

bool IsQuote(char16_t unit) {
    return unit == u'"' || unit == u'\'';
}

bool StartsTagName(char16_t unit) {
    return unit > 0x60 || (unit >= u'A' && unit <= u'Z') || unit == u'_' || unit == u':';
}

constexpr bool EndsTagName(char16_t unit) {
    return IsMarkupWhitespace(unit) || unit == u'/' || unit == u'>';
}

// Units that end the name part of a start tag scan: those that end a name,
// and '=', which may open a value inside it. Looked up, as names are long
// and every unit of them is tested.
constexpr std::array<bool, 64> kStopsStartTagName = [] {
    std::array<bool, 64> table{};
    for (char16_t unit = 0; unit < table.size(); ++unit) {
        table[unit] = EndsTagName(unit) || unit == u'=';
    }
    return table;
}();

bool StopsStartTagName(char16_t unit) {
    return unit < 64 && kStopsStartTagName[unit];
}

void AddSyntaxRecord(NodeInfo& node, std::u16string_view name, int offset) {
    AddResultRecord(node.syntaxRecords, name, std::nullopt, 0, offset);
}

// The scans below take the offset to start from and return the offset just
// past the node, or kUnterminated when the text ends first.
class Scan {
  public:
    explicit Scan(std::u16string_view text) : t_(text.data()), n_(static_cast<int>(text.size())) {}

    int NameEnd(int from) const {
        while (from < n_ && !EndsTagName(t_[from])) {
            ++from;
        }
        return from;
    }

    // A start tag whose name begins at nameStart. A '=' opens a value: a
    // quoted one hides '>' until its closing quote, an unquoted one runs to
    // white space and is ended, with the tag, by '>'.
    int StartTag(int nameStart, int& nameEnd, bool& emptyTag) const {
        int i = nameStart + 1;
        while (i < n_ && !StopsStartTagName(t_[i])) {
            ++i;
        }
        nameEnd = (i < n_ && t_[i] == u'=') ? NameEnd(i) : i;
        while (true) {
            i = FindUnit(t_, i, n_, u'>', u'=');
            if (i >= n_) {
                return kUnterminated;
            }
            if (t_[i] == u'>') {
                emptyTag = t_[i - 1] == u'/';
                return i + 1;
            }
            if (t_[i - 1] == u'=') {
                ++i;
                continue;
            }
            i = SkipSpace(i + 1);
            if (i >= n_) {
                return kUnterminated;
            }
            const char16_t open = t_[i];
            if (IsQuote(open)) {
                i = FindUnit(t_, i + 1, n_, open);
                if (i >= n_) {
                    return kUnterminated;
                }
                ++i;
                continue;
            }
            while (i < n_ && t_[i] != u'>' && !IsMarkupWhitespace(t_[i])) {
                ++i;
            }
            if (i >= n_) {
                return kUnterminated;
            }
            if (t_[i] == u'>') {
                // An open unquoted value takes a '/' before the '>' unless the
                // '/' stands apart from it.
                emptyTag =
                    t_[i - 1] == u'/' &&
                    (i - 1 == nameEnd || IsMarkupWhitespace(t_[i - 2]) || IsQuote(t_[i - 2]));
                return i + 1;
            }
        }
    }

    // An ill-formed node: quoting as in a start tag, ends after '>' or before
    // '<'.
    int IllFormed(int from) const {
        int i = from;
        while (i < n_) {
            const char16_t unit = t_[i];
            if (unit == u'<') {
                return i;
            }
            if (unit == u'>') {
                return i + 1;
            }
            if (unit != u'=' || t_[i - 1] == u'=') {
                ++i;
                continue;
            }
            i = SkipSpace(i + 1);
            if (i >= n_) {
                return kUnterminated;
            }
            const char16_t open = t_[i];
            if (IsQuote(open)) {
                ++i;
                while (i < n_ && t_[i] != open && t_[i] != u'<') {
                    ++i;
                }
                if (i >= n_) {
                    return kUnterminated;
                }
                if (t_[i] == u'<') {
                    return i;
                }
                ++i;
                continue;
            }
            while (i < n_ && t_[i] != u'>' && t_[i] != u'<' && !IsMarkupWhitespace(t_[i])) {
                ++i;
            }
        }
        return kUnterminated;
    }

    // Ends at the first '>' whose preceding units are `before` (which may be
    // empty); from is never less than the offset of the node's second unit.
    int ToTerminator(int from, std::u16string_view before) const {
        const int count = static_cast<int>(before.size());
        for (int i = FindUnit(t_, from, n_, u'>'); i < n_; i = FindUnit(t_, i + 1, n_, u'>')) {
            bool matches = true;
            for (int k = 0; k < count && matches; ++k) {
                matches = t_[i - count + k] == before[k];
            }
            if (matches) {
                return i + 1;
            }
        }
        return kUnterminated;
    }

    // A declaration nested in a document type: '>' ends it outside strings.
    int Declaration(int from) const {
        for (int i = from; i < n_; ++i) {
            const char16_t unit = t_[i];
            if (unit == u'>') {
                return i + 1;
            }
            if (IsQuote(unit)) {
                ++i;
                while (i < n_ && t_[i] != unit) {
                    ++i;
                }
                if (i >= n_) {
                    return kUnterminated;
                }
            }
        }
        return kUnterminated;
    }

    // One construct inside a document type declaration, from its '<'.
    int Nested(int at, NodeInfo& node) const {
        if (at + 1 >= n_) {
            return kUnterminated;
        }
        const char16_t second = t_[at + 1];
        if (second == u'!') {
            if (at + 2 >= n_) {
                return kUnterminated;
            }
            const char16_t third = t_[at + 2];
            if (third == u'-') {
                if (at + 3 >= n_) {
                    return kUnterminated;
                }
                if (t_[at + 3] == u'-') {
                    return ToTerminator(at + 4, u"--");
                }
                AddSyntaxRecord(node, u"comment_tag_syntax", node.start);
                return IllFormed(at + 3);
            }
            if (third == u'A' || third == u'E' || third == u'N') {
                return Declaration(at + 3);
            }
            AddSyntaxRecord(node, u"doctype_tag_syntax", node.start);
            return IllFormed(at + 2);
        }
        if (second == u'?') {
            return ToTerminator(at + 2, u"?");
        }
        if (second == u'/') {
            return ToTerminator(at + 2, u"");
        }
        if (StartsTagName(second)) {
            int nameEnd = 0;
            bool emptyTag = false;
            return StartTag(at + 1, nameEnd, emptyTag);
        }
        AddSyntaxRecord(node, u"first_tag_syntax", node.start);
        return IllFormed(at + 1);
    }

    // A document type declaration after its "<!D": ends at the first '>'
    // that belongs to no nested construct.
    int DocumentType(int from, NodeInfo& node) const {
        int i = from;
        while (i < n_) {
            const char16_t unit = t_[i];
            if (unit == u'>') {
                return i + 1;
            }
            if (unit != u'<') {
                ++i;
                continue;
            }
            i = Nested(i, node);
            if (i == kUnterminated) {
                return kUnterminated;
            }
        }
        return kUnterminated;
    }

    int Text(int from) const {
        const int i = FindUnit(t_, from, n_, u'<', u'>');
        return (i < n_ && t_[i] == u'>') ? i + 1 : i;
    }

    int SkipSpace(int from) const {
        while (from < n_ && IsMarkupWhitespace(t_[from])) {
            ++from;
        }
        return from;
    }

    int Size() const { return n_; }
    char16_t At(int i) const { return t_[i]; }

  private:
    const char16_t* t_;
    int n_;
};

// What one scan found: the node's kind and end (kUnterminated when the text
// ended first), the record type for that case, and a tag's name range.
struct Outcome {
    int kind = kIllFormed;
    int end = kUnterminated;
    const char16_t* unterminatedType = u"tag";
    int nameStart = -1;
    int nameLength = 0;
};

// Text or white space from p, which is not a '<'.
Outcome ScanCharacterData(const Scan& scan, int p) {
    Outcome outcome;
    if (!IsMarkupWhitespace(scan.At(p))) {
        outcome.kind = kText;
        outcome.end = scan.Text(p + 1);
        return outcome;
    }
    outcome.kind = kWhitespace;
    outcome.end = scan.SkipSpace(p + 1);
    if (outcome.end < scan.Size() && scan.At(outcome.end) != u'<') {
        outcome.kind = kText;  // white space turns into text at the first other unit
        outcome.end = scan.Text(outcome.end);
    }
    return outcome;
}

// "<!" at p: comment, CDATA section or document type, or a syntax error.
Outcome ScanExclamation(const Scan& scan, int p, NodeInfo& node) {
    Outcome outcome;
    const int n = scan.Size();
    const char16_t third = p + 2 < n ? scan.At(p + 2) : u'\0';
    const char16_t fourth = p + 3 < n ? scan.At(p + 3) : u'\0';
    if (p + 2 >= n || ((third == u'-' || third == u'[') && p + 3 >= n)) {
        return outcome;  // the text ends before the kind is known
    }
    if (third == u'-' && fourth == u'-') {
        outcome = {kComment, scan.ToTerminator(p + 4, u"--"), u"comment"};
    } else if (third == u'[' && fourth == u'C') {
        outcome = {kCdata, scan.ToTerminator(p + 4, u"]]"), u"cdata_section"};
    } else if (third == u'D') {
        outcome = {kDocumentType, scan.DocumentType(p + 3, node), u"document_type"};
    } else if (third == u'-') {
        AddSyntaxRecord(node, u"comment_tag_syntax", p);
        outcome.end = scan.IllFormed(p + 3);
    } else if (third == u'[') {
        AddSyntaxRecord(node, u"cdata_section_syntax", p);
        outcome.end = scan.IllFormed(p + 3);
    } else {
        AddSyntaxRecord(node, u"exclamation_tag_syntax", p);
        outcome.end = scan.IllFormed(p + 2);
    }
    return outcome;
}

// A node that begins with the '<' at p.
Outcome ScanMarkup(const Scan& scan, int p, NodeInfo& node) {
    if (p + 1 >= scan.Size()) {
        return {};
    }
    const char16_t second = scan.At(p + 1);
    if (StartsTagName(second)) {
        int nameEnd = 0;
        const int end = scan.StartTag(p + 1, nameEnd, node.emptyTag);
        return {kStartTag, end, u"start_tag", p + 1, nameEnd - (p + 1)};
    }
    if (second == u'/') {
        return {kEndTag, scan.ToTerminator(p + 2, u""), u"end_tag", p + 2,
                scan.NameEnd(p + 2) - (p + 2)};
    }
    if (second == u'?') {
        return {kProcessingInstruction, scan.ToTerminator(p + 2, u"?"), u"processing_instruction",
                p + 2, scan.NameEnd(p + 2) - (p + 2)};
    }
    if (second == u'!') {
        return ScanExclamation(scan, p, node);
    }
    AddSyntaxRecord(node, u"first_tag_syntax", p);
    Outcome outcome;
    outcome.end = scan.IllFormed(p + 1);
    return outcome;
}

}  // namespace

int NodeScanner::NextNode(NodeInfo& node) {
    const Scan scan(text_);
    const int p = position_;
    node.start = p;
    node.emptyTag = false;
    if (p >= scan.Size()) {
        node.kind = kEndOfText;
        node.length = 0;
        return node.kind;
    }
    Outcome outcome = scan.At(p) == u'<' ? ScanMarkup(scan, p, node) : ScanCharacterData(scan, p);
    if (outcome.nameStart >= 0) {
        nameStart_ = outcome.nameStart;
        nameLength_ = outcome.nameLength;
    }
    if (outcome.end == kUnterminated) {
        AddResultRecord(node.syntaxRecords, u"unterminated_tag_syntax", outcome.unterminatedType,
                        kRecordValueAsType, p);
        outcome.kind = kIllFormed;
        outcome.end = scan.Size();
    }
    node.kind = outcome.kind;
    node.length = outcome.end - p;
    position_ = outcome.end;
    return node.kind;
}

}  // namespace tovrelo
