/*
 * Checks the rules a token keeps about its name, attributes, pair and content, and how a token
 * list stores what a token cannot hold itself. Pairs are links by index, so the tests build short
 * lists with TTag_List and then link, unlink or mislink the tokens in them. Expect_Error checks
 * refused calls, several of which must leave the tokens as they were. The list tests use
 * Kept_Name_Count and Far_End_Count to see whether a name or an end is held apart from the token.
 */
#include "html/token.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

namespace brindle {
namespace {

/// A list without lines, whose tokens are tags named by name, one per column.
struct TTag_List {
    TToken_List List;

    // Returns the new token's index, the number that Pair, Set_End and the other list calls take.
    // The token has to be added before it can be named.
    std::int32_t Add(TToken_Type type, std::string_view name) {
        const std::int32_t index = List.Count();
        List.Add(type, {0, index + 1});
        List.Set_Name(index, name);
        return index;
    }
    std::int32_t Start(std::string_view name) { return Add(TToken_Type::Start_Tag, name); }
    std::int32_t End(std::string_view name) { return Add(TToken_Type::End_Tag, name); }
    // Adds a token without naming it, as comments and text have no name.
    std::int32_t Other(TToken_Type type) {
        List.Add(type, {0, List.Count() + 1});
        return List.Count() - 1;
    }
};

/// Runs action, which must raise exactly exception class E (one of ours) with
/// the given text.
template <typename E>
void Expect_Error(const std::function<void()>& action, std::string_view text) {
    try {
        action();
        // Records the failure without throwing, so the handler below does not see it.
        ADD_FAILURE() << "no exception, expected " << text;
    } catch (const EBrindle_Error& e) {
        // The typeid of a reference to a polymorphic object is that of the object itself, so a
        // class derived from E does not pass for E. Exceptions outside EBrindle_Error are not
        // caught here and fail the test through GoogleTest.
        EXPECT_EQ(typeid(e), typeid(E)) << typeid(e).name();
        EXPECT_EQ(e.what(), text);
    }
}

// Comments and text have their tag id from the start, while a tag stays unknown until it is named.
TEST(Token, Starts_Unnamed_Unpaired_And_Unfinished) {
    const struct {
        TToken_Type type;
        TTag_Id id;
    } cases[] = {
        {TToken_Type::Start_Tag, Tag_Unknown},
        {TToken_Type::End_Tag, Tag_Unknown},
        {TToken_Type::Comment, Tag_Comment},
        {TToken_Type::Text, Tag_Text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        TToken_List list;
        list.Add(c.type, {2, 5});
        const TToken& token = list.Item(0);
        EXPECT_EQ(token.Start, (TText_Position{2, 5}));
        // An end not yet set reads as a default position, and a missing pair or content end reads
        // as -1.
        EXPECT_EQ(list.Finish(0), TText_Position{});
        EXPECT_EQ(token.Token_Type(), c.type);
        EXPECT_EQ(token.Tag_Id(), c.id);
        EXPECT_EQ(list.Name(0), "");
        EXPECT_FALSE(token.Is_Named());
        EXPECT_FALSE(token.Has_Attributes());
        EXPECT_FALSE(token.Is_Paired());
        EXPECT_EQ(token.Pair_Index(), -1);
        EXPECT_FALSE(token.Has_Content());
        EXPECT_EQ(token.Content_End(), -1);
    }
}

// Outer spaces are trimmed, so "   " leaves the token unnamed, but the space inside "B I" stays
// and the result is no known element. A name that begins with "!--" gives the comment id even
// though the token is a start tag.
TEST(Token, Set_Name_Trims_Spaces_And_Looks_Up_The_Element) {
    const struct {
        std::string_view text;
        std::string_view name;
        TTag_Id id;
    } cases[] = {
        {"  TD ", "TD", Tag_Id_Of("TD")},
        {"img", "img", Tag_Id_Of("IMG")},
        {"!DOCTYPE", "!DOCTYPE", Tag_Doctype},
        {"!-- note", "!-- note", Tag_Comment},
        {"FOO", "FOO", Tag_Unknown},
        {"", "", Tag_Unknown},
        {"   ", "", Tag_Unknown},
        {"B I", "B I", Tag_Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        TTag_List tags;
        const std::int32_t index = tags.Start(c.text);
        EXPECT_EQ(tags.List.Name(index), c.name);
        EXPECT_EQ(tags.List.Item(index).Tag_Id(), c.id);
        EXPECT_EQ(tags.List.Item(index).Is_Named(), !c.name.empty());
    }
}

TEST(Token, Set_Type_Clears_The_Name_Of_Comments_And_Text) {
    const struct {
        TToken_Type from, to;
        std::string_view name;
        TTag_Id id;
    } cases[] = {
        {TToken_Type::Start_Tag, TToken_Type::Comment, "", Tag_Comment},
        {TToken_Type::Start_Tag, TToken_Type::Text, "", Tag_Text},
        {TToken_Type::Start_Tag, TToken_Type::End_Tag, "B", Tag_Id_Of("B")},
        {TToken_Type::End_Tag, TToken_Type::Start_Tag, "B", Tag_Id_Of("B")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.to));
        // One known and one unknown element, so that the name is seen to survive a change between
        // tag kinds by itself and not through its id.
        for (std::string_view name : {"B", "FOO"}) {
            SCOPED_TRACE(std::string(name));
            TTag_List tags;
            tags.Add(c.from, name);
            tags.List.Set_Type(0, c.to);
            const bool keeps = c.to == TToken_Type::Start_Tag || c.to == TToken_Type::End_Tag;
            EXPECT_EQ(tags.List.Item(0).Token_Type(), c.to);
            EXPECT_EQ(tags.List.Name(0), keeps ? name : "");
            EXPECT_EQ(tags.List.Item(0).Tag_Id(), keeps ? Tag_Id_Of(name) : c.id);
            // The list has no lines to read names from, so even "B" is held by the list. Turning
            // the tag into a comment or text has to release that entry.
            EXPECT_EQ(tags.List.Kept_Name_Count(), keeps ? 1u : 0u);
        }
    }
}

TEST(Token, Only_Start_Tags_Take_Attributes) {
    for (auto type :
         {TToken_Type::Start_Tag, TToken_Type::End_Tag, TToken_Type::Comment, TToken_Type::Text}) {
        SCOPED_TRACE(static_cast<int>(type));
        TToken token(type, {0, 1});
        // On other kinds of token the call has no effect and raises nothing.
        token.Mark_Attributes();
        EXPECT_EQ(token.Has_Attributes(), type == TToken_Type::Start_Tag);
    }
}

// The content end is the token before the end tag: start 1 and end 7 give 6. For adjacent tags 4
// and 5 it is 4, the start tag's own index, which stands for empty content and differs from -1, no
// content at all.
TEST(Token, Pair_Links_Both_And_Gives_The_Start_Tag_Its_Content) {
    const struct {
        const char* what;
        bool start_waits;  // the start tag is the waiting token
        std::int32_t start_index, end_index, content_end;
    } cases[] = {
        {"adjacent: empty content", true, 4, 5, 4},
        {"with content", true, 1, 7, 6},
        {"end tag waiting", false, 2, 7, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TTag_List tags;
        // The end tag is written in lower case, because tags are matched by element and not by
        // spelling.
        for (std::int32_t i = 0; i < 8; ++i) {
            if (i == c.start_index)
                tags.Start("B");
            else if (i == c.end_index)
                tags.End("b");
            else
                tags.Other(TToken_Type::Text);
        }
        // Pair takes its two tokens in either order and must give the same links both ways.
        if (c.start_waits)
            tags.List.Pair(c.start_index, c.end_index);
        else
            tags.List.Pair(c.end_index, c.start_index);
        const TToken& start = tags.List.Item(c.start_index);
        const TToken& end = tags.List.Item(c.end_index);
        EXPECT_TRUE(start.Is_Paired());
        EXPECT_TRUE(end.Is_Paired());
        EXPECT_EQ(start.Get_Pair_Index(), c.end_index);
        EXPECT_EQ(end.Get_Pair_Index(), c.start_index);
        EXPECT_EQ(start.Get_Content_End(), c.content_end);
        EXPECT_FALSE(end.Has_Content());
        EXPECT_EQ(end.Content_End(), -1);
    }
}

// The cases share one list, so each refusal also keeps the tokens free for the next case. A
// pairing that went through by mistake would upset the later ones.
TEST(Token, Failed_Pair_Changes_Neither_Token) {
    enum class TKind { Bad_Pairing, Already_Paired };
    // Tokens 0 and 1 are a pair already; each case pairs two of the others.
    TTag_List tags;
    tags.Start("B");
    tags.End("B");
    tags.List.Pair(0, 1);
    const std::int32_t start_b = tags.Start("B");
    const std::int32_t end_b = tags.End("B");
    const std::int32_t end_i = tags.End("I");
    const std::int32_t start_b2 = tags.Start("B");
    const std::int32_t end_b2 = tags.End("B");
    const std::int32_t comment = tags.Other(TToken_Type::Comment);
    const std::int32_t comment2 = tags.Other(TToken_Type::Comment);
    const std::int32_t text = tags.Other(TToken_Type::Text);
    const std::int32_t text2 = tags.Other(TToken_Type::Text);
    // This tag has the same tag id as a comment, so the pair with a real comment is refused for
    // its type and not for differing ids.
    const std::int32_t end_comment_named = tags.End("!--");
    const struct {
        const char* what;
        std::int32_t s, t;
        TKind kind;
        std::string_view message;
    } cases[] = {
        {"start B, end I", start_b, end_i, TKind::Bad_Pairing, "Token Type pairing mismatch"},
        {"two start B", start_b, start_b2, TKind::Bad_Pairing, "Token Type pairing mismatch"},
        {"two end B", end_b, end_b2, TKind::Bad_Pairing, "Token Type pairing mismatch"},
        {"start B, text", start_b, text, TKind::Bad_Pairing, "Token Type pairing mismatch"},
        {"two comments", comment, comment2, TKind::Bad_Pairing, "Token Type cannot be paired"},
        {"two texts", text, text2, TKind::Bad_Pairing, "Token Type cannot be paired"},
        {"comment, comment-named tag", comment, end_comment_named, TKind::Bad_Pairing,
         "Token Type cannot be paired"},
        {"start already paired", 0, end_b, TKind::Already_Paired, "Attempt to re-pair Tokens"},
        {"end already paired", start_b, 1, TKind::Already_Paired, "Attempt to re-pair Tokens"},
        {"both already paired", 0, 1, TKind::Already_Paired, "Attempt to re-pair Tokens"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Copies, not references: a reference would change along with the token and the comparison
        // after the call would prove nothing.
        const TToken s = tags.List.Item(c.s);
        const TToken t = tags.List.Item(c.t);
        const auto pair = [&] { tags.List.Pair(c.s, c.t); };
        if (c.kind == TKind::Bad_Pairing)
            Expect_Error<EBad_Pairing>(pair, c.message);
        else
            Expect_Error<EAlready_Paired>(pair, c.message);
        EXPECT_EQ(tags.List.Item(c.s), s);
        EXPECT_EQ(tags.List.Item(c.t), t);
    }
}

// Unpair does not touch the partner: after the first call the end tag still points at token 0.
// Whoever takes a pair apart has to unpair both tokens.
TEST(Token, Unpair_Clears_Only_This_Token) {
    TTag_List tags;
    tags.Start("P");
    tags.Other(TToken_Type::Text);
    tags.Other(TToken_Type::Text);
    tags.End("P");
    tags.List.Pair(0, 3);
    // These references stay usable because no token is added to the list after this point.
    TToken& start = tags.List.Item(0);
    TToken& end = tags.List.Item(3);
    start.Unpair();
    EXPECT_FALSE(start.Is_Paired());
    EXPECT_EQ(start.Pair_Index(), -1);
    EXPECT_FALSE(start.Has_Content());
    EXPECT_EQ(start.Content_End(), -1);
    EXPECT_TRUE(end.Is_Paired());
    EXPECT_EQ(end.Pair_Index(), 0);

    end.Unpair();
    EXPECT_FALSE(end.Is_Paired());
    // A second Unpair on the same token is an error, not a call without effect.
    Expect_Error<EInvalid_Usage>([&] { end.Unpair(); }, "Attempt to unpair an unpaired Tag");

    // Once both are unpaired they can be paired again.
    tags.List.Pair(0, 3);
    // Pairing again works the content end out anew: the end tag is at 3, so it is 2.
    EXPECT_EQ(start.Get_Content_End(), 2);
}

// The Get_ forms throw where Pair_Index and Content_End answer -1, so they suit callers that
// already know the token is paired or has content.
TEST(Token, Unpaired_Token_Has_No_Partner_Or_Content) {
    const TToken start(TToken_Type::Start_Tag, {0, 1});
    Expect_Error<EInvalid_Usage>([&] { (void)start.Get_Pair_Index(); }, "Tag not paired");
    Expect_Error<EInvalid_Usage>([&] { (void)start.Get_Content_End(); }, "Tag has no content");
}

TEST(Token, Only_Start_Tags_Have_Content) {
    for (auto type : {TToken_Type::End_Tag, TToken_Type::Comment, TToken_Type::Text}) {
        SCOPED_TRACE(static_cast<int>(type));
        TToken token(type, {0, 1});
        const TToken before = token;
        Expect_Error<ECannot_Have_Content>([&] { token.Set_Content(5); }, "Token is not a Start Tag");
        EXPECT_EQ(token, before);
    }
    TToken start(TToken_Type::Start_Tag, {0, 1});
    // A start tag can have content without a pair, which is how an element whose end tag was left
    // out gets its range.
    start.Set_Content(5);
    EXPECT_TRUE(start.Has_Content());
    EXPECT_EQ(start.Get_Content_End(), 5);
    EXPECT_FALSE(start.Is_Paired());
}

TEST(Token_List, Keeps_Ends_That_Do_Not_Fit_In_The_Token) {
    // The token starts at 3:10; its end is held in the token only on that
    // line, from its start up to 65,534 columns on.
    const struct {
        // The end is held as a distance from the start column: column 65544 is 65534 on and still
        // fits, 65545 does not. An end on another line, before the start or unset has no such
        // distance and is kept by the list.
        const char* what;
        TText_Position finish;
        bool kept;
    } cases[] = {
        {"its first character", {3, 10}, false},
        {"on its line", {3, 42}, false},
        {"as far as a token holds", {3, 10 + 65534}, false},
        {"one column further", {3, 10 + 65535}, true},
        {"far along its line", {3, 1000000}, true},
        {"on the next line", {4, 1}, true},
        {"on the next line, same column", {4, 10}, true},
        {"before it", {3, 9}, true},
        {"unset", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TToken_List list;
        list.Add(TToken_Type::Text, {3, 10});
        list.Set_End(0, c.finish);
        EXPECT_EQ(list.Finish(0), c.finish);
        EXPECT_EQ(list.Far_End_Count(), c.kept ? 1u : 0u);
        EXPECT_EQ(list.Bounds(0).Start, (TText_Position{3, 10}));
        EXPECT_EQ(list.Bounds(0).Finish, c.finish);

        // Set again, it moves into the token or out of it.
        list.Set_End(0, {3, 11});
        EXPECT_EQ(list.Finish(0), (TText_Position{3, 11}));
        EXPECT_EQ(list.Far_End_Count(), 0u);
        list.Set_End(0, c.finish);
        EXPECT_EQ(list.Finish(0), c.finish);
        // If c.finish was already a far end, this replaces its entry, so the count stays at 1 and
        // does not grow to 2.
        list.Set_End(0, {9, 9});
        EXPECT_EQ(list.Finish(0), (TText_Position{9, 9}));
        EXPECT_EQ(list.Far_End_Count(), 1u);
    }
}

TEST(Token_List, Finds_Each_Far_End_Among_Many) {
    TToken_List list;
    for (std::int32_t i = 0; i < 100; ++i) {
        list.Add(TToken_Type::Text, {i, 1});
        // Multiples of 3 end on the next line and are kept by the list, the others end on their
        // own line and fit in the token.
        list.Set_End(i, i % 3 == 0 ? TText_Position{i + 1, 7} : TText_Position{i, 5});
    }
    // Set out of order, and one taken back into its token.
    list.Set_End(50, {70, 1});
    list.Set_End(51, {51, 2});
    // There are 34 multiples of 3 from 0 to 99. Token 50 adds a far end and token 51 gives one up,
    // so the count is 34 again.
    EXPECT_EQ(list.Far_End_Count(), 34u);
    for (std::int32_t i = 0; i < 100; ++i) {
        TText_Position expected = i % 3 == 0 ? TText_Position{i + 1, 7} : TText_Position{i, 5};
        if (i == 50) expected = {70, 1};
        if (i == 51) expected = {51, 2};
        EXPECT_EQ(list.Finish(i), expected) << i;
    }
}

// Names and far ends are kept apart from the tokens, so removing a token has to remove its entries
// too. Otherwise the next token at index 1 would take over "BAR" and the end 3:1.
TEST(Token_List, Remove_Last_Drops_What_The_List_Kept_For_It) {
    TToken_List list;
    list.Add(TToken_Type::Start_Tag, {0, 1});
    list.Set_Name(0, "FOO");
    list.Set_End(0, {2, 1});
    list.Add(TToken_Type::Start_Tag, {2, 2});
    list.Set_Name(1, "BAR");
    list.Set_End(1, {3, 1});
    list.Remove_Last();
    EXPECT_EQ(list.Kept_Name_Count(), 1u);
    EXPECT_EQ(list.Far_End_Count(), 1u);

    // The next token at that place has nothing of it.
    list.Add(TToken_Type::Start_Tag, {2, 2});
    EXPECT_EQ(list.Name(1), "");
    EXPECT_EQ(list.Finish(1), TText_Position{});
    list.Set_Name(1, "BAZ");
    // Token 0 must still find its own name and end after the entries behind it were dropped and
    // one was added again.
    EXPECT_EQ(list.Name(0), "FOO");
    EXPECT_EQ(list.Name(1), "BAZ");
    EXPECT_EQ(list.Finish(0), (TText_Position{2, 1}));

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Kept_Name_Count(), 0u);
    EXPECT_EQ(list.Far_End_Count(), 0u);
}

TEST(Token_List, Reads_Names_In_Place_From_Its_Lines_And_Keeps_The_Others) {
    // Line 0 holds tags of every kind of name; the list reads back only the
    // names of known elements right after "<" or "</".
    const TExtended_String_List lines =
        TExtended_String_List::From_Text("<Table></td>< B><FOO><TDX<!--\nlast");
    // Columns count from 1 and substr from 0, so a start tag's name begins at substr(column) and
    // an end tag's one further on, after the "/". The "<" of "</td>" is at column 8 and its name
    // at index 9.
    const std::string_view line = lines.Line(0);
    // Equal letters are not enough to read a name in place. The "Table" literal has the same text
    // and column as the first case but lies in other memory, so it is kept. The "td" of the last
    // case but one does lie in the line, but not where a tag at column 1 has its name.
    const struct {
        const char* what;
        TToken_Type type;
        std::int32_t column;    // of the "<"
        std::string_view text;  // given to Set_Name
        std::string_view name;
        bool kept;
    } cases[] = {
        {"start tag in place, mixed case", TToken_Type::Start_Tag, 1, line.substr(1, 5), "Table", false},
        {"end tag in place", TToken_Type::End_Tag, 8, line.substr(9, 2), "td", false},
        {"with a space before", TToken_Type::Start_Tag, 13, line.substr(13, 2), "B", true},
        {"unknown element", TToken_Type::Start_Tag, 17, line.substr(17, 3), "FOO", true},
        {"longer than the element it starts with", TToken_Type::Start_Tag, 22, line.substr(22, 3), "TDX",
         true},
        {"a name that reads as a comment", TToken_Type::Start_Tag, 26, line.substr(26, 3), "!--", true},
        {"a copy of the text", TToken_Type::Start_Tag, 1, "Table", "Table", true},
        {"in the line, but not after the \"<\"", TToken_Type::End_Tag, 1, line.substr(9, 2), "td", true},
        {"an end tag's name after \"<\"", TToken_Type::End_Tag, 8, line.substr(8, 3), "/td", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is given the lines, which lets it read a name back from the token's position
        // without storing it.
        TToken_List list(lines);
        list.Add(c.type, {0, c.column});
        list.Set_Name(0, c.text);
        EXPECT_EQ(list.Name(0), c.name);
        EXPECT_EQ(list.Item(0).Tag_Id(), Tag_Id_Of(c.name));
        EXPECT_EQ(list.Kept_Name_Count(), c.kept ? 1u : 0u);
    }
}

TEST(Token_List, Names_Last_As_Long_As_The_List) {
    const TExtended_String_List lines = TExtended_String_List::From_Text("<blockquote>");
    TToken_List list(lines);
    for (int i = 0; i < 40; ++i) {
        list.Add(TToken_Type::Start_Tag, {i, 1});
        // The string is a temporary that is gone after this statement, so the list needs its own
        // copy. Forty names of 30 characters make that store grow while earlier names must stay
        // readable.
        list.Set_Name(i, "  Blockquote" + std::string(20, 'x') + "  ");
    }
    list.Add(TToken_Type::Start_Tag, {40, 1});
    list.Set_Name(40, " b ");
    list.Add(TToken_Type::Start_Tag, {0, 1});
    // The one name that points into the line right after its "<", so it is read in place. That
    // leaves 41 kept names for 42 tokens.
    list.Set_Name(41, lines.Line(0).substr(1, 10));
    // Names are looked up through the list, so they have to work from the new list after a move,
    // both the kept ones and the one in the line.
    const TToken_List moved = std::move(list);
    ASSERT_EQ(moved.Count(), 42);
    for (std::int32_t i = 0; i < 40; ++i) EXPECT_EQ(moved.Name(i), "Blockquote" + std::string(20, 'x'));
    EXPECT_EQ(moved.Name(40), "b");
    EXPECT_EQ(moved.Item(40).Tag_Id(), Tag_Id_Of("B"));
    EXPECT_EQ(moved.Name(41), "blockquote");
    EXPECT_EQ(moved.Kept_Name_Count(), 41u);
}

TEST(Token_List, Holds_Tokens_In_Order) {
    TTag_List tags;
    tags.Start("P");
    tags.Other(TToken_Type::Text);
    tags.End("P");
    TToken_List& list = tags.List;
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item(0).Tag_Id(), list.Item(2).Tag_Id());
    EXPECT_EQ(list.Item(1).Start, (TText_Position{0, 2}));
    EXPECT_EQ(&list.Last(), &list.Item(2));

    list.Pair(0, 2);
    EXPECT_EQ(list.Item(0).Get_Content_End(), 1);

    std::int32_t seen = 0;
    // TTag_List puts each token at column index + 1, so columns 1, 2, 3 show that iteration
    // follows the order of adding.
    for (const TToken& token : list) EXPECT_EQ(token.Start.Column, ++seen);
    EXPECT_EQ(seen, 3);

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // A cleared list can be filled again and counts from 0.
    list.Add(TToken_Type::Text, {1, 1});
    EXPECT_EQ(list.Count(), 1);
}

// A waiting link leads from one open tag to another by index, with -1 for none: here token 1 leads
// to token 0. Tags that are paired or have content are refused.
TEST(Token_List, Only_A_Free_Tag_Waits) {
    TTag_List tags;
    tags.Start("B");
    tags.Start("B");
    tags.End("B");
    tags.List.Set_Waiting_Link(0, -1);
    tags.List.Set_Waiting_Link(1, 0);
    EXPECT_EQ(tags.List.Waiting_Link(1), 0);
    // The link is taken back before pairing, so that token 1 no longer waits when it gets its
    // partner.
    tags.List.Set_Waiting_Link(1, -1);
    tags.List.Pair(1, 2);
    Expect_Error<EInvalid_Usage>([&] { tags.List.Set_Waiting_Link(1, 0); },
                                 "A paired Tag or one with content cannot wait");
    tags.List.Item(0).Set_Content(2);
    Expect_Error<EInvalid_Usage>([&] { tags.List.Set_Waiting_Link(0, 1); },
                                 "A paired Tag or one with content cannot wait");
    // The refused link must leave the content end at 2.
    EXPECT_EQ(tags.List.Item(0).Content_End(), 2);
}

}  // namespace
}  // namespace brindle
