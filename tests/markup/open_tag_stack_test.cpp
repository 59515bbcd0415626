#include "markup/open_tag_stack.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "markup/markup_document.h"
#include "markup/tag_tokenizer.h"

namespace tovrelo {
namespace {

// The index must give what a plain innermost-first walk gives, also for
// names that carry '=', '[' or ']' and in stacks that shrink back below the
// indexing depth.
TEST(OpenTagStackTest, FindMatchAgreesWithALinearWalk) {
    const std::vector<std::u16string> names{u"a",  u"b",  u"a=1", u"a[2]",
                                            u"a]", u"ab", u"b=",  u"a=2"};
    std::u16string text;
    std::vector<std::pair<int, int>> ranges;
    for (const auto& name : names) {
        ranges.emplace_back(static_cast<int>(text.size()), static_cast<int>(name.size()));
        text += name;
    }
    std::mt19937 random(7);
    OpenTagStack stack(text);
    std::vector<int> model;  // name numbers, innermost last
    for (int step = 0; step < 20000; ++step) {
        const int choice = static_cast<int>(random() % 10);
        if (choice < 5 || model.empty()) {
            const int name = static_cast<int>(random() % names.size());
            stack.Push({ranges[name].first, ranges[name].second, step});
            model.push_back(name);
        } else if (choice < 9) {
            const std::u16string& endName = names[random() % names.size()];
            int expected = static_cast<int>(model.size()) - 1;
            while (expected >= 0 && !NamesMatch(endName, names[model[expected]])) {
                --expected;
            }
            ASSERT_EQ(stack.FindMatch(endName), expected) << step;
            if (expected >= 0) {
                stack.Truncate(expected);
                model.resize(static_cast<std::size_t>(expected));
            }
        } else {
            const int keep = static_cast<int>(random() % (model.size() + 1));
            stack.Truncate(keep);
            model.resize(static_cast<std::size_t>(keep));
        }
        ASSERT_EQ(stack.Size(), static_cast<int>(model.size()));
    }
}

TEST(OpenTagStackTest, ManyLoneEndTagsInADeepDocumentStayLinear) {
    constexpr int kDepth = 1000000;
    std::u16string text;
    for (int i = 0; i < kDepth; ++i) {
        text += u"<a>";
    }
    for (int i = 0; i < kDepth; ++i) {
        text += u"</b>";
    }
    for (int i = 0; i < kDepth; ++i) {
        text += u"</a>";
    }
    MarkupDocument document(text);
    EXPECT_FALSE(document.IsWellFormed());
    EXPECT_EQ(document.Element(1).length, static_cast<int>(text.size()));
    EXPECT_EQ(document.Element(kDepth).length, 7 + 4 * kDepth);
    const std::u16string first = u"<lone_end_tag tagname=\"b\" offset=\"3000000\"/>";
    EXPECT_EQ(document.GetResult().substr(0, first.size()), first);
}

}  // namespace
}  // namespace tovrelo
