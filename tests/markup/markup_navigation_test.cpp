/*
 * Exercises navigation over a parsed markup document. FindElement moves a current position among
 * the elements of one level. IntoElement and OutOfElement step between levels and keep the parent,
 * current and child positions. FindChildElement searches the level below without entering it.
 * GetData, GetAttribute and GetTagName read from the current element or from an index.
 * Parameterized suites fix which name arguments FindElement accepts, how text content is decoded
 * and how loose, HTML-like attributes are read.
 */
#include <gtest/gtest.h>

#include <string>

#include "markup/markup_document.h"
#include "markup/name_argument.h"

namespace tovrelo {
namespace {

// CRLF line ends and an XML declaration surround two app elements, with an other element between
// them inside body, so the reading sequence below must skip a sibling of a different name.
constexpr const char16_t* kRegistry =
    u"<?xml version=\"1.0\"?>\r\n<apps>\r\n<head><title>Applications</title></head>\r\n"
    u"<body>\r\n<app FullPath=\"one\"/>\r\n<other/>\r\n<app FullPath=\"two\"/>\r\n</body>\r\n"
    u"</apps>\r\n";

// With no text there are no elements, so every finder returns false and every reader returns an
// empty string; index 0 has no tag name.
TEST(MarkupNavigationTest, NewDocumentFindsNothingAndAnswersEmpty) {
    MarkupDocument document;
    EXPECT_FALSE(document.FindElement(u"app"));
    EXPECT_FALSE(document.FindElement());
    EXPECT_FALSE(document.FindChildElement());
    EXPECT_EQ(document.GetData(), u"");
    EXPECT_EQ(document.GetAttribute(u"x"), u"");
    EXPECT_EQ(document.GetTagName(0), u"");
    EXPECT_FALSE(document.IntoElement());
    EXPECT_FALSE(document.OutOfElement());
}

// The sequence returns to the start, enters apps and then body, and calls FindElement until it
// fails, collecting FullPath from each app in document order.
TEST(MarkupNavigationTest, RegistryReadingSequence) {
    MarkupDocument document(kRegistry);
    ASSERT_TRUE(document.IsWellFormed());
    EXPECT_TRUE(document.ResetPosition());
    ASSERT_TRUE(document.FindElement(u"apps"));
    ASSERT_TRUE(document.IntoElement());
    ASSERT_TRUE(document.FindElement(u"body"));
    ASSERT_TRUE(document.IntoElement());
    std::u16string paths;
    while (document.FindElement(u"app")) {
        paths += document.GetAttribute(u"FullPath") + u";";
    }
    EXPECT_EQ(paths, u"one;two;");
    // A failed find leaves the position on the last one found.
    EXPECT_EQ(document.GetAttribute(u"FullPath"), u"two");
    // Leaving the level makes its parent, body, the current element again.
    EXPECT_TRUE(document.OutOfElement());
    EXPECT_EQ(document.GetTagName(document.CurrentPos()), u"body");
}

// An empty name matches any element; the text t between b and c is not an element, so only the tag
// names a, b and c are collected.
TEST(MarkupNavigationTest, EmptyNameMovesToTheNextElementWhateverItsName) {
    MarkupDocument document(u"<r><a/><b/>t<c/></r>");
    document.FindElement();
    document.IntoElement();
    std::u16string names;
    while (document.FindElement()) {
        names += document.GetTagName(document.CurrentPos());
    }
    EXPECT_EQ(names, u"abc");
    EXPECT_EQ(document.GetTagName(document.CurrentPos()), u"c");
}

// An argument for FindElement and whether it should match one of the app siblings.
struct NameCase {
    const char16_t* argument;
    bool found;
};

class FindElementNameTest : public ::testing::TestWithParam<NameCase> {};

// The position starts on x, so a match must land on the very next index. Records are numbered in
// document order (r 1, x 2, app 3), which gives before + 1. A rejected argument must leave the
// position unchanged.
TEST_P(FindElementNameTest, FindsByFirstStepOnly) {
    MarkupDocument document(u"<r><x/><app/><app/></r>");
    document.FindElement();
    document.IntoElement();
    document.FindElement(u"x");
    const ElementIndexValue before = document.CurrentPos();
    EXPECT_EQ(document.FindElement(GetParam().argument), GetParam().found);
    if (GetParam().found) {
        EXPECT_EQ(document.GetTagName(document.CurrentPos()), u"app");
        EXPECT_EQ(document.CurrentPos(), before + 1);
    } else {
        EXPECT_EQ(document.CurrentPos(), before);
    }
}

// Accepted arguments begin with the step app, optionally followed by a predicate ([5], [@id],
// [name], a quoted value that may hold ]) and further steps; only that first step is compared.
// Rejected ones are malformed (leading or doubled slash, unclosed bracket or quote, empty
// predicate, trailing space, a step after @id) or name a different tag. ap, apps and App all fail
// because the comparison is exact and case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Arguments, FindElementNameTest,
    ::testing::Values(
        NameCase{u"app", true}, NameCase{u"app[5]", true}, NameCase{u"app/x", true},
        NameCase{u"app/@id", true}, NameCase{u"app[@id]", true}, NameCase{u"app[@id='a]b']", true},
        NameCase{u"app[@id=a b]/y[2]/z", true}, NameCase{u"app[name]", true},
        NameCase{u"app=", false}, NameCase{u"/apps", false}, NameCase{u"/app", false},
        NameCase{u"//app", false}, NameCase{u"apps/", false}, NameCase{u"my app", false},
        NameCase{u"app ", false}, NameCase{u"app]", false}, NameCase{u"app[", false},
        NameCase{u"app[]", false}, NameCase{u"app[1", false}, NameCase{u"app[@id='a]", false},
        NameCase{u"app//x", false}, NameCase{u"app/@id/x", false}, NameCase{u"app/@", false},
        NameCase{u"ap", false}, NameCase{u"apps", false}, NameCase{u"App", false}));

// An empty argument means any element and a valid path, even one of several steps, is reduced to
// its first step; a leading // or two predicates on one step are rejected outright.
TEST(NameArgumentTest, Classifies) {
    EXPECT_EQ(CheckNameArgument(u""), NameArgument::kAny);
    EXPECT_EQ(CheckNameArgument(u"a"), NameArgument::kFirstStep);
    EXPECT_EQ(CheckNameArgument(u"a[1]/b[@c=\"d\"]/@e"), NameArgument::kFirstStep);
    EXPECT_EQ(CheckNameArgument(u"//a"), NameArgument::kNothing);
    EXPECT_EQ(CheckNameArgument(u"a[1][2]"), NameArgument::kNothing);
}

// A position of 0 means no element. After entering a, a becomes the parent and the current
// position starts at 0. Leaving restores a as current and remembers c as the child, with r (index
// 1) as the parent.
TEST(MarkupNavigationTest, IntoAndOutOfElement) {
    MarkupDocument document(u"<r><a><b/><c/></a><d/></r>");
    EXPECT_FALSE(document.IntoElement());   // no current element
    EXPECT_FALSE(document.OutOfElement());  // at the top level
    EXPECT_EQ(document.CurrentPos(), 0);
    ASSERT_TRUE(document.FindElement(u"r"));
    EXPECT_FALSE(document.OutOfElement());
    ASSERT_TRUE(document.IntoElement());
    ASSERT_TRUE(document.FindElement(u"a"));
    const ElementIndexValue a = document.CurrentPos();
    ASSERT_TRUE(document.IntoElement());
    EXPECT_EQ(document.ParentPos(), a);
    EXPECT_EQ(document.CurrentPos(), 0);
    ASSERT_TRUE(document.FindElement(u"c"));
    const ElementIndexValue c = document.CurrentPos();
    ASSERT_TRUE(document.OutOfElement());
    EXPECT_EQ(document.CurrentPos(), a);
    EXPECT_EQ(document.ChildPos(), c);
    EXPECT_EQ(document.ParentPos(), 1);
    // Going in again resumes at the child that was current inside.
    ASSERT_TRUE(document.IntoElement());
    EXPECT_EQ(document.CurrentPos(), c);
    // c is the last child of a, so there is no further sibling to find.
    EXPECT_FALSE(document.FindElement());
}

// FindChildElement moves only the child position; the current element stays the one whose children
// are searched.
TEST(MarkupNavigationTest, FindChildElement) {
    MarkupDocument document(u"<r><a><b/><c/><b/></a><d><b/></d></r>");
    // With no current element the first element at the level becomes current.
    ASSERT_TRUE(document.FindChildElement(u"a"));
    EXPECT_EQ(document.GetTagName(document.CurrentPos()), u"r");
    EXPECT_EQ(document.GetTagName(document.ChildPos()), u"a");
    EXPECT_EQ(document.ParentPos(), 0);
    ASSERT_TRUE(document.IntoElement());
    int found = 0;
    // Both b children of a are found in turn and c is skipped, while a stays current throughout.
    while (document.FindChildElement(u"b")) {
        ++found;
        EXPECT_EQ(document.GetTagName(document.CurrentPos()), u"a");
    }
    EXPECT_EQ(found, 2);
    // Moving the current element to d clears the child position, so the next child search starts
    // at d's first child.
    ASSERT_TRUE(document.FindElement(u"d"));
    EXPECT_EQ(document.ChildPos(), 0);
    EXPECT_TRUE(document.FindChildElement(u"b"));
    EXPECT_FALSE(document.FindChildElement(u"b"));
    // A leading slash is rejected here as in FindElement.
    EXPECT_FALSE(document.FindChildElement(u"/b"));
}

// r has no children, so the level entered is empty; the search fails and the current position
// stays 0.
TEST(MarkupNavigationTest, FindChildElementOnEmptyLevelFails) {
    MarkupDocument document(u"<r/>");
    document.FindElement();
    document.IntoElement();
    EXPECT_FALSE(document.FindChildElement());
    EXPECT_EQ(document.CurrentPos(), 0);
}

// Markup text and the content GetData should return for its root element.
struct DataCase {
    const char16_t* text;
    const char16_t* data;
};

class GetDataTest : public ::testing::TestWithParam<DataCase> {};

TEST_P(GetDataTest, ReturnsTheTextContent) {
    MarkupDocument document(GetParam().text);
    ASSERT_TRUE(document.FindElement());
    EXPECT_EQ(document.GetData(), std::u16string(GetParam().data));
}

// An element with a child element yields nothing. Entities and &#65; are decoded, but only outside
// CDATA. CDATA is kept literally, while comments and processing instructions are dropped. The
// stray </b> is skipped, a bare < ends the text early, and an element with no end tag yields
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Contents, GetDataTest,
    ::testing::Values(DataCase{u"<a>x<b/>y</a>", u""}, DataCase{u"<a> x &amp; y </a>", u" x & y "},
                      DataCase{u"<a>p<![CDATA[<q>]]>r<!--c--></a>", u"p<q>r"},
                      DataCase{u"<a/>", u""}, DataCase{u"<a></a>", u""},
                      DataCase{u"<a>\r\n</a>", u"\r\n"}, DataCase{u"<a>x<?p?>&lt;</a>", u"x<"},
                      DataCase{u"<a>x</b>y</a>", u"xy"}, DataCase{u"<a>x < y</a>", u"x "},
                      DataCase{u"<a><![CDATA[]]></a>", u""}, DataCase{u"<a><![C]]></a>", u""},
                      DataCase{u"<a>&#65;<![CDATA[&#65;]]></a>", u"A&#65;"},
                      DataCase{u"<a>x", u""}));

// Markup text, an attribute name and the value GetAttribute should return from the root element.
struct AttributeCase {
    const char16_t* text;
    const char16_t* name;
    const char16_t* value;
};

class GetAttributeTest : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(GetAttributeTest, ReadsTheValue) {
    MarkupDocument document(GetParam().text);
    ASSERT_TRUE(document.FindElement());
    EXPECT_EQ(document.GetAttribute(GetParam().name), std::u16string(GetParam().value));
}

// Quotes of either kind and spaces, tabs or CRLF around = are allowed, and entities are decoded.
// An unquoted value runs to space or > and keeps a slash (x/y, 2/). A bare attribute answers its
// own name. Names match exactly: not bb, not text inside another value, not the tag name, not B.
// b[1] reads b, it''s stops at the second quote, and end-tag attributes are not read.
INSTANTIATE_TEST_SUITE_P(
    Attributes, GetAttributeTest,
    ::testing::Values(
        AttributeCase{u"<a b = 'x&lt;y' c=\"2\">", u"b", u"x<y"},
        AttributeCase{u"<a b = 'x&lt;y' c=\"2\">", u"c", u"2"},
        AttributeCase{u"<a href=x/y>", u"href", u"x/y"}, AttributeCase{u"<a b>", u"b", u"b"},
        AttributeCase{u"<input disabled>", u"disabled", u"disabled"},
        AttributeCase{u"<a b c=1>", u"b", u"b"}, AttributeCase{u"<a b/>", u"b", u"b"},
        AttributeCase{u"<a b=1>", u"a", u""}, AttributeCase{u"<a bb=1 b=\"2\"/>", u"b", u"2"},
        AttributeCase{u"<a b=2/>", u"b", u"2/"}, AttributeCase{u"<a b=1>", u"b[1]", u"1"},
        AttributeCase{u"<a b=1>", u"B", u""}, AttributeCase{u"<a x='b=1' b=2>", u"b", u"2"},
        AttributeCase{u"<a b='it''s'>", u"b", u"it"}, AttributeCase{u"<a b=\"\">", u"b", u""},
        AttributeCase{u"<a b=>", u"b", u""}, AttributeCase{u"<a b=1></a c=2>", u"c", u""},
        AttributeCase{u"<a  b\t=\r\n\"v\"  >", u"b", u"v"}));

// Index 1 is the root with its prefix kept and index 2 its child; 0, an index past the last record
// and a negative index all answer empty.
TEST(MarkupNavigationTest, TagNames) {
    MarkupDocument document(u"<a:b c='1'><d/></a:b>");
    EXPECT_EQ(document.GetTagName(1), u"a:b");
    EXPECT_EQ(document.GetTagName(2), u"d");
    EXPECT_EQ(document.GetTagName(0), u"");
    EXPECT_EQ(document.GetTagName(3), u"");
    EXPECT_EQ(document.GetTagName(-1), u"");
}

}  // namespace
}  // namespace tovrelo
