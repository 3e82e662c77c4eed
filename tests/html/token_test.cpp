#include "html/token.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

namespace brindle {
namespace {

TToken Tag(TToken_Type type, std::string_view name, std::int32_t index) {
    TToken token(type, {0, index + 1}, index);
    token.Set_Name(name);
    return token;
}

TToken Start(std::string_view name, std::int32_t index) { return Tag(TToken_Type::Start_Tag, name, index); }
TToken End(std::string_view name, std::int32_t index) { return Tag(TToken_Type::End_Tag, name, index); }

/// Runs action, which must raise exactly exception class E (one of ours) with
/// the given text.
template <typename E>
void Expect_Error(const std::function<void()>& action, std::string_view text) {
    try {
        action();
        ADD_FAILURE() << "no exception, expected " << text;
    } catch (const EBrindle_Error& e) {
        EXPECT_EQ(typeid(e), typeid(E)) << typeid(e).name();
        EXPECT_EQ(e.what(), text);
    }
}

TEST(Token, Starts_Unnamed_And_Unpaired) {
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
        const TToken token(c.type, {2, 5}, 9);
        EXPECT_EQ(token.Start, (TText_Position{2, 5}));
        EXPECT_EQ(token.Finish, TText_Position{});
        EXPECT_EQ(token.Index(), 9);
        EXPECT_EQ(token.Token_Type(), c.type);
        EXPECT_EQ(token.Tag_Id(), c.id);
        EXPECT_EQ(token.Name(), "");
        EXPECT_FALSE(token.Has_Attributes());
        EXPECT_FALSE(token.Is_Paired());
        EXPECT_EQ(token.Pair_Index(), -1);
        EXPECT_FALSE(token.Has_Content());
        EXPECT_EQ(token.Content_End(), -1);
    }
}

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
        TToken token(TToken_Type::Start_Tag, {0, 1}, 0);
        token.Set_Name(c.text);
        EXPECT_EQ(token.Name(), c.name);
        EXPECT_EQ(token.Tag_Id(), c.id);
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
        TToken token = Tag(c.from, "B", 0);
        token.Set_Type(c.to);
        EXPECT_EQ(token.Token_Type(), c.to);
        EXPECT_EQ(token.Name(), c.name);
        EXPECT_EQ(token.Tag_Id(), c.id);
    }
    TToken bang = Start("!", 0);
    bang.Set_Type(TToken_Type::Comment);
    EXPECT_EQ(bang.Name(), "");
    EXPECT_EQ(bang.Tag_Id(), Tag_Comment);
}

TEST(Token, Only_Start_Tags_Take_Attributes) {
    for (auto type :
         {TToken_Type::Start_Tag, TToken_Type::End_Tag, TToken_Type::Comment, TToken_Type::Text}) {
        SCOPED_TRACE(static_cast<int>(type));
        TToken token(type, {0, 1}, 0);
        token.Mark_Attributes();
        EXPECT_EQ(token.Has_Attributes(), type == TToken_Type::Start_Tag);
    }
}

TEST(Token, Pair_Links_Both_And_Gives_The_Start_Tag_Its_Content) {
    const struct {
        const char* what;
        bool start_waits;  // the start tag is the waiting token S
        std::int32_t start_index, end_index, content_end;
    } cases[] = {
        {"adjacent: empty content", true, 4, 5, 4},
        {"with content", true, 1, 7, 6},
        {"end tag waiting", false, 2, 7, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TToken start = Start("B", c.start_index);
        TToken end = End("b", c.end_index);
        if (c.start_waits)
            TToken::Pair(start, end);
        else
            TToken::Pair(end, start);
        EXPECT_TRUE(start.Is_Paired());
        EXPECT_TRUE(end.Is_Paired());
        EXPECT_EQ(start.Get_Pair_Index(), c.end_index);
        EXPECT_EQ(end.Get_Pair_Index(), c.start_index);
        EXPECT_EQ(start.Get_Content_End(), c.content_end);
        EXPECT_FALSE(end.Has_Content());
        EXPECT_EQ(end.Content_End(), -1);
    }
}

TEST(Token, Failed_Pair_Changes_Neither_Token) {
    TToken paired_start = Start("B", 0);
    TToken paired_end = End("B", 1);
    TToken::Pair(paired_start, paired_end);
    TToken comment(TToken_Type::Comment, {0, 1}, 3);
    TToken text(TToken_Type::Text, {0, 1}, 4);

    enum class TKind { Bad_Pairing, Already_Paired };
    const struct {
        const char* what;
        TToken s, t;
        TKind kind;
        std::string_view message;
    } cases[] = {
        {"start B, end I", Start("B", 4), End("I", 5), TKind::Bad_Pairing, "Token Type pairing mismatch"},
        {"two start B", Start("B", 4), Start("B", 5), TKind::Bad_Pairing, "Token Type pairing mismatch"},
        {"two end B", End("B", 4), End("B", 5), TKind::Bad_Pairing, "Token Type pairing mismatch"},
        {"start B, text", Start("B", 4), text, TKind::Bad_Pairing, "Token Type pairing mismatch"},
        {"two comments", comment, TToken(TToken_Type::Comment, {0, 9}, 8), TKind::Bad_Pairing,
         "Token Type cannot be paired"},
        {"two texts", text, TToken(TToken_Type::Text, {0, 9}, 8), TKind::Bad_Pairing,
         "Token Type cannot be paired"},
        {"comment, comment-named tag", comment, End("!--", 8), TKind::Bad_Pairing,
         "Token Type cannot be paired"},
        {"start already paired", paired_start, End("B", 5), TKind::Already_Paired,
         "Attempt to re-pair Tokens"},
        {"end already paired", Start("B", 5), paired_end, TKind::Already_Paired, "Attempt to re-pair Tokens"},
        {"both already paired", paired_start, paired_end, TKind::Already_Paired, "Attempt to re-pair Tokens"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TToken s = c.s;
        TToken t = c.t;
        const auto pair = [&] { TToken::Pair(s, t); };
        if (c.kind == TKind::Bad_Pairing)
            Expect_Error<EBad_Pairing>(pair, c.message);
        else
            Expect_Error<EAlready_Paired>(pair, c.message);
        EXPECT_EQ(s, c.s);
        EXPECT_EQ(t, c.t);
    }
}

TEST(Token, Unpair_Clears_Only_This_Token) {
    TToken start = Start("P", 0);
    TToken end = End("P", 3);
    TToken::Pair(start, end);
    start.Unpair();
    EXPECT_FALSE(start.Is_Paired());
    EXPECT_EQ(start.Pair_Index(), -1);
    EXPECT_FALSE(start.Has_Content());
    EXPECT_EQ(start.Content_End(), -1);
    EXPECT_TRUE(end.Is_Paired());
    EXPECT_EQ(end.Pair_Index(), 0);

    end.Unpair();
    EXPECT_FALSE(end.Is_Paired());
    Expect_Error<EInvalid_Usage>([&] { end.Unpair(); }, "Attempt to unpair an unpaired Tag");

    // Once both are unpaired they can be paired again.
    TToken::Pair(start, end);
    EXPECT_EQ(start.Get_Content_End(), 2);
}

TEST(Token, Unpaired_Token_Has_No_Partner_Or_Content) {
    const TToken start = Start("B", 0);
    Expect_Error<EInvalid_Usage>([&] { (void)start.Get_Pair_Index(); }, "Tag not paired");
    Expect_Error<EInvalid_Usage>([&] { (void)start.Get_Content_End(); }, "Tag has no content");
}

TEST(Token, Only_Start_Tags_Have_Content) {
    for (auto type : {TToken_Type::End_Tag, TToken_Type::Comment, TToken_Type::Text}) {
        SCOPED_TRACE(static_cast<int>(type));
        TToken token(type, {0, 1}, 2);
        const TToken before = token;
        Expect_Error<ECannot_Have_Content>([&] { token.Set_Content(5); }, "Token is not a Start Tag");
        EXPECT_EQ(token, before);
    }
    TToken start = Start("LI", 2);
    start.Set_Content(5);
    EXPECT_TRUE(start.Has_Content());
    EXPECT_EQ(start.Get_Content_End(), 5);
    EXPECT_FALSE(start.Is_Paired());
}

TEST(Token_List, Kept_Names_Last_As_Long_As_The_List) {
    TToken_List list;
    for (int i = 0; i < 40; ++i) {
        // Long enough to live on the heap, and each a fresh string.
        list.Add(TToken_Type::Start_Tag, {i, 1})
            .Set_Name(list.Keep("  Blockquote" + std::string(20, 'x') + "  "));
    }
    list.Add(TToken_Type::Start_Tag, {40, 1}).Set_Name(list.Keep(" b "));
    const TToken_List moved = std::move(list);
    ASSERT_EQ(moved.Count(), 41);
    for (std::int32_t i = 0; i < 40; ++i)
        EXPECT_EQ(moved.Item(i).Name(), "Blockquote" + std::string(20, 'x'));
    EXPECT_EQ(moved.Item(40).Name(), "b");
    EXPECT_EQ(moved.Item(40).Tag_Id(), Tag_Id_Of("B"));
}

TEST(Token_List, Numbers_Tokens_By_Their_Place) {
    TToken_List list;
    list.Add(TToken_Type::Start_Tag, {0, 1}).Set_Name("P");
    list.Add(TToken_Type::Text, {0, 4});
    list.Append(End("P", 2));
    ASSERT_EQ(list.Count(), 3);
    for (std::int32_t i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Item(i).Index(), i);
    EXPECT_EQ(list.Item(0).Tag_Id(), list.Item(2).Tag_Id());
    EXPECT_EQ(list.Item(1).Start, (TText_Position{0, 4}));

    TToken::Pair(list.Item(0), list.Item(2));
    EXPECT_EQ(list.Item(0).Get_Content_End(), 1);

    Expect_Error<EInvalid_Usage>([&] { list.Append(End("P", 7)); },
                                 "token index 7 does not match its place 3 in the list");
    EXPECT_EQ(list.Count(), 3);

    std::int32_t seen = 0;
    for (const TToken& token : list) EXPECT_EQ(token.Index(), seen++);
    EXPECT_EQ(seen, 3);

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Add(TToken_Type::Text, {1, 1}).Index(), 0);
}

}  // namespace
}  // namespace brindle
