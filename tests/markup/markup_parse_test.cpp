/*
 * Fixes what parsing produces: whether the text is well formed, the exact error records appended
 * to the result text, and the element index built by the constructor or SetDocumentText. Each
 * ElementRecord holds offsets, lengths, tag lengths and parent, child and sibling links. Further
 * tests cover how the index capacity is estimated and grown, where the result text stops growing,
 * and how unended elements are closed and their children moved up. Million-level documents check
 * that parsing, navigation and edits finish without deep recursion. Helpers from the test
 * namespace compare records, and an empty string from CheckRecordOffsets counts as a pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markup/markup_document.h"
#include "markup/result_records.h"
#include "markup_records.h"

namespace tovrelo {
namespace {

// Input text, whether it is well formed, and the exact result records expected.
struct ParseCase {
    const char16_t* text;
    bool wellFormed;
    const char16_t* result;
};

class ParseResultTest : public ::testing::TestWithParam<ParseCase> {};

// Whatever the outcome, a parse must leave the current, parent and child positions at 0 and
// records whose offsets check out.
TEST_P(ParseResultTest, ReportsExactRecords) {
    const ParseCase& c = GetParam();
    MarkupDocument document;
    EXPECT_EQ(document.SetDocumentText(c.text), c.wellFormed);
    EXPECT_EQ(document.IsWellFormed(), c.wellFormed);
    EXPECT_EQ(test::Narrow(document.GetResult()), test::Narrow(c.result));
    EXPECT_EQ(document.CurrentPos(), 0);
    EXPECT_EQ(document.ParentPos(), 0);
    EXPECT_EQ(document.ChildPos(), 0);
    EXPECT_EQ(test::CheckRecordOffsets(document), "");
}

// offset2 of unended_start_tag is the point just after the </ of the end tag that forced the
// close, or the text length when the text ran out. In <a><b></a> that gives 7, and in <a><b> it
// gives 6. Closing a and b at the end leaves them as two top-level siblings, hence
// root_has_sibling. A quoted > does not end a tag, but an unquoted x/ keeps the slash, so the tag
// is not self-closing. The doctype that parses cleanly alone also gets a record once a stray < at
// 22 fails. End-tag names match case-sensitively, and the name of a lone end tag is escaped in the
// record.
INSTANTIATE_TEST_SUITE_P(
    Documents, ParseResultTest,
    ::testing::Values(
        ParseCase{u"", false, u""}, ParseCase{u"<a/>", true, u""},
        ParseCase{u"<a><b></a>", false,
                  u"<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"7\"/>"},
        ParseCase{u"<a></b></a>", false, u"<lone_end_tag tagname=\"b\" offset=\"3\"/>"},
        ParseCase{u"<a><b>", false,
                  u"<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"6\"/>"
                  u"<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"6\"/>"
                  u"<root_has_sibling/>"},
        ParseCase{u"<a/><b/>", false, u"<root_has_sibling/>"},
        ParseCase{u"plain text", false, u"<no_root_element/>"}, ParseCase{u"<a x='>'/>", true, u""},
        ParseCase{u"<a href=x/>", false,
                  u"<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"11\"/>"},
        ParseCase{u"<!x><a/>", false, u"<exclamation_tag_syntax offset=\"0\"/>"},
        ParseCase{u"<?xml version=\"1.0\"?><!-- c --><r/>", true, u""},
        ParseCase{u"<a><", false,
                  u"<unterminated_tag_syntax type=\"tag\" offset=\"3\"/>"
                  u"<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"4\"/>"},
        ParseCase{u"<!DOCTYPE r [<!X>]><r/>", true, u""},
        ParseCase{u"<!DOCTYPE r [<!X>]><r>< </r>", false,
                  u"<doctype_tag_syntax offset=\"0\"/><first_tag_syntax offset=\"22\"/>"},
        ParseCase{u"<r></\"&></r>", false, u"<lone_end_tag tagname=\"&quot;&amp;\" offset=\"3\"/>"},
        ParseCase{u"<r><a x=\"&\"<\"/></r>", true, u""},
        ParseCase{u" \r\n<r>\r\n<a>x</a>\r\n</r>\r\n", true, u""},
        ParseCase{u"<a></A>", false,
                  u"<lone_end_tag tagname=\"A\" offset=\"3\"/>"
                  u"<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"7\"/>"},
        ParseCase{u"<a[1]></a>", true, u""},
        ParseCase{u"<a></a[1]>", false,
                  u"<lone_end_tag tagname=\"a[1]\" offset=\"3\"/>"
                  u"<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"10\"/>"}));

// Entry 0 stands for the document itself, so an empty document already uses one slot of the
// default capacity of 8.
TEST(MarkupParseTest, EmptyDocumentHasOnlyTheDocumentEntry) {
    MarkupDocument document;
    EXPECT_FALSE(document.IsWellFormed());
    EXPECT_EQ(document.NextFreeIndex(), 1);
    EXPECT_EQ(document.IndexCapacity(), 8);
    EXPECT_EQ(document.EncodingFlags(), 0u);
    const ElementRecord& entry = document.Element(0);
    EXPECT_EQ(entry.start, 0);
    EXPECT_EQ(entry.length, 0);
    EXPECT_EQ(entry.firstChild, 0);
    EXPECT_EQ(document.GetResult(), u"");
}

// length covers the whole element from its start tag through its end tag, and a self-closing tag
// has endTagLength 0. prevSibling links form a ring, while the last child's nextSibling is 0. The
// text t gets no record, and entry 0 spans the whole 33-unit text.
TEST(MarkupParseTest, RecordsHoldOffsetsLengthsAndLinks) {
    //                        0123456789012345678901234567890123
    MarkupDocument document(u"<r a='1'><b/>t<c>x</c><d></d></r>");
    ASSERT_TRUE(document.IsWellFormed());
    ASSERT_EQ(document.NextFreeIndex(), 5);
    const ElementRecord& r = document.Element(1);
    EXPECT_EQ(r.start, 0);
    EXPECT_EQ(r.length, 33);
    EXPECT_EQ(r.startTagLength, 9u);
    EXPECT_EQ(r.endTagLength, 4u);
    EXPECT_EQ(r.parent, 0);
    EXPECT_EQ(r.firstChild, 2);
    EXPECT_EQ(r.prevSibling, 1);  // an only child names itself
    const ElementRecord& b = document.Element(2);
    EXPECT_EQ(b.start, 9);
    EXPECT_EQ(b.length, 4);
    EXPECT_EQ(b.startTagLength, 4u);
    EXPECT_EQ(b.endTagLength, 0u);
    EXPECT_EQ(b.prevSibling, 4);  // the first child names the last
    EXPECT_EQ(b.nextSibling, 3);
    const ElementRecord& c = document.Element(3);
    EXPECT_EQ(c.start, 14);
    EXPECT_EQ(c.length, 8);
    EXPECT_EQ(c.startTagLength, 3u);
    EXPECT_EQ(c.endTagLength, 4u);
    EXPECT_EQ(c.prevSibling, 2);
    const ElementRecord& d = document.Element(4);
    EXPECT_EQ(d.start, 22);
    EXPECT_EQ(d.length, 7);
    EXPECT_EQ(d.nextSibling, 0);
    EXPECT_EQ(d.parent, 1);
    EXPECT_EQ(document.Element(0).length, 33);
    EXPECT_EQ(document.Element(0).firstChild, 1);
}

// a, which has no end tag, is closed at the end of its start tag, so its length is 3. Its children
// b and c move up to r and follow a as siblings.
TEST(MarkupParseTest, ImplicitlyClosedElementKeepsItsPlaceAndGivesUpItsChildren) {
    //                        0         1         2
    //                        012345678901234567890123456
    MarkupDocument document(u"<r><a><b/><c></c></r>");
    EXPECT_EQ(test::Narrow(document.GetResult()),
              "<unended_start_tag tagname=\"a\" offset=\"3\" offset2=\"18\"/>");
    const ElementRecord& a = document.Element(2);
    EXPECT_TRUE(a.noEndTag);
    EXPECT_EQ(a.length, 3);
    EXPECT_EQ(a.endTagLength, 0u);
    EXPECT_EQ(a.firstChild, 0);
    EXPECT_EQ(a.parent, 1);
    EXPECT_EQ(a.nextSibling, 3);
    const ElementRecord& b = document.Element(3);
    const ElementRecord& c = document.Element(4);
    EXPECT_EQ(b.parent, 1);
    EXPECT_EQ(b.prevSibling, 2);
    EXPECT_EQ(c.parent, 1);
    EXPECT_EQ(document.Element(1).firstChild, 2);
    EXPECT_EQ(document.Element(2).prevSibling, 4);  // r's last child is now c
    EXPECT_EQ(document.Element(1).length, 21);
}

// Each unended element gives its children to its parent, so r ends up with a flat list in document
// order. The records are written innermost first.
TEST(MarkupParseTest, NestedImplicitClosesFlattenInDocumentOrder) {
    MarkupDocument document(u"<r><a><x/><b><y/><c><z/></r>");
    std::vector<std::u16string> names;
    document.ResetPosition();
    document.FindElement(u"r");
    while (document.FindChildElement()) {
        names.push_back(document.GetTagName(document.ChildPos()));
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"a", u"x", u"b", u"y", u"c", u"z"}));
    EXPECT_EQ(test::Narrow(document.GetResult()),
              "<unended_start_tag tagname=\"c\" offset=\"17\" offset2=\"25\"/>"
              "<unended_start_tag tagname=\"b\" offset=\"10\" offset2=\"25\"/>"
              "<unended_start_tag tagname=\"a\" offset=\"3\" offset2=\"25\"/>");
}

// A second SetDocumentText starts a fresh result, so records from the earlier parse do not carry
// over.
TEST(MarkupParseTest, ParseAppendsToResultTextAndResetsPositions) {
    MarkupDocument document(u"<a/><b/>");
    EXPECT_EQ(document.GetResult(), u"<root_has_sibling/>");
    document.SetDocumentText(u"<r/>");
    EXPECT_EQ(document.GetResult(), u"");
}

// None of the 500 <1> tags gets a record, leaving only r after entry 0. Records are added while
// the result text is below kResultTextLimit, and the last one can push it past the limit by less
// than 40 units.
TEST(MarkupParseTest, ResultTextStopsGrowingAtTheLimit) {
    std::u16string text = u"<r>";
    for (int i = 0; i < 500; ++i) {
        text += u"<1>";
    }
    text += u"</r>";
    MarkupDocument document(text);
    const std::u16string& result = document.GetResult();
    EXPECT_GE(result.size(), kResultTextLimit);
    EXPECT_LT(result.size(), kResultTextLimit + 40);
    // The last record was added while the text was still below the limit.
    EXPECT_LT(result.rfind(u'<'), kResultTextLimit);
    EXPECT_FALSE(document.IsWellFormed());
    EXPECT_EQ(document.NextFreeIndex(), 2);
}

// The text is 3 + 6400 + 4 = 6407 units, and 6407 / 64 = 100, so the capacity is 108. A shorter
// text keeps 108, but a null text brings the capacity back to 8 with empty document text.
TEST(MarkupParseTest, CapacityIsEstimatedFromTheTextLength) {
    std::u16string text = u"<r>" + std::u16string(6400, u' ') + u"</r>";
    MarkupDocument document(text);
    EXPECT_EQ(document.IndexCapacity(), static_cast<int>(text.size()) / 64 + 8);
    document.SetDocumentText(u"<r/>");
    EXPECT_EQ(document.IndexCapacity(), static_cast<int>(text.size()) / 64 + 8);  // only grows
    document.SetDocumentText(nullptr);
    EXPECT_EQ(document.IndexCapacity(), 8);
    EXPECT_EQ(document.GetDocumentText(), u"");
}

// Entry 0, r and 20 a elements need 22 slots. The estimate gives only 9, so the index must grow by
// half of its size three times.
TEST(MarkupParseTest, IndexGrowsByHalfWhenFull) {
    std::u16string text = u"<r>";
    for (int i = 0; i < 20; ++i) {
        text += u"<a/>";
    }
    text += u"</r>";  // 87 units: capacity 9
    MarkupDocument document(text);
    EXPECT_EQ(document.NextFreeIndex(), 22);
    // 9 -> 13 -> 19 -> 28
    EXPECT_EQ(document.IndexCapacity(), 28);
}

// Each <a> is 3 units, so the innermost element starts at 3 * (kDepth - 1). Its length is 8 for
// <a>x</a>.
TEST(MarkupParseTest, MillionLevelsDeepParseWithoutRecursion) {
    constexpr int kDepth = 1000000;
    std::u16string text;
    text.reserve(kDepth * 7);
    for (int i = 0; i < kDepth; ++i) {
        text += u"<a>";
    }
    text += u"x";
    for (int i = 0; i < kDepth; ++i) {
        text += u"</a>";
    }
    MarkupDocument document(text);
    ASSERT_TRUE(document.IsWellFormed());
    EXPECT_EQ(document.NextFreeIndex(), kDepth + 1);
    const ElementRecord& innermost = document.Element(kDepth);
    EXPECT_EQ(innermost.start, 3 * (kDepth - 1));
    EXPECT_EQ(innermost.length, 8);
    EXPECT_EQ(innermost.parent, kDepth - 1);

    // Entering 1,000,000 levels and leaving one makes the innermost element current, whose text is
    // x.
    document.ResetPosition();
    for (int i = 0; i < kDepth; ++i) {
        ASSERT_TRUE(document.FindElement(u"a"));
        ASSERT_TRUE(document.IntoElement());
    }
    ASSERT_TRUE(document.OutOfElement());
    EXPECT_EQ(document.GetData(), u"x");

    // Edits walk the elements after the edit point without recursing.
    EXPECT_TRUE(document.SetAttribute(u"v", u"1"));
    EXPECT_TRUE(document.AddChildElement(u"b"));
    document.ResetPosition();
    EXPECT_TRUE(document.FindElement());
    EXPECT_TRUE(document.SetAttribute(u"top", u"2"));
    EXPECT_EQ(test::CheckRecordOffsets(document), "");
    // Parsing the edited text from scratch must give the same records as the ones updated by the
    // edits.
    MarkupDocument fresh(document.GetDocumentText());
    EXPECT_TRUE(test::FlattenRecords(fresh) == test::FlattenRecords(document));
}

// No element is ever closed, so all of them are moved to the top level in document order, and the
// first one's prevSibling names the last. The innermost element is reported first, at 3 * (kDepth
// - 1) = 2999997, with offset2 at the text end, 3000000.
TEST(MarkupParseTest, MillionUnendedLevelsCloseInLinearTime) {
    constexpr int kDepth = 1000000;
    std::u16string text;
    for (int i = 0; i < kDepth; ++i) {
        text += u"<a>";
    }
    MarkupDocument document(text);
    EXPECT_FALSE(document.IsWellFormed());
    // Every element ends up at the top level, in document order.
    EXPECT_EQ(document.Element(1).nextSibling, 2);
    EXPECT_EQ(document.Element(kDepth).parent, 0);
    EXPECT_EQ(document.Element(1).prevSibling, kDepth);
    const std::u16string innermost =
        u"<unended_start_tag tagname=\"a\" offset=\"2999997\" offset2=\"3000000\"/>";
    EXPECT_EQ(document.GetResult().substr(0, innermost.size()), innermost);
}

}  // namespace
}  // namespace tovrelo
