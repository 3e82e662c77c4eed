/*
 * Checks that a list of page links keeps what it is given in order, duplicates included, and that
 * looking up a text gives the index of its first match or -1. The links are expanded against one
 * base page, and the tests compare counts, texts, indexes and addresses. Growth, moving and
 * clearing are covered too, since lookups must agree with the stored links after each.
 */
#include "links/url_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace brindle {
namespace {

// Links made from a page that does not exist: their targets are simply missing.
constexpr std::string_view Base = "/brindle-no-such-site/index.htm";

TURL_List List_Of(std::initializer_list<std::string_view> texts) {
    TURL_List list;
    for (std::string_view text : texts) list.Add(TExpanded_URL(Base, text));
    return list;
}

TEST(URL_List, Keeps_Links_In_Page_Order_With_Duplicates) {
    const TURL_List list = List_Of({"a.htm", "b.gif", "a.htm", "#top", "mailto:me@example.com"});
    ASSERT_EQ(list.Count(), 5u);
    const char* expected[] = {"a.htm", "b.gif", "a.htm", "#top", "mailto:me@example.com"};
    for (std::size_t i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Item(i).HRef(), expected[i]);
    EXPECT_THROW(list.Item(5), std::out_of_range);
}

TEST(URL_List, Finds_The_First_Link_Of_Exactly_That_Text) {
    // The lookup ignores a link's query but keeps its fragment: "search.cgi?q=1" is found as
    // "search.cgi", while "page.htm#top" needs its "#top".
    const TURL_List list = List_Of({"b.gif", "a.htm", "x.htm", "a.htm", "search.cgi?q=1", "page.htm#top"});
    const struct {
        std::string_view text;
        int index;
    } cases[] = {
        {"a.htm", 1},           {"A.htm", -1},       {"b.gif", 0},     {"x.htm", 2}, {"search.cgi", 4},
        {"search.cgi?q=1", -1}, {"page.htm#top", 5}, {"page.htm", -1}, {"", -1},     {" a.htm", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(list.IndexOf(c.text), c.index);
    }
}

TEST(URL_List, Indexes_Many_Links_Like_A_Search_From_The_Front) {
    TURL_List list;
    std::vector<std::string> texts;
    // 7919 shares no factor with 1000, so every run of 1000 links holds each number once, shuffled
    // (0, 919, 838, ...), and each text occurs three times.
    for (int i = 0; i < 3000; ++i) texts.push_back("page" + std::to_string(i * 7919 % 1000) + ".htm");
    for (const auto& text : texts) list.Add(TExpanded_URL(Base, text));
    // Numbers 1000 to 1099 were not added, so they must give -1.
    for (int i = 0; i < 1100; ++i) {
        const std::string text = "page" + std::to_string(i) + ".htm";
        int expected = -1;
        for (std::size_t j = 0; j < texts.size() && expected < 0; ++j)
            if (texts[j] == text) expected = static_cast<int>(j);
        EXPECT_EQ(list.IndexOf(text), expected) << text;
    }
}

TEST(URL_List, Keeps_Each_Link_In_Place_As_It_Grows_And_Moves) {
    TURL_List list;
    // Taken before the list grows; moving the elements to new storage would change this address.
    const TExpanded_URL* first = &list.Add(TExpanded_URL(Base, "a.htm"));
    for (int i = 0; i < 1000; ++i) list.Add(TExpanded_URL(Base, "p" + std::to_string(i) + ".htm"));
    EXPECT_EQ(&list.Item(0), first);
    TURL_List moved = std::move(list);
    EXPECT_EQ(&moved.Item(0), first);
    EXPECT_EQ(moved.IndexOf("a.htm"), 0);
    EXPECT_EQ(moved.IndexOf("p999.htm"), 1000);
}

TEST(URL_List, Lets_The_Page_Mark_Anchors_And_Forgets_Everything_When_Cleared) {
    TURL_List list = List_Of({"#top", "a.htm"});
    list.Item(0).Anchor_State = Anchor_Found;
    EXPECT_EQ(list.Item(0).Anchor_State, Anchor_Found);
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.IndexOf("#top"), -1);
    // "a.htm" was at 1 before clearing, so 0 shows that no old index survives.
    list.Add(TExpanded_URL(Base, "a.htm"));
    EXPECT_EQ(list.IndexOf("a.htm"), 0);
}

}  // namespace
}  // namespace brindle
