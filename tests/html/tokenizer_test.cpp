/*
 * Lexes short pages and compares the tokens and logged messages with rows written out by hand.
 * Constructing a TLexed_Page does the lexing, after which a test reads its Tokens and Log or turns
 * them into rows. One table fixes where tags, text, comments, quoted values and scripts begin and
 * end, and the tests after it deal with names, long tokens, the pairing of start and end tags, and
 * logged offsets. The tests share no state, so a case can be added or removed without touching the
 * others.
 */
#include "html/tokenizer.h"

#include <gtest/gtest.h>

#include "html/element_table.h"
#include "lexer_test_support.h"

namespace brindle {
namespace {

using test::TLexed_Page;
using Rows = std::vector<std::string>;

// The name becomes part of the generated test's name, so it must be unique in the table and made
// of letters, digits and underscores. The page is a plain C string and so ends at its first zero
// character.
struct TTokenizer_Case {
    const char* name;
    const char* page;
    // Positions include both ends, and tokens are numbered from 0. For "<P>Hello</P>" the row "S P
    // 0:1..0:3 pair=2 end=1" is token 0: the tag fills columns 1 to 3, its end tag is token 2 and
    // its content ends at token 1. End tags show the pair alone. A script whose characters give no
    // text token has end=0, its own number, because the content ends just before the partner.
    Rows tokens;
    // An unrecognized tag is reported from the character after "<", a stray end tag over its whole
    // length. In "x < y" a blank follows "<", so the first message has an empty name and runs from
    // 0:4 to 0:3, finishing one column before it starts; the second runs from 0:4 to 0:5 and names
    // y.
    Rows log;
};

// Where a rule depends on context, the table holds a case for both sides. A broken tag in plain
// text becomes text, so "x < y" and its line end give tokens 0:1..0:2 and 0:3..0:6, whereas in
// "<SCRIPT>if (a < b) x</SCRIPT>" the text stops at column 14 and nothing from "<" up to the end
// tag becomes a token. Likewise blanks and line ends may stand between the closing dashes of a
// comment and its ">", but a tab there keeps the comment open.
class Tokenizer_Cases : public testing::TestWithParam<TTokenizer_Case> {};

// Tokens and messages are checked for the same page because a change in one often shows in the
// other: a "<" that stops being a tag alters the rows and may also add a message.
TEST_P(Tokenizer_Cases, Tokens_Pairing_And_Log) {
    const TTokenizer_Case& c = GetParam();
    const TLexed_Page page(c.page);
    // The whole list is compared, so an extra token fails as surely as a missing one. EXPECT lets
    // the log be compared even when the tokens differ.
    EXPECT_EQ(page.Token_Rows(), c.tokens);
    // An empty expected log is a real condition: the page must give no message at all.
    EXPECT_EQ(page.Log_Rows(), c.log);
}

// Positions are line:column, lines from 0 and columns from 1.
INSTANTIATE_TEST_SUITE_P(
    Pages, Tokenizer_Cases,
    testing::Values(
        TTokenizer_Case{"Paired_P",
                        "<P>Hello</P>",
                        {"S P 0:1..0:3 pair=2 end=1", "T 0:4..0:8", "E P 0:9..0:12 pair=0"},
                        {}},
        TTokenizer_Case{"Stray_End_Tag",
                        "<B>x</I>",
                        {"S B 0:1..0:3", "T 0:4..0:4", "E I 0:5..0:8"},
                        {"[0:5-0:8] Close Tag without matching Open:</I>"}},
        TTokenizer_Case{
            "Unknown_Tag", "<FOO>", {"S FOO 0:1..0:5"}, {"[0:2-0:4] Unrecognized Tag or bad syntax:<FOO>"}},
        TTokenizer_Case{"Name_Ended_By_Line_End", "<IMG\nSRC=a.gif>", {"S IMG 0:1..1:10"}, {}},
        TTokenizer_Case{"Greater_Than_In_Double_Quotes",
                        "<A HREF=\"x>y\">t</A>",
                        {"S A 0:1..0:14 pair=2 end=1", "T 0:15..0:15", "E A 0:16..0:19 pair=0"},
                        {}},
        TTokenizer_Case{"Greater_Than_In_Single_Quotes",
                        "<A HREF='x>y'>t</A>",
                        {"S A 0:1..0:14 pair=2 end=1", "T 0:15..0:15", "E A 0:16..0:19 pair=0"},
                        {}},
        TTokenizer_Case{"Blanks_In_Quoted_Value_After_The_Name",
                        "<IMG ALT=\"a > b\" SRC='c d'>x",
                        {"S IMG 0:1..0:27", "T 0:28..0:28"},
                        {}},
        TTokenizer_Case{"Blank_In_Quotes_Still_Ends_An_Unread_Name",
                        "<A\"B C\">x",
                        {"S A\"B 0:1..0:8", "T 0:9..0:9"},
                        {"[0:2-0:4] Unrecognized Tag or bad syntax:<A\"B>"}},
        TTokenizer_Case{"Double_Quote_In_Single_Quotes_Is_A_Character",
                        "<A TITLE='x\"y'>t</A>",
                        {"S A 0:1..0:15 pair=2 end=1", "T 0:16..0:16", "E A 0:17..0:20 pair=0"},
                        {}},
        // In a tag a quote opens a quoted stretch only where it begins a
        // value, after "=" and any blanks; elsewhere it is a character like
        // any other, so a stray quote never hides the tags after it.
        TTokenizer_Case{"Quote_After_Equals_And_Blanks_Opens_A_Value",
                        "<A HREF = \n \"x>y\">t</A>",
                        {"S A 0:1..1:7 pair=2 end=1", "T 1:8..1:8", "E A 1:9..1:12 pair=0"},
                        {}},
        TTokenizer_Case{"Comparison_Before_A_Quote_In_Text",
                        "\"x <= z\" <B>y</B>",
                        {"T 0:1..0:3", "T 0:4..0:9", "S B 0:10..0:12 pair=4 end=3", "T 0:13..0:13",
                         "E B 0:14..0:17 pair=2"},
                        {"[0:5-0:5] Unrecognized Tag or bad syntax:<=>"}},
        TTokenizer_Case{"Quote_In_An_Unquoted_Value_Does_Not_Quote",
                        "<IMG ALT=a\"b>x<B>y</B>",
                        {"S IMG 0:1..0:13", "T 0:14..0:14", "S B 0:15..0:17 pair=4 end=3", "T 0:18..0:18",
                         "E B 0:19..0:22 pair=2"},
                        {}},
        TTokenizer_Case{"Quote_Before_A_Name_Does_Not_Quote",
                        "<P \"a>b\">",
                        {"S P 0:1..0:6", "T 0:7..0:9"},
                        {}},
        // In text a double quote is a character like any other.
        TTokenizer_Case{"Tag_Between_Double_Quotes_In_Text_Is_A_Tag",
                        "say \"<B>\" x",
                        {"T 0:1..0:5", "S B 0:6..0:8", "T 0:9..0:11"},
                        {}},
        TTokenizer_Case{
            "Quoted_Word_After_Tag_Is_Text", "<P>\"quoted\" there", {"S P 0:1..0:3", "T 0:4..0:17"}, {}},
        TTokenizer_Case{"Odd_Quote_In_Text_Before_A_Quoted_Greater_Than",
                        "5\" <A HREF=\"a>b\">x</A>",
                        {"T 0:1..0:3", "S A 0:4..0:17 pair=3 end=2", "T 0:18..0:18", "E A 0:19..0:22 pair=1"},
                        {}},
        TTokenizer_Case{"Apostrophe_In_Text",
                        "don't <B>x</B>",
                        {"T 0:1..0:6", "S B 0:7..0:9 pair=3 end=2", "T 0:10..0:10", "E B 0:11..0:14 pair=1"},
                        {}},
        TTokenizer_Case{"Comment_With_Inner_Dashes", "<!-- a -- b -->", {"C 0:1..0:15"}, {}},
        TTokenizer_Case{"Comment_Ended_After_Blank", "<!-- x -- >y", {"C 0:1..0:11", "T 0:12..0:12"}, {}},
        TTokenizer_Case{"Shortest_Comment", "<!-->", {"C 0:1..0:5"}, {}},
        TTokenizer_Case{"Comment_Ended_Across_Lines", "<!-- x --\n\n  >", {"C 0:1..2:3"}, {}},
        TTokenizer_Case{"Tab_Does_Not_End_Comment", "<!-- x --\t>", {"C 0:1..0:11"}, {}},
        TTokenizer_Case{"Page_Ends_Inside_Comment", "<!-- abc", {"C 0:1..0:8"}, {}},
        TTokenizer_Case{
            "Broken_Tag_Becomes_Text",
            "x < y\n<B>z</B>",
            {"T 0:1..0:2", "T 0:3..0:6", "S B 1:1..1:3 pair=4 end=3", "T 1:4..1:4", "E B 1:5..1:8 pair=2"},
            {"[0:4-0:3] Unrecognized Tag or bad syntax:<>", "[0:4-0:5] Unrecognized Tag or bad syntax:<y>"}},
        TTokenizer_Case{"Broken_Tag_In_Script_Is_Dropped",
                        "<SCRIPT>if (a < b) x</SCRIPT>",
                        {"S SCRIPT 0:1..0:8 pair=2 end=1", "T 0:9..0:14", "E SCRIPT 0:21..0:29 pair=0"},
                        {"[0:16-0:15] Unrecognized Tag or bad syntax:<>",
                         "[0:16-0:18] Unrecognized Tag or bad syntax:<b)>"}},
        TTokenizer_Case{"Blanks_Hyphens_And_Marks_Skipped_Before_Text",
                        "<B>y</B> -!x",
                        {"S B 0:1..0:3 pair=2 end=1", "T 0:4..0:4", "E B 0:5..0:8 pair=0", "T 0:12..0:12"},
                        {}},
        TTokenizer_Case{
            "Quote_In_Comment_Is_A_Character",
            "<!-- \" --><B>x</B>\"<I>y</I>",
            {"C 0:1..0:10", "S B 0:11..0:13 pair=3 end=2", "T 0:14..0:14", "E B 0:15..0:18 pair=1",
             "T 0:19..0:19", "S I 0:20..0:22 pair=7 end=6", "T 0:23..0:23", "E I 0:24..0:27 pair=5"},
            {}},
        // In a script double quotes still keep "<" from starting a tag, but
        // never past the script's end tag.
        TTokenizer_Case{"Less_Than_In_A_Script_String",
                        "<SCRIPT>s = \"<B>\";</SCRIPT>",
                        {"S SCRIPT 0:1..0:8 pair=2 end=1", "T 0:9..0:18", "E SCRIPT 0:19..0:27 pair=0"},
                        {}},
        TTokenizer_Case{"Odd_Quote_In_A_Script_Ends_With_It",
                        "<SCRIPT>s = \"x;</script><B>y</B>",
                        {"S SCRIPT 0:1..0:8 pair=2 end=1", "T 0:9..0:15", "E script 0:16..0:24 pair=0",
                         "S B 0:25..0:27 pair=5 end=4", "T 0:28..0:28", "E B 0:29..0:32 pair=3"},
                        {}},
        TTokenizer_Case{
            "Odd_Quote_In_A_Broken_Tag_In_A_Script_Ends_With_It",
            "<SCRIPT>if (a <b title=\"x) y</SCRIPT>z",
            {"S SCRIPT 0:1..0:8 pair=2 end=1", "T 0:9..0:14", "E SCRIPT 0:29..0:37 pair=0", "T 0:38..0:38"},
            {}},
        TTokenizer_Case{"Script_End_Tag_Across_A_Line_End",
                        "<SCRIPT>'\"'</SCRIPT\n>x",
                        {"S SCRIPT 0:1..0:8 pair=1 end=0", "E SCRIPT 0:12..1:1 pair=0", "T 1:2..1:2"},
                        {}},
        TTokenizer_Case{"Only_The_Script_End_Tag_Ends_A_Quote_In_A_Script",
                        "<SCRIPT>\"</SCRIPTS>\"</SCRIPT>",
                        {"S SCRIPT 0:1..0:8 pair=1 end=0", "E SCRIPT 0:21..0:29 pair=0"},
                        {}},
        TTokenizer_Case{"Doctype", "<!DOCTYPE HTML>", {"S !DOCTYPE 0:1..0:15"}, {}},
        TTokenizer_Case{"Unterminated_Tag_Keeps_Empty_Name", "<B", {"S 0:1..0:2"}, {}},
        TTokenizer_Case{"Tags_Without_End_Touch_No_Stack",
                        "<BR></BR><HR>",
                        {"S BR 0:1..0:4", "E BR 0:5..0:9", "S HR 0:10..0:13"},
                        {}},
        TTokenizer_Case{"Nested_Same_Element_Pairs_Innermost_First",
                        "<B><B>x</B></B>",
                        {"S B 0:1..0:3 pair=4 end=3", "S B 0:4..0:6 pair=3 end=2", "T 0:7..0:7",
                         "E B 0:8..0:11 pair=1", "E B 0:12..0:15 pair=0"},
                        {}},
        TTokenizer_Case{
            "Empty_Lines_And_Line_Ends_In_Text", "\n\na\n\nb<B>", {"T 2:1..4:1", "S B 4:2..4:4"}, {}}),
    [](const testing::TestParamInfo<TTokenizer_Case>& info) { return std::string(info.param.name); });

// The flag depends on what ends the name. In "<IMG SRC=...>" a blank does, so the tag is marked;
// in "<IMG>" the ">" does, so it is not. The tag id must be right in the marked case too, which
// shows that the name was cut off before the attributes.
TEST(Tokenizer, Marks_Attributes_Only_When_A_Blank_Ends_The_Name) {
    const TLexed_Page with("<IMG SRC=\"a.gif\">");
    const TLexed_Page without("<IMG>");
    // The count is asserted, not just expected, because the next lines read token 0.
    ASSERT_EQ(with.Tokens.Count(), 1);
    EXPECT_TRUE(with.Tokens.Item(0).Has_Attributes());
    EXPECT_EQ(with.Tokens.Item(0).Tag_Id(), Tag_Id_Of("IMG"));
    ASSERT_EQ(without.Tokens.Count(), 1);
    EXPECT_FALSE(without.Tokens.Item(0).Has_Attributes());
}

// The name and the element id are separate results. "body" keeps its lower case in the list, yet
// has the id of BODY, so code that compares elements should use the id and not the name.
TEST(Tokenizer, Keeps_Names_As_Written_And_Finds_Their_Elements) {
    const TLexed_Page page("<body bgcolor=white><!doctype x>");
    ASSERT_EQ(page.Tokens.Count(), 2);
    EXPECT_EQ(page.Tokens.Name(0), "body");
    EXPECT_EQ(page.Tokens.Item(0).Tag_Id(), Tag_Id_Of("BODY"));
    // "<!doctype x>" is found in lower case as well and is a start tag, although "<!" also opens
    // comments.
    EXPECT_EQ(page.Tokens.Item(1).Tag_Id(), Tag_Doctype);
    EXPECT_EQ(page.Tokens.Item(1).Token_Type(), TToken_Type::Start_Tag);
}

// The rows show a name in the same way wherever its characters are held, so the kept count is what
// tells the two ways apart. Names that directly follow "<" or "</" and belong to known elements
// need no copy, whatever their letter case.
TEST(Tokenizer, Names_As_Written_Wherever_They_Stand) {
    const struct {
        const char* what;
        const char* page;
        Rows tokens;
        // Counted per token: "<Foo></fOO>" gives 2, one for each unknown name, and "< b>x</ b >"
        // gives 2 because a blank comes before both names. In "<!DOCTYPE x><!x>" the first name is
        // known and in place, so just "!x" counts and the result is 1.
        std::size_t kept;  // names the list keeps itself
    } cases[] = {
        {"in place, any letter case",
         "<Table><tR></TR></table>",
         {"S Table 0:1..0:7 pair=3 end=2", "S tR 0:8..0:11 pair=2 end=1", "E TR 0:12..0:16 pair=1",
          "E table 0:17..0:24 pair=0"},
         0},
        {"unknown elements", "<Foo></fOO>", {"S Foo 0:1..0:5", "E fOO 0:6..0:11"}, 2},
        {"after blanks",
         "< b>x</ b >",
         {"S b 0:1..0:4 pair=2 end=1", "T 0:5..0:5", "E b 0:6..0:11 pair=0"},
         2},
        {"broken over lines", "<\nP>x</\nB>", {"S P 0:1..1:2", "T 1:3..1:3", "E B 1:4..2:2"}, 2},
        {"comment-like name", "<!DOCTYPE x><!x>", {"S !DOCTYPE 0:1..0:12", "S !x 0:13..0:16"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TLexed_Page page(c.page);
        EXPECT_EQ(page.Token_Rows(), c.tokens);
        EXPECT_EQ(page.Tokens.Kept_Name_Count(), c.kept);
    }
}

// A token reaches at most 65535 characters on its own line; an end beyond that, or on a later
// line, is held by the list. The rows must be exact in both cases, so a reader of the list sees no
// difference.
TEST(Tokenizer, Tokens_Ending_Far_From_Their_Start) {
    // Both lengths lie above 65535. The value makes a tag of 10 + 70000 + 2 = 70012 characters,
    // counting the ten before the value and the closing quote and ">".
    const std::string long_text(70000, 'a');
    const std::string long_value(70000, 'v');
    const struct {
        const char* what;
        std::string page;
        Rows tokens;
        // What counts is the token's length and not its column: behind 70000 characters of text,
        // "<B>" starts at column 70001 but is three characters long, so that page has 1 far end
        // and not 4. In the last case the start tag, the text and the end tag each finish on a
        // later line, which gives 3 although they are short.
        std::size_t far;  // ends the list keeps itself
    } cases[] = {
        {"text longer than a token reaches",
         long_text + "<B>x</B>",
         {"T 0:1..0:70000", "S B 0:70001..0:70003 pair=3 end=2", "T 0:70004..0:70004",
          "E B 0:70005..0:70008 pair=1"},
         1},
        {"text just as long as a token reaches",
         std::string(65535, 'a') + "<B>",
         {"T 0:1..0:65535", "S B 0:65536..0:65538"},
         0},
        {"a tag with a long value", "<IMG ALT=\"" + long_value + "\">", {"S IMG 0:1..0:70012"}, 1},
        {"tokens over lines",
         "<A\nHREF=x>two\nlines</A\n>",
         {"S A 0:1..1:7 pair=2 end=1", "T 1:8..2:5", "E A 2:6..3:1 pair=0"},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TLexed_Page page(c.page);
        EXPECT_EQ(page.Token_Rows(), c.tokens);
        EXPECT_EQ(page.Tokens.Far_End_Count(), c.far);
    }
}

TEST(Tokenizer, Pairs_Each_Element_Innermost_First) {
    // Start tags wait for their end tags, per element, however deep.
    constexpr std::int32_t Depth = 3000;
    std::string text;
    // Even steps add one start tag and odd steps two, so 3000 steps give 1500 + 3000 = 4500 start
    // tags, with both letter cases of B among them.
    for (std::int32_t i = 0; i < Depth; ++i) text += i % 2 == 0 ? "<B>" : "<b><I>";
    text += "x";
    // Runs backwards and swaps the order inside the odd steps, so the end tags mirror the start
    // tags exactly. Any other order would break the index formula used below.
    for (std::int32_t i = Depth - 1; i >= 0; --i) text += i % 2 == 0 ? "</B>" : "</I></b>";
    // Two end tags too many, one per element. By now no start tag of either element is waiting, so
    // both must be reported.
    text += "</B></I>";
    const TLexed_Page page(text);
    const std::int32_t count = page.Tokens.Count();
    // 4500 start tags, one text token, 4500 end tags and the two extra ones make 9003. The
    // assertion also guards the indexes read in the loop.
    ASSERT_EQ(count, 2 * (Depth + Depth / 2) + 3);
    // The number of start tags and therefore the index of the text token, 4500. Tokens at equal
    // distance on either side of it are partners.
    const std::int32_t middle = Depth + Depth / 2;
    for (std::int32_t i = 0; i < middle; ++i) {
        SCOPED_TRACE(i);
        const TToken& token = page.Tokens.Item(i);
        // Token 0 pairs with 9000 and token 4499 with 4501; the content ends one token earlier.
        // ASSERT stops at the first wrong pair, since one slip would shift the pairs after it and
        // flood the output.
        ASSERT_EQ(token.Pair_Index(), 2 * middle - i) << test::Describe(page.Tokens, i);
        ASSERT_EQ(token.Content_End(), 2 * middle - i - 1);
    }
    // The end tags after the last start tag of their element has been paired.
    EXPECT_EQ(page.Log_Rows(),
              (Rows{"[0:" + std::to_string(text.size() - 7) + "-0:" + std::to_string(text.size() - 4) +
                        "] Close Tag without matching Open:</B>",
                    "[0:" + std::to_string(text.size() - 3) + "-0:" + std::to_string(text.size()) +
                        "] Close Tag without matching Open:</I>"}));
}

// An end tag takes the latest waiting start tag of its own element and ignores other elements. In
// "<B><B><I>x</B>" it pairs with token 1, past the open I, and token 0 stays alone. In
// "<B><I>x</B></I>" the pairs 0-3 and 1-4 therefore cross. An end tag that comes first is not
// remembered for a later start tag.
TEST(Tokenizer, Start_Tags_Left_Waiting_Have_No_Partner) {
    const struct {
        const char* what;
        const char* page;
        // The LI rows have an end but no pair: the first LI ends at token 2, just before the next
        // LI, and the second at token 5, the end tag of the list. Code that walks content must
        // therefore not take a missing partner to mean a missing end.
        Rows tokens;
    } cases[] = {
        {"inner one paired",
         "<B><B><I>x</B>",
         {"S B 0:1..0:3", "S B 0:4..0:6 pair=4 end=3", "S I 0:7..0:9", "T 0:10..0:10",
          "E B 0:11..0:14 pair=1"}},
        {"none paired", "<B><B><A>", {"S B 0:1..0:3", "S B 0:4..0:6", "S A 0:7..0:9"}},
        {"closed out of order",
         "<B><I>x</B></I>",
         {"S B 0:1..0:3 pair=3 end=2", "S I 0:4..0:6 pair=4 end=3", "T 0:7..0:7", "E B 0:8..0:11 pair=0",
          "E I 0:12..0:15 pair=1"}},
        {"left open, then implied",
         "<UL><LI>a<LI>b</UL>",
         {"S UL 0:1..0:4 pair=5 end=4", "S LI 0:5..0:8 end=2", "T 0:9..0:9", "S LI 0:10..0:13 end=5",
          "T 0:14..0:14", "E UL 0:15..0:19 pair=0"}},
        {"end tag first", "</B><B>x", {"E B 0:1..0:4", "S B 0:5..0:7", "T 0:8..0:8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TLexed_Page(c.page).Token_Rows(), c.tokens);
    }
}

TEST(Tokenizer, Line_Ends_Count_Two_Characters_In_Logged_Offsets) {
    for (const char* page_text : {"a\n<FOO>", "a\r\n<FOO>", "a\r<FOO>"}) {
        const TLexed_Page page(page_text);
        ASSERT_EQ(page.Log.Messages().size(), 1u) << page_text;
        const TLocated_Logged_Message* located = page.Log.Messages()[0]->As_Located();
        // As_Located gives null for a message without a position, so this must hold before the
        // pointer is used.
        ASSERT_NE(located, nullptr);
        EXPECT_EQ(located->Start, (TText_Location{1, 2, 4})) << page_text;
        EXPECT_EQ(located->Finish, (TText_Location{1, 4, 6})) << page_text;
    }
}

}  // namespace
}  // namespace brindle
