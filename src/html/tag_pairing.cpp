#include "html/tag_pairing.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "core/stack.h"
#include "html/html_object.h"

namespace brindle {

namespace {

struct TCloser_Row {
    TElement_Set Start_Tags;  ///< start tags that end the element
    TElement_Set End_Tags;    ///< end tags that end the element
};

constexpr TElement_Set Set_Of(std::initializer_list<std::string_view> names) {
    TElement_Set set;
    for (std::string_view name : names) set.Include(Tag_Id_Of(name));
    return set;
}

constexpr std::array<TCloser_Row, Tag_Id_Count> Make_Closers() {
    std::array<TCloser_Row, Tag_Id_Count> rows{};
    const auto row = [&rows](std::string_view name, TElement_Set start_tags, TElement_Set end_tags) {
        rows[Tag_Id_Of(name)] = {start_tags, end_tags};
    };
    // clang-format off
    row("COLGROUP", Set_Of({"COLGROUP", "TBODY", "THEAD"}), {});
    row("DD",       Set_Of({"DD", "DT"}),                   {});
    row("DT",       Set_Of({"DD", "DT"}),                   {});
    row("LI",       Set_Of({"LI"}),                         Set_Of({"DIR", "MENU", "OL", "UL"}));
    row("OPTION",   Set_Of({"OPTION"}),                     Set_Of({"SELECT"}));
    row("P",        Non_Text_Elements,                      Non_Text_Elements);
    row("TD",       Set_Of({"TD", "TR"}),                   Set_Of({"TABLE", "TR"}));
    row("TFOOT",    Set_Of({"TBODY"}),                      {});
    row("TH",       Set_Of({"TD", "TR"}),                   {});
    row("THEAD",    Set_Of({"TFOOT"}),                      {});
    row("TR",       Set_Of({"TR"}),                         Set_Of({"TABLE"}));
    // clang-format on
    return rows;
}
constexpr auto Closers = Make_Closers();

// Only elements whose end tag may be left out have closers; some of them
// (FONT) have none, so nothing ever ends them implicitly.
static_assert([] {
    for (std::size_t id = 0; id < Tag_Id_Count; ++id) {
        const bool has_closers = !Closers[id].Start_Tags.Is_Empty() || !Closers[id].End_Tags.Is_Empty();
        if (has_closers && !Has_Optional_End_Tag(static_cast<TTag_Id>(id))) return false;
    }
    return true;
}());

constexpr std::int32_t Not_Found = std::numeric_limits<std::int32_t>::max();

// The closer search of an element starting at token i looks at the tokens after
// it in order, but jumps over every element nested inside it: after a paired
// start tag it goes on after that tag's end tag. Those jumps depend only on the
// pairing made by the tokenizer, which this pass does not change for the
// tokens still ahead, so for each element kind the first closer reachable from
// every index can be computed once, right to left. That keeps the pass linear
// even on pages with thousands of unclosed tags. Most closers stand a few
// steps on, though, and a search ends where the element around it does:
// those are found by taking the steps, and a kind gets its table only when a
// search of it goes further. Making a table costs as much as a few hundred
// steps, so a search takes a good many before it asks for one.
class TCloser_Index {
public:
    explicit TCloser_Index(const TToken_List& tokens) : Tokens(tokens) {}

    /// The first token that closes an element of id, searching from index on,
    /// or Not_Found. A closer after `limit` may be given as Not_Found: the
    /// search need not go past it.
    std::int32_t First_Closer(TTag_Id id, std::int32_t index, std::int32_t limit) {
        const std::int32_t count = Tokens.Count();
        if (index >= count || !Has_Closers(id)) return Not_Found;
        std::int32_t j = index;
        for (int step = 0; step < Direct_Steps; ++step) {
            const TToken& token = Tokens.Item(j);
            if (Closes(token, id)) return j;
            j = Step_After(token, j);
            if (j >= count || j > limit) return Not_Found;
        }
        std::vector<std::int32_t>& first = By_Kind[id];
        if (first.empty()) Build(id, first);
        return first[static_cast<std::size_t>(j)];
    }

private:
    /// Steps a search takes before it turns to the kind's table.
    static constexpr int Direct_Steps = 128;

    /// Where a search goes on after the token at j: past the content and end
    /// tag of an element that has them, else to the next token.
    static std::int32_t Step_After(const TToken& token, std::int32_t j) {
        if (token.Token_Type() != TToken_Type::Start_Tag || !token.Has_Content()) return j + 1;
        const std::int32_t next = (token.Is_Paired() ? token.Pair_Index() : token.Content_End()) + 1;
        return std::max(next, j + 1);
    }

    static bool Has_Closers(TTag_Id id) {
        const TCloser_Row& row = Closers[id < Tag_Id_Count ? id : 0];
        return !row.Start_Tags.Is_Empty() || !row.End_Tags.Is_Empty();
    }

    void Build(TTag_Id id, std::vector<std::int32_t>& first) const {
        const std::int32_t count = Tokens.Count();
        first.assign(static_cast<std::size_t>(count) + 1, Not_Found);
        for (std::int32_t j = count - 1; j >= 0; --j) {
            const TToken& token = Tokens.Item(j);
            const std::int32_t next = Step_After(token, j);
            first[static_cast<std::size_t>(j)] =
                Closes(token, id) ? j : first[static_cast<std::size_t>(std::min(next, count))];
        }
    }

    const TToken_List& Tokens;
    std::array<std::vector<std::int32_t>, Tag_Id_Count> By_Kind;
};

// Gives unpaired start tags with optional end tags the range their closers
// imply. Limit is the last token of the element being walked through; the
// stack holds the limits of the elements around it.
void Close_Implied_Elements(TToken_List& tokens) {
    const std::int32_t count = tokens.Count();
    TCloser_Index closers(tokens);
    TStack limits;
    std::int32_t limit = count - 1;
    limits.Push(limit);
    for (std::int32_t i = 0; i < count; ++i) {
        TToken& token = tokens.Item(i);
        if (token.Token_Type() == TToken_Type::Start_Tag && token.Is_Paired()) {
            limits.Push(limit);
            limit = token.Pair_Index();
        } else if (token.Token_Type() == TToken_Type::Start_Tag && Has_Optional_End_Tag(token.Tag_Id())) {
            const std::int32_t j = closers.First_Closer(token.Tag_Id(), i + 1, limit);
            // A closer directly after the start tag leaves the element open.
            if (j <= limit && j > i + 1) {
                const bool by_end_tag = tokens.Item(j).Token_Type() == TToken_Type::End_Tag;
                token.Set_Content(by_end_tag ? j : j - 1);
                if (token.Content_End() != limit) {
                    limits.Push(limit);
                    limit = token.Content_End();
                }
            }
        }
        if (i == limit) {
            limit = limits.Pop();
            while (limit <= i && !limits.Is_Empty()) limit = limits.Pop();
        }
    }
}

// A paired P whose content holds a tag that ends a P was really ended there:
// its end tag is left without partner.
void Recheck_Paired_P(TToken_List& tokens) {
    for (std::int32_t i = 0; i + 1 < tokens.Count(); ++i) {
        TToken& token = tokens.Item(i);
        if (token.Tag_Id() != Tag_P || !token.Is_Paired()) continue;
        const std::int32_t end = token.Pair_Index();
        for (std::int32_t j = i + 1; j < end; ++j) {
            if (!Closes(tokens.Item(j), Tag_P)) continue;
            tokens.Item(end).Unpair();
            token.Unpair();
            if (j > i + 1) token.Set_Content(j - 1);
            break;
        }
    }
}

constexpr TElement_Set Ends_Paragraph_Block =
    Set_Of({"ADDRESS", "BLOCKQUOTE", "H1", "H2", "H3", "H4", "H5", "H6", "HR", "PRE"});
constexpr TElement_Set Ends_List_Item = Set_Of({"DD", "DT", "LI"});

}  // namespace

bool Closes(const TToken& token, TTag_Id id) {
    const TCloser_Row& row = Closers[id < Tag_Id_Count ? id : 0];
    switch (token.Token_Type()) {
        case TToken_Type::Start_Tag: return row.Start_Tags.Contains(token.Tag_Id());
        case TToken_Type::End_Tag: return row.End_Tags.Contains(token.Tag_Id());
        case TToken_Type::Comment:
        case TToken_Type::Text: return false;
    }
    return false;
}

void Close_Optional_End_Tags(TToken_List& tokens) {
    Close_Implied_Elements(tokens);
    Recheck_Paired_P(tokens);
}

void Find_End_Tag_Hints(const TToken_List& tokens, TLexer_Findings& findings, const TExtended_String_List& lines) {
    for (std::int32_t i = 0; i + 1 < tokens.Count(); ++i) {
        const TToken& token = tokens.Item(i);
        const TToken& next = tokens.Item(i + 1);
        if (token.Tag_Id() == Tag_P) {
            bool redundant = false;
            if (Ends_Paragraph_Block.Contains(next.Tag_Id()))
                redundant = token.Token_Type() == TToken_Type::Start_Tag && !token.Is_Paired();
            else
                redundant = next.Token_Type() == TToken_Type::End_Tag && Ends_List_Item.Contains(next.Tag_Id());
            if (redundant)
                findings.Found_At(TLexer_Finding::Redundant_P, lines.Locate(token.Start),
                                  lines.Locate(tokens.Finish(i)));
        }
        if (!token.Is_Paired() && token.Has_Content()) findings.Found(TLexer_Finding::Optional_End_Tags);
    }
}

}  // namespace brindle
