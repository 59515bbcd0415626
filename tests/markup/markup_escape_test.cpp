/*
 * Checks EscapeText for element data and for attribute values, UnescapeText on well-formed and
 * broken references, and the EntityNames table that named references are looked up in. Escaping
 * replaces characters one by one. Unescaping replaces only the references it can resolve and
 * leaves all other text as written.
 */
#include "markup/markup_escape.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "markup/entity_names.h"

namespace tovrelo {
namespace {

// Element data escapes <, > and &, while attribute values also escape both quotes. An existing
// reference gets escaped again. Control characters, non-ASCII text and surrogate pairs pass
// through unchanged. The 300 ampersands check that the output can grow fivefold.
TEST(EscapeTextTest, EscapesByMode) {
    EXPECT_EQ(EscapeText(u"<>&\"'", EscapeMode::kElementData), u"&lt;&gt;&amp;\"'");
    EXPECT_EQ(EscapeText(u"<>&\"'", EscapeMode::kAttributeValue), u"&lt;&gt;&amp;&quot;&apos;");
    EXPECT_EQ(EscapeText(u"&amp;", EscapeMode::kElementData), u"&amp;amp;");
    EXPECT_EQ(EscapeText(u"", EscapeMode::kElementData), u"");
    const std::u16string passThrough = u"\u0001\t\r\n\u00e9\xD83D\xDE00 x";
    EXPECT_EQ(EscapeText(passThrough, EscapeMode::kAttributeValue), passThrough);
    const std::u16string many(300, u'&');
    std::u16string escaped;
    for (int i = 0; i < 300; ++i) {
        escaped += u"&amp;";
    }
    EXPECT_EQ(EscapeText(many, EscapeMode::kElementData), escaped);
}

struct UnescapeCase {
    const char16_t* input;
    const char16_t* output;
};

class UnescapeTextTest : public ::testing::TestWithParam<UnescapeCase> {};

TEST_P(UnescapeTextTest, ResolvesOnlyWellFormedReferences) {
    EXPECT_EQ(UnescapeText(GetParam().input), std::u16string(GetParam().output));
}

// Named references are case-sensitive; numeric ones accept x or X and give surrogate pairs above
// U+FFFF. A decimal number of eight digits, leading zeros included, is read, while nine or eleven
// digits are not. An unknown name, no digits, a zero value, a lone & or a missing ';' leave the
// text as it is. The stray characters in "&#65xyz;", "&# 65;", "&#+65;" and "&#x0x41;" are
// tolerated. "&amp;lt;" is unescaped only once.
INSTANTIATE_TEST_SUITE_P(
    References, UnescapeTextTest,
    ::testing::Values(
        UnescapeCase{u"&lt;&#60;&#x3C;&#X3c;", u"<<<<"},
        UnescapeCase{u"&eacute;&Eacute;&EACUTE;", u"\u00e9\u00c9&EACUTE;"},
        UnescapeCase{u"&#128512;", u"\xD83D\xDE00"}, UnescapeCase{u"&#x1F600;", u"\xD83D\xDE00"},
        UnescapeCase{u"&nosuch;", u"&nosuch;"}, UnescapeCase{u"&;", u"&;"},
        UnescapeCase{u"&#;", u"&#;"}, UnescapeCase{u"&#0;", u"&#0;"},
        UnescapeCase{u"&#x;", u"&#x;"}, UnescapeCase{u"&abcdefghij;", u"&abcdefghij;"},
        UnescapeCase{u"&#00000065;", u"A"}, UnescapeCase{u"&#000000065;", u"&#000000065;"},
        UnescapeCase{u"AT&T", u"AT&T"}, UnescapeCase{u"a & b", u"a & b"},
        UnescapeCase{u"&amp;lt;", u"&lt;"}, UnescapeCase{u"&#65xyz;", u"A"},
        UnescapeCase{u"&# 65;", u"A"}, UnescapeCase{u"&#+65;", u"A"},
        UnescapeCase{u"&#x0x41;", u"A"}, UnescapeCase{u"&#-1;", u"\xDBBF\xDFFF"},
        UnescapeCase{u"&#65536;", u"\xD800\xDC00"}, UnescapeCase{u"&#65535;", u"\xFFFF"},
        UnescapeCase{u"&#99999999;", u"\xD938\xDCFF"},
        UnescapeCase{u"&#99999999999;", u"&#99999999999;"},
        UnescapeCase{u"&a\u00e9;", u"&a\u00e9;"}, UnescapeCase{u"&apos;&quot;&amp;&gt;", u"'\"&>"},
        UnescapeCase{u"&thetasym;&euro;&nbsp;&yuml;", u"\u03d1\u20ac\u00a0\u00ff"},
        UnescapeCase{u"x&", u"x&"}, UnescapeCase{u"&amp", u"&amp"},
        UnescapeCase{u" \t&lt; ", u" \t< "}));

// The count bounds the scan. With 3 units the ';' lies outside the range, so "&lt" stays; with 4
// units it resolves. A null pointer with count 0 gives an empty string.
TEST(UnescapeTextTest, StaysInsideTheGivenRange) {
    const std::u16string text = u"&lt;&gt;";
    EXPECT_EQ(UnescapeText(text.data(), 3), u"&lt");
    EXPECT_EQ(UnescapeText(text.data(), 4), u"<");
    EXPECT_EQ(UnescapeText(nullptr, 0), u"");
}

// The table has 253 entries with distinct names and code points, and LookupEntity finds each one
// again. The first 96 entries run from U+00A0 to U+00FF in order. Lookup is case-sensitive and
// gives 0 for a name not in the table, such as "Apos", or for an empty one.
TEST(EntityNamesTest, HoldsTheHtml401SetsAndApos) {
    const auto names = EntityNames();
    EXPECT_EQ(names.size(), 253u);
    std::set<std::u16string_view> distinct;
    std::set<char32_t> codePoints;
    for (const auto& entry : names) {
        distinct.insert(entry.name);
        codePoints.insert(entry.codePoint);
        EXPECT_EQ(LookupEntity(entry.name), entry.codePoint);
    }
    EXPECT_EQ(distinct.size(), 253u);
    EXPECT_EQ(codePoints.size(), 253u);
    // The Latin-1 set is U+00A0 to U+00FF in order.
    for (int i = 0; i < 96; ++i) {
        EXPECT_EQ(names[i].codePoint, static_cast<char32_t>(160 + i));
    }
    struct Known {
        const char16_t* name;
        char32_t codePoint;
    };
    for (const Known& known :
         {Known{u"fnof", 402},     Known{u"Sigma", 931},   Known{u"sigmaf", 962},
          Known{u"piv", 982},      Known{u"weierp", 8472}, Known{u"image", 8465},
          Known{u"alefsym", 8501}, Known{u"crarr", 8629},  Known{u"hArr", 8660},
          Known{u"lowast", 8727},  Known{u"sdot", 8901},   Known{u"lang", 9001},
          Known{u"rang", 9002},    Known{u"loz", 9674},    Known{u"diams", 9830},
          Known{u"OElig", 338},    Known{u"Yuml", 376},    Known{u"circ", 710},
          Known{u"tilde", 732},    Known{u"zwnj", 8204},   Known{u"rlm", 8207},
          Known{u"sbquo", 8218},   Known{u"bdquo", 8222},  Known{u"permil", 8240},
          Known{u"rsaquo", 8250},  Known{u"euro", 8364},   Known{u"apos", 39}}) {
        EXPECT_EQ(LookupEntity(known.name), known.codePoint);
    }
    EXPECT_EQ(LookupEntity(u"Apos"), 0u);
    EXPECT_EQ(LookupEntity(u""), 0u);
}

}  // namespace
}  // namespace tovrelo
