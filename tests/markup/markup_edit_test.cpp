/*
 * Drives MarkupDocument's edits (AddElement, AddChildElement, SetAttribute) together with
 * navigation, then compares the edited document with one parsed afresh from its text. FindElement,
 * IntoElement, OutOfElement and ResetPosition set the current element and the child position that
 * each edit works on, so the order of calls decides where text lands. Expected texts are compared
 * byte for byte, CRLF line breaks included. ExpectSameAsFreshParse then checks that the records
 * kept after the edits equal those a new parse builds, and that the data and attribute values read
 * through them match as well.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "markup/markup_document.h"
#include "markup_records.h"

namespace tovrelo {
namespace {

// Every element's records and answers equal those of a fresh parse.
void ExpectSameAsFreshParse(MarkupDocument& edited, const std::vector<std::u16string>& names) {
    // An empty string from CheckRecordOffsets is the passing result; any other text fails the
    // check and is printed by gtest.
    EXPECT_EQ(test::CheckRecordOffsets(edited), "");
    // The fresh document parses the edited text from scratch. Any offset or link an edit left out
    // of step therefore shows up as a difference in the flattened records, or in the answers read
    // for the given names.
    MarkupDocument fresh(edited.GetDocumentText());
    EXPECT_TRUE(test::FlattenRecords(fresh) == test::FlattenRecords(edited))
        << test::Narrow(edited.GetDocumentText());
    EXPECT_TRUE(test::CollectAnswers(fresh, names) == test::CollectAnswers(edited, names))
        << test::Narrow(edited.GetDocumentText());
}

// Builds a small nested file from a text holding only a declaration. Each added element lands on
// its own line ending in CRLF, and title gets its data as content. The two app elements come out
// in order because each added element becomes the current one.
TEST(MarkupEditTest, BuildsTheRegistryFileByteForByte) {
    MarkupDocument document;
    document.SetDocumentText(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    ASSERT_TRUE(document.AddElement(u"apps"));
    ASSERT_TRUE(document.AddChildElement(u"head"));
    ASSERT_TRUE(document.IntoElement());
    ASSERT_TRUE(document.AddChildElement(u"title", u"Applications"));
    ASSERT_TRUE(document.OutOfElement());
    ASSERT_TRUE(document.AddChildElement(u"body"));
    // ResetPosition goes back to the top level, so apps and then body must be found again before
    // the app elements can be placed inside body.
    document.ResetPosition();
    ASSERT_TRUE(document.FindElement(u"apps"));
    ASSERT_TRUE(document.IntoElement());
    ASSERT_TRUE(document.FindElement(u"body"));
    ASSERT_TRUE(document.IntoElement());
    for (const char16_t* path : {u"first", u"second"}) {
        ASSERT_TRUE(document.AddElement(u"app"));
        ASSERT_TRUE(document.SetAttribute(u"FullPath", path));
    }
    EXPECT_EQ(test::Narrow(document.GetDocumentText()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<apps>\r\n"
              "<head>\r\n"
              "<title>Applications</title>\r\n"
              "</head>\r\n"
              "<body>\r\n"
              "<app FullPath=\"first\"/>\r\n"
              "<app FullPath=\"second\"/>\r\n"
              "</body>\r\n"
              "</apps>\r\n");
    // The built text must also parse as well formed on its own.
    MarkupDocument fresh(document.GetDocumentText());
    EXPECT_TRUE(fresh.IsWellFormed());
    ExpectSameAsFreshParse(document, {u"FullPath"});
}

// One case of adding into p: the start text, whether p reads as having no end tag before the edit,
// the option bits passed to AddElement, and the text expected afterwards.
struct AddCase {
    const char16_t* text;
    bool noEndTagExpected;
    unsigned options;
    const char16_t* expected;
};

class AddChildShapeTest : public ::testing::TestWithParam<AddCase> {};

// With these option bits AddElement puts new inside the current p. Afterwards p must have an end
// tag whatever its shape before, new must be the child position, and p must still be current.
TEST_P(AddChildShapeTest, ConvertsOrFillsTheParent) {
    const AddCase& c = GetParam();
    MarkupDocument document(c.text);
    ASSERT_TRUE(document.FindElement(u"p"));
    EXPECT_EQ(document.Element(document.CurrentPos()).noEndTag, c.noEndTagExpected);
    ASSERT_TRUE(document.AddElement(u"new", {}, c.options));
    EXPECT_EQ(test::Narrow(document.GetDocumentText()), test::Narrow(c.expected));
    EXPECT_EQ(document.GetTagName(document.ChildPos()), u"new");
    EXPECT_EQ(document.GetTagName(document.CurrentPos()), u"p");
    EXPECT_FALSE(document.Element(document.CurrentPos()).noEndTag);
    ExpectSameAsFreshParse(document, {});
}

// Cases with 0x4002 expect no added line breaks. With 0x4000, new is followed by CRLF and is
// preceded by one only when p was empty, so text such as x stays right before it. Empty tags are
// opened up, keeping any blank before the slash. "<p a=1/>" already reads as a start tag with no
// end tag, because the slash belongs to the unquoted value, so only "</p>" is added.
INSTANTIATE_TEST_SUITE_P(
    Shapes, AddChildShapeTest,
    ::testing::Values(AddCase{u"<p></p>", false, 0x4000, u"<p>\r\n<new/>\r\n</p>"},
                      AddCase{u"<p></p>", false, 0x4002, u"<p><new/></p>"},
                      AddCase{u"<p/>", false, 0x4000, u"<p>\r\n<new/>\r\n</p>"},
                      AddCase{u"<p/>", false, 0x4002, u"<p><new/></p>"},
                      AddCase{u"<p>", true, 0x4000, u"<p>\r\n<new/>\r\n</p>"},
                      AddCase{u"<p>", true, 0x4002, u"<p><new/></p>"},
                      AddCase{u"<p a='1' />", false, 0x4002, u"<p a='1' ><new/></p>"},
                      AddCase{u"<p a=1/>", true, 0x4002, u"<p a=1/><new/></p>"},
                      AddCase{u"<p>x</p>", false, 0x4002, u"<p>x<new/></p>"},
                      AddCase{u"<p>x</p>", false, 0x4000, u"<p>x<new/>\r\n</p>"},
                      AddCase{u"<p>\r\n<a/>\r\n</p>", false, 0x4000,
                              u"<p>\r\n<a/>\r\n<new/>\r\n</p>"},
                      AddCase{u"<p><a/> x</p>", false, 0x4000, u"<p><a/> x<new/>\r\n</p>"},
                      // One '/' less would still read as an empty tag.
                      AddCase{u"<p Afq//>", false, 0x4002, u"<p Afq><new/></p>"},
                      AddCase{u"<p a=\"x\" //>", false, 0x4002, u"<p a=\"x\" ><new/></p>"}));

// p has no end tag, and q, also unclosed, is its sibling under r. The new child is followed by
// "</p>" placed before q, so q stays a sibling and still has no end tag.
TEST(MarkupEditTest, AddChildElementToAnImplicitlyClosedElementGivesItAnEndTag) {
    MarkupDocument document(u"<r><p><q></r>");
    document.FindElement(u"r");
    document.IntoElement();
    ASSERT_TRUE(document.FindElement(u"p"));
    ASSERT_TRUE(document.Element(document.CurrentPos()).noEndTag);
    ASSERT_TRUE(document.AddChildElement(u"new"));
    EXPECT_EQ(test::Narrow(document.GetDocumentText()), "<r><p>\r\n<new/>\r\n</p><q></r>");
    ASSERT_TRUE(document.FindElement(u"q"));
    EXPECT_TRUE(document.Element(document.CurrentPos()).noEndTag);
    ExpectSameAsFreshParse(document, {});
}

// Data is escaped on the way in and unescaped by GetData. "<x>" is 3 units, "a&lt;b&amp;c" is 12
// and "</x>" is 4, which gives the length of 19.
TEST(MarkupEditTest, AddElementWithDataEscapesIt) {
    MarkupDocument document(u"<r/>");
    document.FindElement();
    ASSERT_TRUE(document.AddChildElement(u"x", u"a<b&c"));
    EXPECT_EQ(test::Narrow(document.GetDocumentText()), "<r>\r\n<x>a&lt;b&amp;c</x>\r\n</r>");
    const ElementRecord& x = document.Element(document.ChildPos());
    EXPECT_EQ(x.startTagLength, 3u);
    EXPECT_EQ(x.endTagLength, 4u);
    EXPECT_EQ(x.length, 19);
    document.IntoElement();
    EXPECT_EQ(document.GetData(), u"a<b&c");
    ExpectSameAsFreshParse(document, {});
}

// The new sibling goes right after the current element a and becomes current itself, with no child
// position, so the next FindElement moves on to c.
TEST(MarkupEditTest, AddElementPlacesSiblingsAfterTheCurrentOne) {
    MarkupDocument document(u"<r>\r\n<a/>\r\n<c/>\r\n</r>");
    document.FindElement();
    document.IntoElement();
    document.FindElement(u"a");
    ASSERT_TRUE(document.AddElement(u"b"));
    EXPECT_EQ(test::Narrow(document.GetDocumentText()), "<r>\r\n<a/>\r\n<b/>\r\n<c/>\r\n</r>");
    EXPECT_EQ(document.GetTagName(document.CurrentPos()), u"b");
    EXPECT_EQ(document.ChildPos(), 0);
    EXPECT_TRUE(document.FindElement());
    EXPECT_EQ(document.GetTagName(document.CurrentPos()), u"c");
    ExpectSameAsFreshParse(document, {});
}

// With nothing current at this level, z goes after the last sibling b, followed by CRLF before r's
// end tag. The first child's prevSibling is expected to point at it as the last element of the
// level.
TEST(MarkupEditTest, AddElementWithNoCurrentElementAppendsAtTheEndOfTheLevel) {
    MarkupDocument document(u"<r><a/><b/></r>");
    document.FindElement();
    document.IntoElement();
    ASSERT_TRUE(document.AddElement(u"z"));
    EXPECT_EQ(test::Narrow(document.GetDocumentText()), "<r><a/><b/><z/>\r\n</r>");
    EXPECT_EQ(document.Element(document.Element(1).firstChild).prevSibling, document.CurrentPos());
    ExpectSameAsFreshParse(document, {});
}

// Without FindElement nothing is current, so the call fails, leaves the text alone and takes no
// record: the next free index stays 2, after record 1 for r.
TEST(MarkupEditTest, AddChildElementWithNoCurrentElementFails) {
    MarkupDocument document(u"<r/>");
    EXPECT_FALSE(document.AddChildElement(u"x"));
    EXPECT_EQ(document.GetDocumentText(), u"<r/>");
    EXPECT_EQ(document.NextFreeIndex(), 2);
}

// Quotes in the value are escaped, a second set replaces the old value inside the tag, and a
// number is written as decimal text. <r v="x" n="-42"> is 17 units, so r's startTagLength is 17
// and its child a, record 2, now starts at offset 17.
TEST(MarkupEditTest, SetAttributeEscapesAndReplacesInPlace) {
    MarkupDocument document(u"<r><a/></r>");
    document.FindElement();
    ASSERT_TRUE(document.SetAttribute(u"v", u"say \"hi\""));
    EXPECT_EQ(test::Narrow(document.GetDocumentText()), "<r v=\"say &quot;hi&quot;\"><a/></r>");
    EXPECT_EQ(document.GetAttribute(u"v"), u"say \"hi\"");
    ASSERT_TRUE(document.SetAttribute(u"v", u"x"));
    EXPECT_EQ(test::Narrow(document.GetDocumentText()), "<r v=\"x\"><a/></r>");
    ASSERT_TRUE(document.SetAttribute(u"n", -42));
    EXPECT_EQ(test::Narrow(document.GetDocumentText()), "<r v=\"x\" n=\"-42\"><a/></r>");
    EXPECT_EQ(document.Element(1).startTagLength, 17u);
    EXPECT_EQ(document.Element(2).start, 17);
    ExpectSameAsFreshParse(document, {u"v", u"n"});
}

struct SetCase {
    const char16_t* text;
    const char16_t* name;
    const char16_t* expected;
};

class SetAttributeTextTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetAttributeTextTest, WritesTheValue) {
    MarkupDocument document(GetParam().text);
    ASSERT_TRUE(document.FindElement());
    ASSERT_TRUE(document.SetAttribute(GetParam().name, u"new"));
    EXPECT_EQ(test::Narrow(document.GetDocumentText()), test::Narrow(GetParam().expected));
    EXPECT_EQ(document.GetAttribute(GetParam().name), u"new");
    ExpectSameAsFreshParse(document, {GetParam().name});
}

// Each start-tag shape gets the value in double quotes. An unquoted, empty or missing value is
// replaced; other attributes and trailing blanks stay; a new attribute goes before "/>", " />" or
// ">". In "<a w=1/>" the slash belongs to w's unquoted value, so the new attribute follows that
// slash.
INSTANTIATE_TEST_SUITE_P(
    Tags, SetAttributeTextTest,
    ::testing::Values(SetCase{u"<a v=1>x</a>", u"v", u"<a v=\"new\">x</a>"},
                      SetCase{u"<a v>x</a>", u"v", u"<a v=\"new\">x</a>"},
                      SetCase{u"<a v='old' w=2/>", u"v", u"<a v=\"new\" w=2/>"},
                      SetCase{u"<a/>", u"v", u"<a v=\"new\"/>"},
                      SetCase{u"<a />", u"v", u"<a v=\"new\" />"},
                      SetCase{u"<a>", u"v", u"<a v=\"new\">"},
                      SetCase{u"<a w='1'  >x</a>", u"v", u"<a w='1' v=\"new\"  >x</a>"},
                      SetCase{u"<a w=1/>", u"v", u"<a w=1/ v=\"new\">"},
                      SetCase{u"<a v=>x</a>", u"v", u"<a v=\"new\">x</a>"},
                      SetCase{u"<app/>", u"FullPath", u"<app FullPath=\"new\"/>"}));

TEST(MarkupEditTest, SetAttributeWithNoCurrentElementFails) {
    MarkupDocument document(u"<r/>");
    EXPECT_FALSE(document.SetAttribute(u"v", u"1"));
    EXPECT_EQ(document.GetDocumentText(), u"<r/>");
}

TEST(MarkupEditTest, SetAttributeRefusesEditsThatWouldChangeHowTheTagReads) {
    // A quote where no value opens hides nothing from the parse but does
    // from the attribute walk; the new attribute would land after the '>'.
    MarkupDocument document(u"<a \"x>y\"/>");
    ASSERT_TRUE(document.FindElement());
    const std::u16string before = document.GetDocumentText();
    EXPECT_FALSE(document.SetAttribute(u"v", u"1"));
    EXPECT_EQ(document.GetDocumentText(), before);
    // A name that would end the tag.
    MarkupDocument other(u"<a/>");
    ASSERT_TRUE(other.FindElement());
    EXPECT_FALSE(other.SetAttribute(u"v>", u"1"));
    EXPECT_EQ(other.GetDocumentText(), u"<a/>");
}

// c is made current inside b, its attribute is changed, and a sibling e with data is added after
// it. Answers come in document order r, a, b, c, e, d, so d moves from index 4 to 5, while r, a
// and b must read as before.
TEST(MarkupEditTest, EditsLeaveOtherElementsAnswersUnchanged) {
    MarkupDocument document(
        u"<r k='0'>\r\n<a k='1'>one</a>\r\n<b k='2'><c k='3'>three</c></b>\r\n<d k='4'/>\r\n</r>");
    const std::vector<std::u16string> names{u"k"};
    const auto before = test::CollectAnswers(document, names);
    document.FindElement();
    document.IntoElement();
    document.FindElement(u"b");
    document.IntoElement();
    document.FindElement(u"c");
    ASSERT_TRUE(document.SetAttribute(u"k", u"changed"));
    ASSERT_TRUE(document.AddElement(u"e", u"five"));
    const auto after = test::CollectAnswers(document, names);
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after[0], before[0]);  // r
    EXPECT_EQ(after[1], before[1]);  // a
    EXPECT_EQ(after[2], before[2]);  // b, the new element's parent, has no data anyway
    EXPECT_EQ(after[3].attributes[0], u"changed");
    EXPECT_EQ(after[4].data, u"five");
    EXPECT_EQ(after[5], before[4]);  // d
    ExpectSameAsFreshParse(document, names);
}

// For <r v="1"/>, which is 10 units, the capacity must be at least 10 + 5 + 128 = 143.
TEST(MarkupEditTest, TextGrowsByHalfPlusSlack) {
    MarkupDocument document(u"<r/>");
    document.FindElement();
    document.SetAttribute(u"v", u"1");
    const std::size_t length = document.GetDocumentText().size();
    EXPECT_GE(document.GetDocumentText().capacity(), length + length / 2 + 128);
}

// Random edits on random small documents, each checked against a fresh parse
// of the resulting text.
TEST(MarkupEditTest, RandomEditSequencesMatchAFreshParse) {
    // The start texts cover an empty document, a declaration, elements closed only implicitly, a
    // stray end tag, a second root, mixed content, a comment, CDATA, and attributes without quotes
    // or values.
    const std::vector<std::u16string> starts{
        u"",
        u"<r/>",
        u"<r></r>",
        u"<?xml version=\"1.0\"?>\r\n<r>\r\n<a x='1'>t</a>\r\n<b/>\r\n</r>\r\n",
        u"<r><a><b></r>",
        u"<a><b>",
        u"<r>x<a/>y<!--c--><![CDATA[z]]><b v=1/></r>",
        u"<r></x><a></a></r><s/>",
        u"<r a=1 b = \"2\" c><p><q/></p></r>",
    };
    const std::vector<std::u16string> names{u"a", u"b", u"x", u"v", u"item"};
    // The values include an empty one, blanks, every character that needs escaping, and a line
    // break.
    const std::vector<std::u16string> values{u"", u"1", u"a b", u"<&>\"'", u"x =", u"\r\n"};
    // A fixed seed makes every run draw the same sequence, so any failure repeats.
    std::mt19937 random(12345);
    for (int round = 0; round < 400; ++round) {
        MarkupDocument document(starts[random() % starts.size()]);
        std::string steps;
        // A name and a value are drawn on every step, even for moves that do not use them.
        for (int step = 0; step < 12; ++step) {
            const auto& name = names[random() % names.size()];
            const auto& value = values[random() % values.size()];
            // Cases 6 and 7 both set an attribute, so that edit is drawn twice as often as each of
            // the others.
            switch (random() % 9) {
                case 0:
                    document.FindElement();
                    steps += "F";
                    break;
                case 1:
                    document.FindChildElement();
                    steps += "C";
                    break;
                case 2:
                    document.IntoElement();
                    steps += "I";
                    break;
                case 3:
                    document.OutOfElement();
                    steps += "O";
                    break;
                case 4:
                    // Half of these adds pass kAddNoLineBreaks.
                    document.AddElement(name, value, random() % 2 ? kAddNoLineBreaks : 0);
                    steps += "A";
                    break;
                case 5:
                    document.AddChildElement(name, value);
                    steps += "c";
                    break;
                case 6:
                case 7:
                    document.SetAttribute(name, value);
                    steps += "S";
                    break;
                default:
                    document.ResetPosition();
                    steps += "R";
                    break;
            }
        }
        // steps holds one letter per operation, so the trace names the exact sequence that led to
        // the document.
        SCOPED_TRACE(steps);
        ExpectSameAsFreshParse(document, names);
        // Stops at the first failing round so its trace is not buried under later ones.
        if (HasFailure()) {
            return;
        }
    }
}

}  // namespace
}  // namespace tovrelo
