/*
 * Checks which tokens an element covers when its end tag is left out, and which hints are logged
 * about it. Small pages run through the whole lexer and are compared as rows of text, and the
 * closer rules are asked directly. Random token lists then go through both Close_Optional_End_Tags
 * and the plain walk in Reference_Close, which must agree on each token. Those lists are paired by
 * TPaired_Tokens first, because both walks start from pairs already made.
 */
#include "html/tag_pairing.h"

#include <gtest/gtest.h>

#include <random>
#include <string_view>

#include "core/stack.h"
#include "html/element_table.h"
#include "lexer_test_support.h"

namespace brindle {
namespace {

using test::TLexed_Page;
using Rows = std::vector<std::string>;

// One page with its expected rows. The name also becomes part of the GoogleTest test name, so it
// has to be unique and made of letters, digits and underscores.
struct TPairing_Case {
    const char* name;
    const char* page;
    Rows tokens;
    Rows log;
};

class Pairing_Cases : public testing::TestWithParam<TPairing_Case> {};

TEST_P(Pairing_Cases, Ranges_And_Hints) {
    const TPairing_Case& c = GetParam();
    const TLexed_Page page(c.page);
    EXPECT_EQ(page.Token_Rows(), c.tokens);
    EXPECT_EQ(page.Log_Rows(), c.log);
}

// Each page is a single line, so positions are 0:column with columns counted from 1. The blank
// added by Loaded_Lines shows up in no row: in the font case the last text is "z" at 0:18, the
// page's last character. The numbers after pair= and end= are token indices, not columns.
INSTANTIATE_TEST_SUITE_P(
    Pages, Pairing_Cases,
    testing::Values(
        TPairing_Case{"List_Items_Ended_By_Next_Item_And_List_End", "<UL><LI>a<LI>b</UL>",
                      {"S UL 0:1..0:4 pair=5 end=4", "S LI 0:5..0:8 end=2", "T 0:9..0:9", "S LI 0:10..0:13 end=5",
                       "T 0:14..0:14", "E UL 0:15..0:19 pair=0"},
                      {"Consider use of end tags, even where optional"}},
        TPairing_Case{"Paired_P_Holding_A_Table_Is_Unpaired", "<P>a<TABLE><TR><TD>x</TABLE>b</P>",
                      {"S P 0:1..0:3 end=1", "T 0:4..0:4", "S TABLE 0:5..0:11 pair=6 end=5", "S TR 0:12..0:15 end=6",
                       "S TD 0:16..0:19 end=6", "T 0:20..0:20", "E TABLE 0:21..0:28 pair=2", "T 0:29..0:29",
                       "E P 0:30..0:33"},
                      {"Consider use of end tags, even where optional"}},
        TPairing_Case{"P_Directly_Before_Heading_Stays_Open", "<P><H1>x</H1>",
                      {"S P 0:1..0:3", "S H1 0:4..0:7 pair=3 end=2", "T 0:8..0:8", "E H1 0:9..0:13 pair=1"},
                      {"[0:1-0:3] Redundant <P> tag - use <BR> for a line break"}},
        TPairing_Case{"P_Directly_Before_End_Of_List_Item", "<LI><P></LI>",
                      {"S LI 0:1..0:4 pair=2 end=1", "S P 0:5..0:7", "E LI 0:8..0:12 pair=0"},
                      {"[0:5-0:7] Redundant <P> tag - use <BR> for a line break"}},
        TPairing_Case{"P_Closed_Through_End_Of_List_Item", "<LI><P>x</LI>",
                      {"S LI 0:1..0:4 pair=3 end=2", "S P 0:5..0:7 end=3", "T 0:8..0:8", "E LI 0:9..0:13 pair=0"},
                      {"Consider use of end tags, even where optional"}},
        TPairing_Case{"End_TR_Does_Not_End_TH", "<TH>x</TR>",
                      {"S TH 0:1..0:4", "T 0:5..0:5", "E TR 0:6..0:10"},
                      {"[0:6-0:10] Close Tag without matching Open:</TR>"}},
        TPairing_Case{"Font_Is_Never_Closed", "<FONT>x<FONT>y<P>z", {"S FONT 0:1..0:6", "T 0:7..0:7",
                      "S FONT 0:8..0:13", "T 0:14..0:14", "S P 0:15..0:17", "T 0:18..0:18"}, {}},
        TPairing_Case{"Closer_Search_Skips_Nested_Elements", "<DD>a<DL><DT>b</DL>c<DD>d",
                      {"S DD 0:1..0:4 end=6", "T 0:5..0:5", "S DL 0:6..0:9 pair=5 end=4", "S DT 0:10..0:13",
                       "T 0:14..0:14", "E DL 0:15..0:19 pair=2", "T 0:20..0:20", "S DD 0:21..0:24", "T 0:25..0:25"},
                      {"Consider use of end tags, even where optional"}},
        TPairing_Case{"Redundant_P_Hint_Once_Per_Tag", "<P><HR><P><PRE>x</PRE></P><ADDRESS>",
                      {"S P 0:1..0:3", "S HR 0:4..0:7", "S P 0:8..0:10", "S PRE 0:11..0:15 pair=5 end=4",
                       "T 0:16..0:16", "E PRE 0:17..0:22 pair=3", "E P 0:23..0:26", "S ADDRESS 0:27..0:35"},
                      {"[0:1-0:3] Redundant <P> tag - use <BR> for a line break",
                       "[0:8-0:10] Redundant <P> tag - use <BR> for a line break"}}),
    [](const testing::TestParamInfo<TPairing_Case>& info) { return std::string(info.param.name); });

// The page joins two from the table above that do log hints when inspection is on.
TEST(Tag_Pairing, Hints_Need_Inspection) {
    const TLexed_Page page("<UL><LI>a<LI>b</UL><P><H1>x</H1>", /*inspect=*/false);
    EXPECT_TRUE(page.Log_Rows().empty());
}

TEST(Tag_Pairing, Closes_Follows_The_Closer_Sets) {
    // A token gets its tag id when the list names it, so a one-token list is built for that. The
    // token is returned by value because the list is gone when the lambda returns.
    const auto token = [](TToken_Type type, std::string_view name) {
        TToken_List list;
        list.Add(type, {0, 1});
        list.Set_Name(0, name);
        return list.Item(0);
    };
    using enum TToken_Type;
    EXPECT_TRUE(Closes(token(Start_Tag, "LI"), Tag_Id_Of("LI")));
    // The end of the surrounding list ends an item, but the start of a list does not, since that
    // list is nested inside the item.
    EXPECT_TRUE(Closes(token(End_Tag, "OL"), Tag_Id_Of("LI")));
    EXPECT_FALSE(Closes(token(Start_Tag, "OL"), Tag_Id_Of("LI")));
    EXPECT_TRUE(Closes(token(Start_Tag, "TABLE"), Tag_P));
    EXPECT_TRUE(Closes(token(Start_Tag, "FOO"), Tag_P));  // a tag without element is not text-level
    EXPECT_FALSE(Closes(token(Start_Tag, "B"), Tag_P));
    EXPECT_FALSE(Closes(token(Text, ""), Tag_P));
    EXPECT_FALSE(Closes(token(Start_Tag, "FONT"), Tag_Id_Of("FONT")));
    EXPECT_FALSE(Closes(token(Start_Tag, "TR"), Tag_Id_Of("B")));
}

// The closing of optional end tags as a direct, quadratic walk: the closer
// search looks at every token up to the limit. The real pass must give exactly
// the same ranges.
void Reference_Close(TToken_List& tokens) {
    const std::int32_t count = tokens.Count();
    // The current limit is the last token a closer search may reach. The stack keeps the limits of
    // the enclosing ranges, to be restored when the walk leaves the inner one.
    TStack limits;
    std::int32_t limit = count - 1;
    limits.Push(limit);
    for (std::int32_t i = 0; i < count; ++i) {
        TToken& t = tokens.Item(i);
        if (t.Token_Type() == TToken_Type::Start_Tag && t.Is_Paired()) {
            // Inside a paired element the search must not run past its end tag, or an item could
            // be closed by something outside its list.
            limits.Push(limit);
            limit = t.Pair_Index();
        } else if (t.Token_Type() == TToken_Type::Start_Tag && Has_Optional_End_Tag(t.Tag_Id())) {
            // Last token of a nested element that the search has to jump over. In
            // "<DD>a<DL><DT>b</DL>c<DD>d" the DL at 2 is paired with 5, so the DT at 3 is not
            // looked at and the DD at 7 ends the first one, with content up to 6.
            std::int32_t skip_to = -1;
            for (std::int32_t j = i + 1; j <= limit; ++j) {
                if (j <= skip_to) continue;
                const TToken& r = tokens.Item(j);
                if (Closes(r, t.Tag_Id())) {
                    // A closer directly after the tag leaves it without content, as for the P in
                    // "<P><H1>x</H1>", whose row has no end=.
                    if (j > i + 1) {
                        // An end tag that closes the element counts as its last token, a start tag
                        // does not. In "<UL><LI>a<LI>b</UL>" the first LI is closed by the LI at 3
                        // and ends at 2, while the second is closed by the UL end tag at 5 and
                        // ends at 5.
                        t.Set_Content(r.Token_Type() == TToken_Type::End_Tag ? j : j - 1);
                        if (t.Content_End() != limit) {
                            limits.Push(limit);
                            limit = t.Content_End();
                        }
                    }
                    break;
                }
                if (r.Token_Type() == TToken_Type::Start_Tag && r.Has_Content())
                    skip_to = r.Is_Paired() ? r.Pair_Index() : r.Content_End();
            }
        }
        // Several ranges can end at the same token, so outer limits at or before i are dropped as
        // well. On the list page above, token 5 ends both the UL and its last LI.
        if (i == limit) {
            limit = limits.Pop();
            while (limit <= i && !limits.Is_Empty()) limit = limits.Pop();
        }
    }
    // Second pass: a P paired with its end tag but holding a closer loses the pairing. In
    // "<P>a<TABLE>...</TABLE>b</P>" the TABLE at 2 closes the P, whose content then ends at 1.
    // Unlike the walk above, this search also looks inside nested elements.
    for (std::int32_t i = 0; i + 1 < count; ++i) {
        TToken& t = tokens.Item(i);
        if (t.Tag_Id() != Tag_P || !t.Is_Paired()) continue;
        for (std::int32_t j = i + 1; j < t.Pair_Index(); ++j) {
            if (!Closes(tokens.Item(j), Tag_P)) continue;
            // The end tag has to be unpaired first, because t.Unpair() resets the index that leads
            // to it. Unpairing also clears the content, so the new content end is set afterwards.
            tokens.Item(t.Pair_Index()).Unpair();
            t.Unpair();
            if (j > i + 1) t.Set_Content(j - 1);
            break;
        }
    }
}

/// Tokens paired the way the tokenizer pairs them (one stack per element).
class TPaired_Tokens {
public:
    // All tokens share one position, so rows made from these lists differ in kind, name, pair and
    // content end.
    void Add_Text() { Tokens.Add(TToken_Type::Text, {0, 1}); }
    void Add_Tag(TToken_Type type, std::string_view name) {
        Tokens.Add(type, {0, 1});
        const std::int32_t index = Tokens.Count() - 1;
        Tokens.Set_Name(index, name);
        const TTag_Id id = Tokens.Item(index).Tag_Id();
        // Elements whose rule is None are left off the stacks, so neither their start nor their
        // end tags are paired.
        if (End_Tag_Rule_Of(id) == TEnd_Tag_Rule::None) return;
        if (type == TToken_Type::Start_Tag) {
            Stacks[id].push_back(index);
        } else if (!Stacks[id].empty()) {
            // The latest open start tag of the same element is taken. As each element has its own
            // stack, pairs of different elements may overlap, as in "<B><A></B></A>". An end tag
            // that finds its stack empty stays unpaired.
            Tokens.Pair(Stacks[id].back(), index);
            Stacks[id].pop_back();
        }
    }

    TToken_List Tokens;

private:
    std::vector<std::vector<std::int32_t>> Stacks = std::vector<std::vector<std::int32_t>>(Tag_Id_Count);
};

// Random tag soup.
TToken_List Random_Paired_Tokens(std::mt19937& random, int count) {
    static constexpr const char* Names[] = {"P", "LI", "UL", "OL", "TABLE", "TR", "TD", "TH", "DD", "DT", "DL",
                                            "FONT", "B", "OPTION", "SELECT", "COLGROUP", "TBODY", "THEAD", "TFOOT",
                                            "H1", "HR", "A", "DIV"};
    TPaired_Tokens tokens;
    for (int n = 0; n < count; ++n) {
        // Of ten equally likely picks two give text, five a start tag and three an end tag, so
        // many elements stay open.
        const int pick = static_cast<int>(random() % 10);
        if (pick < 2)
            tokens.Add_Text();
        else
            tokens.Add_Tag(pick < 7 ? TToken_Type::Start_Tag : TToken_Type::End_Tag,
                           Names[random() % std::size(Names)]);
    }
    // Returning a member is not an implicit move, so without std::move the list would be copied.
    return std::move(tokens.Tokens);
}

// A list whose items stand hundreds of closed inline elements apart, so that
// the search for an item's end turns to a table; a few items and paragraphs
// are left open at random.
TToken_List Random_Long_List(std::mt19937& random, int count) {
    static constexpr const char* Inline_Names[] = {"B", "I", "FONT", "A"};
    TPaired_Tokens tokens;
    tokens.Add_Tag(TToken_Type::Start_Tag, "UL");
    for (int n = 0; n < count; ++n) {
        // Each of the three rare cases comes up about seven times in 2000 steps. The other steps
        // add three tokens each, which makes nearly 6000 in all.
        switch (random() % 300) {
            case 0:
                tokens.Add_Tag(TToken_Type::Start_Tag, "LI");
                break;
            case 1:
                tokens.Add_Tag(TToken_Type::Start_Tag, "P");
                break;
            case 2:
                tokens.Add_Tag(TToken_Type::End_Tag, "LI");
                break;
            default: {
                const char* name = Inline_Names[random() % std::size(Inline_Names)];
                tokens.Add_Tag(TToken_Type::Start_Tag, name);
                tokens.Add_Text();
                tokens.Add_Tag(TToken_Type::End_Tag, name);
            }
        }
    }
    tokens.Add_Tag(TToken_Type::End_Tag, "UL");
    return std::move(tokens.Tokens);
}

TEST(Tag_Pairing, Gives_The_Ranges_Of_The_Direct_Walk) {
    // The fixed seed gives the same lists on every run, so a reported round and token can be
    // reproduced.
    std::mt19937 random(20261216);
    for (int round = 0; round < 400; ++round) {
        // The same tokens twice: a generator in the same state makes them again.
        // Every tenth list is a long list.
        const auto make = round % 10 == 0 ? Random_Long_List : Random_Paired_Tokens;
        // Short lists have 2 to 200 tokens, as the rounds that would give 1 are long ones.
        const int count = round % 10 == 0 ? 2000 : 1 + round % 200;
        // The copy must be taken before the first make, which advances random. That same call also
        // gives the next round new tokens.
        std::mt19937 again = random;
        TToken_List expected = make(random, count);
        TToken_List actual = make(again, count);
        Reference_Close(expected);
        Close_Optional_End_Tags(actual);
        ASSERT_EQ(actual.Count(), expected.Count());
        for (std::int32_t i = 0; i < actual.Count(); ++i)
            ASSERT_EQ(test::Describe(actual, i), test::Describe(expected, i))
                << "round " << round << " token " << i;
    }
}

}  // namespace
}  // namespace brindle
