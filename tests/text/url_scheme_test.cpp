/*
 * Checks ContainsUrlScheme over a table: a known scheme directly followed by a colon counts
 * anywhere, even inside a word, in any ASCII case, while a space before the colon or a non-ASCII
 * letter does not.
 */
#include "text/url_scheme.h"

#include <gtest/gtest.h>

namespace tovrelo {
namespace {

TEST(ContainsUrlScheme, FindsAnySchemeAnywhereInAnyCase) {
    const std::pair<std::u16string, bool> cases[] = {
        {u"see NEWS:x", true},  {u"xhttp:y", true},   {u"mailto", false}, {u"http", false},
        {u"cid:", true},        {u"ci:", false},      {u"", false},       {u"HTTPS://a", true},
        {u"Gopher:", true},     {u"file:///c", true}, {u"ftp", false},    {u"wais:x mid:y", true},
        {u"h\u0130tp:", false}, {u"telnet:", true},   {u"nntp :", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ContainsUrlScheme(text), expected);
    }
}

}  // namespace
}  // namespace tovrelo
