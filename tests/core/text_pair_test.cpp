/*
 * Checks that TText_Pair gives back the two texts it was made from, even when they are empty, very
 * long or hold a NUL byte, and that a copy stands apart from its source while a moved-from pair
 * reads as empty.
 */
#include "core/text_pair.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace brindle {
namespace {

TEST(Text_Pair, Keeps_Both_Texts_As_Given) {
    const struct {
        std::string first, second;
    } cases[] = {
        {"/site/page.html", "page.html"},
        {"", "mailto:someone"},
        {"/site/index.html", ""},
        {"", ""},
        {std::string(100000, 'p'), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.substr(0, 20) + "|" + c.second);
        const TText_Pair pair(c.first, c.second);
        EXPECT_EQ(pair.First(), c.first);
        EXPECT_EQ(pair.Second(), c.second);
    }
}

TEST(Text_Pair, Copies_Own_Their_Texts_And_Moves_Leave_Them_Empty) {
    TText_Pair original("/site/a.html", "a.html");
    TText_Pair copy = original;
    // The second text handed in belongs to the pair being replaced, so the new pair needs its own
    // copy before the old texts are let go.
    original = TText_Pair("/site/b.html", original.Second());
    EXPECT_EQ(copy.First(), "/site/a.html");
    EXPECT_EQ(original.First(), "/site/b.html");
    EXPECT_EQ(original.Second(), "a.html") << "a text of the pair itself, kept while replacing it";

    const TText_Pair& same = copy;
    copy = same;
    EXPECT_EQ(copy.Second(), "a.html");

    TText_Pair moved = std::move(copy);
    EXPECT_EQ(moved.First(), "/site/a.html");
    // NOLINTNEXTLINE(bugprone-use-after-move): a moved-from pair reads as empty
    EXPECT_EQ(copy.First(), "");
    EXPECT_EQ(copy.Second(), "");
    // The source is already empty here, so this move must also clear the text that the target
    // still holds.
    moved = std::move(copy);
    EXPECT_EQ(moved.Second(), "");
}

}  // namespace
}  // namespace brindle
