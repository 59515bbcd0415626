#include "markup/open_tag_stack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "markup/markup_document.h"
#include "markup/tag_tokenizer.h"

namespace tovrelo {
namespace {

// The index must give what a plain innermost-first walk gives, also for
// names that carry '=', '[' or ']' and in stacks that shrink back below the
// indexing depth. The walk leans to pushes so that most searches meet a stack
// deep enough to be indexed.
TEST(OpenTagStackTest, FindMatchAgreesWithALinearWalk) {
    constexpr int kIndexedDepth = 64;
    const std::vector<std::u16string> names{u"a",  u"b",  u"a=1", u"a[2]", u"a]",
                                            u"ab", u"b=", u"a=2", u"c[x]", u"[c]"};
    std::u16string text;
    std::vector<std::pair<int, int>> ranges;
    for (const auto& name : names) {
        ranges.emplace_back(static_cast<int>(text.size()), static_cast<int>(name.size()));
        text += name;
    }
    // End names include some that no open tag carries.
    std::vector<std::u16string> endNames = names;
    endNames.insert(endNames.end(), {u"c", u"zz", u"a=", u"b[1]"});
    std::mt19937 random(7);
    OpenTagStack stack(text);
    std::vector<int> model;  // name numbers, innermost last
    int deepSearches = 0;
    std::size_t deepest = 0;
    for (int step = 0; step < 20000; ++step) {
        const int choice = static_cast<int>(random() % 20);
        if (step % 2500 == 2499) {
            // Now and then far below the indexing depth, to grow back from there.
            const int keep = static_cast<int>(random() % (kIndexedDepth / 2));
            stack.Truncate(std::min(keep, stack.Size()));
            model.resize(std::min(static_cast<std::size_t>(keep), model.size()));
        } else if (choice < 15 || model.empty()) {
            const int name = static_cast<int>(random() % names.size());
            stack.Push({ranges[name].first, ranges[name].second, step});
            model.push_back(name);
        } else if (choice < 19) {
            const std::u16string& endName = endNames[random() % endNames.size()];
            int expected = static_cast<int>(model.size()) - 1;
            while (expected >= 0 && !NamesMatch(endName, names[model[expected]])) {
                --expected;
            }
            deepSearches += static_cast<int>(model.size()) >= kIndexedDepth ? 1 : 0;
            ASSERT_EQ(stack.FindMatch(endName), expected) << step;
            // Closing every match would keep the stack shallow.
            if (expected >= 0 && random() % 4 == 0) {
                stack.Truncate(expected);
                model.resize(static_cast<std::size_t>(expected));
            }
        } else {
            const std::size_t drop = random() % std::min<std::size_t>(model.size() + 1, 9);
            model.resize(model.size() - drop);
            stack.Truncate(static_cast<int>(model.size()));
        }
        deepest = std::max(deepest, model.size());
        ASSERT_EQ(stack.Size(), static_cast<int>(model.size()));
    }
    EXPECT_GT(deepest, 4u * kIndexedDepth);
    EXPECT_GT(deepSearches, 1000);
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
