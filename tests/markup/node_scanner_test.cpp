/*
 * Tests NodeScanner, which reads a UTF-16 text one node at a time. NextNode fills a NodeInfo with
 * the node's kind, start, length, empty-tag flag and syntax records, returns the kind and advances
 * Position. A parameterized suite checks the first node of many short texts: each node kind,
 * quoting rules, constructs nested in document types, syntax errors and texts that end inside a
 * node. Two further tests walk a whole text to check offsets and the remembered tag name, and show
 * that syntax records build up across calls.
 */
#include "markup/node_scanner.h"

#include <gtest/gtest.h>

#include <string>

namespace tovrelo {
namespace {

// One expected first node: kind, length from offset 0, whether an empty-tag mark was seen, and the
// exact syntax-record markup, with "" when there is none.
struct NodeCase {
    const char16_t* text;
    int kind;
    int length;
    bool emptyTag;
    const char16_t* records;
};

class FirstNodeTest : public ::testing::TestWithParam<NodeCase> {};

TEST_P(FirstNodeTest, ScansKindLengthAndRecords) {
    const NodeCase& c = GetParam();
    NodeScanner scanner(c.text);
    NodeInfo node;
    // The returned kind and node.kind are both checked, so the two must agree.
    EXPECT_EQ(scanner.NextNode(node), c.kind);
    EXPECT_EQ(node.kind, c.kind);
    EXPECT_EQ(node.start, 0);
    EXPECT_EQ(node.length, c.length);
    EXPECT_EQ(node.emptyTag, c.emptyTag);
    EXPECT_EQ(node.syntaxRecords, std::u16string(c.records));
    // Every case starts at 0, so after one node Position equals its length. An ill-formed node
    // that stops before a '<' leaves that '<' for the next call.
    EXPECT_EQ(scanner.Position(), c.length);
}

// A slash right after an unquoted value is part of the value: <a b=1/> has no empty-tag mark,
// while <a b=1 /> has one. Quotes hide '>' only inside a value, so <a "x>y"> ends at length 6. In
// text, a '>' after the first unit ends the node: "a > b" gives 3 and " > b" gives 2, while "> b"
// runs whole. Inside the bracketed subset, quotes, comments and instructions hide '>', but
// <!DOCTYPE r "a>b"> stops at length 15. A bad start tag still honours quotes: <1 a='>'> runs to
// 9.
INSTANTIATE_TEST_SUITE_P(
    Nodes, FirstNodeTest,
    ::testing::Values(
        NodeCase{u"", kEndOfText, 0, false, u""},
        // Start tags and the empty-tag mark.
        NodeCase{u"<a/>", kStartTag, 4, true, u""}, NodeCase{u"<a>x", kStartTag, 3, false, u""},
        NodeCase{u"<a b=\"1\"/>", kStartTag, 10, true, u""},
        NodeCase{u"<a b=1 />", kStartTag, 9, true, u""},
        NodeCase{u"<a b=1/>", kStartTag, 8, false, u""},
        NodeCase{u"<a b= />", kStartTag, 8, true, u""},
        NodeCase{u"<a b=/>", kStartTag, 7, false, u""},
        NodeCase{u"<a x='>'/>", kStartTag, 10, true, u""},
        NodeCase{u"<a x = \"<>\">", kStartTag, 12, false, u""},
        NodeCase{u"<a x==\"y>", kStartTag, 9, false, u""},
        NodeCase{u"<a \"x>y\">", kStartTag, 6, false, u""},
        NodeCase{u"<a:b c='1'>", kStartTag, 11, false, u""},
        NodeCase{u"<_a>", kStartTag, 4, false, u""},
        NodeCase{u"<\u00e9>", kStartTag, 3, false, u""}, NodeCase{u"<{>", kStartTag, 3, false, u""},
        // Other tags: no quoting, each its own terminator.
        NodeCase{u"</a x='>'>", kEndTag, 8, false, u""}, NodeCase{u"</>", kEndTag, 3, false, u""},
        NodeCase{u"<?xml version=\"1.0\"?>", kProcessingInstruction, 21, false, u""},
        NodeCase{u"<?a > b?>", kProcessingInstruction, 9, false, u""},
        NodeCase{u"<?>", kProcessingInstruction, 3, false, u""},
        NodeCase{u"<!-- c -->", kComment, 10, false, u""},
        NodeCase{u"<!-->", kComment, 5, false, u""},
        NodeCase{u"<!-- a > b -- c -->", kComment, 19, false, u""},
        NodeCase{u"<![CDATA[<q>]]>", kCdata, 15, false, u""},
        NodeCase{u"<![Cx]>]]>", kCdata, 10, false, u""},
        // Document type declarations and their nested constructs.
        NodeCase{u"<!DOCTYPE r [<!ELEMENT r (#PCDATA)>]>", kDocumentType, 37, false, u""},
        NodeCase{u"<!DOCTYPE r [<!ENTITY e \"a>b\">]>", kDocumentType, 32, false, u""},
        NodeCase{u"<!DOCTYPE r \"a>b\">", kDocumentType, 15, false, u""},
        NodeCase{u"<!DOCTYPE r [<!-- > --><?p > ?>]>", kDocumentType, 33, false, u""},
        NodeCase{u"<!DOCTYPE r [<!X>]>", kDocumentType, 19, false,
                 u"<doctype_tag_syntax offset=\"0\"/>"},
        NodeCase{u"<!DOCTYPE r [<!ENTITY e 'x", kIllFormed, 26, false,
                 u"<unterminated_tag_syntax type=\"document_type\" offset=\"0\"/>"},
        // Text and white space.
        NodeCase{u"a > b", kText, 3, false, u""}, NodeCase{u"> b", kText, 3, false, u""},
        NodeCase{u"x<a/>", kText, 1, false, u""},
        NodeCase{u" \t\r\n<a/>", kWhitespace, 4, false, u""},
        NodeCase{u"  ", kWhitespace, 2, false, u""}, NodeCase{u" b <a/>", kText, 3, false, u""},
        NodeCase{u" > b", kText, 2, false, u""},
        // Syntax errors: the node runs to '>' (consumed) or '<' (not).
        NodeCase{u"<!x><a/>", kIllFormed, 4, false, u"<exclamation_tag_syntax offset=\"0\"/>"},
        NodeCase{u"< a>", kIllFormed, 4, false, u"<first_tag_syntax offset=\"0\"/>"},
        NodeCase{u"<>", kIllFormed, 2, false, u"<first_tag_syntax offset=\"0\"/>"},
        NodeCase{u"<1<a/>", kIllFormed, 2, false, u"<first_tag_syntax offset=\"0\"/>"},
        NodeCase{u"<1 a='>'>", kIllFormed, 9, false, u"<first_tag_syntax offset=\"0\"/>"},
        NodeCase{u"<!-x>", kIllFormed, 5, false, u"<comment_tag_syntax offset=\"0\"/>"},
        NodeCase{u"<![x>", kIllFormed, 5, false, u"<cdata_section_syntax offset=\"0\"/>"},
        // The text ends inside a node.
        NodeCase{u"<", kIllFormed, 1, false,
                 u"<unterminated_tag_syntax type=\"tag\" offset=\"0\"/>"},
        NodeCase{u"<!", kIllFormed, 2, false,
                 u"<unterminated_tag_syntax type=\"tag\" offset=\"0\"/>"},
        NodeCase{u"<!-", kIllFormed, 3, false,
                 u"<unterminated_tag_syntax type=\"tag\" offset=\"0\"/>"},
        NodeCase{u"<a b='>", kIllFormed, 7, false,
                 u"<unterminated_tag_syntax type=\"start_tag\" offset=\"0\"/>"},
        NodeCase{u"</a", kIllFormed, 3, false,
                 u"<unterminated_tag_syntax type=\"end_tag\" offset=\"0\"/>"},
        NodeCase{u"<?x >", kIllFormed, 5, false,
                 u"<unterminated_tag_syntax type=\"processing_instruction\" offset=\"0\"/>"},
        NodeCase{u"<!-- x ->", kIllFormed, 9, false,
                 u"<unterminated_tag_syntax type=\"comment\" offset=\"0\"/>"},
        NodeCase{u"<![CDATA[x]>", kIllFormed, 12, false,
                 u"<unterminated_tag_syntax type=\"cdata_section\" offset=\"0\"/>"},
        NodeCase{u"<!DOCTYPE", kIllFormed, 9, false,
                 u"<unterminated_tag_syntax type=\"document_type\" offset=\"0\"/>"},
        NodeCase{u"<!x", kIllFormed, 3, false,
                 u"<exclamation_tag_syntax offset=\"0\"/>"
                 u"<unterminated_tag_syntax type=\"tag\" offset=\"0\"/>"}));

// The scanner remembers the name of the latest tag or instruction. Whitespace and text keep the
// previous name: "xml" lasts through the CRLF. The end tag </r> sets "r" again, and that name
// survives to the end of the text.
TEST(NodeScannerTest, WalksNodesInOrderAndRemembersTagNames) {
    const std::u16string text = u"<?xml v='1'?>\r\n<r a=\"1\">t<b/></r>";
    NodeScanner scanner(text);
    NodeInfo node;
    struct Expected {
        int kind;
        int start;
        int length;
        const char16_t* name;
    };
    // Starts are absolute. The instruction is 13 units and CRLF is 2, so <r ...> starts at 15;
    // adding its 9 units puts the text at 24.
    const Expected expected[] = {
        {kProcessingInstruction, 0, 13, u"xml"},
        {kWhitespace, 13, 2, u"xml"},
        {kStartTag, 15, 9, u"r"},
        {kText, 24, 1, u"r"},
        {kStartTag, 25, 4, u"b"},
        {kEndTag, 29, 4, u"r"},
        {kEndOfText, 33, 0, u"r"},
    };
    for (const auto& e : expected) {
        scanner.NextNode(node);
        EXPECT_EQ(node.kind, e.kind);
        EXPECT_EQ(node.start, e.start);
        EXPECT_EQ(node.length, e.length);
        EXPECT_EQ(scanner.TagName(), std::u16string_view(e.name));
    }
}

// The second call appends to node.syntaxRecords instead of replacing it, so both records appear in
// order. Offsets are absolute: 19 is where <1> begins, right after the 19-unit declaration.
TEST(NodeScannerTest, SyntaxRecordsCollectUntilTheCallerTakesThem) {
    NodeScanner scanner(u"<!DOCTYPE r [<!X>]><1>");
    NodeInfo node;
    EXPECT_EQ(scanner.NextNode(node), kDocumentType);
    EXPECT_EQ(scanner.NextNode(node), kIllFormed);
    EXPECT_EQ(node.syntaxRecords,
              u"<doctype_tag_syntax offset=\"0\"/><first_tag_syntax offset=\"19\"/>");
}

}  // namespace
}  // namespace tovrelo
